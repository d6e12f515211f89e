/*
 * Reads and changes the rows of hub_pages and, when a page is deleted, the sections and links that
 * hang on it. Each method runs its statements directly on the shared database handle and caches
 * nothing. deletePage issues several dependent statements in a fixed order.
 */
#include "data/hub/HubPageStore.h"

#include "data/hub/HubIds.h"
#include "data/db/Conversions.h"
#include "data/library/LibraryUtils.h"

namespace penmark {

QList<HubPageModel> HubPageStore::listPages() const {
    QList<HubPageModel> out;
    for (const HubPagesTableData& row :
         m_db.selectRows<HubPagesTableData>("ORDER BY order_index ASC, created_at ASC, rowid ASC"))
        out << HubPageModel::fromRow(row);
    return out;
}

void HubPageStore::ensureDefaultPage() const {
    HubPagesTableCompanion page;
    page.id = kDefaultPageId;
    page.title = kDefaultPageTitle;
    page.orderIndex = qint64(0);
    // A default page that exists already (under another order) stays as it is.
    m_db.insert(page, InsertMode::ignore);
}

QString HubPageStore::createPage(const QString& title) const {
    const auto top = m_db.scalar("SELECT MAX(order_index) FROM hub_pages");
    // MAX over an empty table is NULL, which holds no qint64 and leads to 1. Gaps are not filled:
    // indexes 0 and 4 give 5.
    const qint64 next = top && std::holds_alternative<qint64>(*top) ? std::get<qint64>(*top) + 1 : 1;
    const QString id = newUuid();
    HubPagesTableCompanion page;
    page.id = id;
    page.title = title;
    page.orderIndex = next;
    m_db.insert(page);
    return id;
}

bool HubPageStore::renamePage(const QString& pageId, const QString& title) const {
    return m_db.executeChanges("UPDATE hub_pages SET title = ? WHERE id = ?", {title, pageId}) > 0;
}

qint64 HubPageStore::countSectionsOnPage(const QString& pageId) const {
    const auto v = m_db.scalar("SELECT COUNT(id) FROM sections WHERE page_id = ?", {pageId});
    return v && std::holds_alternative<qint64>(*v) ? std::get<qint64>(*v) : 0;
}

void HubPageStore::deletePage(const QString& pageId, bool deleteSections) const {
    if (deleteSections) {
        // The links must go first: the subquery finds them through the sections rows, and once
        // those are deleted it would match nothing.
        m_db.execute("DELETE FROM section_items WHERE section_id IN (SELECT id FROM sections WHERE page_id = ?)",
                     {pageId});
        m_db.execute("DELETE FROM sections WHERE page_id = ?", {pageId});
    } else {
        // Only the page changes; section ids stay the same, so their links remain valid.
        m_db.execute("UPDATE sections SET page_id = ? WHERE page_id = ?", {kDefaultPageId, pageId});
    }
    // The ungrouped section has no row in sections, so the statements above miss its links. They
    // are removed in both modes.
    m_db.execute("DELETE FROM section_items WHERE section_id = ?", {ungroupedSectionId(pageId)});
    m_db.execute("DELETE FROM hub_pages WHERE id = ?", {pageId});
}

} // namespace penmark
