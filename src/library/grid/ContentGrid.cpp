/*
 * Shows a list of book cards and joins the pieces that draw, page, select, reorder and open them.
 * The host's inputs arrive through updateContentGrid, which hands the items to the model, the ids
 * to the selection and the width to the layout. Pointer events come back from the view as signals,
 * and what the cards look like is kept in m_look, which the view and the delegate both read. Work
 * that must not run inside a model or holder notification is put off to zero-length timers or
 * queued calls. During a drag, and until its drop is settled, new items are kept in m_inputs and
 * the cards stay as they are.
 */
#include "library/grid/ContentGrid.h"

#include "app/hub/HubProviders.h"
#include "app/notices/Notices.h"
#include "app/state/Providers.h"
#include "data/log/Log.h"
#include "library/common/OpenContent.h"
#include "library/grid/CardMotions.h"
#include "library/grid/CardRules.h"
#include "library/grid/CoverPictures.h"
#include "library/grid/GridView.h"
#include "library/grid/LoadingMoreIndicator.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace penmark::grid {

namespace {
constexpr char32_t kEmptyGlyph = 0xE865;
// The tooltip's padding beside its text, as the theme's dense cover tooltip gives it.
constexpr int kTooltipPaddingX = 10;
} // namespace

// Two conditions refuse an open: one is still running, or less than 400 ms have passed. With
// lastOpenMs at 1000, a call at 1399 is refused and one at 1400 goes through. A refused call
// changes neither field, so impatient clicking does not push the wait further out.
bool OpenGuard::tryBegin(qint64 nowMs) {
    if (opening || nowMs - lastOpenMs <= 399) return false;
    opening = true;
    lastOpenMs = nowMs;
    return true;
}

