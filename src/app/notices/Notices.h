#pragma once

#include <exception>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// The shared notices: a dialog that tells of a success, a warning or an
// error, and the two-button question. Services call the free functions;
// they go through one presenter, which tests replace to answer them.
namespace penmark {

enum class NoticeKind { success, warning, error };

class NoticePresenter {
public:
    virtual ~NoticePresenter() = default;
    // Shows the notice and returns at once.
    virtual void notice(QWidget* context, const QString& message, const QString& title, NoticeKind kind) = 0;
    // Asks and returns at once; answered gets true only for the confirm
    // button, later, and not at all once the window is gone.
    virtual void confirm(QWidget* context, const QString& title, const QString& body, const QString& confirmLabel,
                         std::function<void(bool)> answered) = 0;
};

// The presenter in use: the Qt dialogs unless one was set.
NoticePresenter& noticePresenter();
// Sets the presenter (not owned); nullptr brings back the Qt dialogs.
void setNoticePresenter(NoticePresenter* presenter);

// Whether the screen that started a flow is still shown; the notices do
// nothing for a screen that is gone.
bool isMounted(const QWidget* context);
// The text a failure shows the writer: a library error's own message, else
// what the exception says.
QString failureText(const std::exception& e);

void showNoticeDialog(QWidget* context, const QString& message, const QString& title, NoticeKind kind);
void showSuccessNotice(QWidget* context, const QString& message);
void showWarningDialog(QWidget* context, const QString& message);
void showMessage(QWidget* context, const QString& message, const QString& title = QStringLiteral("Error"));
// "Cancel" and the confirm label; any other way of closing answers false.
// Returns at once. done runs only while the context still exists: with
// false at once for a screen no longer shown, else with the answer.
void showConfirmDialog(const QString& confirmLabel, QWidget* context, const QString& body, const QString& title,
                       std::function<void(bool)> done);

// The dialogs the Qt presenter shows, built but not yet shown.
QDialog* buildNoticeDialog(QWidget* parent, const QString& message, const QString& title, NoticeKind kind);
QDialog* buildConfirmDialog(QWidget* parent, const QString& title, const QString& body,
                            const QString& confirmLabel);

} // namespace penmark
