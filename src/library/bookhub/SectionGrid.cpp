/*
 * Lays section cards out by arithmetic from the viewport width and card size, paints them
 * directly, and turns mouse input into signals for the owner to act on. Every place, painted or
 * hit-tested, comes from the same cell rectangle, so the metrics must be current before geometry
 * is read. New sections go to the model first, then to the selection's id list, then into a
 * relayout that may load another batch. The set of selected ids lives in the view's card selection
 * and is copied to the model after each change. A mouse press is kept as a record until release,
 * which decides between tap, hold and drag.
 */
#include "library/bookhub/SectionGrid.h"

#include "data/library/LibraryUtils.h"
#include "hub/SectionOptionsMenu.h"
#include "library/grid/LoadingMoreIndicator.h"
#include "ui/ThemeManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <cmath>

namespace penmark::library {

using namespace hub;

// With a width of 1248 and a card size of 380, inner is 1200, 1200 / 400 gives 3 columns, and each
// cell is (1200 - 40) / 3, about 386.7 wide and 336.2 high. The spacing is counted for the last
// column too, so three columns need 1200, not 1180.
SectionGridMetrics sectionGridMetrics(double width, double cardSize) {
    SectionGridMetrics m;
    const double inner = std::max(0.0, width - 2 * kGridInsetSide);
    // At least one column, even at width 0, because the layout code divides by this number. Past
    // six columns the cells grow instead.
    m.columns = std::clamp(int(std::floor(inner / (cardSize + kGridSpacing))), 1, 6);
    m.cellWidth = std::max(1.0, (inner - (m.columns - 1) * kGridSpacing) / m.columns);
    m.cellHeight = m.cellWidth / 1.15;
    return m;
}

// ------------------------------------------------------------------ model

void SectionGridModel::setSections(const QList<SectionData>& sections, bool restartPaging) {
    // The ids must match in order as well as in number; a mere reordering therefore goes through
    // the reset below. Asking for a restart always resets.
    bool sameIds = !restartPaging && sections.size() == m_sections.size();
    for (int i = 0; sameIds && i < sections.size(); ++i) sameIds = sections[i].id == m_sections[i].id;
    if (sameIds) {
        // Figures changed: the rows are redrawn where they stand.
        const QList<SectionData> old = m_sections;
        // The new list has the same length, so the row count is unchanged and dataChanged is
        // enough. Rows not shown yet are stored but not announced, as they have no index.
        m_sections = sections;
        const int shown = visibleCount();
        for (int i = 0; i < shown; ++i)
            if (!(old[i] == sections[i])) emit dataChanged(index(i), index(i));
        return;
    }
    beginResetModel();
    m_sections = sections;
    // Otherwise m_visible stays as it was, and visibleCount() caps it if the new list is shorter.
    // It must change between the begin and end calls, since rowCount() depends on it.
    if (restartPaging) m_visible = kSectionBatch;
    endResetModel();
}

// With 200 sections the rows shown go 72, 144, 200, and the next call returns false. The last row
// given to beginInsertRows is inclusive, hence after - 1.
bool SectionGridModel::showMore() {
    const int before = visibleCount();
    if (before >= m_sections.size()) return false;
    const int after = std::min<int>(before + kSectionBatch, m_sections.size());
    beginInsertRows({}, before, after - 1);
    m_visible = after;
    endInsertRows();
    return true;
}

void SectionGridModel::touchAll() {
    // An empty model has no valid first or last index to announce.
    if (visibleCount() > 0) emit dataChanged(index(0), index(visibleCount() - 1));
}

void SectionGridModel::setSelectionMode(bool on) {
    if (m_selectionMode == on) return;
    m_selectionMode = on;
    touchAll();
}

void SectionGridModel::setSelectedIds(const QSet<QString>& ids) {
    if (m_selected == ids) return;
    m_selected = ids;
    touchAll();
}

void SectionGridModel::setDragging(bool on) {
    if (m_dragging == on) return;
    m_dragging = on;
    touchAll();
}

int SectionGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : visibleCount(); }

QVariant SectionGridModel::data(const QModelIndex& index, int role) const {
    // Rows at or past rowCount() are refused here, which also keeps the list access below in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const SectionData& s = m_sections[index.row()];
    switch (role) {
    case Qt::DisplayRole: return sectionCardTitle(s);
    case IdRole: return s.id;
    case BookCountRole: return s.bookCount;
    case SelectedRole: return m_selected.contains(s.id);
    default: return {};
    }
}

