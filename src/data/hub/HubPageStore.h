#pragma once

#include "data/db/AppDatabase.h"
#include "data/records/LibraryRecords.h"

#include <QList>

namespace penmark {

class HubPageStore {
public:
    explicit HubPageStore(AppDatabase& db) : m_db(db) {}
    // Every page by order index.
    QList<HubPageModel> listPages() const;

private:
    AppDatabase& m_db;
};

} // namespace penmark
