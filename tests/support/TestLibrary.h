#pragma once

#include "TestSupport.h"

#include "data/db/AppDatabase.h"

#include <memory>

// A library for one test: a temporary data root, a database file in it and
// the settings store bound to that database. Torn down in the order the
// store needs (settings before the database, the log before the folder).
class TestLibrary {
public:
    explicit TestLibrary(const QString& fileName = QStringLiteral("library.db"));
    ~TestLibrary();
    TestLibrary(const TestLibrary&) = delete;
    TestLibrary& operator=(const TestLibrary&) = delete;

    penmark::AppDatabase& db() { return *m_db; }
    TempDataRoot& root() { return *m_root; }

private:
    std::unique_ptr<TempDataRoot> m_root;
    std::unique_ptr<penmark::AppDatabase> m_db;
};

// Waits until the open settings store has told its watchers of every change
// made so far. The store tells a burst of keys in the order they changed, so
// once a key of this helper's own, changed last, has been told, the others
// were told before it; a watcher that heard nothing by then hears nothing.
// The helper's key is gone again afterwards.
bool settingsAnnouncementsDone();
