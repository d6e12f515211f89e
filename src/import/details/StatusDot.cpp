/*
 * Paints a filled circle across its fixed 12x12 area; setColor stores the colour and requests the
 * repaint that shows it.
 */
#include "import/details/StatusDot.h"

#include <QPainter>

namespace penmark::import {

StatusDot::StatusDot(QWidget* parent) : QWidget(parent) {
    setFixedSize(12, 12);
}

void StatusDot::setColor(const QColor& c) {
    m_color = c;
    update();
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(rect());
}

} // namespace penmark::import
