#pragma once

#include "library/grid/SelectionBar.h"

#include <QStringList>
#include <functional>

class QWidget;

namespace penmark::state {
class Container;
}
namespace penmark::grid {
class SelectionHolder;
}

// The selection bar's actions on books chosen in a view that lists books of
// many sections (the search results, the all-books list): change their
// status, move them to a section, delete them after asking. Each acts on the
// ids given, which the view takes from what it shows.
namespace penmark::library {

void changeStatusOfBooks(QWidget* view, state::Container& c, grid::SelectionHolder* holder, const QStringList& ids);
// Books of one section offer every other section, that one marked current.
void moveBooks(QWidget* view, state::Container& c, const QStringList& ids, const QString& currentSectionId = {});
// Asks "Delete N book(s)?" for exactly these books.
void deleteBooks(QWidget* view, state::Container& c, grid::SelectionHolder* holder, const QStringList& ids);

// The bar's move, delete and change of status, each on the ids chosen() gives
// when it runs.
grid::SelectionBar::Actions selectedBooksActions(QWidget* view, state::Container& c, grid::SelectionHolder* holder,
                                                 std::function<QStringList()> chosen);

} // namespace penmark::library
