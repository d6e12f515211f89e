#pragma once

#include <QString>
#include <functional>

class QWidget;

// Small actions of the support screens that end in a notice or a short
// message.
namespace penmark {

// Puts the path on the clipboard and, while the screen is shown, tells so.
void copyPathToClipboard(QWidget* context, const QString& path);

// The "Clear log" question of the log viewer; done gets true to clear.
void confirmClearLog(QWidget* context, std::function<void(bool)> done);

struct QuickAction {
    QString id;
    QString icon; // a Material Icons glyph
    QString title;
    QString subtitle;
    std::function<void(QWidget*)> handler; // none: not built yet
};

// Runs the action's handler; one without a handler, or one that fails, is
// told in the screen's message bar.
void runQuickAction(QWidget* context, const QuickAction& action,
                    const std::function<void(const QString&)>& showShortMessage);

} // namespace penmark
