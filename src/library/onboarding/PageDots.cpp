/*
 * Paints the row of step dots. No positions are stored: dotRect works each one out from the
 * current index and the widget's size, so a new step or theme needs only a repaint.
 */
#include "library/onboarding/PageDots.h"

#include "ui/Theme.h"
#include "ui/ThemeManager.h"

#include <QPainter>

namespace penmark::library {

PageDots::PageDots(int count, QWidget* parent) : QWidget(parent), m_count(count) {
    setObjectName(QStringLiteral("onboarding_dots"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this, qOverload<>(&QWidget::update));
}

void PageDots::setCurrent(int index) {
    if (index == m_current) return;
    m_current = index;
    update();
}

QSize PageDots::sizeHint() const {
    // Just one dot is wide, whichever it is, so the size stays the same from step to step. Three
    // dots need 32 + 2 * 8 + 3 * 8 = 72; a count of 0 gives width 0.
    return {m_count > 0 ? kWide + (m_count - 1) * kDot + m_count * 2 * kSpace : 0, kDot};
}

QRectF PageDots::dotRect(int index) const {
    qreal x = (width() - sizeHint().width()) / 2.0;
    // Adds up the dots before this one, each with its space on both sides. In a widget 72 wide
    // with dot 1 current, dot 2 gets 16 + 40 = 56, plus 4 of its own space: x = 60.
    for (int i = 0; i < index; ++i) x += (i == m_current ? kWide : kDot) + 2 * kSpace;
    return QRectF(x + kSpace, (height() - kDot) / 2.0, index == m_current ? kWide : kDot, kDot);
}

void PageDots::paintEvent(QPaintEvent*) {
    const ui::ColorScheme& c = ui::currentTheme().colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_count; ++i) {
        p.setBrush(i == m_current ? c.primary : ui::withOpacity(c.onSurface, 0.3));
        p.drawRoundedRect(dotRect(i), kDot / 2.0, kDot / 2.0);
    }
}

} // namespace penmark::library
