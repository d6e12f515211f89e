#pragma once

#include "data/db/AppDatabase.h"
#include "data/records/LibraryRecords.h"
#include "data/records/ResultRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reads and writes of sections and section_items. section_items is the
// stored truth of which section holds which book, ungrouped sections
// included: their links stand under the "__ungrouped__" + page key.
namespace penmark {

class SectionStore {
public:
    explicit SectionStore(AppDatabase& db) : m_db(db) {}

    // Every sections row, by page id and then order index.
    QList<Section> loadSectionRows() const;
    // Every link, as section key -> content ids by position: one ordered
    // query, keys without a sections row included.
    IdListMap loadLinks() const;
    // The rows and the member lists of the rows (links of other keys are
    // not part of it).
    SectionLoadResult loadSections() const;
    static SectionLoadResult sectionLoadResult(const QList<Section>& rows, const IdListMap& links);

    // A plain insert; absent columns take their defaults.
    void insertSection(const SectionsCompanion& section) const;
    // Sets the status column of the section's row; false when no row has
    // the id (an ungrouped section, or one made in the hub only).
    bool updateSectionStatus(const QString& sectionId, const QString& status) const;
    // Each section's order index becomes its position in the list, in one
    // transaction (a savepoint inside the caller's). Ids without a row
    // change nothing.
    void writeSectionOrder(const QStringList& orderedSectionIds) const;
    // Each link of the section takes its position in the list, in one
    // transaction (a savepoint inside the caller's).
    void writeSectionItemOrder(const QString& sectionId, const QStringList& contentIds) const;
    // The order index after every section of the page.
    qint64 nextOrderIndex(const QString& pageId) const;
    // Writes the link (now as its time); an existing link of the same key
    // gets the new position.
    void upsertSectionItem(const QString& sectionId, const QString& contentId, qint64 position) const;

    // Files the contents under the section: their links elsewhere are
    // deleted, new ones appended after the section's last position in the
    // given order, and their rows' series set to the section. All in one
    // transaction (a savepoint inside the caller's).
    void fileContents(const QStringList& contentIds, const QString& sectionId) const;

    // Sets the title of the section's row; false when no row has the id.
    bool renameSection(const QString& sectionId, const QString& title) const;
    // Sets page_id of the rows of the ids (bound lists in chunks); gives the
    // rows changed.
    qint64 setSectionsPage(const QStringList& sectionIds, const QString& pageId) const;
    // The links under the keys, then the rows of the ids, in chunks of bound
    // lists; the caller holds the transaction. Gives the rows deleted.
    qint64 deleteSections(const QStringList& sectionIds) const;
    // The links under the keys (ungrouped keys included).
    qint64 deleteLinksOf(const QStringList& sectionKeys) const;

    // Links whose content row is gone, deleted in one statement.
    qint64 deleteOrphanedItems() const;
    // deleteOrphanedItems, logged; never fails.
    void cleanupOrphanedItems() const;

    AppDatabase& database() const { return m_db; }

private:
    qint64 nextPosition(const QString& sectionId) const;
    AppDatabase& m_db;
};

} // namespace penmark
