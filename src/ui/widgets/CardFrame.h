#pragma once

#include <QFrame>

namespace penmark::ui {

// A card: the low container colour, a faint outline, corners of 12 and
// elevation 1. A clickable card tints while hovered and answers a click, or
// Enter and Space while it has the focus, with clicked().
class CardFrame : public QFrame {
    Q_OBJECT
public:
    explicit CardFrame(QWidget* parent = nullptr);

    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(bool hovered);
    bool m_clickable = false;
    bool m_pressed = false;
};

} // namespace penmark::ui
