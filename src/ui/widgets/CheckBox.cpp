/*
 * Paints a check box straight onto a given painter, so no widget is needed. The unticked state is
 * drawn and left early; the other states share the filled box, and the mark's points are fractions
 * of the box, so it scales with it.
 */
#include "ui/widgets/CheckBox.h"

#include "ui/ThemeManager.h"

#include <QPainter>
#include <QPainterPath>

namespace penmark::ui {

void paintCheckBox(QPainter& p, const QRectF& box, Qt::CheckState state, const CheckBoxLook& look) {
    const ColorScheme& c = currentTheme().colors;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (state == Qt::Unchecked) {
        // The outline lies inside the box.
        p.setPen(QPen(c.onSurfaceVariant, 2));
        p.setBrush(look.uncheckedFill);
        // The pen, 2 wide, is centred on its path, so an inset of 1 puts its outer edge on the
        // box's edge.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), look.radius, look.radius);
        p.restore();
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c.primary);
    p.drawRoundedRect(box, look.radius, look.radius);
    // Up to a width of 18 the mark stays 2 thick; at 36 it is 36 / 9 = 4.
    QPen mark(c.onPrimary, std::max(2.0, box.width() / 9));
    mark.setCapStyle(Qt::RoundCap);
    mark.setJoinStyle(Qt::RoundJoin);
    p.setPen(mark);
    p.setBrush(Qt::NoBrush);
    const auto at = [&box](double x, double y) {
        return QPointF(box.left() + box.width() * x, box.top() + box.height() * y);
    };
    if (state == Qt::Checked) {
        QPainterPath tick;
        tick.moveTo(at(0.22, 0.52));
        tick.lineTo(at(0.42, 0.72));
        tick.lineTo(at(0.78, 0.3));
        p.drawPath(tick);
    } else {
        p.drawLine(at(0.25, 0.5), at(0.75, 0.5));
    }
    p.restore();
}

} // namespace penmark::ui
