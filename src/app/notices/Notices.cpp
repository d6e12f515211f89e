/*
 * Builds the notice and question dialogs and routes each request through the presenter in use. The
 * named helpers fix a title and a kind and meet in showNoticeDialog, which drops the request when
 * the screen is no longer shown. A question takes its own path, because its caller may be waiting
 * for an answer. Both kinds of dialog share one shell and differ in their icon and buttons.
 * Nothing here blocks: dialogs are opened, not executed, and answers arrive through callbacks.
 */
#include "app/notices/Notices.h"

#include "data/db/Errors.h"
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace penmark {

namespace {

// Material Icons code points: check_circle, warning, error.
QChar kindGlyph(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::success: return QChar(0xE86C);
    case NoticeKind::warning: return QChar(0xE002);
    case NoticeKind::error: return QChar(0xE000);
    }
    // Reached only by a value outside the three kinds, which is then drawn as an error; kindRole
    // falls back the same way, so glyph and colour agree.
    return QChar(0xE000);
}

ui::ColorRole kindRole(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::success: return ui::ColorRole::noticeSuccess;
    case NoticeKind::warning: return ui::ColorRole::noticeWarning;
    case NoticeKind::error: return ui::ColorRole::noticeError;
    }
    return ui::ColorRole::noticeError;
}

// Builds what both dialogs share and hands the still empty button row back through buttons for the
// caller to fill. Without a kind the title row has no icon. The dialog owns its labels and
// layouts, so deleting it frees them all.
QDialog* dialogShell(QWidget* parent, const QString& title, const QString& text, QLayout*& buttons,
                     std::optional<NoticeKind> kind) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    dialog->setMinimumWidth(360);
    auto* column = new QVBoxLayout(dialog);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    if (kind) {
        auto* icon = new ui::icons::IconLabel(kindGlyph(*kind).unicode(), 24, kindRole(*kind), dialog);
        icon->setObjectName("noticeIcon");
        titleRow->addWidget(icon);
    }
    auto* titleLabel = new QLabel(title, dialog);
    titleLabel->setObjectName("noticeTitle");
    // The title is 1.3 times the label's own size: 10 points become 13, and a font set to 20
    // pixels becomes 26.
    QFont titleFont = titleLabel->font();
    // A font given in pixels has no point size to scale.
    if (titleFont.pointSizeF() > 0) titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    else titleFont.setPixelSize(qRound(titleFont.pixelSize() * 1.3));
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    titleRow->addWidget(titleLabel, 1);
    column->addLayout(titleRow);
    auto* body = new QLabel(text, dialog);
    body->setObjectName("noticeMessage");
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(body);
    auto* row = new QHBoxLayout;
    // The stretch comes first, so buttons added later are pushed to the right edge in the order
    // they are added.
    row->addStretch(1);
    column->addLayout(row);
    buttons = row;
    return dialog;
}

class QtNoticePresenter : public NoticePresenter {
public:
    void notice(QWidget* context, const QString& message, const QString& title, NoticeKind kind) override {
        // The parent is the whole window, not the widget that asked; without a context the dialog
        // has no parent.
        QDialog* d = buildNoticeDialog(context ? context->window() : nullptr, message, title, kind);
        // No pointer to the dialog is kept, so it has to delete itself when closed.
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->open();
    }
    void confirm(QWidget* context, const QString& title, const QString& body, const QString& confirmLabel,
                 std::function<void(bool)> answered) override {
        QDialog* d = buildConfirmDialog(context ? context->window() : nullptr, title, body, confirmLabel);
        d->setAttribute(Qt::WA_DeleteOnClose);
        // finished comes for both buttons and also for Esc or the window's close button, so
        // whatever isn't Accepted answers false.
        QObject::connect(d, &QDialog::finished, d, [answered = std::move(answered)](int result) {
            if (answered) answered(result == QDialog::Accepted);
        });
        d->open();
    }
};

QtNoticePresenter& qtPresenter() {
    static QtNoticePresenter p;
    return p;
}

NoticePresenter*& currentPresenter() {
    static NoticePresenter* p = nullptr;
    return p;
}

} // namespace

NoticePresenter& noticePresenter() {
    // Looked up on each call, so a presenter set later serves the next notice. As it is not owned,
    // it must outlive its use or be replaced with nullptr first.
    return currentPresenter() ? *currentPresenter() : static_cast<NoticePresenter&>(qtPresenter());
}

void setNoticePresenter(NoticePresenter* presenter) { currentPresenter() = presenter; }

bool isMounted(const QWidget* context) {
    // Asks about the top-level window, not the widget itself: a widget on a hidden tab of a
    // visible window still counts as mounted.
    return context && context->window() && context->window()->isVisible();
}

QString failureText(const std::exception& e) { return errorText(e); }

QDialog* buildNoticeDialog(QWidget* parent, const QString& message, const QString& title, NoticeKind kind) {
    QLayout* buttons = nullptr;
    QDialog* d = dialogShell(parent, title, message, buttons, kind);
    auto* ok = new QPushButton(QStringLiteral("OK"), d);
    ok->setObjectName("noticeOk");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    buttons->addWidget(ok);
    return d;
}

QDialog* buildConfirmDialog(QWidget* parent, const QString& title, const QString& body,
                            const QString& confirmLabel) {
    QLayout* buttons = nullptr;
    QDialog* d = dialogShell(parent, title, body, buttons, std::nullopt);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), d);
    cancel->setObjectName("confirmCancel");
    auto* yes = new QPushButton(confirmLabel, d);
    yes->setObjectName("confirmYes");
    // Enter therefore confirms, while Esc rejects.
    yes->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, d, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(yes);
    return d;
}

void showNoticeDialog(QWidget* context, const QString& message, const QString& title, NoticeKind kind) {
    if (!isMounted(context)) return;
    noticePresenter().notice(context, message, title, kind);
}

void showSuccessNotice(QWidget* context, const QString& message) {
    showNoticeDialog(context, message, QStringLiteral("Success"), NoticeKind::success);
}

void showWarningDialog(QWidget* context, const QString& message) {
    showNoticeDialog(context, message, QStringLiteral("Warning"), NoticeKind::warning);
}

void showMessage(QWidget* context, const QString& message, const QString& title) {
    showNoticeDialog(context, message, title, NoticeKind::error);
}

void showConfirmDialog(const QString& confirmLabel, QWidget* context, const QString& body, const QString& title,
                       std::function<void(bool)> done) {
    // With no context at all, done is never called; a context that exists but isn't shown gets
    // false at once, before this function returns.
    if (!context) return;
    if (!isMounted(context)) {
        if (done) done(false);
        return;
    }
    // The answer may come after the screen that asked is gone: then it
    // goes nowhere.
    QPointer<QWidget> guard(context);
    // The guard turns null when the widget is destroyed. This is a weaker test than isMounted: a
    // screen that was only hidden in the meantime still gets its answer.
    noticePresenter().confirm(context, title, body, confirmLabel, [guard, done = std::move(done)](bool yes) {
        if (guard && done) done(yes);
    });
}

} // namespace penmark
