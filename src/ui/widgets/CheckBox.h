#pragma once

#include <QColor>
#include <QRectF>
#include <Qt>

class QPainter;

namespace penmark::ui {

// How a painted check box sits on what lies under it.
struct CheckBoxLook {
    double radius = 2;
    // Behind an unticked box: none by default; a card's box over a cover
    // takes the surface colour so that it stays visible.
    QColor uncheckedFill = Qt::transparent;
};

// The check box of the lists and grids, painted by their delegates: an
// outline in the secondary text colour while unticked; filled with the
// accent colour and marked with a tick (checked) or a dash (partly checked).
// Colours are read from the current theme at every call.
void paintCheckBox(QPainter& p, const QRectF& box, Qt::CheckState state, const CheckBoxLook& look = {});

} // namespace penmark::ui
