#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace penmark::state {
class Container;
}

// What the section menu's "Move to Page" and "Delete" and the sections
// view's bulk actions run: the question, the write, the notice after it.
// Each step runs only while the screen that started it is still shown; a
// failure is told on that screen and leaves the library as it was.
namespace penmark::hub {

// The delete choice for the sections (ungrouped ones are never deleted;
// only those selected: "Ungrouped sections cannot be deleted."). "Delete
// Section + Books" asks "Are you sure?" first and deletes, under the delete
// progress dialog, the books that no remaining section lists; "Delete
// Section Only" keeps those in their page's ungrouped section. done hears
// whether sections were deleted.
void deleteSectionsFlow(QWidget* screen, state::Container& c, const QStringList& sectionIds,
                        std::function<void(bool deleted)> done = {});

// One section onto another page, picked among the pages it is not on:
// "Section moved to "X"", or "No other pages available. Create another page
// first." when there is none.
void moveSectionToPageFlow(QWidget* screen, state::Container& c, const QString& sectionId);

// The selected sections onto a page picked among all pages, in one write:
// "Moved N sections to "X"". done hears whether they moved.
void moveSectionsToPageFlow(QWidget* screen, state::Container& c, const QStringList& sectionIds,
                            std::function<void(bool moved)> done = {});

} // namespace penmark::hub
