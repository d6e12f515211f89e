/*
 * Pure functions that turn hub state, filters and selection into what the library header and the
 * all-books view show or act on. They keep nothing between calls, and lists come out in the order
 * of the list they were given.
 */
#include "app/hub/LibraryViewRules.h"

#include "app/hub/SortFilterRules.h"

namespace penmark {

HeaderBack headerBackButton(bool sectionOpen, bool canCloseSection, const QStringList& terms) {
    // An open section decides alone: search terms do not bring up a button there even when it
    // cannot be closed.
    if (sectionOpen) return canCloseSection ? HeaderBack::toOverview : HeaderBack::none;
    return terms.isEmpty() ? HeaderBack::none : HeaderBack::toSections;
}

QString headerBackTooltip(HeaderBack back) {
    switch (back) {
    case HeaderBack::toOverview: return QStringLiteral("Back to Overview");
    case HeaderBack::toSections: return QStringLiteral("Back to Sections");
    case HeaderBack::none: break;
    }
    return {};
}

QList<JumpEntry> jumpToSectionEntries(const ContentHubState& s, const QString& currentPageId, bool hideEmpty) {
    QStringList ids;
    for (const QString& id : s.orderedSections)
        if (currentPageId.isEmpty() || s.sectionPageMapping.value(id) == currentPageId) ids << id;
    return jumpToSectionEntries(s, ids, hideEmpty);
}

QList<JumpEntry> jumpToSectionEntries(const ContentHubState& s, const QStringList& sectionIds, bool hideEmpty) {
    QList<JumpEntry> out;
    for (const QString& id : sectionIds) {
        // A section without a recorded count is taken as empty and hidden too.
        if (hideEmpty && s.sectionBookCounts.value(id, 0) < 1) continue;
        // Looked up rather than read with a default, so a title that is present but empty is kept
        // and only a missing one gives way to the id.
        const auto title = s.sectionTitles.constFind(id);
        out << JumpEntry{id, title != s.sectionTitles.cend() ? *title : id};
    }
    return out;
}

QString allBooksEmptyText(const SortFilterState& s) {
    return hasActiveFilters(s) ? QStringLiteral("No books match your filters")
                               : QStringLiteral("No books in library yet");
}

QStringList shownIds(const QList<ContentItem>& shown) {
    QStringList out;
    out.reserve(shown.size());
    for (const ContentItem& item : shown) out << item.id;
    return out;
}

// Walks the shown list, not the set, because the set has no order of its own.
QList<ContentItem> selectedShownBooks(const QList<ContentItem>& shown, const QSet<QString>& selectedIds) {
    QList<ContentItem> out;
    for (const ContentItem& item : shown)
        if (selectedIds.contains(item.id)) out << item;
    return out;
}

QString deleteBooksQuestion(qsizetype count) {
    return QStringLiteral("Delete ") + QString::number(count) + QStringLiteral(" book(s)?");
}

} // namespace penmark
