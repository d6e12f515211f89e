#pragma once

#include "app/state/Container.h"
#include "data/records/LibraryRecords.h"
#include "data/records/ResultRecords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// How the library views order and narrow their books by a SortFilterState,
// where each scope's state is kept, and the rules of the sort and filter
// panel that changes it.
namespace penmark {

// A tag, status or word-count filter is set.
bool hasActiveFilters(const SortFilterState& s);

// The two views narrow differently:
// - sectionView: every selected tag carried; a bound set drops a book
//   without a word count;
// - allBooks: one of the selected tags carried; a book without a word count
//   counts as 0.
// Both keep the books whose status is one of the selected ones.
enum class FilterRules { sectionView, allBooks };
QList<ContentItem> filterContentItems(const QList<ContentItem>& items, const SortFilterState& s, FilterRules rules);

// The order of the state, always applied: date added and date opened by the
// times (an absent one as the start of 1970, local time), title by the
// lower-cased titles (UTF-16 code units), series by the lower-cased series
// (absent as empty) and then the titles, word count by the counts (absent
// as 0), book count by the titles; descending unless ascending. The sort is
// stable: equal books keep their order in either direction.
QList<ContentItem> sortContentItems(const QList<ContentItem>& items, const SortFilterState& s);
// Both over books held elsewhere (a hub state's lists): only the books that
// are kept are copied, once, in their order.
QList<ContentItem> filterAndSortContentItems(const QList<const ContentItem*>& items, const SortFilterState& s,
                                             FilterRules rules);

// The key a scope's state is kept under: the open section's id, else
// "__overview__".
QString sortFilterKey(const std::optional<QString>& sectionId);

// Keeps the state for the key (for the run): the map of
// sectionSortFilterProvider is replaced by a copy with the key's entry set,
// so every view of that scope follows, and the state survives leaving the
// scope and coming back.
void storeSectionSortFilterState(state::Container& c, const QString& key, const SortFilterState& s);

// What the sort and filter panel opens with.
struct SortFilterPanelInputs {
    QString key;
    SortFilterState state;
    QStringList tags;  // the tags the scope's loaded books carry, in code-unit order
    bool showFilters;  // a section: the status, tag and word-count groups too
    std::function<void(const SortFilterState&)> onChanged; // stores under key
};
// For a section its state and the tags of its loaded books, with the filter
// groups; for the overview (none) the "__overview__" state and the tags of
// every loaded book, sorting only.
SortFilterPanelInputs sortFilterPanelInputs(state::Container& c, const std::optional<QString>& sectionId);

// The tags once each, in code-unit order (capitals before small letters).
QStringList sortedTags(const QSet<QString>& tags);

// ------------------------------------------------------------ the panel

// A word-count field's text as a bound: none for an empty text or one that
// is not a whole number ("12a").
std::optional<qint64> wordCountBound(const QString& text);

// The panel's actions; each gives the next state and leaves the rest as it is.
SortFilterState withSortBy(const SortFilterState& s, SortField field);
SortFilterState withDirectionFlipped(const SortFilterState& s);
SortFilterState withTagToggled(const SortFilterState& s, const QString& tag);
SortFilterState withStatusToggled(const SortFilterState& s, WritingStatus status);
SortFilterState withMinWordCountText(const SortFilterState& s, const QString& text);
SortFilterState withMaxWordCountText(const SortFilterState& s, const QString& text);
// "Clear All": the default state (date added, descending, no filter); the
// panel closes after it.
inline SortFilterState clearedSortFilter() { return SortFilterState{}; }

// "Clear All" shows while a filter is set or the state is not the default.
bool panelShowsClearAll(const SortFilterState& s);
// The direction row: "Ascending" or "Descending".
QString directionLabel(const SortFilterState& s);
// The button's tooltip: "Sort and Filter" in a section, "Sort" otherwise.
QString sortFilterTooltip(bool sectionOpen);

inline const QString kSortByHeader = QStringLiteral("SORT BY");
inline const QString kStatusFilterHeader = QStringLiteral("FILTER BY STATUS");
inline const QString kTagFilterHeader = QStringLiteral("FILTER BY TAGS");
inline const QString kWordCountHeader = QStringLiteral("WORD COUNT RANGE");
inline const QString kNoTagsAvailable = QStringLiteral("No tags available");
inline const QString kClearAll = QStringLiteral("Clear All");
inline const QString kMinLabel = QStringLiteral("Min:");
inline const QString kMaxLabel = QStringLiteral("Max:");
inline const QString kMinHint = QStringLiteral("e.g. 10000");
inline const QString kMaxHint = QStringLiteral("e.g. 100000");

} // namespace penmark
