#pragma once

class QWidget;

namespace penmark::ui {

// Gives a surface the shadow of a Material elevation (0 removes it), in the
// theme's shadow colour, and keeps that colour across theme switches.
void setElevation(QWidget* surface, int elevation);
// The elevation last set on the surface, 0 when none was.
int elevationOf(const QWidget* surface);

} // namespace penmark::ui
