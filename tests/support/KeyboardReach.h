#pragma once

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QTest>
#include <QWidget>

// Driving a window from the keyboard alone, for widget tests.
namespace penmark::test {

// Shows and activates the window, so that it takes the keyboard.
inline bool activate(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The widgets the focus visits while Tab is pressed in the window, from
// wherever the focus stands, until it comes back round (or after `steps`).
inline QList<QWidget*> tabChain(QWidget* window, int steps = 60) {
    QList<QWidget*> seen;
    for (int i = 0; i < steps; ++i) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : window, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || seen.contains(now)) break;
        seen << now;
    }
    return seen;
}

} // namespace penmark::test

namespace penmark::test {

// The name assistive tools read for the widget.
inline QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

} // namespace penmark::test