ContentGrid::ContentGrid(state::Container& container, SelectionHolder& holder, QWidget* parent)
    : QWidget(parent), m_c(container), m_holder(&holder), m_now([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    setObjectName(QStringLiteral("contentGrid"));
    m_model = new ContentGridModel(this);
    m_selection = new GridSelection(&holder, this);

    // The view and the delegate get the address of m_look, not a copy. A change to m_look
    // therefore needs a repaint of the cards concerned, or they keep their old picture until
    // something else redraws them.
    m_view = new GridView(m_model, &m_look, this);
    connect(m_view, &GridView::resized, this, [this] { relayout(); });
    connect(m_view, &GridView::hoveredRowChanged, this, &ContentGrid::setHoveredRow);
    connect(m_view, &GridView::pressed, this, &ContentGrid::hideTooltip);
    connect(m_view, &GridView::cardTapped, this, &ContentGrid::cardTapped);
    connect(m_view, &GridView::emptyTapped, this, &ContentGrid::emptyTapped);
    connect(m_view, &GridView::cardLongPressed, this, &ContentGrid::cardLongPressed);
    connect(m_view, &GridView::contextMenuRequested, this, &ContentGrid::showContextMenu);
    connect(m_view, &GridView::dragStarted, this, &ContentGrid::dragStarted);
    connect(m_view, &GridView::dragEnded, this, &ContentGrid::dragEnded);
    m_delegate = new ContentCardDelegate(&m_look, &CoverPictures::shared(), this);
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_model);
    // eventFilter waits here for the viewport's paint, which marks the end of a paging step.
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
    m_empty->setProperty("textRole", ui::colorRoleName(ui::ColorRole::faint));

    m_stack = new QStackedLayout(this);
    m_stack->addWidget(page);
    m_stack->addWidget(m_empty);
    // The placeholder page shows until applyItems finds at least one item.
    m_stack->setCurrentIndex(1);

    // The "Book options" button rides on the hovered card.
    m_optionsButton = new QToolButton(m_view->viewport());
    m_optionsButton->setObjectName(QStringLiteral("bookOptionsButton"));
    m_optionsButton->setToolTip(QStringLiteral("Book options"));
    m_optionsButton->setFixedSize(kOptionsButtonSize, kOptionsButtonSize);
    m_optionsButton->setFont(ui::icons::font(20));
    m_optionsButton->setText(ui::icons::glyph(ui::icons::moreOptions));
    m_optionsButton->setCursor(Qt::PointingHandCursor);
    m_optionsButton->setProperty("variant", QStringLiteral("overlay"));
    m_optionsButton->hide();
    // The row is read at the moment of the click. setHoveredRow keeps it while the pointer is on
    // the button, otherwise moving from the card to its button would already have cleared it.
    connect(m_optionsButton, &QToolButton::clicked, this, [this] {
        if (m_look.hoveredRow >= 0) showBookOptions(m_look.hoveredRow);
    });

    // A top-level window without a parent, so the destructor has to delete it.
    m_tooltip = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    m_tooltip->setObjectName(QStringLiteral("bookTooltip"));
    m_tooltip->setWordWrap(true);
    m_tooltip->setMaximumWidth(360);
    m_tooltip->setProperty("variant", QStringLiteral("coverTooltip"));
    m_tooltip->setProperty("density", QStringLiteral("dense"));
    m_tooltipTimer.setSingleShot(true);
    m_tooltipTimer.setInterval(kTooltipDelayMs);
    connect(&m_tooltipTimer, &QTimer::timeout, this, &ContentGrid::showTooltipNow);

    // Paging: near the end of the scroll range, 80 more; the indicator
    // stays for one frame.
    m_pagingCheck.setSingleShot(true);
    // A zero interval runs the check once control is back in the event loop. Starting a timer that
    // is already waiting only restarts it, so a burst of scroll changes costs one check.
    m_pagingCheck.setInterval(0);
    connect(&m_pagingCheck, &QTimer::timeout, this, &ContentGrid::advanceGridPaging);
    m_lookSync.setSingleShot(true);
    m_lookSync.setInterval(0);
    connect(&m_lookSync, &QTimer::timeout, this, &ContentGrid::selectionCardListener);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_pagingCheck.start();
        hideTooltip();
        // Scrolling moves the cards under a pointer that stands still, and no mouse move reports
        // it. The hovered row is worked out again from the cursor's place, or set to -1 when the
        // cursor is outside the viewport.
        const QPoint cursor = m_view->viewport()->mapFromGlobal(QCursor::pos());
        setHoveredRow(m_view->viewport()->rect().contains(cursor) ? m_view->rowAtCard(cursor) : -1);
    });
    // The range also changes without any scrolling, for example when the widget grows taller, and
    // the end may then be near enough for another step.
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, &m_pagingCheck, qOverload<>(&QTimer::start));
    // A grid that is hidden or covered may get no paint event. After 100 ms the step is ended
    // anyway, or the model would stay in its loading state and refuse further rows.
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
            // The new rows may still end less than kLoadThreshold from the current position, as in
            // a tall window. Checking again takes step after step until the range is long enough
            // or no items are left.
            m_pagingCheck.start();
        }
    });
    connect(m_model, &ContentGridModel::rowsBuilt, this, [](int n) { noteCardBuilds(n); });
    connect(m_model, &ContentGridModel::rowMoved, this, [this](int from, int to) {
        if (onReorder) onReorder(from, to);
        // The host's list, changed or not, is shown afresh after the drop.
        m_rebuildPending = true;
        // The signal comes from inside the model's moveRows, so the rebuild is queued and starts
        // after that call has returned.
        QMetaObject::invokeMethod(this, &ContentGrid::rebuildAfterReorder, Qt::QueuedConnection);
    });

    // Needs the view, the model, the selection and the timers made above, as it connects to them
    // and sets the view's drag state.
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
        // Sent as a data change for the shown rows, whereas the hover preview above only needs a
        // repaint.
        m_model->refreshAll();
    });
    // Asked for here, not at the first hover: the holder reads the stored
    // choice a step after it is made, and a holder made only at the first
    // hover would show that hover's tip with the default, and a restart
    // would seem to have dropped the choice.
    auto& tips = m_c.read(state::showTooltipsProvider);
    connect(&tips, &state::HolderBase::changed, this, [this, &tips] {
        if (tips.value()) return;
        m_tooltipTimer.stop();
        hideTooltip();
    });
    connect(&CoverPictures::shared(), &CoverPictures::pictureChanged, this, [this](const QString& id) {
        const int row = m_model->rowOf(id);
        m_view->updateRow(row);
    });
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this, [this] { m_view->viewport()->update(); });
}

