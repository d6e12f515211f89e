#pragma once

#include "ui/widgets/ClickableSurface.h"

namespace penmark::ui {

// A card: the low container colour, a faint outline, corners of 12 and
// elevation 1. A clickable card tints while hovered and answers a click, or
// Enter and Space while it has the focus, with clicked(); a card that is not
// clickable is a plain container the keyboard passes by.
class CardFrame : public ClickableSurface {
    Q_OBJECT
public:
    explicit CardFrame(QWidget* parent = nullptr);

    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }

protected:
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    bool m_clickable = false;
};

} // namespace penmark::ui
