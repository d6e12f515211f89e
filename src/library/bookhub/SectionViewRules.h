#pragma once

#include "app/hub/SearchRules.h"
#include "data/records/Enums.h"
#include "data/records/LibraryRecords.h"
#include "data/records/ResultRecords.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of a section's view of its books, as pure functions: which books
// the search terms and the section's filters keep, in which order, and what
// stands in for an empty result.
namespace penmark::library {

// The library's one matcher (app/hub/SearchRules.h).
using penmark::matchesSearch;

// The search first, then the tags (every selected tag carried), the
// statuses (one of the selected) and the word-count bounds (a book without
// a word count is dropped while a bound is set).
QList<ContentItem> filterSectionBooks(const QList<ContentItem>& items, const QStringList& terms, SearchField field,
                                      const SortFilterState& filters);

// The section's order: the default (date added, newest first) keeps the
// section's stored order. Date added and date opened compare the times (an
// absent one as the start of 1970), title the lower-cased titles, series
// the lower-cased series and then the titles, word count the counts (absent
// as 0), book count the titles. The sort is stable.
QList<ContentItem> sortSectionBooks(const QList<ContentItem>& items, const SortFilterState& sort);

// Whether books may be dragged to a new place: the default sort, no filter
// and no search terms.
bool canReorderBooks(const SortFilterState& sort, const QStringList& terms);
inline const QString kResetToReorder = QStringLiteral("Reset filters and sorting to reorder books");

// The empty view's text and icon: with search terms "No books match your
// search", otherwise "No books in this section yet".
QString sectionEmptyText(const QStringList& terms);
char32_t sectionEmptyIcon(const QStringList& terms);
inline constexpr char32_t kEmptySectionIcon = 0xF160;
inline constexpr char32_t kNoResultsIcon = 0xE568;

// The terms once each, in the order first entered.
QStringList distinctTerms(const QStringList& terms);

// The header's accent bar: the section's colour to the same at 60 %, or
// the theme's primary to its secondary when the section has none.
std::pair<QColor, QColor> accentGradient(const std::optional<QString>& sectionColor, const QColor& primary,
                                         const QColor& secondary);

} // namespace penmark::library