QHash<int, QByteArray> SectionGridModel::roleNames() const {
    QHash<int, QByteArray> r = QAbstractListModel::roleNames();
    r.insert(IdRole, "sectionId");
    r.insert(BookCountRole, "bookCount");
    r.insert(SelectedRole, "selected");
    return r;
}

// ------------------------------------------------------------------- view

SectionGridView::SectionGridView(QWidget* parent) : QAbstractItemView(parent), m_model(new SectionGridModel(this)) {
    setObjectName(QStringLiteral("section_grid"));
    setModel(m_model);
    // The ungrouped section can be opened and dragged like the others, but taps, holds and
    // select-all leave it out of the selection.
    m_cards.setSelectable([](const QString& id) { return !isUngroupedSectionId(id); });
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(40);
    m_hold.setSingleShot(true);
    m_hold.setInterval(kHoldMs);
    // The timeout only marks the press as held. What follows decides its meaning: moving on begins
    // a drag, letting go in place starts a selection.
    connect(&m_hold, &QTimer::timeout, this, [this] {
        if (!m_press || m_press->cancelled || m_press->row < 0) return;
        m_press->held = true;
        viewport()->update();
    });
    m_loading = new grid::LoadingMoreIndicator(QStringLiteral("Loading more sections..."), viewport());
    m_loading->hide();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Until the overview has settled the grid stays at its top.
        if (!m_settled && value != 0) {
            // This emits valueChanged again with 0, which passes the test above and ends in
            // maybeLoadMore(), where an unsettled grid returns at once.
            verticalScrollBar()->setValue(0);
            return;
        }
        maybeLoadMore();
    });
    // Connected after the loading line exists, because relayout() places it.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { relayout(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { relayout(); });
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, viewport(), qOverload<>(&QWidget::update));
    setSettled(false);
}

void SectionGridView::setSections(const QList<SectionData>& sections, bool restartPaging) {
    m_model->setSections(sections, restartPaging);
    if (restartPaging) verticalScrollBar()->setValue(0);
    // Ids that are gone leave the selection.
    QStringList ids;
    ids.reserve(sections.size());
    for (const SectionData& s : sections) ids << s.id;
    // All ids are handed over, in the order of the model's list, so that a row number means the
    // same card in both. This has to precede prune(), which works against the current ids.
    m_cards.setItemIds(ids);
    if (m_cards.prune()) {
        m_model->setSelectedIds(m_cards.selected().members());
        publish();
    }
    relayout();
}

void SectionGridView::setCardSize(double cardSize) {
    if (qFuzzyCompare(cardSize, m_cardSize)) return;
    m_cardSize = cardSize;
    relayout();
}