// Runs once, at the end of the wiring. Setting the guard afresh puts lastOpenMs at 0, so a clock
// that reads milliseconds since the epoch lets the first open through at once.
void ContentGrid::initContentGrid() {
    m_layout = GridLayout::forCardSize(m_inputs.cardSize);
    m_guard = OpenGuard{};
    m_reorderCounter = 0;
    m_look.accent = QColor::fromRgba(kDefaultAccent);
    m_selection->install();
    // A publication writes the count, the ids and the mode one after the
    // other: the cards are redrawn once, for all of them.
    connect(m_holder, &SelectionHolder::selectionModeChanged, this, &ContentGrid::followHolderMode);
    // Changed ids restart m_lookSync and do not touch the cards here, so several changes in one
    // turn end in a single selectionCardListener run.
    connect(m_holder, &SelectionHolder::selectedIdsChanged, &m_lookSync, qOverload<>(&QTimer::start));
    bookTileSetUp();
}

// Takes the holder's state as the starting point that selectionCardListener later compares
// against. Dragging is off in selection mode, here and on each later change of mode.
void ContentGrid::bookTileSetUp() {
    m_look.selectionMode = m_holder->selectionMode();
    m_look.selected = m_holder->selectedIds();
    m_view->setDragEnabled(!m_look.selectionMode);
}

// Child objects left to QWidget's destructor would go after this class's own members are gone.
// Deleting the selection here lets it finish while m_look, m_model and the timers still exist.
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

QRectF ContentGrid::cardRect(int row) const { return m_view->cardRect(row); }

QString ContentGrid::shownTooltip() const { return m_tooltip->isVisible() ? m_tooltip->text() : QString(); }

void ContentGrid::updateContentGrid(const ContentGridInputs& inputs) {
    // Both comparisons need the old inputs, so they come before m_inputs is overwritten.
    const bool cardSizeChanged = !(inputs.cardSize == m_inputs.cardSize);
    const bool insetsChanged = inputs.insets != m_inputs.insets;
    m_inputs = inputs;
    if (cardSizeChanged) m_layout = GridLayout::forCardSize(inputs.cardSize);
    if (insetsChanged) m_view->setInsets(inputs.insets);
    m_look.accent = cardAccentColor(inputs.scopeId, inputs.sectionColors);
    QStringList ids;
    ids.reserve(inputs.items.size());
    for (const ContentItem& item : inputs.items) ids << item.id;
    // The selection gets the new ids even when the cards have to wait for a drop to settle, so ids
    // that are gone leave it without delay.
    m_selection->setItems(ids);
    // While a drop is being settled the host's list waits for the rebuild.
    if (!m_dragging && !m_rebuildPending) applyItems();
    relayout();
}

// Reads m_inputs and takes no argument, so a call that was put off shows the latest list the host
// handed over, not the one that was current when the drag began.
void ContentGrid::applyItems() {
    m_model->setItems(m_inputs.items);
    m_stack->setCurrentIndex(m_inputs.items.isEmpty() ? 1 : 0);
    // A shorter list can leave the hovered row past the end, where the options button and the
    // tooltip would have no card.
    if (m_look.hoveredRow >= m_model->rowCount()) setHoveredRow(-1);
    placeOverlay();
    logLargeSection();
}

// Stops early when computeCardGrid returns false, so repeated resizes need not reset the view's
// grid. The cell width is taken from width - 1: 4 columns in 1000 px get 249 px each, 996 in all,
// while 250 px would end exactly at the edge and push the fourth card to the next row.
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
    // The height is rounded up so that a card with a fractional height is not cut: 380.2 becomes
    // 381. The lower limit of 1 keeps the cell valid before there is a real size.
    const QSize cell(cellWidth, std::max(1, int(std::ceil(m_layout.itemHeight))));
    m_delegate->setCellSize(cell);
    m_view->setGridSize(cell);
    // The hovered row is the same but its cell may have moved, so the button has to follow.
    placeOverlay();
    emit layoutChanged();
}

void ContentGrid::advanceGridPaging() {
    // An empty model has no last row to ask for below, and a step that is still running has to end
    // before the next one.
    if (m_model->loadingMore() || !m_model->canFetchMore({}) || m_model->rowCount() == 0) return;
    // Asking for the last card's place lays out what is still waiting, so
    // the scroll range below is the one of the rows there are.
    (void)m_view->visualRect(m_model->index(m_model->rowCount() - 1));
    const QScrollBar* bar = m_view->verticalScrollBar();
    // With a maximum of 5000, a position of 4200 leaves 800 and nothing happens; at 4201 the
    // remaining 799 start a step.
    if (bar->maximum() - bar->value() >= kLoadThreshold) return;
    m_model->fetchMore({});
}

