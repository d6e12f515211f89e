/*
 * Carries the program's notices and yes/no questions over to the kit's dialogs. A notice maps its
 * kind to a message type and is passed on; a question is put together from a label and two
 * buttons, whose clicks close the dialog with a bool that comes back through the callback given to
 * open. installKitNotices has to run before notices take this form.
 */
#include "app/shell/KitNotices.h"

#include "ui/AdaptiveDialogPresenter.h"
#include "ui/MessageDialog.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QLabel>

namespace penmark::shell {

namespace {

MessageType messageType(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::success: return MessageType::success;
    case NoticeKind::warning: return MessageType::warning;
    case NoticeKind::error: return MessageType::error;
    }
    // Reached only by a value outside the enumerators, which is then shown as an error.
    return MessageType::error;
}

} // namespace

void KitNoticePresenter::notice(QWidget* context, const QString& message, const QString& title, NoticeKind kind) {
    // The order changes here: notice takes the message before the title, the dialog the title
    // first.
    ui::showMessageDialog(context, title, message, messageType(kind));
}

void KitNoticePresenter::confirm(QWidget* context, const QString& title, const QString& body,
                                 const QString& confirmLabel, std::function<void(bool)> answered) {
    auto* text = new QLabel(body);
    text->setObjectName(QStringLiteral("dialog_message"));
    text->setProperty("textRole", QStringLiteral("secondary"));
    // Keeps markup in the body literal: a name such as "<b>x</b>" is shown as typed.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(ui::currentTheme().text.bodyMedium.font(text->font()));
    auto* cancel = new ui::TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel,
                     [cancel] { ui::AdaptiveDialogPresenter::closeFrom(cancel, false); });
    auto* yes = new ui::FilledButton(confirmLabel);
    yes->setObjectName(QStringLiteral("confirmYes"));
    QObject::connect(yes, &QPushButton::clicked, yes, [yes] { ui::AdaptiveDialogPresenter::closeFrom(yes, true); });
    ui::AdaptiveDialogPresenter::open(title, context, text, {cancel, yes},
                                      [answered = std::move(answered)](const std::optional<QVariant>& answer) {
                                          // No answer at all counts as a no, just like Cancel, so
                                          // a caller gets true only from the confirm button.
                                          if (answered) answered(answer && answer->toBool());
                                      });
}

void installKitNotices() {
    // Static, because only its address is handed over: it has to outlive the calls made through
    // it. A second install passes the same object.
    static KitNoticePresenter presenter;
    setNoticePresenter(&presenter);
}

} // namespace penmark::shell
