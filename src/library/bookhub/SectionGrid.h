#pragma once

#include "data/records/ResultRecords.h"
#include "hub/SectionCell.h"
#include "library/grid/CardSelection.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <optional>

// The sections of the current hub page as a wrapping grid of section cards:
// a view over its own model that shows the sections in batches of 72 as the
// writer scrolls, lets a card be dragged to another place, and keeps the
// selection of sections.
namespace penmark::library {

// Columns, cell width and cell height for a width and the card size: as
// many columns of (card size + 20) as fit in the width less 48, 1 to 6; the
// cells share that width with 20 between them, 1.15 times as wide as high.
struct SectionGridMetrics {
    int columns = 1;
    double cellWidth = 0;
    double cellHeight = 0;
    bool operator==(const SectionGridMetrics&) const = default;
};
SectionGridMetrics sectionGridMetrics(double width, double cardSize);

inline constexpr double kGridSpacing = 20;
inline constexpr double kGridInsetSide = 24;
inline constexpr double kGridInsetTop = 24;
inline constexpr double kGridInsetBottom = 144;
inline constexpr int kSectionBatch = 72;
inline constexpr double kLoadMoreDistance = 800;

// The sections, of which the first visibleCount are rows. A change of the
// sections' figures updates the rows in place; only another list of ids
// resets the model, and even then the number shown is kept.
class SectionGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, BookCountRole, SelectedRole };

    using QAbstractListModel::QAbstractListModel;

    // restartPaging: back to the first batch (a new page, a new sort).
    void setSections(const QList<SectionData>& sections, bool restartPaging = false);
    const QList<SectionData>& sections() const { return m_sections; }
    int visibleCount() const { return std::min<int>(m_visible, m_sections.size()); }
    // The next batch; gives whether rows were added.
    bool showMore();

    void setSelectionMode(bool on);
    void setSelectedIds(const QSet<QString>& ids);
    void setDragging(bool on);
    bool selectionMode() const { return m_selectionMode; }
    bool dragging() const { return m_dragging; }
    bool isSelected(const QString& id) const { return m_selected.contains(id); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void touchAll();
    QList<SectionData> m_sections;
    int m_visible = kSectionBatch;
    bool m_selectionMode = false;
    bool m_dragging = false;
    QSet<QString> m_selected;
};

class SectionGridView : public QAbstractItemView {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 500;

    explicit SectionGridView(QWidget* parent = nullptr);

    SectionGridModel* gridModel() const { return m_model; }

    // The overview's inputs.
    void setSections(const QList<SectionData>& sections, bool restartPaging = false);
    void setOrderedSectionIds(const QStringList& ids) { m_ordered = ids; }
    void setCardSize(double cardSize);
    // Until the overview has settled the grid neither scrolls nor loads more.
    void setSettled(bool settled);
    bool isSettled() const { return m_settled; }
    void setMenuOffered(bool offered);
    void setRenameOffered(bool offered);
    // The section whose title is being edited in place (none: empty): its
    // card leaves the title row bare for the editor laid over it.
    void setTitleEditing(const QString& sectionId);

    // Follows the selection holder.
    void setSelectionMode(bool on);
    void setSelectedIds(const QStringList& ids);
    QStringList selectedIds() const { return m_cards.selected().ids(); }
    // Every selectable card, also those not shown yet; and none, with no
    // anchor. Both publish the set.
    void selectAll();
    void clearSelection();
    std::optional<int> anchorIndex() const { return m_cards.anchorIndex(); }

    SectionGridMetrics metrics() const { return m_metrics; }
    bool isLoadingMore() const { return m_loadingMore; }
    QWidget* loadingLine() const { return m_loading; }
    bool isDragging() const { return m_dragRow.has_value(); }
    // The card pressed now has been held long enough to be picked up.
    bool isPressHeld() const { return m_press && m_press->held; }
    // The cell of a row in viewport coordinates.
    QRect cellRect(int row) const;
    double contentHeight() const;

    // The cell's handlers, public for the keys and the tests.
    void onCellTap(int row, bool shiftHeld);
    void startSelectionWith(int row);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

signals:
    void openRequested(const QString& sectionId);
    // The grid's set changed: the holder takes the ids and their count.
    void selectionPublished(const QStringList& ids);
    // A press and hold started a selection: the holder's mode goes on.
    void selectionStarted();
    void statusRequested(const QString& sectionId);
    void menuRequested(const QString& sectionId, const QPoint& globalPos);
    // A card was dropped on another: positions in the ordered section ids.
    void reorderRequested(int from, int to);
    // A click beside the cards.
    void emptyTapped();
    // The title's edit control, or a double click on a title: the title's
    // place in the viewport.
    void renameRequested(const QString& sectionId, const QRect& titleRect);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    hub::SectionCardInput inputFor(int row) const;
    QRect titleRowOf(int row) const;
    int rowAt(const QPoint& viewportPos) const;
    int dropRowAt(const QPoint& viewportPos) const;
    void relayout();
    void maybeLoadMore();
    void placeLoadingLine();
    void publish();
    void beginDrag();
    void endDrag(const QPoint& at);
    void cancelPress();

    SectionGridModel* m_model;
    QStringList m_ordered;
    double m_cardSize = 380;
    SectionGridMetrics m_metrics;
    bool m_settled = false;
    bool m_loadingMore = false;
    bool m_menuOffered = false;
    bool m_renameOffered = false;
    QString m_titleEditing;
    QWidget* m_loading;

    // Every section's id; the ungrouped section is never selected.
    grid::CardSelection m_cards;

    struct Press {
        int row = -1;
        QPoint pos;
        QPoint offset; // from the cell's corner
        hub::SectionCardPart part = hub::SectionCardPart::none;
        bool held = false;
        bool cancelled = false;
        Qt::KeyboardModifiers modifiers;
    };
    std::optional<Press> m_press;
    QTimer m_hold;
    std::optional<int> m_dragRow;
    QPoint m_dragPos;
    int m_hoverRow = -1;
};

} // namespace penmark::library
