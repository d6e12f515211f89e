#pragma once

#include <QPushButton>

// The group chip of a book's details: a folder icon and the group's title,
// and while the group can be changed a drop-down arrow at its end, which
// tells the writer that a click offers the other groups.
namespace penmark::editing {

class GroupChip : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kArrowSize = 18;
    static constexpr int kArrowGap = 4;

    explicit GroupChip(QWidget* parent = nullptr);

    void setShowsArrow(bool shows);
    bool showsArrow() const { return m_arrow; }
    // Where the arrow is drawn (empty while it is not shown).
    QRect arrowRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_arrow = false;
};

} // namespace penmark::editing
