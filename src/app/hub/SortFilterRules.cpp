/*
 * Narrows and orders lists of books by a SortFilterState, and supplies the state changes behind
 * the sort and filter panel. Filtering comes first, then a sort that works on positions and turns
 * them back into books at the end. The panel's actions are pure: each takes a state and returns a
 * changed copy. Such a copy takes effect when it is passed to the panel's onChanged callback,
 * which stores it in the shared map under the scope's key.
 */
#include "app/hub/SortFilterRules.h"

#include "app/hub/LibraryCatalog.h"
#include "app/state/Providers.h"

#include <QDateTime>
#include <algorithm>
#include <utility>
#include <vector>

namespace penmark {

namespace {

qint64 msecsOrEpoch(const std::optional<QDateTime>& t) {
    // Worked out once, on the first call. It is local midnight, so it is seldom 0: two hours ahead
    // of UTC it is -7200000.
    static const qint64 epoch = QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    return t ? t->toMSecsSinceEpoch() : epoch;
}

// The order of the books as positions in items: each book's key worked out
// once (a sort of 100,000 titles would lower each title some thirty times
// otherwise) and kept beside its position, so the sort moves small entries
// and never the books.
template <class Key, class KeyOf>
QList<qsizetype> stableOrder(const QList<const ContentItem*>& items, bool ascending, KeyOf keyOf) {
    // Each entry is a key and the book's position. The comparisons below look at the key alone;
    // comparing whole pairs would let the position decide ties and reverse them when descending.
    std::vector<std::pair<Key, qsizetype>> entries;
    entries.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) entries.emplace_back(keyOf(*items[i]), i);
    // Equal keys keep their order in either direction.
    if (ascending)
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    QList<qsizetype> order;
    order.reserve(items.size());
    for (const auto& e : entries) order << e.second;
    return order;
}

// QString's < compares UTF-16 code units, capitals before small letters.
QList<qsizetype> sortedOrder(const QList<const ContentItem*>& items, const SortFilterState& s) {
    switch (s.sortBy) {
    case SortField::dateAdded:
        return stableOrder<qint64>(items, s.ascending, [](const ContentItem& i) { return msecsOrEpoch(i.addedAt); });
    case SortField::dateOpened:
        return stableOrder<qint64>(items, s.ascending, [](const ContentItem& i) { return msecsOrEpoch(i.lastOpenedAt); });
    case SortField::wordCount:
        return stableOrder<qint64>(items, s.ascending, [](const ContentItem& i) { return i.wordCount.value_or(0); });
    // The pair compares series first and title only on a tie. An absent series is an empty string,
    // so those books lead when ascending and trail when descending; the direction turns the titles
    // within a series too.
    case SortField::series:
        return stableOrder<std::pair<QString, QString>>(items, s.ascending, [](const ContentItem& i) {
            return std::pair(i.series.value_or(QString()).toLower(), i.title.toLower());
        });
    case SortField::title:
    // Book count means nothing for a single book, so it leaves the switch and shares the title
    // order below.
    case SortField::bookCount: break;
    }
    return stableOrder<QString>(items, s.ascending, [](const ContentItem& i) { return i.title.toLower(); });
}

// The pointers refer into items, which must stay alive and unchanged for as long as they are used.
QList<const ContentItem*> pointersTo(const QList<ContentItem>& items) {
    QList<const ContentItem*> out;
    out.reserve(items.size());
    for (const ContentItem& item : items) out << &item;
    return out;
}

bool passesTags(const ContentItem& item, const QSet<QString>& selected, FilterRules rules) {
    // This test must come before the one for absent tags, or untagged books would vanish with no
    // tag selected.
    if (selected.isEmpty()) return true;
    if (!item.tags) return false;
    // With tags A and B selected, a book carrying only A fails in the section view and passes
    // among all books.
    if (rules == FilterRules::sectionView)
        return std::all_of(selected.cbegin(), selected.cend(), [&](const QString& t) { return item.tags->contains(t); });
    return std::any_of(item.tags->cbegin(), item.tags->cend(), [&](const QString& t) { return selected.contains(t); });
}

bool passesWordCount(const ContentItem& item, const SortFilterState& s, FilterRules rules) {
    // Without this early way out, the section view would drop books that have no word count even
    // when no bound is set.
    if (!s.minWordCount && !s.maxWordCount) return true;
    if (!item.wordCount && rules == FilterRules::sectionView) return false;
    const qint64 words = item.wordCount.value_or(0);
    // Both bounds are inclusive, and a minimum above the maximum lets nothing through. With only a
    // maximum of 5000, a book without a count passes here as 0 words; the section view has already
    // dropped it.
    return (!s.minWordCount || words >= *s.minWordCount) && (!s.maxWordCount || words <= *s.maxWordCount);
}

bool passesFilters(const ContentItem& item, const SortFilterState& s, FilterRules rules) {
    // The three groups must all agree, while within the statuses one match is enough. An empty
    // group places no limit.
    return passesTags(item, s.selectedTags, rules) &&
           (s.selectedStatuses.isEmpty() || s.selectedStatuses.contains(item.status)) &&
           passesWordCount(item, s, rules);
}

} // namespace