void SectionGridView::setSettled(bool settled) {
    m_settled = settled;
    verticalScrollBar()->setEnabled(settled);
    setVerticalScrollBarPolicy(settled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The first batch may not fill the view, and no scrolling would then ever ask for the next
    // one, so settling checks by itself.
    if (settled) maybeLoadMore();
}

void SectionGridView::setMenuOffered(bool offered) {
    m_menuOffered = offered;
    viewport()->update();
}

void SectionGridView::setRenameOffered(bool offered) {
    m_renameOffered = offered;
    viewport()->update();
}

// Leaving the mode drops the selection without publishing it. The change comes from outside here,
// and so does setSelectedIds(); only the view's own changes are sent out.
void SectionGridView::setSelectionMode(bool on) {
    if (!on && !m_cards.selected().isEmpty()) {
        m_cards.clear();
        m_model->setSelectedIds({});
    }
    m_model->setSelectionMode(on);
    viewport()->update();
}

void SectionGridView::setSelectedIds(const QStringList& ids) {
    m_cards.setSelected(grid::IdSet(ids));
    m_model->setSelectedIds(m_cards.selected().members());
    viewport()->update();
}

// ---------------------------------------------------------------- layout

void SectionGridView::relayout() {
    // The metrics come first: the scroll range, the loading line and the painting all read them.
    // The check for more comes last, because it needs the new scroll range.
    m_metrics = sectionGridMetrics(viewport()->width(), m_cardSize);
    updateGeometries();
    placeLoadingLine();
    viewport()->update();
    maybeLoadMore();
}

double SectionGridView::contentHeight() const {
    // Rounds up to whole lines: 7 cards in 3 columns give (7 + 2) / 3 = 3 lines, with two gaps
    // between them.
    const int rows = (m_model->visibleCount() + m_metrics.columns - 1) / m_metrics.columns;
    double h = kGridInsetTop + kGridInsetBottom;
    if (rows > 0) h += rows * m_metrics.cellHeight + (rows - 1) * kGridSpacing;
    if (m_loadingMore) h += m_loading->sizeHint().height();
    return h;
}

void SectionGridView::updateGeometries() {
    QScrollBar* bar = verticalScrollBar();
    // The range is the part of the content that does not fit, rounded up so the last pixel can be
    // reached. If it shrinks below the current value, the scroll bar clamps the value and the view
    // moves up with it.
    bar->setRange(0, std::max(0, int(std::ceil(contentHeight())) - viewport()->height()));
    bar->setPageStep(viewport()->height());
    QAbstractItemView::updateGeometries();
}

QRect SectionGridView::cellRect(int row) const {
    const int column = row % m_metrics.columns;
    const int line = row / m_metrics.columns;
    const double x = kGridInsetSide + column * (m_metrics.cellWidth + kGridSpacing);
    const double y = kGridInsetTop + line * (m_metrics.cellHeight + kGridSpacing) - verticalOffset();
    return QRectF(x, y, m_metrics.cellWidth, m_metrics.cellHeight).toAlignedRect();
}

int SectionGridView::verticalOffset() const { return verticalScrollBar()->value(); }

QRect SectionGridView::visualRect(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    return cellRect(index.row());
}

// Scrolls just far enough, whatever the hint. At offset 500 a card whose top is at -100 gives 500
// - 100 - 24 = 376, which leaves the top inset free above it.
void SectionGridView::scrollTo(const QModelIndex& index, ScrollHint) {
    if (!index.isValid()) return;
    const QRect r = cellRect(index.row());
    if (r.top() < 0) verticalScrollBar()->setValue(verticalOffset() + r.top() - int(kGridInsetTop));
    else if (r.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalOffset() + r.bottom() - viewport()->height() + int(kGridSpacing));
}

int SectionGridView::rowAt(const QPoint& pos) const {
    const double x = pos.x() - kGridInsetSide;
    const double y = pos.y() + verticalOffset() - kGridInsetTop;
    if (x < 0 || y < 0) return -1;
    const int column = int(x / (m_metrics.cellWidth + kGridSpacing));
    const int line = int(y / (m_metrics.cellHeight + kGridSpacing));
    if (column >= m_metrics.columns) return -1;
    const int row = line * m_metrics.columns + column;
    if (row >= m_model->visibleCount()) return -1;
    // The division counts the gap to the right and below as part of a cell; this test rules the
    // gaps out, so a click between cards hits nothing.
    return cellRect(row).contains(pos) ? row : -1;
}

int SectionGridView::dropRowAt(const QPoint& pos) const {
    const int count = m_model->visibleCount();
    if (count == 0) return -1;
    const double x = std::max(0.0, pos.x() - kGridInsetSide);
    const double y = std::max(0.0, pos.y() + verticalOffset() - kGridInsetTop);
    const int column = std::min(m_metrics.columns - 1, int(x / (m_metrics.cellWidth + kGridSpacing)));
    const int line = int(y / (m_metrics.cellHeight + kGridSpacing));
    return std::min(count - 1, line * m_metrics.columns + column);
}

QModelIndex SectionGridView::indexAt(const QPoint& point) const {
    const int row = rowAt(point);
    return row < 0 ? QModelIndex() : m_model->index(row);
}

QModelIndex SectionGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int count = m_model->visibleCount();
    if (count == 0) return {};
    int row = currentIndex().isValid() ? currentIndex().row() : 0;
    switch (action) {
    case MoveLeft: case MovePrevious: row -= 1; break;
    case MoveRight: case MoveNext: row += 1; break;
    case MoveUp: row -= m_metrics.columns; break;
    case MoveDown: row += m_metrics.columns; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = count - 1; break;
    default: break;
    }
    // Clamping sends a move past either end to the first or last shown card: in 3 columns, up from
    // row 2 gives -1 and so row 0.
    return m_model->index(std::clamp(row, 0, count - 1));
}

// No pixels are shifted: cellRect() subtracts the offset, so a full repaint moves the cards. The
// loading line is a child widget and has to be placed again by hand.
void SectionGridView::scrollContentsBy(int, int) {
    placeLoadingLine();
    viewport()->update();
}

