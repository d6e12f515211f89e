#pragma once

#include "app/state/Providers.h"
#include "data/records/ResultRecords.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// The rules of the Book Hub's overview side, as pure functions of the hub's
// state: which cards a page shows, in which order, and when the library
// counts as empty.
namespace penmark::library {

// The cards of the current page in hub order: the sections mapped to the
// page (none when no page is current: then all), without the empty ones when
// they are hidden; each with its title ("Untitled" without one), counts,
// status and colour, and the covers of its first four loaded items.
QList<SectionData> buildSectionCards(const ContentHubState& s, const QString& currentPageId, bool hideEmpty);

// The overview's order. The default (date added, newest first) keeps the
// hub's order. Date added compares when the section rows were made (a
// section made in the hub alone counts as the newest); the ungrouped
// sections, which have no row, keep their places while the others are
// sorted around them. Title and series compare lower-cased titles, word
// count and book count the counts; date opened leaves the order as it is.
// The sort is stable.
QList<SectionData> sortSectionCards(const QList<SectionData>& cards, const SortFilterState& sort,
                                    const QHash<QString, QDateTime>& createdAt);

// The ids of the page's cards in the order the overview shows them.
QStringList overviewSectionIds(const ContentHubState& s, const QString& currentPageId, bool hideEmpty,
                               const SortFilterState& sort);

// The library counts as empty when the hub has loaded, no section has a
// book, the only section is an ungrouped one and the default page is
// current (the pages have loaded).
bool isLibraryEmpty(const ContentHubState& s, const state::AsyncValue<state::HubPagesState>& pages);

// Whether some section of the hub holds a book.
bool hubHasBooks(const ContentHubState& s);

// The sections mapped to the page (in hub order).
QStringList sectionsOfPage(const ContentHubState& s, const QString& pageId);

// Where a section card's menu of the given width opens from the card's
// corner: towards the right, unless it would run past the right edge of the
// overview (over the shortcuts rail); then towards the left of the corner.
int sectionMenuLeft(int cornerX, int menuWidth, int rightEdge);

} // namespace penmark::library
