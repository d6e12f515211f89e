/*
 * Builds, queries and transforms the hub's state as plain values. Order lists say which ids belong
 * to a section and are the source of the counts; loaded lists hold the full items of loaded
 * sections, and the tallies supply words and statuses by id. Most functions return a changed copy,
 * while reorderInSection and rebuildItemIndex alter their argument in place. A change to
 * membership edits the lists first and then recounts the sections it touched, since the counts are
 * read from the finished order lists.
 */
#include "data/hub/HubState.h"

#include "data/db/Conversions.h"

#include <algorithm>
#include <array>

namespace penmark {

// An item without a word count is tallied as 0 words.
ItemTally tallyOf(const ContentItem& item) { return {item.wordCount.value_or(0), item.status}; }

// The default ungrouped section is present from the start, with its title, page and a book count
// of 0. Word and status counts have no entry yet; emptyLibraryState adds them.
ContentHubState initialHubState() {
    ContentHubState s;
    s.isLoaded = false;
    s.orderedSections = {kDefaultUngroupedId};
    s.sectionOrder = {{kDefaultUngroupedId, {}}};
    s.sectionTitles = {{kDefaultUngroupedId, kUngroupedTitle}};
    s.sectionBookCounts = {{kDefaultUngroupedId, 0}};
    s.sectionPageMapping = {{kDefaultUngroupedId, kDefaultPageId}};
    return s;
}

ContentHubState emptyLibraryState() {
    ContentHubState s = initialHubState();
    s.isLoaded = true;
    s.sectionWordCounts = {{kDefaultUngroupedId, 0}};
    s.sectionStatusCounts = {{kDefaultUngroupedId, {}}};
    return s;
}

// The starting point for a follow-up state: pending removals and bulk import progress belong to
// the state before and must not carry over. A plain copy of `s` would keep them.
ContentHubState nextState(const ContentHubState& s) {
    ContentHubState n = s;
    n.pendingRemovals.clear();
    n.isBulkImporting = false;
    n.bulkImportStage.clear();
    return n;
}

// ------------------------------------------------------------------ reads

namespace {
// The keys of a map in the hub's order: orderedSections first, the rest by id.
template <class V> QStringList keysInHubOrder(const ContentHubState& s, const QHash<QString, V>& map) {
    // Unlisted keys are sorted because hash order is not stable. With orderedSections [b, a, b]
    // and map keys a, b, c, d the result is [b, a, c, d].
    QStringList out;
    out.reserve(map.size());
    QSet<QString> seen;
    for (const QString& id : s.orderedSections)
        if (map.contains(id) && !seen.contains(id)) {
            out << id;
            seen.insert(id);
        }
    // `out` holds distinct keys of the map, so equal sizes mean that none is left over.
    if (out.size() < map.size()) {
        QStringList rest;
        for (auto it = map.begin(); it != map.end(); ++it)
            if (!seen.contains(it.key())) rest << it.key();
        rest.sort();
        out << rest;
    }
    return out;
}
} // namespace

QStringList loadedSectionOrder(const ContentHubState& s) { return keysInHubOrder(s, s.loadedSections); }

namespace {
// The books of the loaded sections in the given order, counted without a copy.
qsizetype loadedItemCount(const ContentHubState& s, const QStringList& order) {
    qsizetype total = 0;
    for (const QString& id : order) total += s.loadedSections.value(id).size();
    return total;
}
} // namespace

QList<ContentItem> collectContentItems(const ContentHubState& s) {
    const QStringList order = loadedSectionOrder(s);
    QList<ContentItem> out;
    out.reserve(loadedItemCount(s, order));
    for (const QString& id : order) out << s.loadedSections.value(id);
    return out;
}

// Gives an empty list both for a section that is not loaded and for a loaded one without items;
// isSectionLoaded tells the two apart.
QList<ContentItem> sectionItems(const ContentHubState& s, const QString& sectionId) {
    return s.loadedSections.value(sectionId);
}

bool isSectionLoaded(const ContentHubState& s, const QString& sectionId) {
    return s.loadedSectionIds.contains(sectionId);
}

// Searches loaded items only, so an empty result does not mean the id is unknown to the hub.
// sectionListing searches the order lists instead, which need no loaded items.
std::optional<ContentItem> findContentById(const ContentHubState& s, const QString& id) {
    for (const QString& section : loadedSectionOrder(s))
        for (const ContentItem& item : s.loadedSections[section])
            if (item.id == id) return item;
    return std::nullopt;
}

// When several sections list the id, the first in hub order wins, so the answer does not depend on
// hash order.
std::optional<QString> sectionListing(const ContentHubState& s, const QString& contentId) {
    for (const QString& section : keysInHubOrder(s, s.sectionOrder))
        if (s.sectionOrder[section].contains(contentId)) return section;
    return std::nullopt;
}

QSet<QString> sectionsListing(const ContentHubState& s, const QSet<QString>& contentIds) {
    QSet<QString> out;
    if (contentIds.isEmpty()) return out;
    for (auto it = s.sectionOrder.begin(); it != s.sectionOrder.end(); ++it)
        for (const QString& id : it.value())
            if (contentIds.contains(id)) {
                // One hit is enough to include the section; the rest of its list need not be read.
                out.insert(it.key());
                break;
            }
    return out;
}

// ---------------------------------------------------------------- tallies

qint64 totalMembers(const IdListMap& order) {
    // Counts places, not distinct ids: an id listed in two sections adds 2.
    qint64 n = 0;
    for (const QStringList& ids : order) n += ids.size();
    return n;
}

QHash<QString, qint64> countBooksPerSection(const IdListMap& order) {
    QHash<QString, qint64> out;
    out.reserve(order.size());
    for (auto it = order.begin(); it != order.end(); ++it) out.insert(it.key(), it.value().size());
    return out;
}

QHash<QString, qint64> recountSections(const QHash<QString, qint64>& oldCounts, const IdListMap& order,
                                       const QSet<QString>& changed) {
    // Old counts are kept unless a section is in `changed` or has no count yet. With old counts
    // a=2, b=5, an order map of a=[x], c=[y, z] and `changed` holding a, the result is a=1, b=5,
    // c=2. A section dropped from the order map loses its count only if `changed` names it.
    QHash<QString, qint64> out = oldCounts;
    for (const QString& id : changed)
        if (!order.contains(id)) out.remove(id);
    for (auto it = order.begin(); it != order.end(); ++it)
        if (changed.contains(it.key()) || !out.contains(it.key())) out.insert(it.key(), it.value().size());
    return out;
}

SectionTally tallySection(const QStringList& ids, const ContentTallies& tallies) {
    SectionTally t;
    t.books = ids.size();
    // Counted by the status's place first: a hash lookup per book would
    // cost more than the rest of the tally.
    std::array<qint64, kAllWritingStatuses.size()> perStatus{};
    for (const QString& id : ids) {
        auto it = tallies.constFind(id);
        // An id without a tally is already in t.books but adds no words and no status, so the
        // status counts can sum to less than the books.
        if (it == tallies.constEnd()) continue;
        t.words += it->wordCount;
        // The status value is used as an index here and cast back below, so the values must lie
        // between 0 and the size of kAllWritingStatuses minus one.
        ++perStatus[static_cast<size_t>(it->status)];
    }
    // Statuses with no books are left out; a missing key means zero.
    for (size_t i = 0; i < perStatus.size(); ++i)
        if (perStatus[i] != 0) t.statuses.insert(static_cast<WritingStatus>(i), perStatus[i]);
    return t;
}

// This function and the next each run the full tally and keep one part of it.
// recountSectionTallies takes all three counts from a single pass.
QHash<QString, qint64> computeSectionWordCounts(const IdListMap& order, const ContentTallies& tallies) {
    QHash<QString, qint64> out;
    for (auto it = order.begin(); it != order.end(); ++it) out.insert(it.key(), tallySection(it.value(), tallies).words);
    return out;
}

QHash<QString, StatusCounts> computeSectionStatusCounts(const IdListMap& order, const ContentTallies& tallies) {
    QHash<QString, StatusCounts> out;
    for (auto it = order.begin(); it != order.end(); ++it)
        out.insert(it.key(), tallySection(it.value(), tallies).statuses);
    return out;
}

ContentHubState recountSectionTallies(const ContentHubState& s, const QSet<QString>& sections,
                                      const ContentTallies& tallies) {
    // Copies the state without nextState, so pending removals and import progress pass through
    // unchanged.
    ContentHubState n = s;
    for (const QString& id : sections) {
        auto order = s.sectionOrder.constFind(id);
        // A section without an order list no longer exists for the counts, so its three entries go
        // together. A section with an empty list keeps entries of zero.
        if (order == s.sectionOrder.constEnd()) {
            n.sectionBookCounts.remove(id);
            n.sectionWordCounts.remove(id);
            n.sectionStatusCounts.remove(id);
            continue;
        }
        const SectionTally t = tallySection(*order, tallies);
        n.sectionBookCounts.insert(id, t.books);
        n.sectionWordCounts.insert(id, t.words);
        n.sectionStatusCounts.insert(id, t.statuses);
    }
    return n;
}

// ------------------------------------------------------------ load repairs

ConsolidationResult consolidateUngroupedSections(const QStringList& orderedSections, const IdListMap& order,
                                                 const TextMap& titles) {
    // Merges sections titled or keyed "ungrouped", in any case, into the default ungrouped
    // section. If s1 is titled "UNGROUPED" and lists [a, b] while the default lists [b, c], the
    // default becomes [b, c, a] and s1 disappears from titles, order lists and section order.
    const QString ungrouped = QStringLiteral("ungrouped");
    QStringList candidates;
    // Titles first, in the order the sections stand, then any other keyed one.
    QStringList keys = orderedSections;
    for (auto it = titles.begin(); it != titles.end(); ++it)
        if (!keys.contains(it.key())) keys << it.key();
    for (const QString& key : keys) {
        // A key without a title is never a candidate, even if the key itself reads "ungrouped".
        if (!titles.contains(key)) continue;
        if (titles.value(key).toLower() == ungrouped || key.toLower() == ungrouped) candidates << key;
    }
    ConsolidationResult r{titles, order, orderedSections, {}};
    if (candidates.isEmpty()) return r;

    // The default section may be the only candidate. It is then not merged, but still gains any
    // missing title, order list or place in the section order.
    if (!r.sectionTitles.contains(kDefaultUngroupedId)) r.sectionTitles.insert(kDefaultUngroupedId, kUngroupedTitle);
    if (!r.sectionOrder.contains(kDefaultUngroupedId)) r.sectionOrder.insert(kDefaultUngroupedId, {});
    QStringList target = r.sectionOrder.value(kDefaultUngroupedId);
    QSet<QString> inTarget(target.begin(), target.end());
    for (const QString& c : candidates) {
        // Merging the default section into itself would end in removing it below.
        if (c == kDefaultUngroupedId) continue;
        for (const QString& id : r.sectionOrder.value(c)) {
            // Ids already in the target keep their place; new ones follow in candidate order, each
            // once.
            if (id.isEmpty() || inTarget.contains(id)) continue;
            inTarget.insert(id);
            target << id;
        }
        r.sectionOrder.remove(c);
        r.sectionTitles.remove(c);
        r.orderedSections.removeAll(c);
    }
    r.sectionOrder.insert(kDefaultUngroupedId, target);
    if (!r.orderedSections.contains(kDefaultUngroupedId)) r.orderedSections.prepend(kDefaultUngroupedId);
    return r;
}

IdListMap filterSectionOrder(const IdListMap& order, const QSet<QString>& existing) {
    IdListMap out = order;
    for (auto it = out.begin(); it != out.end(); ++it) {
        // Bound as const so that reading does not detach the implicitly shared list.
        const QStringList& ids = it.value();
        const bool clean = std::all_of(ids.begin(), ids.end(),
                                       [&](const QString& id) { return !id.isEmpty() && existing.contains(id); });
        if (clean) continue; // shares the old list
        QStringList kept;
        kept.reserve(ids.size());
        for (const QString& id : ids)
            if (!id.isEmpty() && existing.contains(id)) kept << id;
        // A section whose ids are all dropped stays in the map with an empty list.
        it.value() = kept;
    }
    return out;
}

ContentItem migrateLegacyUngroupedItem(const ContentItem& item, const QSet<QString>& legacyIds,
                                       const QString& target) {
    // Three cases move to the target: a listed legacy id, no series at all, or the bare legacy key
    // as series. An item with another series stays unless its id is listed.
    if (legacyIds.contains(item.id) || !item.series || *item.series == kLegacyUngroupedId)
        return item.copyWith({.series = std::optional<QString>(target)});
    return item;
}

// ------------------------------------------------------- category sections

QString sectionIdForCategory(const ContentHubState& s, const QString& category) {
    if (category.isEmpty() || category == kUngroupedTitle) return kDefaultUngroupedId;
    // Titles must match exactly, including case. If two sections share a title, the first in hub
    // order is taken.
    for (const QString& id : keysInHubOrder(s, s.sectionTitles))
        if (s.sectionTitles.value(id) == category) return id;
    // The new id is not recorded in the state, so a second call for the same unknown category
    // would give a different one.
    return newUuid();
}

QHash<QString, QString> sectionIdsForCategories(const ContentHubState& s, const QStringList& categories) {
    QHash<QString, QString> out;
    // The check calls sectionIdForCategory once per distinct name, so a repeated new category
    // keeps a single id.
    for (const QString& c : categories)
        if (!out.contains(c)) out.insert(c, sectionIdForCategory(s, c));
    return out;
}

// ------------------------------------------------------------ small rules

void reorderInSection(IdListMap& order, const QString& sectionId, int from, int to) {
    auto it = order.find(sectionId);
    if (it == order.end()) return;
    const int n = it->size();
    // `n` is the size before removal, so `to` may be at most n - 1, which puts the id last.
    if (from < 0 || from >= n || to < 0 || to >= n) return;
    const QString id = it->takeAt(from);
    // `to` is the final position, counted after the removal: moving 0 to 2 in [a, b, c, d] gives
    // [b, c, d], then [b, c, a, d].
    it->insert(to, id);
}

QString pageOfSection(const ContentHubState& s, const QString& sectionId) {
    return s.sectionPageMapping.value(sectionId, kDefaultPageId);
}

ContentItem rehomeItemOfDeletedSection(const ContentItem& item, const QSet<QString>& deletedSections,
                                       const TextMap& sectionPageMapping) {
    if (!item.series || !deletedSections.contains(*item.series)) return item;
    // The mapping must still hold the deleted section, or the item goes to the default page. With
    // series s1 mapped to page p2, the new series is "__ungrouped__p2".
    auto page = sectionPageMapping.constFind(*item.series);
    const QString home = page == sectionPageMapping.constEnd() ? kDefaultUngroupedId : ungroupedSectionId(*page);
    return item.copyWith({.series = std::optional<QString>(home)});
}

void rebuildItemIndex(ItemIndex& index, const QList<ContentItem>& items) {
    index.clear();
    index.reserve(items.size());
    // Keyed by id, so a later item with the same id replaces the earlier entry.
    for (const ContentItem& item : items) index.insert(item.id, {item.id, item.title});
}

void rebuildItemIndex(ItemIndex& index, const ContentHubState& s) {
    // Indexes the loaded sections directly, without first collecting their items into one list.
    const QStringList order = loadedSectionOrder(s);
    index.clear();
    index.reserve(loadedItemCount(s, order));
    for (const QString& id : order)
        for (const ContentItem& item : s.loadedSections[id]) index.insert(item.id, {item.id, item.title});
}

// ---------------------------------------------------------------- removal

std::pair<ContentHubState, QStringList> removeItemsFromState(const ContentHubState& s, const QStringList& ids,
                                                             const ContentTallies& tallies) {
    // With nothing to remove the state comes back as it was, pending removals included, because
    // nextState has not run.
    if (ids.isEmpty()) return {s, {}};
    const QSet<QString> removed(ids.begin(), ids.end());
    ContentHubState n = nextState(s);
    QSet<QString> changed;
    for (auto it = n.loadedSections.begin(); it != n.loadedSections.end(); ++it) {
        const QList<ContentItem>& items = it.value();
        // Lists without a removed item are left alone and stay shared with the old state.
        if (std::none_of(items.begin(), items.end(), [&](const ContentItem& i) { return removed.contains(i.id); }))
            continue;
        QList<ContentItem> kept;
        for (const ContentItem& i : items)
            if (!removed.contains(i.id)) kept << i;
        it.value() = kept;
        changed.insert(it.key());
    }
    // Order lists are filtered apart from the loaded ones, because an id can be listed in a
    // section whose items are not loaded. Both loops add to `changed`, so a section touched in
    // either way is recounted.
    for (auto it = n.sectionOrder.begin(); it != n.sectionOrder.end(); ++it) {
        const QStringList& list = it.value();
        if (std::none_of(list.begin(), list.end(), [&](const QString& id) { return removed.contains(id); }))
            continue;
        QStringList kept;
        kept.reserve(list.size());
        for (const QString& id : list)
            if (!removed.contains(id)) kept << id;
        it.value() = kept;
        changed.insert(it.key());
    }
    // The recount reads the filtered order lists, so tallies that still contain the removed ids do
    // no harm. The ids are returned as given, including those found in no section.
    return {recountSectionTallies(n, changed, tallies), ids};
}

// Forgets the loaded items but keeps the order list and counts, so the section still reports its
// size. Both loaded fields are cleared together so that isSectionLoaded and sectionItems agree.
ContentHubState withoutLoadedSection(const ContentHubState& s, const QString& sectionId) {
    ContentHubState n = nextState(s);
    n.loadedSections.remove(sectionId);
    n.loadedSectionIds.remove(sectionId);
    return n;
}

} // namespace penmark
