#pragma once

class QWidget;

namespace penmark::ui {

// Re-applies the style sheet's property rules after a property changed:
// dynamic properties reach the style sheet only through a new polish.
void repolish(QWidget* widget);

} // namespace penmark::ui
