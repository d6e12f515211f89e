#include "library/grid/GridView.h"

#include "library/grid/ContentCardDelegate.h"
#include "library/grid/ContentGridModel.h"

#include <QApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace penmark::grid {

GridView::GridView(ContentGridModel* model, const CardLook* look, QWidget* parent)
    : QListView(parent), m_model(model), m_look(look) {
    setViewMode(ListMode);
    setFlow(LeftToRight);
    setWrapping(true);
    setResizeMode(Adjust);
    setUniformItemSizes(true);
    setSpacing(0);
    setSelectionMode(SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    // The cards that make room show where the card lands: no drop line.
    setDropIndicatorShown(false);
    setDragDropMode(InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setVerticalScrollMode(ScrollPerPixel);
    verticalScrollBar()->setSingleStep(40);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (m_pressRow < 0) return;
        m_longPressed = true;
        emit cardLongPressed(m_pressRow);
    });
    m_motions = new CardMotions(this);
    connect(m_motions, &CardMotions::moved, this,
            [this](const QString& id, const QPointF& before, const QPointF& after) {
                const int row = m_model->rowOf(id);
                if (row < 0) return;
                const QRect home = slotRect(m_reflow.slotOf(row));
                viewport()->update(
                    home.translated(before.toPoint()).united(home.translated(after.toPoint())));
            });
    // Scrolling under a still pointer during a drag brings another
    // place under it.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_dragRow >= 0 && m_dragOver) reflowAt(m_dragPos);
    });
}

int GridView::layoutWidth() const {
    int w = maximumViewportSize().width();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
        w -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return std::max(0, w);
}

void GridView::setInsets(const QMargins& m) {
    m_bottomInset = std::max(0, m.bottom());
    setViewportMargins(m.left(), m.top(), m.right(), 0);
    updateGeometries();
}

int GridView::rowAtCard(const QPointF& pos) const {
    const QModelIndex index = indexAt(pos.toPoint());
    if (!index.isValid()) return -1;
    return cardRect(index.row()).contains(pos) ? index.row() : -1;
}

int GridView::destinationAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return model()->rowCount();
    const QRect cell = visualRect(index);
    return pos.x() < cell.center().x() ? index.row() : index.row() + 1;
}
bool GridView::dropAt(int fromRow, const QPoint& pos) {
    return model()->moveRow({}, fromRow, {}, destinationAt(pos));
}

QRect GridView::paintedRect(int row) const {
    const QString& id = m_model->itemAt(row).id;
    return slotRect(m_reflow.slotOf(row)).translated(m_motions->offset(id).toPoint());
}

QPointF GridView::drawnAt(int row) const {
    const QString& id = m_model->itemAt(row).id;
    return QPointF(slotRect(m_reflow.slotOf(row)).topLeft() + scrollOffset()) +
           m_motions->offset(id);
}

void GridView::updateRow(int row) {
    if (row < 0 || row >= model()->rowCount()) return;
    viewport()->update(visualRect(model()->index(row, 0)).united(paintedRect(row)));
}

void GridView::resizeEvent(QResizeEvent* e) {
    QListView::resizeEvent(e);
    emit resized();
}
void GridView::updateGeometries() {
    QScrollBar* bar = verticalScrollBar();
    // Qt's range leaves the inset out and would pull a scroll that
    // reaches into it back.
    const int value = bar->value();
    QListView::updateGeometries();
    if (m_bottomInset <= 0 || model() == nullptr || model()->rowCount() == 0) return;
    bar->setRange(0, std::max(0, contentsSize().height() + m_bottomInset - viewport()->height()));
    bar->setValue(value);
}