void SectionGridView::placeLoadingLine() {
    if (!m_loadingMore) {
        m_loading->hide();
        return;
    }
    const int rows = (m_model->visibleCount() + m_metrics.columns - 1) / m_metrics.columns;
    const double top = kGridInsetTop + rows * (m_metrics.cellHeight + kGridSpacing) - verticalOffset();
    m_loading->setGeometry(0, int(top), viewport()->width(), m_loading->sizeHint().height());
    m_loading->show();
}

void SectionGridView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    relayout();
}

// ---------------------------------------------------------------- paging

void SectionGridView::maybeLoadMore() {
    if (!m_settled || m_loadingMore || viewport()->height() <= 0) return;
    QScrollBar* bar = verticalScrollBar();
    // At a maximum of 2000 and a value of 1300, 700 is left, which is under 800, so the next batch
    // comes. Content that fits the view has a maximum of 0 and passes too.
    if (bar->maximum() - bar->value() >= kLoadMoreDistance) return;
    if (m_model->visibleCount() >= m_model->sections().size()) return;
    // Set before showMore(), because the inserted rows trigger relayout(), which calls this method
    // again. The flag stops that inner call from adding further batches.
    m_loadingMore = true;
    m_model->showMore();
    placeLoadingLine();
    // The loading line stays for a frame, then the grid settles again.
    QTimer::singleShot(16, this, [this] {
        // Cleared first, since contentHeight() adds the loading line's height while it is set and
        // maybeLoadMore() would return. That last call repeats the cycle, one batch per round,
        // until enough content lies below or all sections are shown.
        m_loadingMore = false;
        m_loading->hide();
        updateGeometries();
        viewport()->update();
        maybeLoadMore();
    });
}

// ------------------------------------------------------------- painting

QRect SectionGridView::titleRowOf(int row) const {
    const SectionData& s = m_model->sections().at(row);
    // The card geometry depends on whether there is a header colour, so the flag is worked out as
    // it is for the menu button.
    const bool coloured = sectionHeaderColor(s.status, s.sectionColor).has_value();
    return sectionCardGeometry(cellRect(row), coloured).titleRow.adjusted(12, 6, -12, -6).toAlignedRect();
}

// Painting, hit tests and tool tips all take their card state from here, so a control that is not
// offered is missing from each of them alike.
SectionCardInput SectionGridView::inputFor(int row) const {
    SectionCardInput in;
    in.section = m_model->sections().at(row);
    in.selected = m_cards.selected().contains(in.section.id);
    in.selectionMode = m_model->selectionMode();
    in.dragging = m_model->dragging();
    in.hovered = row == m_hoverRow;
    in.menuOffered = m_menuOffered;
    in.renameOffered = m_renameOffered;
    if (!m_titleEditing.isEmpty() && in.section.id == m_titleEditing) {
        // Clears the title in the copy only; the model keeps its own.
        in.section.title.clear();
        in.menuOffered = false;
        in.renameOffered = false;
    }
    return in;
}

void SectionGridView::setTitleEditing(const QString& sectionId) {
    if (m_titleEditing == sectionId) return;
    m_titleEditing = sectionId;
    viewport()->update();
}

void SectionGridView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const QRect area = event->rect();
    const int count = m_model->visibleCount();
    for (int row = 0; row < count; ++row) {
        const QRect cell = cellRect(row);
        // Rows run from top to bottom, so the first cell below the dirty area ends the loop. Cells
        // above it are merely skipped.
        if (cell.top() > area.bottom()) break;
        if (!cell.intersects(area)) continue;
        if (m_dragRow && *m_dragRow == row) {
            // The slot the dragged card left.
            const ui::AppTheme& t = ui::currentTheme();
            p.setPen(QPen(t.colors.outlineVariant, 1.5, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), 12, 12);
            continue;
        }
        paintSectionCard(p, cell, inputFor(row), font());
    }
    // Drawn after the loop so that it lies over the other cards. The count is checked because the
    // list may have become shorter during the drag.
    if (m_dragRow && *m_dragRow < count) {
        const QRect cell = cellRect(*m_dragRow);
        // Keeps the grabbed point under the pointer: picked up 30, 20 into the card with the
        // pointer now at 400, 300, the corner is at 370, 280.
        const QPoint corner = m_dragPos - (m_press ? m_press->offset : QPoint());
        p.setOpacity(0.85);
        paintSectionCard(p, QRectF(corner, cell.size()), inputFor(*m_dragRow), font());
        p.setOpacity(1);
    }
}

// ---------------------------------------------------------------- pointer

