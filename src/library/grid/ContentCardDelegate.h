#pragma once

#include "data/records/LibraryRecords.h"
#include "library/grid/CoverPictures.h"
#include "library/grid/SelectionHolder.h"

#include <QCache>
#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QStyledItemDelegate>
#include <functional>

// Draws one book as a card: the 3:4 cover with radius 12 (the cover picture
// or a placeholder), the hover layer, the status badge, the tick box in
// selection mode, and the title below.
namespace penmark::grid {

// Where the parts of a card lie, from its top-left corner and size.
struct CardGeometry {
    QRectF card;      // the whole card: cover and title
    QRectF cover;     // 3:4, at the top
    QRectF title;     // below the cover, after 8 px
    QRectF checkBox;  // selection mode: the cover's top-right corner
    QRectF options;   // outside selection mode: the "Book options" button
    static CardGeometry of(const QPointF& topLeft, double width, double height);
    // A card of the grid: its width and cover height in whole pixels, so
    // its pieces are drawn without scaling.
    static CardGeometry forCell(const QPoint& topLeft, double itemWidth, double itemHeight);
};

inline constexpr double kCoverRadius = 12;
inline constexpr double kTitleGap = 8;
inline constexpr int kTitleMaxLines = 4;
inline constexpr int kCheckBoxSize = 24;
inline constexpr int kOptionsButtonSize = 32;
inline constexpr int kPlaceholderIconSize = 48;

// The text word-wrapped to the width in at most maxLines lines, the last
// one cut with an ellipsis when the text goes on.
QStringList wrappedLines(const QString& text, const QFont& font, double width, int maxLines);

// What every card of a grid is drawn with; the grid owns it.
struct CardLook {
    double itemWidth = 200;
    double itemHeight = 200;
    bool selectionMode = false;
    IdSet selected;
    int hoveredRow = -1;
    bool showHoverPreview = true;
    bool hideExtensions = false;
    QColor accent;
};

class ContentCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ContentCardDelegate(const CardLook* look, CoverPictures* pictures, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The cell the view lays out: the card and the gap after it.
    void setCellSize(const QSize& cell) { m_cell = cell; }
    QSize cellSize() const { return m_cell; }

    // The pieces, for the grid and the cover tiles.
    static void paintPlaceholder(QPainter* p, const QRectF& rect, const QColor& color, int iconSize);
    static void paintStatusBadge(QPainter* p, const QPointF& topLeft, const QString& label, const QColor& color,
                                 double scale);
    static QSizeF statusBadgeSize(const QString& label, double scale);

private:
    // One card as its values stand: selected, in selection mode, hovered.
    void buildGridCard(QPainter* p, const QStyleOptionViewItem& option, const ContentItem& item, bool selected,
                       bool selectionMode, bool hovered) const;
    // The pieces drawn again and again (covers cut to their rounded shape,
    // placeholders, badges, tick boxes) as pixmaps by what they show and
    // their size, and the titles' lines by text and width.
    const QPixmap& piece(const QString& key, const QSizeF& size, qreal dpr,
                         const std::function<void(QPainter*)>& draw) const;
    QStringList titleLines(const QString& title, const QFont& font, double width, int maxLines) const;

    const CardLook* m_look;
    QPointer<CoverPictures> m_pictures;
    QSize m_cell{200, 200};
    mutable QCache<QString, QPixmap> m_pieces;
    mutable QCache<QString, QStringList> m_titles;
};

} // namespace penmark::grid
