#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QEventLoop;

namespace penmark::shell {

// Width classes of the window: wide from 900, medium from 600 up to 900.
bool isWideLayout(int windowWidth);
bool isMediumLayout(int windowWidth);
bool isWideLayout(const QWidget* context);
bool isMediumLayout(const QWidget* context);
// The content width of a dialog: min(500, 90 %) on a wide window, 80 % on a
// medium one, the full width otherwise.
int adaptiveDialogWidth(int windowWidth);

// Shows a titled panel with action buttons as a centred dialog on a wide
// window, or as a bottom sheet over the lower part of the window (opening at
// 90 % of its height, draggable between 50 % and 95 %) on a narrower one.
// The caller's buttons close it themselves through closeFrom().
class AdaptiveDialogPresenter {
public:
    // Presents the request and returns, once it is closed, the value it was
    // closed with (none when it was dismissed). Takes ownership of content
    // and actions.
    static std::optional<QVariant> present(const QString& title, QWidget* context, QWidget* content,
                                           const QList<QAbstractButton*>& actions = {});

    // Closes the presentation that holds the widget, with a value or none.
    static bool closeFrom(QWidget* inside, const std::optional<QVariant>& value = std::nullopt);

    // The presentation on screen now, for tests: the dialog or the sheet.
    static QWidget* current();
    static bool currentIsSheet();
};

// The answer of the library's yes/no dialogs: the confirm button passes
// true, the cancel button false. Closes the presentation that holds the
// context, else the one on screen, with the value; false when there is none.
bool confirmDialogResult(QWidget* context, bool value);

} // namespace penmark::shell