// Needs both a list of more than 5000 items and more than 1000 of them shown, so a large list logs
// nothing until it has been scrolled a good way.
void ContentGrid::logLargeSection() const {
    if (m_inputs.items.size() > 5000 && m_model->visibleCount() > 1000)
        logDebug(QStringLiteral("ContentGrid: Large section with %1 items, displaying %2. Only the shown cards are "
                                "built; the rest follow as the list is scrolled.")
                     .arg(m_inputs.items.size())
                     .arg(m_model->visibleCount()),
                 QStringLiteral("Performance"));
}

// The model already holds the dropped order, and applyItems compares it with the host's. After A
// is dragged behind B in A B C, the model has B A C: a host list of B A C keeps the rows, while A
// B C differs at row 0 and resets them. The flag makes a second queued call return without doing
// anything.
void ContentGrid::rebuildAfterReorder() {
    if (!m_rebuildPending) return;
    // Cleared before onReorderEnded, so inputs the host hands over from that callback are no
    // longer held back for this drop.
    m_rebuildPending = false;
    ++m_reorderCounter;
    // The host's list as it stands now: reordered by a host that keeps
    // the order, unchanged (the card goes back) by one that does not.
    m_view->settleAround([this] { applyItems(); });
    if (onReorderEnded) onReorderEnded();
}

// While m_dragging is set, updateContentGrid leaves the model alone, so the row being dragged
// keeps its meaning, and placeOverlay keeps the button hidden.
void ContentGrid::dragStarted(int row) {
    m_dragging = true;
    hideTooltip();
    m_optionsButton->hide();
    if (onReorderStarted) onReorderStarted(row);
}

void ContentGrid::dragEnded(bool moved) {
    // Has to be cleared before applyItems, whose placeOverlay would otherwise keep the options
    // button hidden.
    m_dragging = false;
    // A drop that moved waits for its rebuild, which tells the end.
    if (moved) return;
    // Without a move no rebuild is queued, so a list that arrived during the drag is shown here.
    m_view->settleAround([this] { applyItems(); });
    if (onReorderEnded) onReorderEnded();
}

