#include "library/grid/ContentGrid.h"

#include "app/hub/HubProviders.h"
#include "app/notices/Notices.h"
#include "app/state/Providers.h"
#include "data/log/Log.h"
#include "library/common/OpenContent.h"
#include "library/grid/CardMotions.h"
#include "library/grid/CardRules.h"
#include "library/grid/LoadingMoreIndicator.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QApplication>
#include <QDateTime>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace penmark::grid {

namespace {
constexpr char32_t kEmptyGlyph = 0xE865;
// The tooltip's padding beside its text, as its style sheet gives it.
constexpr int kTooltipPaddingX = 10;
} // namespace

bool OpenGuard::tryBegin(qint64 nowMs) {
    if (opening || nowMs - lastOpenMs <= 399) return false;
    opening = true;
    lastOpenMs = nowMs;
    return true;
}

// ------------------------------------------------------------------ the view

// A list view in list mode that wraps left to right over uniform cells. It
// turns presses into the grid's taps, long presses and drags.
class GridView : public QListView {
public:
    explicit GridView(ContentGrid* grid) : QListView(grid), m_grid(grid) {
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
            m_grid->cardLongPressed(m_pressRow);
        });
        m_motions = new CardMotions(this);
        connect(m_motions, &CardMotions::moved, this, [this](const QString& id, const QPointF& before,
                                                              const QPointF& after) {
            const int row = m_grid->m_model->rowOf(id);
            if (row < 0) return;
            const QRect home = slotRect(m_reflow.slotOf(row));
            viewport()->update(home.translated(before.toPoint()).united(home.translated(after.toPoint())));
        });
        // Scrolling under a still pointer during a drag brings another
        // place under it.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (m_dragRow >= 0 && m_dragOver) reflowAt(m_dragPos);
        });
    }

    // The width Qt lays the cells out in: the inside of the scroll area,
    // which keeps room for the vertical scroll bar whether it shows or not.
    int layoutWidth() const {
        int w = maximumViewportSize().width();
        if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
            w -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        return std::max(0, w);
    }
    // The sides and the top keep the cards off the edges; the space below
    // the last row is scrolled with the cards, so that while scrolling they
    // run to the bottom edge instead of stopping short of it.
    void setInsets(const QMargins& m) {
        m_bottomInset = std::max(0, m.bottom());
        setViewportMargins(m.left(), m.top(), m.right(), 0);
        updateGeometries();
    }

    // The row whose card (not its cell's gap) lies under the point.
    int rowAtCard(const QPointF& pos) const {
        const QModelIndex index = indexAt(pos.toPoint());
        if (!index.isValid()) return -1;
        return m_grid->cardRect(index.row()).contains(pos) ? index.row() : -1;
    }

    bool moved() const { return m_moved; }

    // Where a drop at the point puts the dragged row, as the model's move
    // takes it: before the row under the point (its left half) or after it;
    // past the last card, at the end.
    int destinationAt(const QPoint& pos) const {
        const QModelIndex index = indexAt(pos);
        if (!index.isValid()) return model()->rowCount();
        const QRect cell = visualRect(index);
        return pos.x() < cell.center().x() ? index.row() : index.row() + 1;
    }
    bool dropAt(int fromRow, const QPoint& pos) { return model()->moveRow({}, fromRow, {}, destinationAt(pos)); }

    // The row's card as it is drawn now (view coordinates): in the place a
    // hovering drag gives it, and on its way there.
    QRect paintedRect(int row) const {
        const QString& id = m_grid->m_model->itemAt(row).id;
        return slotRect(m_reflow.slotOf(row)).translated(m_motions->offset(id).toPoint());
    }
    // Its top-left corner in the content, unrounded.
    QPointF drawnAt(int row) const {
        const QString& id = m_grid->m_model->itemAt(row).id;
        return QPointF(slotRect(m_reflow.slotOf(row)).topLeft() + scrollOffset()) + m_motions->offset(id);
    }
    // Repaints the row where it lies and where it is drawn.
    void updateRow(int row) {
        if (row < 0 || row >= model()->rowCount()) return;
        viewport()->update(visualRect(model()->index(row, 0)).united(paintedRect(row)));
    }
    // Whatever changes the order in between, the cards slide from where
    // they were drawn to their new places.
    template <class F> void settleAround(F&& change) {
        const QHash<QString, QPointF> before = drawnPlaces();
        change();
        settleFrom(before);
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QListView::resizeEvent(e);
        m_grid->relayout();
    }
    void updateGeometries() override {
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
    void mousePressEvent(QMouseEvent* e) override {
        press(e);
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        QListView::mousePressEvent(e);
        setAutoScroll(scrolls);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // The second press of a double click is a press like the first.
        press(e);
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        QListView::mouseDoubleClickEvent(e);
        setAutoScroll(scrolls);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        m_grid->setHoveredRow(rowAtCard(e->position()));
        if ((e->buttons() & Qt::LeftButton) &&
            (e->position() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            m_longPress.stop();
        // After a long press the hold is over: no drag follows it.
        if (m_longPressed) return;
        QListView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        m_longPress.stop();
        const bool wasLong = std::exchange(m_longPressed, false);
        const bool dragged = std::exchange(m_dragged, false);
        const int row = rowAtCard(e->position());
        const int pressed = std::exchange(m_pressRow, -1);
        const bool pressedHere = std::exchange(m_pressed, false);
        QListView::mouseReleaseEvent(e);
        if (e->button() != Qt::LeftButton || wasLong || dragged || !pressedHere) return;
        const bool shift = (QGuiApplication::queryKeyboardModifiers() | e->modifiers()) & Qt::ShiftModifier;
        if (pressed >= 0 && row == pressed) m_grid->cardTapped(row, e->position(), shift);
        else if (pressed < 0 && row < 0) m_grid->emptyTapped();
    }
    void leaveEvent(QEvent* e) override {
        QListView::leaveEvent(e);
        m_grid->setHoveredRow(-1);
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        const int row = rowAtCard(e->pos());
        if (row < 0) return;
        m_longPress.stop();
        m_grid->showContextMenu(row, e->globalPos());
    }

    void startDrag(Qt::DropActions actions) override {
        m_longPress.stop();
        const int row = m_pressRow >= 0 ? m_pressRow : currentIndex().row();
        if (row < 0) return;
        m_dragged = true;
        m_moved = false;
        // Where the pointer holds the card: the drag's picture is the card's
        // cell, held at the point of the press.
        m_hotSpot = m_pressPos.toPoint() - visualRect(model()->index(row, 0)).topLeft();
        m_dragRow = row;
        m_dragId = m_lastId = m_grid->m_model->itemAt(row).id;
        m_grid->dragStarted(row);
        QListView::startDrag(actions);
        if (m_dragRow >= 0) {
            // Cancelled or dropped elsewhere: every card slides back.
            settleAround([this] { m_reflow = {}; });
        }
        m_dragRow = -1;
        m_dragOver = false;
        viewport()->update();
        m_grid->dragEnded(m_moved);
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        QListView::dragEnterEvent(e);
        followDrag(e);
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        QListView::dragMoveEvent(e);
        followDrag(e);
    }
    void dragLeaveEvent(QDragLeaveEvent* e) override {
        QListView::dragLeaveEvent(e);
        m_dragOver = false;
        setReflow({});
    }
    void dropEvent(QDropEvent* e) override {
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

    void paintEvent(QPaintEvent* e) override {
        if (m_dragRow < 0 && !m_reflow.active() && m_motions->isEmpty()) {
            QListView::paintEvent(e);
            return;
        }
        paintMoving(e);
    }

private:
    QPoint scrollOffset() const { return {horizontalOffset(), verticalOffset()}; }
    // The cell of a place of the layout (view coordinates).
    QRect slotRect(int slot) const { return visualRect(model()->index(slot, 0)); }

    // The places whose cells meet the rectangle, first and last; an empty
    // range (first > last) when none does. The cells are uniform rows
    // left to right, so the first card of each line tells the range.
    std::pair<int, int> slotsIn(const QRect& rect) const {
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
    QHash<QString, QPointF> drawnPlaces() const {
        QHash<QString, QPointF> places;
        const int line = gridSize().height();
        const auto [first, last] = slotsIn(viewport()->rect().adjusted(0, -line, 0, line));
        const ContentGridModel* m = m_grid->m_model;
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
    void settleFrom(const QHash<QString, QPointF>& before) {
        const QRect view = viewport()->rect();
        const QPointF scroll = scrollOffset();
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            const int row = m_grid->m_model->rowOf(it.key());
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
    void followDrag(QDropEvent* e) {
        if (m_dragRow < 0) return;
        m_dragPos = e->position().toPoint();
        m_dragOver = e->isAccepted();
        if (m_dragOver) reflowAt(m_dragPos);
        else setReflow({});
    }
    void reflowAt(const QPoint& pos) {
        const int dest = destinationAt(pos);
        setReflow(DragReflow{m_dragRow, dest > m_dragRow ? dest - 1 : dest});
    }
    void setReflow(const DragReflow& next) {
        if (next == m_reflow) return;
        settleAround([&] { m_reflow = next; });
    }

    // The cards as they are drawn while some move: the ones at rest in the
    // places that meet the exposed area, then the moving ones over them, the
    // card let go last.
    void paintMoving(QPaintEvent* e) {
        QPainter painter(viewport());
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QRegion region = e->region();
        const ContentGridModel* m = m_grid->m_model;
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
            if (id == m_lastId) lastRow = row;
            else paintRow(row);
        }
        if (lastRow >= 0) paintRow(lastRow);
    }

    void press(QMouseEvent* e) {
        m_pressPos = e->position();
        m_longPressed = false;
        m_dragged = false;
        m_pressed = e->button() == Qt::LeftButton;
        m_pressRow = m_pressed ? rowAtCard(e->position()) : -1;
        m_grid->hideTooltip();
        if (m_pressRow >= 0 && !m_grid->m_look.selectionMode) m_longPress.start();
    }

    static constexpr double kHeldCardOpacity = 0.3;

    ContentGrid* m_grid;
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

// ------------------------------------------------------------------ the grid

ContentGrid::ContentGrid(state::Container& container, SelectionHolder& holder, QWidget* parent)
    : QWidget(parent), m_c(container), m_holder(&holder), m_now([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    setObjectName(QStringLiteral("contentGrid"));
    m_model = new ContentGridModel(this);
    m_selection = new GridSelection(&holder, this);

    m_view = new GridView(this);
    m_delegate = new ContentCardDelegate(&m_look, &CoverPictures::shared(), this);
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_model);
    m_view->viewport()->installEventFilter(this);

    m_loading = new LoadingMoreIndicator(QStringLiteral("Loading more books..."), this);
    m_loading->hide();

    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_view, 1);
    column->addWidget(m_loading);

    m_empty = new QLabel(ui::icons::glyph(kEmptyGlyph), this);
    m_empty->setObjectName(QStringLiteral("emptyGrid"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(ui::icons::font(64));
    m_empty->setStyleSheet(
        QStringLiteral("color: %1;").arg(ui::cssColor(ui::withOpacity(ui::currentTheme().colors.onSurfaceVariant, 0.4))));

    m_stack = new QStackedLayout(this);
    m_stack->addWidget(page);
    m_stack->addWidget(m_empty);
    m_stack->setCurrentIndex(1);

    // The "Book options" button rides on the hovered card.
    m_optionsButton = new QToolButton(m_view->viewport());
    m_optionsButton->setObjectName(QStringLiteral("bookOptionsButton"));
    m_optionsButton->setToolTip(QStringLiteral("Book options"));
    m_optionsButton->setFixedSize(kOptionsButtonSize, kOptionsButtonSize);
    m_optionsButton->setFont(ui::icons::font(20));
    m_optionsButton->setText(ui::icons::glyph(ui::icons::moreOptions));
    m_optionsButton->setCursor(Qt::PointingHandCursor);
    m_optionsButton->setStyleSheet(
        QStringLiteral("QToolButton { background: rgba(0, 0, 0, 128); color: white; border: none; border-radius: %1px; "
                       "padding: 0; }\nQToolButton:hover { background: rgba(0, 0, 0, 166); }")
            .arg(kOptionsButtonSize / 2));
    m_optionsButton->hide();
    connect(m_optionsButton, &QToolButton::clicked, this, [this] {
        if (m_look.hoveredRow >= 0) showBookOptions(m_look.hoveredRow);
    });

    m_tooltip = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    m_tooltip->setObjectName(QStringLiteral("bookTooltip"));
    m_tooltip->setWordWrap(true);
    m_tooltip->setMaximumWidth(360);
    m_tooltip->setStyleSheet(QStringLiteral(
        "QLabel { background: rgba(33, 33, 33, 235); color: white; padding: 8px %1px; border-radius: 4px; }")
                                 .arg(kTooltipPaddingX));
    m_tooltipTimer.setSingleShot(true);
    m_tooltipTimer.setInterval(kTooltipDelayMs);
    connect(&m_tooltipTimer, &QTimer::timeout, this, &ContentGrid::showTooltipNow);

    // Paging: near the end of the scroll range, 80 more; the indicator
    // stays for one frame.
    m_pagingCheck.setSingleShot(true);
    m_pagingCheck.setInterval(0);
    connect(&m_pagingCheck, &QTimer::timeout, this, &ContentGrid::advanceGridPaging);
    m_lookSync.setSingleShot(true);
    m_lookSync.setInterval(0);
    connect(&m_lookSync, &QTimer::timeout, this, &ContentGrid::selectionCardListener);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_pagingCheck.start();
        hideTooltip();
        const QPoint cursor = m_view->viewport()->mapFromGlobal(QCursor::pos());
        setHoveredRow(m_view->viewport()->rect().contains(cursor) ? m_view->rowAtCard(cursor) : -1);
    });
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, &m_pagingCheck, qOverload<>(&QTimer::start));
    m_loadingFallback.setSingleShot(true);
    m_loadingFallback.setInterval(100);
    connect(&m_loadingFallback, &QTimer::timeout, m_model, &ContentGridModel::finishLoadingMore);
    connect(m_model, &ContentGridModel::loadingMoreChanged, this, [this](bool on) {
        m_loading->setVisible(on);
        if (on) {
            m_awaitingFrame = true;
            m_loadingFallback.start();
            logLargeSection();
        } else {
            m_awaitingFrame = false;
            m_loadingFallback.stop();
            m_pagingCheck.start();
        }
    });
    connect(m_model, &ContentGridModel::rowsBuilt, this, [](int n) { noteCardBuilds(n); });
    connect(m_model, &ContentGridModel::rowMoved, this, [this](int from, int to) {
        if (onReorder) onReorder(from, to);
        // The host's list, changed or not, is shown afresh after the drop.
        m_rebuildPending = true;
        QMetaObject::invokeMethod(this, &ContentGrid::rebuildAfterReorder, Qt::QueuedConnection);
    });

    initContentGrid();

    // The display preferences.
    auto& hover = m_c.read(state::showHoverPreviewProvider);
    auto& hideExt = m_c.read(state::hideExtensionsProvider);
    m_look.showHoverPreview = hover.value();
    m_look.hideExtensions = hideExt.value();
    connect(&hover, &state::HolderBase::changed, this, [this, &hover] {
        m_look.showHoverPreview = hover.value();
        m_view->viewport()->update();
    });
    connect(&hideExt, &state::HolderBase::changed, this, [this, &hideExt] {
        m_look.hideExtensions = hideExt.value();
        m_model->refreshAll();
    });
    connect(&CoverPictures::shared(), &CoverPictures::pictureChanged, this, [this](const QString& id) {
        const int row = m_model->rowOf(id);
        m_view->updateRow(row);
    });
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this, [this] { m_view->viewport()->update(); });
}

void ContentGrid::initContentGrid() {
    m_layout = GridLayout::forCardSize(m_inputs.cardSize);
    m_guard = OpenGuard{};
    m_reorderCounter = 0;
    m_look.accent = QColor::fromRgba(kDefaultAccent);
    m_selection->install();
    // A publication writes the count, the ids and the mode one after the
    // other: the cards are redrawn once, for all of them.
    connect(m_holder, &SelectionHolder::selectionModeChanged, this, &ContentGrid::followHolderMode);
    connect(m_holder, &SelectionHolder::selectedIdsChanged, &m_lookSync, qOverload<>(&QTimer::start));
    bookTileSetUp();
}

void ContentGrid::bookTileSetUp() {
    m_look.selectionMode = m_holder->selectionMode();
    m_look.selected = m_holder->selectedIds();
    m_view->setDragEnabled(!m_look.selectionMode);
}

ContentGrid::~ContentGrid() {
    delete m_tooltip;
    // The selection goes with the grid: its actions leave the holder, a
    // waiting publication is dropped.
    delete m_selection;
    m_selection = nullptr;
}

QListView* ContentGrid::view() const { return m_view; }
QWidget* ContentGrid::emptyPlaceholder() const { return m_empty; }
int ContentGrid::availableWidth() const { return m_view->layoutWidth(); }

QRectF ContentGrid::cardRect(int row) const {
    const QRect cell = m_view->visualRect(m_model->index(row));
    return CardGeometry::forCell(cell.topLeft(), m_look.itemWidth, m_look.itemHeight).card;
}

QString ContentGrid::shownTooltip() const { return m_tooltip->isVisible() ? m_tooltip->text() : QString(); }

void ContentGrid::updateContentGrid(const ContentGridInputs& inputs) {
    const bool cardSizeChanged = !(inputs.cardSize == m_inputs.cardSize);
    const bool insetsChanged = inputs.insets != m_inputs.insets;
    m_inputs = inputs;
    if (cardSizeChanged) m_layout = GridLayout::forCardSize(inputs.cardSize);
    if (insetsChanged) m_view->setInsets(inputs.insets);
    m_look.accent = cardAccentColor(inputs.scopeId, inputs.sectionColors);
    QStringList ids;
    ids.reserve(inputs.items.size());
    for (const ContentItem& item : inputs.items) ids << item.id;
    m_selection->setItems(ids);
    // While a drop is being settled the host's list waits for the rebuild.
    if (!m_dragging && !m_rebuildPending) applyItems();
    relayout();
}

void ContentGrid::applyItems() {
    m_model->setItems(m_inputs.items);
    m_stack->setCurrentIndex(m_inputs.items.isEmpty() ? 1 : 0);
    if (m_look.hoveredRow >= m_model->rowCount()) setHoveredRow(-1);
    placeOverlay();
    logLargeSection();
}

void ContentGrid::relayout(bool force) {
    const int width = availableWidth();
    if (!computeCardGrid(m_layout, width) && !force) return;
    m_look.itemWidth = m_layout.itemWidth;
    m_look.itemHeight = m_layout.itemHeight;
    // Qt lays cells out in whole pixels: each cell holds its card and the
    // gap after it, and the columns always fit the width.
    // (A cell that would end exactly at the edge is wrapped to the next row.)
    const int cellWidth = m_layout.columns == 1 ? std::max(1, width)
                                                : std::max(1, (width - 1) / m_layout.columns);
    const QSize cell(cellWidth, std::max(1, int(std::ceil(m_layout.itemHeight))));
    m_delegate->setCellSize(cell);
    m_view->setGridSize(cell);
    placeOverlay();
    emit layoutChanged();
}

void ContentGrid::advanceGridPaging() {
    if (m_model->loadingMore() || !m_model->canFetchMore({}) || m_model->rowCount() == 0) return;
    // Asking for the last card's place lays out what is still waiting, so
    // the scroll range below is the one of the rows there are.
    (void)m_view->visualRect(m_model->index(m_model->rowCount() - 1));
    const QScrollBar* bar = m_view->verticalScrollBar();
    if (bar->maximum() - bar->value() >= kLoadThreshold) return;
    m_model->fetchMore({});
}

void ContentGrid::logLargeSection() const {
    if (m_inputs.items.size() > 5000 && m_model->visibleCount() > 1000)
        logDebug(QStringLiteral("ContentGrid: Large section with %1 items, displaying %2. Only the shown cards are "
                                "built; the rest follow as the list is scrolled.")
                     .arg(m_inputs.items.size())
                     .arg(m_model->visibleCount()),
                 QStringLiteral("Performance"));
}

void ContentGrid::rebuildAfterReorder() {
    if (!m_rebuildPending) return;
    m_rebuildPending = false;
    ++m_reorderCounter;
    // The host's list as it stands now: reordered by a host that keeps
    // the order, unchanged (the card goes back) by one that does not.
    m_view->settleAround([this] { applyItems(); });
    if (onReorderEnded) onReorderEnded();
}

void ContentGrid::dragStarted(int row) {
    m_dragging = true;
    hideTooltip();
    m_optionsButton->hide();
    if (onReorderStarted) onReorderStarted(row);
}

void ContentGrid::dragEnded(bool moved) {
    m_dragging = false;
    // A drop that moved waits for its rebuild, which tells the end.
    if (moved) return;
    m_view->settleAround([this] { applyItems(); });
    if (onReorderEnded) onReorderEnded();
}

bool ContentGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport() && event->type() == QEvent::Paint && m_awaitingFrame) {
        // The new rows are being drawn: the step is over after this frame.
        m_awaitingFrame = false;
        QMetaObject::invokeMethod(m_model, &ContentGridModel::finishLoadingMore, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void ContentGrid::followHolderMode() {
    m_selection->followHolder();
    m_lookSync.start();
}

void ContentGrid::selectionCardListener() {
    if (!m_holder) return;
    const bool mode = m_holder->selectionMode();
    const IdSet& ids = m_holder->selectedIds();
    const bool modeChanged = mode != m_look.selectionMode;
    QList<int> rows;
    if (modeChanged) {
        for (int r = 0; r < m_model->rowCount(); ++r) rows << r;
    } else {
        for (const QString& id : ids.members())
            if (!m_look.selected.contains(id)) rows << m_model->rowOf(id);
        for (const QString& id : m_look.selected.members())
            if (!ids.contains(id)) rows << m_model->rowOf(id);
        rows.removeAll(-1);
    }
    if (isLogLevelEnabled(LogLevel::debug)) {
        for (int r : std::as_const(rows)) {
            const QString& id = m_model->itemAt(r).id;
            logDebugEvent(QStringLiteral("tile_rebuild"), {{"contentId", id.left(16)},
                                                           {"wasSelected", m_look.selected.contains(id)},
                                                           {"nowSelected", ids.contains(id)},
                                                           {"wasSelectionMode", m_look.selectionMode},
                                                           {"nowSelectionMode", mode}});
        }
    }
    m_look.selectionMode = mode;
    m_look.selected = ids;
    if (modeChanged) {
        m_view->setDragEnabled(!mode);
        placeOverlay();
    }
    m_model->refreshRows(rows);
}

void ContentGrid::setHoveredRow(int row) {
    if (row < 0 && m_optionsButton->isVisible() &&
        m_optionsButton->rect().contains(m_optionsButton->mapFromGlobal(QCursor::pos())))
        return; // the pointer went onto the card's own button
    if (row == m_look.hoveredRow) return;
    const int old = std::exchange(m_look.hoveredRow, row);
    if (old >= 0 && old < m_model->rowCount()) m_view->update(m_model->index(old));
    if (row >= 0) m_view->update(m_model->index(row));
    m_view->viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    hideTooltip();
    if (row >= 0 && m_c.read(state::showTooltipsProvider).value()) m_tooltipTimer.start();
    placeOverlay();
}

void ContentGrid::placeOverlay() {
    const int row = m_look.hoveredRow;
    if (row < 0 || row >= m_model->rowCount() || m_look.selectionMode || m_dragging) {
        m_optionsButton->hide();
        return;
    }
    const QRect cell = m_view->visualRect(m_model->index(row));
    const CardGeometry g = CardGeometry::forCell(cell.topLeft(), m_look.itemWidth, m_look.itemHeight);
    m_optionsButton->move(g.options.topLeft().toPoint());
    m_optionsButton->show();
    m_optionsButton->raise();
}

void ContentGrid::showTooltipNow() {
    const int row = m_look.hoveredRow;
    if (row < 0 || row >= m_model->rowCount() || !m_c.read(state::showTooltipsProvider).value()) return;
    const QString text = bookTooltipText(m_model->itemAt(row));
    if (text.isEmpty()) return;
    m_tooltip->setText(text);
    // As wide as its longest line, up to the limit; a wrapping label left
    // to size itself picks a narrow width and breaks even a short title.
    const QFontMetrics metrics(m_tooltip->font());
    int longest = 0;
    for (const QString& line : text.split('\n')) longest = std::max(longest, metrics.horizontalAdvance(line));
    const QMargins padding = m_tooltip->contentsMargins();
    const int width = std::min(m_tooltip->maximumWidth(), longest + kTooltipPaddingX * 2 + padding.left() +
                                                               padding.right() + 2);
    m_tooltip->resize(width, m_tooltip->heightForWidth(width));
    m_tooltip->move(QCursor::pos() + QPoint(12, 16));
    m_tooltip->show();
}

void ContentGrid::hideTooltip() {
    m_tooltipTimer.stop();
    m_tooltip->hide();
}

void ContentGrid::cardTapped(int row, const QPointF& pos, bool shift) {
    if (row < 0 || row >= m_model->rowCount()) return;
    const ContentItem item = m_model->itemAt(row);
    if (m_look.selectionMode) {
        const QRect cell = m_view->visualRect(m_model->index(row));
        const CardGeometry g = CardGeometry::forCell(cell.topLeft(), m_look.itemWidth, m_look.itemHeight);
        if (g.checkBox.contains(pos))
            m_selection->checkboxChanged(row, item.id, !m_selection->selectedIds().contains(item.id), shift);
        else
            m_selection->tapInSelectionMode(row, item.id, shift);
        return;
    }
    openContentFromGrid(item);
}

void ContentGrid::emptyTapped() {
    if (m_look.selectionMode) m_selection->leaveSelectionMode();
}

void ContentGrid::cardLongPressed(int row) {
    if (m_look.selectionMode || row < 0 || row >= m_model->rowCount()) return;
    m_selection->longPress(m_model->itemAt(row).id);
}

void ContentGrid::openContentFromGrid(const ContentItem& item) {
    if (!m_guard.tryBegin(m_now())) return;
    QPointer<ContentGrid> self(this);
    const auto release = [self](int delayMs) {
        if (!self) return;
        if (delayMs <= 0) {
            self->m_guard.opening = false;
            return;
        }
        QTimer::singleShot(delayMs, self, [self] {
            if (self) self->m_guard.opening = false;
        });
    };
    try {
        ContentHubNotifier& hub = m_c.read(state::contentHubProvider);
        std::optional<ContentItem> found = hub.findContentById(item.id);
        if (!found) {
            try {
                const QList<ContentItem> rows = hub.loadItems({item.id});
                if (!rows.isEmpty()) found = rows.first();
            } catch (const std::exception& e) {
                logDebug(QStringLiteral("load content by id failed: ") + errorText(e));
            }
        }
        if (!found || !isMounted(this)) {
            release(0);
            return;
        }
        const QList<ContentItem> neighbours = collectContentItems(hub.state());
        openContent(this, hub, m_open ? m_open : [](const LightboxView&) {}, neighbours, found);
        release(kOpenReleaseMs);
    } catch (const std::exception& e) {
        logDebug(QStringLiteral("Failed to open content: ") + errorText(e));
        release(0);
    }
}

void ContentGrid::showBookOptions(int row) {
    if (row < 0 || row >= m_model->rowCount()) return;
    const ContentItem item = m_model->itemAt(row);
    hideTooltip();
    QPointer<ContentGrid> self(this);
    QMenu* menu = buildMenu(bookOptionEntries(item, m_actions), ui::currentTheme().colors.error, this);
    menu->setObjectName(QStringLiteral("bookOptionsMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu is the grid's child, so the choice never outlives the grid.
    connect(menu, &QMenu::triggered, this, [self, item](QAction* chosen) {
        const int value = chosen->data().toInt();
        if (!self || value < 0 || value >= 100) return;
        const BookActions actions = self->m_actions;
        handleBookOption(static_cast<BookOption>(value), isMounted(self), item, actions, [self, id = item.id] {
            if (self) self->m_selection->longPress(id);
        });
    });
    menu->popup(m_optionsButton->mapToGlobal(QPoint(0, m_optionsButton->height())));
}

void ContentGrid::showContextMenu(int row, const QPoint& globalPos) {
    if (row < 0 || row >= m_model->rowCount()) return;
    const ContentItem item = m_model->itemAt(row);
    hideTooltip();
    QPointer<ContentGrid> self(this);
    showBookContextMenu(
        globalPos, this, item, m_actions,
        [self, id = item.id] {
            if (self) self->m_selection->longPress(id);
        },
        [self, item] {
            if (self) self->openContentFromGrid(item);
        });
}

} // namespace penmark::grid
