#pragma once

#include <QWidget>
#include <functional>
#include <optional>

// The questions before books leave the library (their documents stay on
// disk): the list view's "Delete Books" / "Delete N book(s)?", and the
// selection's "Delete 1 book?" / "Delete 3 books?" that says so.
namespace penmark::import {

// "Cancel" answers false, the filled "Delete" true, a dismissal none.
void askDeleteBooks(QWidget* context, int count, std::function<void(const std::optional<bool>&)> done);

// "Cancel" and dismissal answer false, the destructive "Delete" true. No
// books: no dialog, and false on the next turn of the event loop.
void askConfirmDeleteBooks(QWidget* context, int count, std::function<void(bool)> done);

} // namespace penmark::import
