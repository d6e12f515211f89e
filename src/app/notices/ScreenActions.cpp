/*
 * Joins the support screens to the shared notices: a copied path ends in a success notice, the log
 * question in a confirm dialog, and a quick action in its handler or a short message.
 */
#include "app/notices/ScreenActions.h"

#include "app/notices/Notices.h"
#include "data/db/Errors.h"
#include "data/log/LogActions.h"

#include <QApplication>
#include <QClipboard>

namespace penmark {

void copyPathToClipboard(QWidget* context, const QString& path) {
    if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setText(path);
    showSuccessNotice(context, QStringLiteral("Path copied to clipboard"));
}

void confirmClearLog(QWidget* context, std::function<void(bool)> done) {
    showConfirmDialog(QString::fromLatin1(kClearLogConfirm), context, QString::fromLatin1(kClearLogText),
                      QString::fromLatin1(kClearLogTitle), std::move(done));
}

void runQuickAction(QWidget* context, const QuickAction& action,
                    const std::function<void(const QString&)>& showShortMessage) {
    // Without a message function the text is silently dropped.
    const auto say = [&](const QString& text) {
        if (showShortMessage) showShortMessage(text);
    };
    if (!action.handler) {
        say(action.title + " coming soon!");
        return;
    }
    // Only a std::exception is told as a message; any other thrown type goes on to the caller.
    try {
        action.handler(context);
    } catch (const std::exception& e) {
        say("Action failed: " + errorText(e));
    }
}

} // namespace penmark
