/*
 * Draws a three-quarter arc that turns while the widget is shown: the timer advances the angle and
 * each paint reads it.
 */
#include "import/common/Spinner.h"

#include "ui/ThemeManager.h"

#include <QPainter>

namespace penmark::import {

Spinner::Spinner(int size, QWidget* parent) : QWidget(parent), m_size(size) {
    setFixedSize(size, size);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // 6 degrees every 16 ms makes 60 steps, about one turn a second.
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = std::max(2.0, m_size / 10.0);
    QPen pen(ui::currentTheme().colors.primary, stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRectF r = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // drawArc counts in sixteenths of a degree; the minus sign turns the arc clockwise.
    p.drawArc(r, -m_angle * 16, 270 * 16);
}

} // namespace penmark::import
