#pragma once

#include "data/hub/HubIds.h"
#include "data/records/ResultRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// Pure operations on ContentHubState: they build a new state from an old one
// and never touch the database. Word and status counts are kept from the
// per-row tallies (ContentTallies), so they stay right for sections whose
// items are not loaded.
namespace penmark {

// What the hub counts of one content row.
struct ItemTally {
    qint64 wordCount = 0;
    ContentStatus status = ContentStatus::empty;
    bool operator==(const ItemTally&) const = default;
};
// Content id -> its tally; every row the hub lists has an entry.
using ContentTallies = QHash<QString, ItemTally>;

ItemTally tallyOf(const ContentItem& item);

// --------------------------------------------------------------- fixed states

// Before any load: only the default page's empty ungrouped section, not loaded.
ContentHubState initialHubState();
// A library without content: the same section, loaded, with zero counts.
ContentHubState emptyLibraryState();

// A copy to change: pending removals empty, no bulk import under way.
ContentHubState nextState(const ContentHubState& s);

// ---------------------------------------------------------------------- reads

// The sections of loadedSections in the order the hub shows them
// (orderedSections first, any others after them by id), so that "the first
// loaded list that holds an item" means the same on every run.
QStringList loadedSectionOrder(const ContentHubState& s);
// Every loaded item, list after list in loadedSectionOrder.
QList<ContentItem> collectContentItems(const ContentHubState& s);
QList<ContentItem> sectionItems(const ContentHubState& s, const QString& sectionId);
bool isSectionLoaded(const ContentHubState& s, const QString& sectionId);
// The first loaded item with the id; none when its section is not loaded.
std::optional<ContentItem> findContentById(const ContentHubState& s, const QString& id);
// The first section (in orderedSections, then the rest) whose order list
// names the id.
std::optional<QString> sectionListing(const ContentHubState& s, const QString& contentId);
// Every section whose order list names one of the ids.
QSet<QString> sectionsListing(const ContentHubState& s, const QSet<QString>& contentIds);

// ---------------------------------------------------------------- tallies

// The sum of the lengths of all member lists.
qint64 totalMembers(const IdListMap& order);
// Each section's count is the length of its member list.
QHash<QString, qint64> countBooksPerSection(const IdListMap& order);
// A copy of the old counts: changed sections that the order map no longer
// holds lose their count; every section of the map that changed or has no
// count yet gets the length of its list; other counts stay.
QHash<QString, qint64> recountSections(const QHash<QString, qint64>& oldCounts, const IdListMap& order,
                                       const QSet<QString>& changed);

struct SectionTally {
    qint64 books = 0;
    qint64 words = 0;
    StatusCounts statuses; // only statuses that occur
};
// Ids without a tally (rows that are gone) count as books but add no words
// and no status.
SectionTally tallySection(const QStringList& ids, const ContentTallies& tallies);
QHash<QString, qint64> computeSectionWordCounts(const IdListMap& order, const ContentTallies& tallies);
QHash<QString, StatusCounts> computeSectionStatusCounts(const IdListMap& order, const ContentTallies& tallies);
// The book, word and status counts of the given sections recounted from their
// order lists; a given section without an order list loses its counts. Other
// sections keep theirs.
ContentHubState recountSectionTallies(const ContentHubState& s, const QSet<QString>& sections,
                                      const ContentTallies& tallies);

// ------------------------------------------------------------ load repairs

// Merges every section titled (or keyed) "ungrouped", in any case, into the
// default page's ungrouped section; see the loader.
ConsolidationResult consolidateUngroupedSections(const QStringList& orderedSections, const IdListMap& order,
                                                 const TextMap& titles);
// Each list keeps, in order, the ids that are not empty and exist.
IdListMap filterSectionOrder(const IdListMap& order, const QSet<QString>& existing);
inline IdListMap dropMissingContentIds(const IdListMap& order, const QSet<QString>& existing) {
    return filterSectionOrder(order, existing);
}
// An item of the legacy group (or without a section) filed under target.
ContentItem migrateLegacyUngroupedItem(const ContentItem& item, const QSet<QString>& legacyIds,
                                       const QString& target);

// ------------------------------------------------------- category sections

// "" and "Ungrouped" give the default ungrouped section; otherwise the first
// section (in orderedSections) titled exactly so; otherwise a fresh UUID, a
// new one on every call: callers map each name once and create the section.
QString sectionIdForCategory(const ContentHubState& s, const QString& category);
QHash<QString, QString> sectionIdsForCategories(const ContentHubState& s, const QStringList& categories);

// ------------------------------------------------------------ small rules

// Moves the entry at from to to (counted after the removal) when both lie
// inside the section's list; otherwise changes nothing.
void reorderInSection(IdListMap& order, const QString& sectionId, int from, int to);
// The section's page, "default-page" when it has none.
QString pageOfSection(const ContentHubState& s, const QString& sectionId);
// An item filed under a deleted section moves to that section's page's
// ungrouped section.
ContentItem rehomeItemOfDeletedSection(const ContentItem& item, const QSet<QString>& deletedSections,
                                       const TextMap& sectionPageMapping);

// The hub's index of item titles by id.
struct ItemIndexEntry {
    QString id;
    QString title;
    bool operator==(const ItemIndexEntry&) const = default;
};
using ItemIndex = QHash<QString, ItemIndexEntry>;
// Empties the index, then adds every item; a later item with an id wins.
void rebuildItemIndex(ItemIndex& index, const QList<ContentItem>& items);
// The same over every loaded item of the state, without collecting them first.
void rebuildItemIndex(ItemIndex& index, const ContentHubState& s);

// ---------------------------------------------------------------- removal

// Removes the ids from every loaded list and every order list (loaded or
// not), and recounts the sections that held them.
std::pair<ContentHubState, QStringList> removeItemsFromState(const ContentHubState& s, const QStringList& ids,
                                                             const ContentTallies& tallies);
inline std::pair<ContentHubState, QStringList> removeContentsFromState(const ContentHubState& s,
                                                                       const QStringList& ids,
                                                                       const ContentTallies& tallies) {
    return removeItemsFromState(s, ids, tallies);
}
// The state without a section's loaded items; counts and order stay.
ContentHubState withoutLoadedSection(const ContentHubState& s, const QString& sectionId);

} // namespace penmark
