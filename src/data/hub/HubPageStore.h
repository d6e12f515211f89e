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

    // A new page after every other (one more than the largest order index,
    // 1 for an empty table), with a new UUID id; gives the id.
    QString createPage(const QString& title) const;
    // Sets the page's title; false when no row has the id.
    bool renamePage(const QString& pageId, const QString& title) const;
    // The number of sections rows on the page.
    qint64 countSectionsOnPage(const QString& pageId) const;
    // The page's sections rows go with their links, or move to the default
    // page; then its row goes. The caller holds the transaction.
    void deletePage(const QString& pageId, bool deleteSections) const;

private:
    AppDatabase& m_db;
};

} // namespace penmark