// A press never scrolls the grid: Qt would bring the pressed cell fully
// into view a moment later, moving the cards under the pointer. Drags
// still scroll near the edges.
void GridView::mousePressEvent(QMouseEvent* e) {
    press(e);
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    QListView::mousePressEvent(e);
    setAutoScroll(scrolls);
}
void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click is a press like the first.
    press(e);
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    QListView::mouseDoubleClickEvent(e);
    setAutoScroll(scrolls);
}
void GridView::mouseMoveEvent(QMouseEvent* e) {
    emit hoveredRowChanged(rowAtCard(e->position()));
    if ((e->buttons() & Qt::LeftButton) &&
        (e->position() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        m_longPress.stop();
    // After a long press the hold is over: no drag follows it.
    if (m_longPressed) return;
    QListView::mouseMoveEvent(e);
}
void GridView::mouseReleaseEvent(QMouseEvent* e) {
    m_longPress.stop();
    const bool wasLong = std::exchange(m_longPressed, false);
    const bool dragged = std::exchange(m_dragged, false);
    const int row = rowAtCard(e->position());
    const int pressed = std::exchange(m_pressRow, -1);
    const bool pressedHere = std::exchange(m_pressed, false);
    QListView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || wasLong || dragged || !pressedHere) return;
    const bool shift =
        (QGuiApplication::queryKeyboardModifiers() | e->modifiers()) & Qt::ShiftModifier;
    if (pressed >= 0 && row == pressed)
        emit cardTapped(row, e->position(), shift);
    else if (pressed < 0 && row < 0)
        emit emptyTapped();
}
void GridView::leaveEvent(QEvent* e) {
    QListView::leaveEvent(e);
    emit hoveredRowChanged(-1);
}
void GridView::contextMenuEvent(QContextMenuEvent* e) {
    const int row = rowAtCard(e->pos());
    if (row < 0) return;
    m_longPress.stop();
    emit contextMenuRequested(row, e->globalPos());
}

void GridView::startDrag(Qt::DropActions actions) {
    m_longPress.stop();
    const int row = m_pressRow >= 0 ? m_pressRow : currentIndex().row();
    if (row < 0) return;
    m_dragged = true;
    m_moved = false;
    // Where the pointer holds the card: the drag's picture is the card's
    // cell, held at the point of the press.
    m_hotSpot = m_pressPos.toPoint() - visualRect(model()->index(row, 0)).topLeft();
    m_dragRow = row;
    m_dragId = m_lastId = m_model->itemAt(row).id;
    emit dragStarted(row);
    QListView::startDrag(actions);
    if (m_dragRow >= 0) {
        // Cancelled or dropped elsewhere: every card slides back.
        settleAround([this] { m_reflow = {}; });
    }
    m_dragRow = -1;
    m_dragOver = false;
    viewport()->update();
    emit dragEnded(m_moved);
}
void GridView::dragEnterEvent(QDragEnterEvent* e) {
    QListView::dragEnterEvent(e);
    followDrag(e);
}
void GridView::dragMoveEvent(QDragMoveEvent* e) {
    QListView::dragMoveEvent(e);
    followDrag(e);
}
void GridView::dragLeaveEvent(QDragLeaveEvent* e) {
    QListView::dragLeaveEvent(e);
    m_dragOver = false;
    setReflow({});
}
void GridView::dropEvent(QDropEvent* e) {
    if (e->source() != this || m_dragRow < 0) {
        e->ignore();
        return;
    }
    const QPoint pos = e->position().toPoint();
    QHash<QString, QPointF> before = drawnPlaces();
    // The dropped card comes from where its picture was let go.
    before.insert(m_dragId, QPointF(pos - m_hotSpot + scrollOffset()));
    m_reflow = {};
    m_moved = dropAt(m_dragRow, pos);
    m_dragRow = -1;
    m_dragOver = false;
    settleFrom(before);
    // The move is done here; the drag must not remove the source rows.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

void GridView::paintEvent(QPaintEvent* e) {
    if (m_dragRow < 0 && !m_reflow.active() && m_motions->isEmpty()) {
        QListView::paintEvent(e);
        return;
    }
    paintMoving(e);
}

// The places whose cells meet the rectangle, first and last; an empty
// range (first > last) when none does. The cells are uniform rows
// left to right, so the first card of each line tells the range.
std::pair<int, int> GridView::slotsIn(const QRect& rect) const {
    const int n = model()->rowCount();
    if (n == 0 || rect.isEmpty()) return {0, -1};
    const QRect first = slotRect(0);
    const int lineHeight = std::max(1, gridSize().height());
    const QModelIndex from = indexAt(QPoint(first.left(), std::max(rect.top(), first.top())));
    if (!from.isValid()) return {0, -1};
    const int top = visualRect(from).top();
    const int lines = std::max(0, rect.bottom() - top) / lineHeight + 1;
    const QModelIndex next = indexAt(QPoint(first.left(), top + lines * lineHeight));
    return {from.row(), next.isValid() ? next.row() - 1 : n - 1};
}

// Where the cards near the screen are drawn now, by id (content
// coordinates): the cards of the lines in view and one line beyond each
// edge, which a move of one place can bring in, and every moving card.
QHash<QString, QPointF> GridView::drawnPlaces() const {
    QHash<QString, QPointF> places;
    const int line = gridSize().height();
    const auto [first, last] = slotsIn(viewport()->rect().adjusted(0, -line, 0, line));
    const ContentGridModel* m = m_model;
    for (int slot = first; slot <= last; ++slot) {
        const int row = m_reflow.rowAt(slot);
        places.insert(m->itemAt(row).id, drawnAt(row));
    }
    for (const QString& id : m_motions->ids()) {
        const int row = m->rowOf(id);
        if (row >= 0) places.insert(id, drawnAt(row));
    }
    return places;
}

// Each card slides from where it was drawn to where it is now, when
// either place is on screen; off screen it is simply there.
void GridView::settleFrom(const QHash<QString, QPointF>& before) {
    const QRect view = viewport()->rect();
    const QPointF scroll = scrollOffset();
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        const int row = m_model->rowOf(it.key());
        if (row < 0) {
            m_motions->stop(it.key());
            continue;
        }
        const QRect home = slotRect(m_reflow.slotOf(row));
        const QPointF from = it.value() - scroll;
        const QPointF offset = from - QPointF(home.topLeft());
        // A card whose place did not change keeps its pace.
        if ((offset - m_motions->offset(it.key())).manhattanLength() < 0.5) continue;
        if (view.intersects(home) || view.intersects(QRect(from.toPoint(), home.size())))
            m_motions->slide(it.key(), offset);
        else
            m_motions->stop(it.key());
    }
}

// The order while the drag hovers at the point: the cards between the
// dragged card's place and the one it would take move one place over.
void GridView::followDrag(QDropEvent* e) {
    if (m_dragRow < 0) return;
    m_dragPos = e->position().toPoint();
    m_dragOver = e->isAccepted();
    if (m_dragOver)
        reflowAt(m_dragPos);
    else
        setReflow({});
}
void GridView::reflowAt(const QPoint& pos) {
    const int dest = destinationAt(pos);
    setReflow(DragReflow{m_dragRow, dest > m_dragRow ? dest - 1 : dest});
}
void GridView::setReflow(const DragReflow& next) {
    if (next == m_reflow) return;
    settleAround([&] { m_reflow = next; });
}

// The cards as they are drawn while some move: the ones at rest in the
// places that meet the exposed area, then the moving ones over them, the
// card let go last.
void GridView::paintMoving(QPaintEvent* e) {
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRegion region = e->region();
    const ContentGridModel* m = m_model;
    const auto paintRow = [&](int row) {
        const QRect rect = paintedRect(row);
        if (!region.intersects(rect)) return;
        const QModelIndex index = model()->index(row, 0);
        option.rect = rect;
        // The dragged card's place is kept by a faint copy of it.
        painter.setOpacity(row == m_dragRow ? kHeldCardOpacity : 1.0);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    };
    const auto [first, last] = slotsIn(e->rect());
    for (int slot = first; slot <= last; ++slot) {
        const int row = m_reflow.rowAt(slot);
        if (m_motions->offset(m->itemAt(row).id).isNull()) paintRow(row);
    }
    int lastRow = -1;
    for (const QString& id : m_motions->ids()) {
        const int row = m->rowOf(id);
        if (row < 0) continue;
        if (id == m_lastId)
            lastRow = row;
        else
            paintRow(row);
    }
    if (lastRow >= 0) paintRow(lastRow);
}

void GridView::press(QMouseEvent* e) {
    m_pressPos = e->position();
    m_longPressed = false;
    m_dragged = false;
    m_pressed = e->button() == Qt::LeftButton;
    m_pressRow = m_pressed ? rowAtCard(e->position()) : -1;
    emit pressed();
    if (m_pressRow >= 0 && !m_look->selectionMode) m_longPress.start();
}

QRectF GridView::cardRect(int row) const {
    const QRect cell = visualRect(m_model->index(row));
    return CardGeometry::forCell(cell.topLeft(), m_look->itemWidth, m_look->itemHeight).card;
}

} // namespace penmark::grid
