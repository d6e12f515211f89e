/*
 * Turns pointer, press and keyboard focus changes into properties that style rules can match, and
 * has the style paint the background. The handlers go through setStyleState(), which keeps a field
 * and its property in step. Enter is handled here, while other keys are left to QAbstractButton.
 */
#include "ui/widgets/ClickableSurface.h"

#include "ui/widgets/Repolish.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace penmark::ui {

ClickableSurface::ClickableSurface(QWidget* parent) : QAbstractButton(parent) {
    // A container, not a push button: it grows with its content and its
    // layout, in both directions.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("hovered", false);
    setProperty("pressed", false);
    setProperty("keyboardFocus", false);
    // Taken from the button's own signals, so a press by mouse, by Space or through click() is
    // tracked the same way.
    connect(this, &QAbstractButton::pressed, this, [this] { setStyleState("pressed", true, m_pressed); });
    connect(this, &QAbstractButton::released, this, [this] { setStyleState("pressed", false, m_pressed); });
}

// An unchanged state returns early and spares the repolish, which is needed because style sheet
// rules on a property are not applied again when it changes. The field is written first, so
// stateChanged() already reads the new value.
void ClickableSurface::setStyleState(const char* name, bool on, bool& field) {
    if (field == on) return;
    field = on;
    setProperty(name, on);
    repolish(this);
    stateChanged();
}

void ClickableSurface::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    // initFrom() fills in only general widget state, so the button's pressed and checked states
    // are added by hand.
    if (isDown()) option.state |= QStyle::State_Sunken;
    if (isChecked()) option.state |= QStyle::State_On;
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
}

void ClickableSurface::keyPressEvent(QKeyEvent* event) {
    // Space presses and releases like any button; Enter activates at once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ClickableSurface::keyReleaseEvent(QKeyEvent* event) {
    // The press has already done the whole click, so the release is only swallowed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void ClickableSurface::enterEvent(QEnterEvent* event) {
    setStyleState("hovered", true, m_hovered);
    QAbstractButton::enterEvent(event);
}

void ClickableSurface::leaveEvent(QEvent* event) {
    setStyleState("hovered", false, m_hovered);
    QAbstractButton::leaveEvent(event);
}

void ClickableSurface::focusInEvent(QFocusEvent* event) {
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    // Focus that comes for another reason clears the mark.
    setStyleState("keyboardFocus", byKeyboard, m_keyboardFocus);
    QAbstractButton::focusInEvent(event);
}

void ClickableSurface::focusOutEvent(QFocusEvent* event) {
    setStyleState("keyboardFocus", false, m_keyboardFocus);
    QAbstractButton::focusOutEvent(event);
}

void ClickableSurface::clearHover() { setStyleState("hovered", false, m_hovered); }

bool ClickableSurface::event(QEvent* event) {
    // EnabledChange is sent on enabling too, hence the second test. Enabling does not restore the
    // hover; the next enter event does.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) clearHover();
    return QAbstractButton::event(event);
}

} // namespace penmark::ui
