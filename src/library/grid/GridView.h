#pragma once

#include "library/grid/CardMotions.h"

#include <QHash>
#include <QListView>
#include <QMargins>
#include <QPointF>
#include <QTimer>
#include <utility>

namespace penmark::grid {

class ContentGridModel;
struct CardLook;

inline constexpr int kLongPressMs = 500;

// A list view in list mode that wraps left to right over uniform cells. It
// turns presses into taps, long presses and drags, each its own signal, and
// draws the cards making room while one is dragged. It reads the cards'
// size and the selection mode from the look its grid owns.
class GridView : public QListView {
    Q_OBJECT
public:
    GridView(ContentGridModel* model, const CardLook* look, QWidget* parent = nullptr);

    // The width Qt lays the cells out in: the inside of the scroll area,
    // which keeps room for the vertical scroll bar whether it shows or not.
    int layoutWidth() const;
    // The sides and the top keep the cards off the edges; the space below
    // the last row is scrolled with the cards, so that while scrolling they
    // run to the bottom edge instead of stopping short of it.
    void setInsets(const QMargins& m);

    // The card of a row as laid out (view coordinates).
    QRectF cardRect(int row) const;
    // The row whose card (not its cell's gap) lies under the point.
    int rowAtCard(const QPointF& pos) const;

    bool moved() const { return m_moved; }

    // Where a drop at the point puts the dragged row, as the model's move
    // takes it: before the row under the point (its left half) or after it;
    // past the last card, at the end.
    int destinationAt(const QPoint& pos) const;
    bool dropAt(int fromRow, const QPoint& pos);

    // The row's card as it is drawn now (view coordinates): in the place a
    // hovering drag gives it, and on its way there.
    QRect paintedRect(int row) const;
    // Its top-left corner in the content, unrounded.
    QPointF drawnAt(int row) const;
    // Repaints the row where it lies and where it is drawn.
    void updateRow(int row);
    // Whatever changes the order in between, the cards slide from where
    // they were drawn to their new places.
    template <class F> void settleAround(F&& change) {
        const QHash<QString, QPointF> before = drawnPlaces();
        change();
        settleFrom(before);
    }

signals:
    void resized();
    // The pointer is over a card's row, or over none (-1).
    void hoveredRowChanged(int row);
    // A button went down on the view.
    void pressed();
    void cardTapped(int row, const QPointF& pos, bool shift);
    void emptyTapped();
    void cardLongPressed(int row);
    void contextMenuRequested(int row, const QPoint& globalPos);
    void dragStarted(int row);
    void dragEnded(bool moved);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QPoint scrollOffset() const { return {horizontalOffset(), verticalOffset()}; }
    // The cell of a place of the layout (view coordinates).
    QRect slotRect(int slot) const { return visualRect(model()->index(slot, 0)); }
    std::pair<int, int> slotsIn(const QRect& rect) const;
    QHash<QString, QPointF> drawnPlaces() const;
    void settleFrom(const QHash<QString, QPointF>& before);
    void followDrag(QDropEvent* e);
    void reflowAt(const QPoint& pos);
    void setReflow(const DragReflow& next);
    void paintMoving(QPaintEvent* e);
    void press(QMouseEvent* e);

    static constexpr double kHeldCardOpacity = 0.3;

    ContentGridModel* m_model;
    const CardLook* m_look;
    QTimer m_longPress;
    QPointF m_pressPos;
    int m_pressRow = -1;
    int m_dragRow = -1;
    QString m_dragId;
    QString m_lastId; // the card last let go, drawn over the others
    QPoint m_hotSpot;
    QPoint m_dragPos;
    bool m_dragOver = false;
    DragReflow m_reflow;
    CardMotions* m_motions = nullptr;
    bool m_pressed = false;
    bool m_longPressed = false;
    bool m_dragged = false;
    bool m_moved = false;
    int m_bottomInset = 0;
};

} // namespace penmark::grid
