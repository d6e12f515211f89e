#pragma once

class QWidget;

// Pages pushed over the whole main window (the import review): the newest
// fills the window and follows its size, above the shell's pages and the
// overlay layer; dialogs and short messages opened later go above it.
namespace penmark::shell {

// Pushes the page over the context's window, taking ownership; false (and
// the page deleted) when there is no window.
bool pushFullWindowPage(QWidget* context, QWidget* page);
// Takes the page away (deleted on the next turn of the event loop); what
// had the focus before it was pushed gets it back.
void popFullWindowPage(QWidget* page);
// The newest page pushed over the context's window, or nullptr.
QWidget* topFullWindowPage(const QWidget* context);

} // namespace penmark::shell