void SectionGridView::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    Press press;
    press.row = rowAt(pos);
    press.pos = pos;
    press.modifiers = e->modifiers();
    if (press.row >= 0) {
        const QRect cell = cellRect(press.row);
        press.offset = pos - cell.topLeft();
        // The part is fixed at the press. Release only checks that the pointer is still on the
        // same card, not on the same part.
        press.part = sectionCardPartAt(cell, inputFor(press.row), pos);
        // Outside selection mode a card is picked up, or a selection
        // started, by pressing and holding it.
        if (!m_model->selectionMode()) m_hold.start();
    }
    // Stored even when no card was hit, with row -1, so that release can recognise a click beside
    // the cards.
    m_press = press;
}

void SectionGridView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (!m_press) {
        const int row = rowAt(pos);
        if (row != m_hoverRow) {
            m_hoverRow = row;
            viewport()->update();
        }
        return;
    }
    if (m_dragRow) {
        // Each move event near an edge scrolls by 24 pixels, and the scroll bar stops it at the
        // ends of its range.
        m_dragPos = pos;
        // Near an edge the grid scrolls under the card.
        if (pos.y() < 48) verticalScrollBar()->setValue(verticalOffset() - 24);
        else if (pos.y() > viewport()->height() - 48) verticalScrollBar()->setValue(verticalOffset() + 24);
        viewport()->update();
        return;
    }
    if (m_press->row < 0 || m_press->cancelled) return;
    if ((pos - m_press->pos).manhattanLength() < QApplication::startDragDistance()) return;
    // In selection mode the hold timer is never started, so a card can be dragged straight away.
    if (m_model->selectionMode() || m_press->held) {
        m_dragPos = pos;
        beginDrag();
    } else {
        // Moved before the hold: neither a tap nor a drag.
        m_hold.stop();
        // The press is kept but marked, so its release does nothing, even if the pointer returns
        // to the card.
        m_press->cancelled = true;
    }
}

void SectionGridView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_press) return;
    m_hold.stop();
    // Copied so that m_press can be emptied before any signal goes out; a slot then finds the view
    // with no press pending.
    const Press press = *m_press;
    if (m_dragRow) {
        endDrag(e->position().toPoint());
        m_press.reset();
        return;
    }
    m_press.reset();
    if (press.row < 0 && !press.cancelled && rowAt(e->position().toPoint()) < 0) {
        emit emptyTapped();
        return;
    }
    // Letting go over another card, or over a gap, is not a tap.
    if (press.row < 0 || press.cancelled || rowAt(e->position().toPoint()) != press.row) return;
    if (press.held) {
        startSelectionWith(press.row);
        return;
    }
    const SectionCardInput input = inputFor(press.row);
    const QString id = input.section.id;
    switch (press.part) {
    case SectionCardPart::menuButton: {
        // The menu opens below the button.
        const bool coloured = sectionHeaderColor(input.section.status, input.section.sectionColor).has_value();
        const QRectF button = sectionCardGeometry(cellRect(press.row), coloured).menuButton;
        emit menuRequested(id, viewport()->mapToGlobal(button.bottomLeft().toPoint()));
        return;
    }
    case SectionCardPart::editTitle: {
        emit renameRequested(id, titleRowOf(press.row));
        return;
    }
    // In selection mode, or when the card offers no status, the figure counts as plain card and
    // the click goes on to onCellTap().
    case SectionCardPart::statusFigure:
        if (!input.selectionMode && cardOffersStatus(input)) {
            emit statusRequested(id);
            return;
        }
        break;
    default: break;
    }
    // Shift counts if it was down at the press or is down now.
    onCellTap(press.row, (press.modifiers | QGuiApplication::queryKeyboardModifiers()) & Qt::ShiftModifier);
}

void SectionGridView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const int row = rowAt(pos);
    if (row >= 0 && e->button() == Qt::LeftButton) {
        const QRect cell = cellRect(row);
        const SectionCardInput input = inputFor(row);
        const SectionCardPart part = sectionCardPartAt(cell, input, pos);
        if (cardOffersRename(input) && (part == SectionCardPart::title || part == SectionCardPart::editTitle)) {
            m_hold.stop();
            // Without a press the release that follows a double click is ignored, so it does not
            // also open or select the card.
            m_press.reset();
            emit renameRequested(input.section.id, titleRowOf(row));
            return;
        }
    }
    // Any other double click is treated as a normal press, so two quick clicks in selection mode
    // toggle the card twice.
    mousePressEvent(e);
}

void SectionGridView::contextMenuEvent(QContextMenuEvent* e) {
    const int row = rowAt(e->pos());
    if (row < 0) return;
    const SectionCardInput input = inputFor(row);
    if (!cardOffersMenu(input)) return;
    emit menuRequested(input.section.id, e->globalPos());
}

