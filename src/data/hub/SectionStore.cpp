/*
 * Reads and writes the sections table and the section_items links between sections and books
 * through m_db. Loading joins the section rows with the link lists into the maps of a
 * SectionLoadResult. Writers either change single columns or replace links; those that take long
 * id lists work in chunks, to limit the bound parameters of one statement. Only some writers open
 * a transaction, so a caller that combines several has to group them itself.
 */
#include "data/hub/SectionStore.h"

#include "data/db/Conversions.h"
#include "data/hub/ContentMetadataStore.h"
#include "data/log/Log.h"

namespace penmark {

QList<Section> SectionStore::loadSectionRows() const {
    // Sections of one page come together, and order_index sorts only within the page;
    // sectionLoadResult takes over this sequence as orderedSections.
    return m_db.selectRows<Section>("ORDER BY page_id ASC, order_index ASC");
}

IdListMap SectionStore::loadLinks() const {
    IdListMap links;
    // The rows come by key: a key's text is made once per run of its rows.
    QByteArray currentKey;
    // Points into links and is set anew whenever a key is inserted, so it is not used across an
    // insertion.
    QStringList* current = nullptr;
    // Sorting by section_id brings each section's rows together, which the run detection below
    // builds on; rowid settles equal positions, so the order is the same on every load.
    m_db.forEachRow("SELECT section_id, content_id FROM section_items ORDER BY section_id, position, rowid", {},
                    [&](const RowReader& r) {
                        const QByteArrayView key = r.utf8(0);
                        if (!current || key != currentKey) {
                            // The bytes are copied so that the comparison with the next row does
                            // not depend on this row's view.
                            currentKey = key.toByteArray();
                            current = &links[QString::fromUtf8(key)];
                        }
                        current->append(r.text(1));
                    });
    return links;
}

SectionLoadResult SectionStore::sectionLoadResult(const QList<Section>& rows, const IdListMap& links) {
    SectionLoadResult r;
    r.sections = rows;
    for (const Section& s : rows) {
        r.orderedSections << s.id;
        // A section without links gets an empty list, not a missing entry. Links whose section has
        // no row do not reach the result.
        r.sectionOrderMap.insert(s.id, links.value(s.id));
        r.sectionTitlesMap.insert(s.id, s.title);
        r.sectionPageMap.insert(s.id, s.pageId);
        r.sectionColorsMap.insert(s.id, s.headerColor);
        r.sectionSummariesMap.insert(s.id, s.description);
        r.sectionStatusesMap.insert(s.id, s.status);
        r.sectionCreatedAtMap.insert(s.id, s.createdAt);
    }
    return r;
}

SectionLoadResult SectionStore::loadSections() const { return sectionLoadResult(loadSectionRows(), loadLinks()); }

void SectionStore::insertSection(const SectionsCompanion& section) const { m_db.insert(section); }

bool SectionStore::updateSectionStatus(const QString& sectionId, const QString& status) const {
    // False means that no section has the id; a row that already had this status still counts as
    // changed in SQLite.
    return m_db.executeChanges("UPDATE sections SET status = ? WHERE id = ?", {status, sectionId}) > 0;
}

void SectionStore::writeSectionOrder(const QStringList& orderedSectionIds) const {
    // One transaction keeps a failure from leaving a mix of old and new indexes. An unknown id
    // changes nothing but uses up its number: [A, X, B] without a row for X gives A 0 and B 2.
    m_db.transaction([&] {
        for (int i = 0; i < orderedSectionIds.size(); ++i)
            m_db.execute("UPDATE sections SET order_index = ? WHERE id = ?", {qint64(i), orderedSectionIds[i]});
    });
}

void SectionStore::writeSectionItemOrder(const QString& sectionId, const QStringList& contentIds) const {
    // Only existing links are renumbered; a content id that the section does not hold is not
    // added.
    m_db.transaction([&] {
        for (int i = 0; i < contentIds.size(); ++i)
            m_db.execute("UPDATE section_items SET position = ? WHERE section_id = ? AND content_id = ?",
                         {qint64(i), sectionId, contentIds[i]});
    });
}

qint64 SectionStore::nextOrderIndex(const QString& pageId) const {
    const auto v = m_db.scalar("SELECT MAX(order_index) FROM sections WHERE page_id = ?", {pageId});
    // MAX over no rows is NULL, which is not a qint64, so the first section gets 0. Gaps are not
    // filled: the indexes 0, 1 and 4 give 5.
    return v && std::holds_alternative<qint64>(*v) ? std::get<qint64>(*v) + 1 : 0;
}

qint64 SectionStore::nextPosition(const QString& sectionId) const {
    const auto v = m_db.scalar("SELECT MAX(position) FROM section_items WHERE section_id = ?", {sectionId});
    return v && std::holds_alternative<qint64>(*v) ? std::get<qint64>(*v) + 1 : 0;
}

void SectionStore::upsertSectionItem(const QString& sectionId, const QString& contentId, qint64 position) const {
    // A link that already exists gets both the new position and a new added_at.
    m_db.execute("INSERT INTO section_items (section_id, content_id, position, added_at) VALUES (?, ?, ?, ?) "
                 "ON CONFLICT(section_id, content_id) DO UPDATE SET position = excluded.position, "
                 "added_at = excluded.added_at",
                 {sectionId, contentId, position, timeToStoredSeconds(currentTime())});
}

void SectionStore::fileContents(const QStringList& contentIds, const QString& sectionId) const {
    if (contentIds.isEmpty()) return;
    m_db.transaction([&] {
        // The books leave every section first, the target included, so that afterwards each has
        // one link only.
        for (const QStringList& chunk : chunked(contentIds)) {
            SqlParams p;
            for (const QString& id : chunk) p << id;
            m_db.execute("DELETE FROM section_items WHERE content_id IN (" + placeholders(chunk.size()) + ')', p);
        }
        // Read after the deletion, so the old links of these books do not count. With x at 0 and a
        // at 1, filing a again finds a maximum of 0 and puts a back at 1.
        qint64 position = nextPosition(sectionId);
        const qint64 now = timeToStoredSeconds(currentTime());
        // As the old links are gone, a conflict can only come from an id repeated in contentIds;
        // its last occurrence sets the position.
        for (const QString& id : contentIds)
            m_db.execute("INSERT INTO section_items (section_id, content_id, position, added_at) VALUES (?, ?, ?, ?) "
                         "ON CONFLICT(section_id, content_id) DO UPDATE SET position = excluded.position",
                         {sectionId, id, position++, now});
        // The series of the books changes in the same transaction as their links, so the two
        // cannot come apart.
        ContentMetadataStore(m_db).updateSeries(contentIds, sectionId);
    });
}

bool SectionStore::renameSection(const QString& sectionId, const QString& title) const {
    // The title is written as given; the rule that titles differ is tested on the state by
    // sectionTitleTaken.
    return m_db.executeChanges("UPDATE sections SET title = ? WHERE id = ?", {title, sectionId}) > 0;
}

qint64 SectionStore::setSectionsPage(const QStringList& sectionIds, const QString& pageId) const {
    qint64 changed = 0;
    for (const QStringList& chunk : chunked(sectionIds)) {
        // The page id is bound first because its placeholder stands before those of the IN list.
        SqlParams p{pageId};
        p << textParams(chunk);
        changed += m_db.executeChanges("UPDATE sections SET page_id = ? WHERE id IN (" + placeholders(chunk.size()) + ')', p);
    }
    return changed;
}

qint64 SectionStore::deleteLinksOf(const QStringList& sectionKeys) const {
    qint64 deleted = 0;
    // Removes links only; the books and the section rows stay.
    for (const QStringList& chunk : chunked(sectionKeys))
        deleted += m_db.executeChanges("DELETE FROM section_items WHERE section_id IN (" + placeholders(chunk.size()) + ')',
                                       textParams(chunk));
    return deleted;
}

qint64 SectionStore::deleteSections(const QStringList& sectionIds) const {
    // Links go before the rows they name. Their number is not part of the result, which counts
    // deleted sections only.
    deleteLinksOf(sectionIds);
    qint64 deleted = 0;
    for (const QStringList& chunk : chunked(sectionIds))
        deleted += m_db.executeChanges("DELETE FROM sections WHERE id IN (" + placeholders(chunk.size()) + ')',
                                       textParams(chunk));
    return deleted;
}

qint64 SectionStore::deleteOrphanedItems() const {
    // An orphan is a link whose content id has no row in content_metadatas any more.
    return m_db.executeChanges(
        "DELETE FROM section_items WHERE content_id NOT IN (SELECT id FROM content_metadatas)");
}

void SectionStore::cleanupOrphanedItems() const {
    // A failure is logged and goes no further, so this cleanup does not stop the caller's work; a
    // run that finds nothing logs nothing.
    try {
        const qint64 count = deleteOrphanedItems();
        if (count > 0) logInfo("contenthub_cleanup_orphaned_items", {{"count", count}});
    } catch (const std::exception& e) {
        logError("contenthub_cleanup_orphaned_items_failed", {{"error", errorText(e)}});
    }
}

} // namespace penmark
