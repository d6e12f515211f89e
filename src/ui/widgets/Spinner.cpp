/*
 * Draws an arc whose start angle a timer advances while the widget is shown. Showing starts the
 * timer and hiding stops it, so a hidden spinner costs no ticks and resumes at its last angle.
 */
#include "ui/widgets/Spinner.h"

#include "ui/ThemeManager.h"

#include <QPainter>

namespace penmark::ui {

SpinnerLook SpinnerLook::sized(int size) {
    SpinnerLook look;
    look.size = size;
    // A size of 48 gives a stroke of 4.8; at 16 the tenth would be 1.6, so 2 applies.
    look.stroke = std::max(2.0, size / 10.0);
    look.inset = look.stroke;
    look.degreesPerFrame = 6;
    return look;
}

Spinner::Spinner(const SpinnerLook& look, QWidget* parent) : QWidget(parent), m_look(look) {
    setFixedSize(look.size, look.size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(look.frameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + m_look.degreesPerFrame) % 360;
        update();
    });
}

void Spinner::showEvent(QShowEvent* event) {
    m_timer.start();
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event) {
    m_timer.stop();
    QWidget::hideEvent(event);
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(currentTheme().colors.*m_look.color, m_look.stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double in = m_look.inset;
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the negated start makes
    // the ring turn clockwise.
    p.drawArc(QRectF(rect()).adjusted(in, in, -in, -in), -m_angle * 16, 270 * 16);
}

} // namespace penmark::ui
