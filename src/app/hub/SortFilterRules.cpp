#include "app/hub/SortFilterRules.h"

#include "app/hub/LibraryCatalog.h"
#include "app/state/Providers.h"

#include <QDateTime>
#include <algorithm>
#include <numeric>

namespace penmark {

namespace {

qint64 msecsOrEpoch(const std::optional<QDateTime>& t) {
    static const qint64 epoch = QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    return t ? t->toMSecsSinceEpoch() : epoch;
}

// What one book is compared by, worked out once per book rather than once
// per comparison: a sort of 100,000 titles would lower each title some
// thirty times otherwise.
struct SortKey {
    qint64 number = 0;
    QString text;  // the lower-cased series, or the title
    QString title; // the lower-cased title, for series ties
};

SortKey keyOf(const ContentItem& item, SortField by) {
    switch (by) {
    case SortField::dateAdded: return {msecsOrEpoch(item.addedAt), {}, {}};
    case SortField::dateOpened: return {msecsOrEpoch(item.lastOpenedAt), {}, {}};
    case SortField::wordCount: return {item.wordCount.value_or(0), {}, {}};
    case SortField::series: return {0, item.series.value_or(QString()).toLower(), item.title.toLower()};
    case SortField::title:
    case SortField::bookCount: break;
    }
    return {0, item.title.toLower(), {}};
}

int compareKeys(const SortKey& a, const SortKey& b, SortField by) {
    switch (by) {
    case SortField::dateAdded:
    case SortField::dateOpened:
    case SortField::wordCount: return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    case SortField::series: {
        const int c = QString::compare(a.text, b.text, Qt::CaseSensitive);
        return c != 0 ? c : QString::compare(a.title, b.title, Qt::CaseSensitive);
    }
    case SortField::title:
    case SortField::bookCount: break;
    }
    return QString::compare(a.text, b.text, Qt::CaseSensitive);
}

bool passesTags(const ContentItem& item, const QSet<QString>& selected, FilterRules rules) {
    if (selected.isEmpty()) return true;
    if (!item.tags) return false;
    if (rules == FilterRules::sectionView)
        return std::all_of(selected.cbegin(), selected.cend(), [&](const QString& t) { return item.tags->contains(t); });
    return std::any_of(item.tags->cbegin(), item.tags->cend(), [&](const QString& t) { return selected.contains(t); });
}

bool passesWordCount(const ContentItem& item, const SortFilterState& s, FilterRules rules) {
    if (!s.minWordCount && !s.maxWordCount) return true;
    if (!item.wordCount && rules == FilterRules::sectionView) return false;
    const qint64 words = item.wordCount.value_or(0);
    return (!s.minWordCount || words >= *s.minWordCount) && (!s.maxWordCount || words <= *s.maxWordCount);
}

} // namespace

bool hasActiveFilters(const SortFilterState& s) {
    return !s.selectedTags.isEmpty() || !s.selectedStatuses.isEmpty() || s.minWordCount || s.maxWordCount;
}

QList<ContentItem> filterContentItems(const QList<ContentItem>& items, const SortFilterState& s, FilterRules rules) {
    if (!hasActiveFilters(s)) return items;
    QList<ContentItem> out;
    for (const ContentItem& item : items) {
        if (!passesTags(item, s.selectedTags, rules)) continue;
        if (!s.selectedStatuses.isEmpty() && !s.selectedStatuses.contains(item.status)) continue;
        if (!passesWordCount(item, s, rules)) continue;
        out << item;
    }
    return out;
}

QList<ContentItem> sortContentItems(const QList<ContentItem>& items, const SortFilterState& s) {
    QList<SortKey> keys;
    keys.reserve(items.size());
    for (const ContentItem& item : items) keys << keyOf(item, s.sortBy);
    QList<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = compareKeys(keys[a], keys[b], s.sortBy);
        return s.ascending ? c < 0 : c > 0;
    });
    QList<ContentItem> out;
    out.reserve(items.size());
    for (qsizetype i : order) out << items[i];
    return out;
}

QString sortFilterKey(const std::optional<QString>& sectionId) { return sectionId ? *sectionId : kOverviewSortKey; }

void storeSectionSortFilterState(state::Container& c, const QString& key, const SortFilterState& s) {
    auto& map = c.read(state::sectionSortFilterProvider);
    if (map.value().value(key) == s && map.value().contains(key)) return;
    state::SortFilterMap next = map.value();
    next.insert(key, s);
    map.set(next);
}

QStringList sortedTags(const QSet<QString>& tags) {
    QStringList out(tags.cbegin(), tags.cend());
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
    in.onChanged = [&c, key](const SortFilterState& s) { storeSectionSortFilterState(c, key, s); };
    return in;
}

std::optional<qint64> wordCountBound(const QString& text) {
    bool ok = false;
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
    next.minWordCount = wordCountBound(text);
    return next;
}

SortFilterState withMaxWordCountText(const SortFilterState& s, const QString& text) {
    SortFilterState next = s;
    next.maxWordCount = wordCountBound(text);
    return next;
}

bool panelShowsClearAll(const SortFilterState& s) { return hasActiveFilters(s) || !s.isDefault(); }

QString directionLabel(const SortFilterState& s) {
    return s.ascending ? QStringLiteral("Ascending") : QStringLiteral("Descending");
}

QString sortFilterTooltip(bool sectionOpen) {
    return sectionOpen ? QStringLiteral("Sort and Filter") : QStringLiteral("Sort");
}

} // namespace penmark