void SectionGridView::wheelEvent(QWheelEvent* e) {
    if (!m_settled) {
        // Accepted so that the wheel does not go on to scroll a parent widget.
        e->accept();
        return;
    }
    QAbstractItemView::wheelEvent(e);
}

void SectionGridView::leaveEvent(QEvent* e) {
    m_hoverRow = -1;
    viewport()->update();
    QAbstractItemView::leaveEvent(e);
}

bool SectionGridView::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int row = rowAt(help->pos());
        if (row >= 0) {
            const QRect cell = cellRect(row);
            const SectionCardInput input = inputFor(row);
            const SectionCardPart part = sectionCardPartAt(cell, input, help->pos());
            if (part == SectionCardPart::title && sectionTitleElided(cell, input, font())) {
                QToolTip::showText(help->globalPos(), sectionCardTitle(input.section), viewport());
                return true;
            }
            if (part == SectionCardPart::menuButton) {
                QToolTip::showText(help->globalPos(), hub::kSectionOptionsTooltip, viewport());
                return true;
            }
        }
        // Reached when the pointer is on nothing that has a tip, which includes a title shown in
        // full; a tip still open from before is taken down.
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QAbstractItemView::viewportEvent(e);
}

// -------------------------------------------------------------- selection

void SectionGridView::publish() { emit selectionPublished(m_cards.selected().ids()); }

void SectionGridView::selectAll() {
    m_cards.selectAll();
    m_model->setSelectedIds(m_cards.selected().members());
    viewport()->update();
    publish();
}

void SectionGridView::clearSelection() {
    m_cards.clear();
    m_model->setSelectedIds({});
    viewport()->update();
    publish();
}

void SectionGridView::onCellTap(int row, bool shiftHeld) {
    const QList<SectionData>& sections = m_model->sections();
    // Rows can come from callers other than the mouse code, so they are checked here against the
    // whole list, not just the shown rows.
    if (row < 0 || row >= sections.size()) return;
    const QString id = sections[row].id;
    if (!m_model->selectionMode()) {
        emit openRequested(id);
        return;
    }
    if (!m_cards.isSelectable(id)) return;
    // The third argument is the state wanted, the opposite of the present one, so a tap toggles
    // the card.
    m_cards.click(row, id, !m_cards.selected().contains(id), shiftHeld);
    m_model->setSelectedIds(m_cards.selected().members());
    viewport()->update();
    publish();
}

void SectionGridView::startSelectionWith(int row) {
    const QList<SectionData>& sections = m_model->sections();
    if (row < 0 || row >= sections.size()) return;
    const QString id = sections[row].id;
    if (!m_cards.isSelectable(id)) return;
    m_cards.add(id);
    m_model->setSelectedIds(m_cards.selected().members());
    // The ids go out before selectionStarted(), so a listener already has the selection when told
    // that the mode begins. The view does not switch the mode itself; that comes back through
    // setSelectionMode().
    publish();
    emit selectionStarted();
    viewport()->update();
}

// ----------------------------------------------------------------- drag

void SectionGridView::beginDrag() {
    if (!m_press || m_press->row < 0) return;
    // A value in m_dragRow is what puts moving, painting and releasing into drag handling. m_press
    // stays, as its offset is needed to draw the card.
    m_dragRow = m_press->row;
    m_model->setDragging(true);
    viewport()->update();
}

// Needs m_dragRow to be set. The state is cleared before any early return, so a drop that changes
// nothing still ends the drag.
void SectionGridView::endDrag(const QPoint& at) {
    const int from = *m_dragRow;
    const int to = dropRowAt(at);
    m_dragRow.reset();
    m_model->setDragging(false);
    viewport()->update();
    if (to < 0 || to == from) return;
    const QList<SectionData>& sections = m_model->sections();
    // Rows are turned into positions in the ordered ids, which may differ: rows 0 and 2 could
    // stand at 40 and 42 there. If either id is not in that list, nothing is requested. The cards
    // are not moved here; a new order arrives through setSections().
    const int orderedFrom = m_ordered.indexOf(sections[from].id);
    const int orderedTo = m_ordered.indexOf(sections[to].id);
    if (orderedFrom < 0 || orderedTo < 0) return;
    emit reorderRequested(orderedFrom, orderedTo);
}

void SectionGridView::cancelPress() {
    m_hold.stop();
    m_press.reset();
}

} // namespace penmark::library
