#pragma once

#include "data/db/AppDatabase.h"
#include "data/records/LibraryRecords.h"

#include <QList>

namespace penmark {

class HubPageStore {
public:
    explicit HubPageStore(AppDatabase& db) : m_db(db) {}
    // Every page in page order: order index, then creation, then insertion.
    // The one reader of the pages; a failure reaches the caller.
    QList<HubPageModel> listPages() const;
    // Adds the default page ("default-page", "Main", first) unless a page
    // with that id exists. The one place that creates it.
    void ensureDefaultPage() const;

private:
    AppDatabase& m_db;
};

} // namespace penmark