bool hasActiveFilters(const SortFilterState& s) {
    // The bounds are tested for being set, not for their value, so a minimum of 0 is an active
    // filter.
    return !s.selectedTags.isEmpty() || !s.selectedStatuses.isEmpty() || s.minWordCount || s.maxWordCount;
}

QList<ContentItem> filterContentItems(const QList<ContentItem>& items, const SortFilterState& s, FilterRules rules) {
    if (!hasActiveFilters(s)) return items;
    QList<ContentItem> out;
    for (const ContentItem& item : items)
        if (passesFilters(item, s, rules)) out << item;
    return out;
}

QList<ContentItem> sortContentItems(const QList<ContentItem>& items, const SortFilterState& s) {
    QList<ContentItem> out;
    out.reserve(items.size());
    // The positions index the same list the pointers were taken from, so items[i] is the book that
    // was sorted.
    for (qsizetype i : sortedOrder(pointersTo(items), s)) out << items[i];
    return out;
}

QList<ContentItem> filterAndSortContentItems(const QList<const ContentItem*>& items, const SortFilterState& s,
                                             FilterRules rules) {
    // Holds pointers only, so the books must outlive this call and none of the pointers may be
    // null. Books are copied in the last loop alone.
    QList<const ContentItem*> kept;
    if (hasActiveFilters(s)) {
        for (const ContentItem* item : items)
            if (passesFilters(*item, s, rules)) kept << item;
    } else {
        kept = items;
    }
    QList<ContentItem> out;
    out.reserve(kept.size());
    // The positions belong to kept, not to items: once a filter has dropped a book, the two lists
    // no longer line up.
    for (qsizetype i : sortedOrder(kept, s)) out << *kept[i];
    return out;
}

QString sortFilterKey(const std::optional<QString>& sectionId) { return sectionId ? *sectionId : kOverviewSortKey; }

void storeSectionSortFilterState(state::Container& c, const QString& key, const SortFilterState& s) {
    auto& map = c.read(state::sectionSortFilterProvider);
    // An equal state is not stored again. The contains() test is needed because value() gives a
    // default state for an unknown key, which would make a first default state look already
    // stored.
    if (map.value().value(key) == s && map.value().contains(key)) return;
    state::SortFilterMap next = map.value();
    next.insert(key, s);
    map.set(next);
}

QStringList sortedTags(const QSet<QString>& tags) {
    QStringList out(tags.cbegin(), tags.cend());
    // A QSet has no dependable order, so the sort is what keeps the tag list the same from one
    // call to the next.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return out;
}

SortFilterPanelInputs sortFilterPanelInputs(state::Container& c, const std::optional<QString>& sectionId) {
    const QString key = sortFilterKey(sectionId);
    SortFilterPanelInputs in;
    in.key = key;
    in.state = c.read(state::sectionSortFilterProvider).value().value(key, SortFilterState{});
    in.tags = c.read(state::libraryCatalogProvider).offeredTags(sectionId);
    in.showFilters = sectionId.has_value();
    // The key is captured by value and the container by reference, so the container must outlive
    // the callback. The state given above is a snapshot and does not follow later changes.
    in.onChanged = [&c, key](const SortFilterState& s) { storeSectionSortFilterState(c, key, s); };
    return in;
}

std::optional<qint64> wordCountBound(const QString& text) {
    bool ok = false;
    // Blanks around the number are dropped. Group separators ("12,000") and values too large for
    // 64 bits clear ok and give no bound; a minus sign is accepted.
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional(v) : std::nullopt;
}

SortFilterState withSortBy(const SortFilterState& s, SortField field) {
    SortFilterState next = s;
    next.sortBy = field;
    return next;
}

SortFilterState withDirectionFlipped(const SortFilterState& s) {
    SortFilterState next = s;
    next.ascending = !s.ascending;
    return next;
}

SortFilterState withTagToggled(const SortFilterState& s, const QString& tag) {
    SortFilterState next = s;
    // remove() reports whether the tag was there, so one call both tests and takes it out; it is
    // inserted only if it was absent.
    if (!next.selectedTags.remove(tag)) next.selectedTags.insert(tag);
    return next;
}

SortFilterState withStatusToggled(const SortFilterState& s, WritingStatus status) {
    SortFilterState next = s;
    if (!next.selectedStatuses.remove(status)) next.selectedStatuses.insert(status);
    return next;
}

SortFilterState withMinWordCountText(const SortFilterState& s, const QString& text) {
    SortFilterState next = s;
    // Text that is not a number clears the earlier bound instead of keeping it.
    next.minWordCount = wordCountBound(text);
    return next;
}

SortFilterState withMaxWordCountText(const SortFilterState& s, const QString& text) {
    SortFilterState next = s;
    next.maxWordCount = wordCountBound(text);
    return next;
}

// The second test catches states that differ from the default only in their order, such as an
// ascending sort with no filter.
bool panelShowsClearAll(const SortFilterState& s) { return hasActiveFilters(s) || !s.isDefault(); }

QString directionLabel(const SortFilterState& s) {
    return s.ascending ? QStringLiteral("Ascending") : QStringLiteral("Descending");
}

QString sortFilterTooltip(bool sectionOpen) {
    return sectionOpen ? QStringLiteral("Sort and Filter") : QStringLiteral("Sort");
}

} // namespace penmark
