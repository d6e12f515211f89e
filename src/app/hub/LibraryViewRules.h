#pragma once

#include "data/records/LibraryRecords.h"
#include "data/records/ResultRecords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of the library header and of the all-books view that are not
// search or sorting: what the header's leading button does, what the jump
// list offers, and what the all-books view shows and acts on.
namespace penmark {

// ------------------------------------------------------------- header

enum class HeaderBack { none, toOverview, toSections };
// In a section (with a way to leave it): back to the overview; on the
// overview with search terms: back to the sections (it clears the terms);
// otherwise no button.
HeaderBack headerBackButton(bool sectionOpen, bool canCloseSection, const QStringList& terms);
// "Back to Overview", "Back to Sections"; empty for none.
QString headerBackTooltip(HeaderBack back);

// One row of the jump list.
struct JumpEntry {
    QString sectionId;
    QString title; // the section's title, or its id without one
    bool operator==(const JumpEntry&) const = default;
};
// The current page's sections in hub order (all sections while no page is
// current), without the empty ones while those are hidden.
QList<JumpEntry> jumpToSectionEntries(const ContentHubState& s, const QString& currentPageId, bool hideEmpty);
// The given sections in the given order, without the empty ones while those
// are hidden.
QList<JumpEntry> jumpToSectionEntries(const ContentHubState& s, const QStringList& sectionIds, bool hideEmpty);
inline const QString kJumpToLabel = QStringLiteral("Jump to...");
inline const QString kJumpToTooltip = QStringLiteral("Jump to Section");

// ----------------------------------------------------------- all books

// "No books match your filters" while a filter is set, else "No books in
// library yet".
QString allBooksEmptyText(const SortFilterState& s);
inline const QString kReorderOnlyInSectionView = QStringLiteral("Reordering is only available in section view");

// The ids of the books shown, in order: what "Select All" selects.
QStringList shownIds(const QList<ContentItem>& shown);
// The selected books among those shown, in the order shown: what move and
// delete act on, so a book the filters hide is never touched.
QList<ContentItem> selectedShownBooks(const QList<ContentItem>& shown, const QSet<QString>& selectedIds);

// The question before deleting books: "Delete Books", "Delete N book(s)?".
inline const QString kDeleteBooksTitle = QStringLiteral("Delete Books");
QString deleteBooksQuestion(qsizetype count);

} // namespace penmark
