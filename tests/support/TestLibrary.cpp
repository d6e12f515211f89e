/*
 * Builds a temporary library with the settings store on it, and flushes that store's announcements
 * with a marker key.
 */
#include "TestLibrary.h"

#include "data/log/Log.h"
#include "data/settings/Settings.h"

#include <QSignalSpy>

TestLibrary::TestLibrary(const QString& fileName) {
    penmark::closeLogger();
    m_root = std::make_unique<TempDataRoot>();
    m_db = std::make_unique<penmark::AppDatabase>(m_root->path() + '/' + fileName);
    penmark::Settings::init(m_db.get());
}

TestLibrary::~TestLibrary() {
    // The store was given a raw pointer to this database.
    penmark::Settings::close();
    m_db.reset();
    penmark::closeLogger();
    m_root.reset();
}

bool settingsAnnouncementsDone() {
    using penmark::Settings;
    const QString key = QStringLiteral("test_announcements_done");
    const auto watch = Settings::watch(key);
    QSignalSpy told(watch.get(), &penmark::SettingsWatch::changed);
    Settings::write(key, true);
    // Counts only signals arriving from here on, so the announcement must come through the event
    // loop, not inside write().
    const bool done = told.wait(5000);
    Settings::remove(key);
    return done;
}
