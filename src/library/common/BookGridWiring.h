#pragma once

#include "library/grid/BookMenus.h"
#include "library/grid/ContentGrid.h"

class QWidget;

namespace penmark::state {
class Container;
}
namespace penmark::grid {
class ContentGrid;
class SelectionBar;
class SelectionHolder;
} // namespace penmark::grid

// What every view that shows books in a content grid wires the same way.
namespace penmark::library {

// The move targets of the book menus: every section of the hub with its
// title and page, read when the menu opens.
grid::MoveContext hubMoveContext(state::Container& c);

// A grid's inputs as the hub gives them (section titles, pages, order) at
// the chosen card size; the view adds its books, colours and insets.
grid::ContentGridInputs hubGridInputs(state::Container& c, const QString& scopeId);

// The grid's book menus with the hub's move targets, and a click on a book
// opening the lightbox over the books the grid shows (a book whose file is
// gone is noted among the missing files first).
void bindLibraryGrid(grid::ContentGrid* grid, state::Container& c, QWidget* view);

// The selection bar shows over the view while the holder is in selection
// mode and the view is shown, and follows the selection's counts.
void followSelectionMode(QWidget* view, grid::SelectionHolder* holder, grid::SelectionBar* bar);

} // namespace penmark::library
