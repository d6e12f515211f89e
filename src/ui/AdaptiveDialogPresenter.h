#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;

namespace penmark::ui {

// Width classes of the window: wide from 900, medium from 600 up to 900.
bool isWideLayout(int windowWidth);
bool isMediumLayout(int windowWidth);
bool isWideLayout(const QWidget* context);
bool isMediumLayout(const QWidget* context);
// The content width of a dialog: min(500, 90 %) on a wide window, 80 % on a
// medium one, the full width otherwise.
int adaptiveDialogWidth(int windowWidth);

// How a request is shown.
struct PresentOptions {
    enum class Form {
        // A centred dialog on a wide window; a draggable sheet over the
        // lower part of a narrower one (opening at 90 % of the height,
        // draggable between 50 % and 95 %).
        adaptive,
        // A sheet at the bottom at every width, as tall as its content (at
        // most 90 % of the window) and at most 640 wide. With a title it has
        // a header row (title and close button) and its content lines up
        // with the title; without one the content runs edge to edge.
        sheet,
    };
    Form form = Form::adaptive;
    // Whether a click on the dimmed window around the panel closes it
    // without a value.
    bool dismissOnClickOutside = true;
    // Whether Escape closes it without a value.
    bool dismissOnEscape = true;
    // The width of a dialog's content, where its request names one
    // (adaptiveDialogWidth otherwise); never wider than the window allows.
    std::optional<int> contentWidth;
};

// How far in from a sheet's edge its entries start (their leading icon):
// every sheet of entries lines up with every other.
inline constexpr int kSheetEntryIndent = 16;

// Marks a widget that holds a window's pages (the page area, a page over the
// whole window). When something over the window closes and the widget that
// had the focus before it is gone or hidden, the focus goes to the newest
// home that is still shown, rather than on along the window's focus chain
// (which would give it to the first button of the window).
void setFocusHome(QWidget* home);
// Takes the mark away, before a home is taken out of the window.
void dropFocusHome(QWidget* home);

// Gives the focus back after something over the window closed: to previous
// when it is still there, shown and enabled; else to the first field of a
// dialog or sheet still open over the window; else to the window's focus
// home; else to the window itself. Returns the widget that got it.
QWidget* returnFocus(QWidget* window, QWidget* previous);

// Shows a titled panel with action buttons over the window of the context,
// on a dimmed layer that keeps the window's input and focus to itself. The
// caller's buttons close it themselves through closeFrom().
class AdaptiveDialogPresenter {
public:
    using Completion = std::function<void(const std::optional<QVariant>& value)>;

    // Opens the request and returns at once. Once it is closed and gone,
    // done gets the value it was closed with (none when it was dismissed).
    // Takes ownership of content and actions. Without a window to show it
    // over, done gets none on the next turn of the event loop; when the
    // window is destroyed first, done is not called. Returns the layer.
    static QWidget* open(const QString& title, QWidget* context, QWidget* content,
                         const QList<QAbstractButton*>& actions, Completion done, PresentOptions options = {});

    // Closes the presentation that holds the widget, with a value or none.
    static bool closeFrom(QWidget* inside, const std::optional<QVariant>& value = std::nullopt);

    // The topmost presentation on screen now, for tests: its layer, which
    // holds "dialog_content" (dialog) or "adaptive_sheet" (sheet).
    static QWidget* current();
    static bool currentIsSheet();
};

// The answer of the library's yes/no dialogs: the confirm button passes
// true, the cancel button false. Closes the presentation that holds the
// context, else the one on screen, with the value; false when there is none.
bool confirmDialogResult(QWidget* context, bool value);

} // namespace penmark::ui
