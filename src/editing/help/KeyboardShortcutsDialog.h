#pragma once

#include <functional>
#include <QList>
#include <QString>

class QWidget;

namespace penmark::editing {

// One documented key.
struct ShortcutRow {
    QString group;
    QString action;
    QString keys;
};
// The keys of the content hub and the lightbox editor, in order.
const QList<ShortcutRow>& keyboardShortcutRows();
inline constexpr auto kShortcutsNote =
    "Note: Some shortcuts are context-specific and only work in certain areas of the application.";

// "Keyboard Shortcuts" over the context's window; done runs once it closed.
void openKeyboardShortcuts(QWidget* context, std::function<void()> done = {});

} // namespace penmark::editing
