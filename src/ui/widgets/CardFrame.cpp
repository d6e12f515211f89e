#include "ui/widgets/CardFrame.h"

#include "ui/widgets/Elevation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace penmark::ui {

CardFrame::CardFrame(QWidget* parent) : QFrame(parent) {
    setProperty("surface", QStringLiteral("card"));
    setAttribute(Qt::WA_StyledBackground);
    setElevation(this, 1);
}

void CardFrame::setClickable(bool clickable) {
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    if (!clickable) setHovered(false);
}

void CardFrame::setHovered(bool hovered) {
    if (property("hovered").toBool() == hovered) return;
    setProperty("hovered", hovered);
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void CardFrame::enterEvent(QEnterEvent* event) {
    if (m_clickable) setHovered(true);
    QFrame::enterEvent(event);
}

void CardFrame::leaveEvent(QEvent* event) {
    setHovered(false);
    m_pressed = false;
    QFrame::leaveEvent(event);
}

void CardFrame::mousePressEvent(QMouseEvent* event) {
    if (m_clickable && event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void CardFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (m_clickable && event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        if (rect().contains(event->position().toPoint())) emit clicked();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void CardFrame::keyPressEvent(QKeyEvent* event) {
    if (m_clickable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                        event->key() == Qt::Key_Space)) {
        event->accept();
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace penmark::ui
