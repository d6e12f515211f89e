/*
 * Makes a widget's style forget and re-evaluate it, then schedules a repaint.
 */
#include "ui/widgets/Repolish.h"

#include <QStyle>
#include <QWidget>

namespace penmark::ui {

void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace penmark::ui