bool ContentGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport() && event->type() == QEvent::Paint && m_awaitingFrame) {
        // The new rows are being drawn: the step is over after this frame.
        m_awaitingFrame = false;
        // A filter sees the event before the viewport does. Queuing the call lets this frame be
        // painted with the indicator still showing, and the base class call below lets the paint
        // go on.
        QMetaObject::invokeMethod(m_model, &ContentGridModel::finishLoadingMore, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// The selection follows the new mode at once, while the cards wait for m_lookSync so that ids
// written right after the mode are drawn with it.
void ContentGrid::followHolderMode() {
    m_selection->followHolder();
    m_lookSync.start();
}

// Compares the holder with m_look and refreshes the rows that differ. Going from ids a, b to b, c
// touches the rows of a and c; a change of mode touches each shown row.
void ContentGrid::selectionCardListener() {
    // The holder is tracked by a QPointer and may be gone by the time the timer fires.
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
        // Selected ids that are not among the shown rows give -1, which is no valid row for itemAt
        // or refreshRows below.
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
    // Stored after the comparison and the log, which need the old values, and before refreshRows,
    // so that the repaint finds the new ones.
    m_look.selectionMode = mode;
    m_look.selected = ids;
    if (modeChanged) {
        m_view->setDragEnabled(!mode);
        placeOverlay();
    }
    m_model->refreshRows(rows);
}

void ContentGrid::setHoveredRow(int row) {
    // The button lies over the card, so the view can report that the pointer left the card when it
    // only moved onto the button. Taking -1 here would hide the button just before it is clicked.
    if (row < 0 && m_optionsButton->isVisible() &&
        m_optionsButton->rect().contains(m_optionsButton->mapFromGlobal(QCursor::pos())))
        return; // the pointer went onto the card's own button
    if (row == m_look.hoveredRow) return;
    // The old row may already be past the end when applyItems calls this after the list became
    // shorter, hence the upper check before its repaint.
    const int old = std::exchange(m_look.hoveredRow, row);
    if (old >= 0 && old < m_model->rowCount()) m_view->update(m_model->index(old));
    if (row >= 0) m_view->update(m_model->index(row));
    m_view->viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Also stops the timer, so the delay starts again with each new card and a quick sweep across
    // the grid shows no tooltip.
    hideTooltip();
    if (row >= 0 && m_c.read(state::showTooltipsProvider).value()) m_tooltipTimer.start();
    placeOverlay();
}

// The one place that shows the options button. It can be called after any change of hover, layout,
// items or mode, because it works out the position afresh from the row's current cell.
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
    // The list or the preference may have changed during the delay, so the conditions are checked
    // again.
    if (row < 0 || row >= m_model->rowCount() || !m_c.read(state::showTooltipsProvider).value()) return;
    const QString text = bookTooltipText(m_model->itemAt(row));
    if (text.isEmpty()) return;
    m_tooltip->setText(text);
    // As wide as its longest line, up to the limit; a wrapping label left
    // to size itself picks a narrow width and breaks even a short title.
    const QFontMetrics metrics(m_tooltip->font());
    int longest = 0;
    for (const QString& line : text.split('\n')) longest = std::max(longest, metrics.horizontalAdvance(line));
    // With no contents margins, a longest line of 120 px gives 120 + 20 + 2 = 142. A line of 400
    // px would give 422, is held at the maximum of 360 and wraps, and heightForWidth then makes
    // room for the extra lines.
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

// Outside selection mode a tap opens the book. Inside it, the tick box passes on the opposite of
// the card's current state, and the rest of the card goes to tapInSelectionMode. The position must
// be in viewport coordinates, like the cell it is compared with.
void ContentGrid::cardTapped(int row, const QPointF& pos, bool shift) {
    if (row < 0 || row >= m_model->rowCount()) return;
    // A copy, so the item stays valid if the calls below lead to a change of the model's list.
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

// Starts selecting from this card; in selection mode a long press does nothing.
void ContentGrid::cardLongPressed(int row) {
    if (m_look.selectionMode || row < 0 || row >= m_model->rowCount()) return;
    m_selection->longPress(m_model->itemAt(row).id);
}

// Looks for the item in the hub, then tries to load it by id, and opens it if either finds it.
// Each way out after tryBegin has to call release, or opening stays true and the grid opens
// nothing more.
void ContentGrid::openContentFromGrid(const ContentItem& item) {
    if (!m_guard.tryBegin(m_now())) return;
    QPointer<ContentGrid> self(this);
    const auto release = [self](int delayMs) {
        if (!self) return;
        if (delayMs <= 0) {
            self->m_guard.opening = false;
            return;
        }
        // The grid is the timer's context, so the call is dropped if the grid goes first. After a
        // successful open the flag is freed 100 ms later, but the 400 ms counted from its start
        // still apply.
        QTimer::singleShot(delayMs, self, [self] {
            if (self) self->m_guard.opening = false;
        });
    };
    try {
        ContentHubNotifier& hub = m_c.read(state::contentHubProvider);
        std::optional<ContentItem> found = hub.findContentById(item.id);
        if (!found) {
            // A failed load is caught here, so it ends like an item that was not found, with the
            // guard freed.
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
    // The menu stays open after this method returns, and the list may change meanwhile. The copy
    // keeps the choice tied to the book it was opened for, not to whatever stands in that row
    // later.
    const ContentItem item = m_model->itemAt(row);
    hideTooltip();
    QPointer<ContentGrid> self(this);
    QMenu* menu = buildMenu(bookOptionEntries(item, m_actions), ui::ColorRole::error, this);
    menu->setObjectName(QStringLiteral("bookOptionsMenu"));
    // A new menu is built for each click and frees itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu is the grid's child, so the choice never outlives the grid.
    connect(menu, &QMenu::triggered, this, [self, item](QAction* chosen) {
        const int value = chosen->data().toInt();
        // Values from 0 to 99 are taken as a BookOption; others are ignored.
        if (!self || value < 0 || value >= 100) return;
        const BookActions actions = self->m_actions;
        handleBookOption(static_cast<BookOption>(value), isMounted(self), item, actions, [self, id = item.id] {
            if (self) self->m_selection->longPress(id);
        });
    });
    menu->popup(m_optionsButton->mapToGlobal(QPoint(0, m_optionsButton->height())));
}

// Selecting and opening lead to the grid's own paths, so an open from this menu passes the same
// guard as a click. The callbacks hold a QPointer because they may run after the grid is gone.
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
