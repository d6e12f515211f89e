/*
 * Paints a book card in layers: cover or placeholder, hover layer, status badge, tick box, then
 * title. paint() takes the book from the model and the grid's state from the shared CardLook, and
 * buildGridCard() places the parts by CardGeometry. Parts that repeat from card to card are drawn
 * once into pixmaps by piece(), and wrapped titles are kept by titleLines(), so that repainting
 * mostly copies finished results. Both caches are filled from const paint calls, which is why they
 * are mutable.
 */
#include "library/grid/ContentCardDelegate.h"

#include "library/grid/CardRules.h"
#include "library/grid/ContentGridModel.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/CheckBox.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

namespace penmark::grid {

namespace {

constexpr char32_t kBookGlyph = 0xE865; // a closed book

} // namespace

// QTextLayout finds the line breaks, and the last permitted line takes all the remaining text and
// elides it. With maxLines 1 the whole text is therefore elided at once. Empty text or a limit
// below 1 gives no lines.
QStringList wrappedLines(const QString& text, const QFont& font, double width, int maxLines) {
    QStringList lines;
    if (text.isEmpty() || maxLines < 1) return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    // A word wider than the line is broken inside; wrapping at word boundaries alone would let it
    // run past the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const QFontMetricsF fm(font);
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The rest starts where this line starts, not where it ends, and elidedText returns it
        // unchanged when it fits.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart());
            lines << fm.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // A wrapped line keeps the space it was broken at, which would shift centred text.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

CardGeometry CardGeometry::of(const QPointF& topLeft, double width, double height) {
    CardGeometry g;
    g.card = QRectF(topLeft, QSizeF(width, height));
    // The cover is 3:4 unless the card is too low for it. A card of 150 x 250 gets a cover 200
    // high and a title 42 high from 208; at height 180 the cover shrinks to 172 and the title has
    // no height left. The outer max keeps a card lower than the gap from getting a negative cover.
    const double coverHeight = std::max(0.0, std::min(width / 0.75, height - kTitleGap));
    g.cover = QRectF(topLeft, QSizeF(width, coverHeight));
    g.title = QRectF(topLeft.x(), g.cover.bottom() + kTitleGap, width, std::max(0.0, height - coverHeight - kTitleGap));
    g.checkBox = QRectF(g.cover.right() - 8 - kCheckBoxSize, g.cover.top() + 8, kCheckBoxSize, kCheckBoxSize);
    g.options = QRectF(g.cover.right() - 2 - kOptionsButtonSize, g.cover.top() + 2, kOptionsButtonSize,
                       kOptionsButtonSize);
    return g;
}

CardGeometry CardGeometry::forCell(const QPoint& topLeft, double itemWidth, double itemHeight) {
    // At least one pixel, so that a grid not yet laid out does not give an empty or negative
    // width.
    const double width = std::max(1.0, std::floor(itemWidth));
    CardGeometry g = of(topLeft, width, itemHeight);
    g.cover.setHeight(std::floor(g.cover.height()));
    // setTop moves the upper edge only, so the title gains what the cover loses: an item width of
    // 200.7 gives width 200, a cover cut from 266.67 to 266, and a title from 274. The tick box
    // and button hang on the cover's top and right edges, which do not move.
    g.title.setTop(g.cover.bottom() + kTitleGap);
    return g;
}

// look is kept as a plain pointer and must outlive the delegate's painting. pictures is held
// weakly and reads as null once it is destroyed.
ContentCardDelegate::ContentCardDelegate(const CardLook* look, CoverPictures* pictures, QObject* parent)
    : QStyledItemDelegate(parent), m_look(look), m_pictures(pictures) {
    m_pieces.setMaxCost(64 * 1024); // kilobytes
    // Titles are inserted at the default cost of 1, so this is a number of entries and not a size.
    m_titles.setMaxCost(4000);
}

// Returns the pixmap stored under the key, or draws and stores it first. A hit never calls draw,
// so a change in looks that the key does not name stays invisible while the entry lives. The cache
// owns the pixmap and a later insert may evict it, so the reference is for immediate use.
const QPixmap& ContentCardDelegate::piece(const QString& key, const QSizeF& size, qreal dpr,
                                          const std::function<void(QPainter*)>& draw) const {
    if (const QPixmap* found = m_pieces.object(key)) return *found;
    // The pixmap is sized in device pixels, while draw works in logical ones thanks to the ratio
    // set next. A size that rounds to zero becomes one pixel, as a null pixmap cannot be painted
    // on.
    auto* pm = new QPixmap((size * dpr).toSize().expandedTo(QSize(1, 1)));
    pm->setDevicePixelRatio(dpr);
    pm->fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has ended before the pixmap is handed to
        // the cache.
        QPainter p(pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        draw(&p);
    }
    // Four bytes per pixel: 200 x 266 costs 207 KB at ratio 1 and 831 KB at ratio 2. The minimum
    // of 1 keeps tiny pieces from counting as free.
    const int costKb = std::max(1, int(qint64(pm->width()) * pm->height() * 4 / 1024));
    const QString k = key;
    m_pieces.insert(k, pm, costKb);
    return *m_pieces.object(k);
}

namespace {
// Draws a piece in bands of a few rows: Qt's raster engine hands larger
// blends to its thread pool, whose hand-over costs more than the blend of a
// card's piece.
void drawInBands(QPainter* p, const QPointF& at, const QPixmap& pm) {
    const qreal dpr = pm.devicePixelRatio();
    const int rows = pm.height();
    constexpr int kBand = 32;
    for (int y = 0; y < rows; y += kBand) {
        const int h = std::min(kBand, rows - y);
        // The source rectangle counts device pixels and the target logical ones, hence the
        // division. At ratio 2, a pixmap of 532 rows takes 17 bands: the second starts 16 logical
        // pixels down and the last has 20 rows.
        p->drawPixmap(QRectF(at.x(), at.y() + y / dpr, pm.width() / dpr, h / dpr), pm, QRectF(0, y, pm.width(), h));
    }
}
// The same for an image, with the ratio given by the caller instead of read from the image.
void drawInBands(QPainter* p, const QPointF& at, const QImage& image, qreal dpr) {
    const int rows = image.height();
    constexpr int kBand = 32;
    for (int y = 0; y < rows; y += kBand) {
        const int h = std::min(kBand, rows - y);
        p->drawImage(QRectF(at.x(), at.y() + y / dpr, image.width() / dpr, h / dpr), image,
                     QRectF(0, y, image.width(), h));
    }
}
} // namespace

QStringList ContentCardDelegate::titleLines(const QString& title, const QFont& font, double width,
                                            int maxLines) const {
    // The null characters keep neighbouring fields apart, so that the digits of the width and of
    // the line limit cannot run together into another title's key.
    const QString key = title + QChar(0) + font.key() + QChar(0) + QString::number(width) + QChar(0) +
                        QString::number(maxLines);
    if (const QStringList* found = m_titles.object(key)) return *found;
    auto* lines = new QStringList(wrappedLines(title, font, width, maxLines));
    // Copied before the insert, because from then on the cache owns the list and may delete it.
    const QStringList out = *lines;
    m_titles.insert(key, lines);
    return out;
}

// Every card has the same cell, so the view gets the size from setCellSize() whatever the row.
QSize ContentCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return m_cell; }

void ContentCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ContentGridModel*>(index.model());
    // With another kind of model or no look, nothing is drawn. The base class is not called
    // either, so the style adds no selection or focus marks of its own.
    if (!model || !m_look) return;
    const ContentItem& item = model->itemAt(index.row());
    buildGridCard(p, option, item, m_look->selected.contains(item.id), m_look->selectionMode,
                  m_look->hoveredRow == index.row());
}

void ContentCardDelegate::buildGridCard(QPainter* p, const QStyleOptionViewItem& option, const ContentItem& item,
                                        bool selected, bool selectionMode, bool hovered) const {
    const ui::AppTheme& theme = ui::currentTheme();
    // Only the position comes from option.rect; its size is the cell with the gap, while the
    // card's own size stands in the look.
    const CardGeometry g = CardGeometry::forCell(option.rect.topLeft(), m_look->itemWidth, m_look->itemHeight);

    const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    const QSizeF coverSize = g.cover.size();
    const QString sizeKey = QStringLiteral("%1x%2@%3").arg(coverSize.width()).arg(coverSize.height()).arg(dpr);

    std::optional<QImage> picture;
    // The picture is asked for in device pixels, radius included, so that it can be drawn one to
    // one. Without a path, a picture source or a result, the placeholder takes its place.
    if (item.coverPath && !item.coverPath->isEmpty() && m_pictures)
        picture = m_pictures->picture(item.id, *item.coverPath, (coverSize * dpr).toSize(), kCoverRadius * dpr);
    const QRectF local(QPointF(0, 0), coverSize);
    if (picture) {
        drawInBands(p, g.cover.topLeft(), *picture, dpr);
    } else {
        const QColor accent = m_look->accent;
        drawInBands(p, g.cover.topLeft(),
                      piece(QStringLiteral("placeholder|%1|%2|%3").arg(accent.rgba()).arg(theme.colors.surface.rgba()).arg(sizeKey),
                            coverSize, dpr,
                            [&](QPainter* q) { paintPlaceholder(q, local, accent, kPlaceholderIconSize); }));
    }

    if (m_look->showHoverPreview && hovered) {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(g.cover, kCoverRadius, kCoverRadius);
        // The path is filled, not set as a clip, so its rounded edge is antialiased. 51 / 255 is
        // an opacity of 20 %.
        p->fillPath(clip, ui::withOpacity(QColor::fromRgba(ui::FixedColors::onScrim), 51 / 255.0));
        p->restore();
    }

    if (item.status != WritingStatus::empty) {
        const double s = statusBadgeScale(m_look->itemWidth);
        const QString label = writingStatusLabel(item.status);
        const QColor color = writingStatusColor(item.status);
        // Room around the pill for its shadow.
        const double margin = 4 * s;
        const QSizeF pill = statusBadgeSize(label, s);
        const QSizeF box(pill.width() + 2 * margin, pill.height() + 2 * margin + 2 * s);
        // The pixmap starts one margin up and left of the pill, which puts the pill itself 8 px
        // inside the cover. At scale 1 the pixmap lies at 4 and the pill 4 further in. The extra 2
        // * s in the box's height makes room for the shadow's downward shift.
        p->drawPixmap(g.cover.topLeft() + QPointF(8 - margin, 8 - margin),
                      piece(QStringLiteral("badge|%1|%2|%3|%4").arg(label).arg(s).arg(dpr).arg(theme.text.badge.size),
                            box, dpr,
                            [&](QPainter* q) { paintStatusBadge(q, QPointF(margin, margin), label, color, s); }));
    }
    if (selectionMode) {
        const bool ticked = selected;
        p->drawPixmap(g.checkBox.topLeft(),
                      piece(QStringLiteral("tick|%1|%2|%3").arg(ticked).arg(theme.colors.primary.rgba()).arg(dpr),
                            g.checkBox.size(), dpr,
                            [&](QPainter* q) {
                                // Three pixels in on each side leave a box of 18 in the area of
                                // 24.
                                const QRectF box = QRectF(QPointF(0, 0), g.checkBox.size()).adjusted(3, 3, -3, -3);
                                ui::paintCheckBox(*q, box, ticked ? Qt::Checked : Qt::Unchecked,
                                                  {3, ui::withOpacity(theme.colors.surface, 0.9)});
                            }));
    }

    QFont font = theme.text.titleSmall.font(option.font);
    p->setFont(font);
    p->setPen(theme.colors.onSurface);
    const QFontMetricsF fm(font);
    // Whole lines only: a title area 45 high with a spacing of 18 takes 2, and never more than
    // kTitleMaxLines are used. An area too low for one line still gets one.
    const int fitting = std::max(1, int(std::floor(g.title.height() / fm.lineSpacing())));
    const QStringList lines = titleLines(bookTitleText(item.title, m_look->hideExtensions), font, g.title.width(),
                                         std::min(kTitleMaxLines, fitting));
    double y = g.title.top();
    for (const QString& line : lines) {
        p->drawText(QRectF(g.title.left(), y, g.title.width(), fm.lineSpacing()), Qt::AlignHCenter | Qt::AlignTop,
                    line);
        y += fm.lineSpacing();
    }
}

void ContentCardDelegate::paintPlaceholder(QPainter* p, const QRectF& rect, const QColor& color, int iconSize) {
    const ui::AppTheme& theme = ui::currentTheme();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QColor faded = ui::withOpacity(color, 0.5);
    p->setPen(QPen(faded, 2));
    // The pen is 2 wide and centred on its path, so the rectangle is drawn 1 px in to keep the
    // whole stroke inside rect.
    p->setBrush(theme.colors.surface);
    p->drawRoundedRect(rect.adjusted(1, 1, -1, -1), 8, 8);
    p->setFont(ui::icons::font(iconSize));
    p->setPen(faded);
    p->drawText(rect, Qt::AlignCenter, ui::icons::glyph(kBookGlyph));
    p->restore();
}

namespace {
// The pill's text: the theme's badge style at the card's scale.
QFont badgeFont(double s) {
    // A copy, so scaling leaves the theme's own style as it is. Measuring and painting both take
    // their font from here, which keeps the text and the pill in step.
    ui::TextStyle style = ui::currentTheme().text.badge;
    style.size *= s;
    return style.font(QFont());
}
} // namespace

QSizeF ContentCardDelegate::statusBadgeSize(const QString& label, double s) {
    const QFontMetricsF fm(badgeFont(s));
    // The padding is 8 * s left and right and 4 * s above and below: at scale 1 a text of 50 x 14
    // gives a pill of 66 x 22.
    return {fm.horizontalAdvance(label) + 16 * s, fm.height() + 8 * s};
}

void ContentCardDelegate::paintStatusBadge(QPainter* p, const QPointF& topLeft, const QString& label,
                                           const QColor& color, double s) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QFont font = badgeFont(s);
    const QRectF pill(topLeft, statusBadgeSize(label, s));
    // The shadow: the scrim at 20 %, 2·s down, softened over 4·s.
    const int steps = 4;
    // Four translucent shapes, largest first, spread by 2, 1.5, 1 and 0.5 times s. Each has an
    // alpha of 12 out of 255; they overlap under the pill and thin out towards the edge, which
    // gives the soft look without a blur. The corner radius grows with the spread so that the
    // corners stay concentric.
    for (int i = steps; i >= 1; --i) {
        const double spread = 4 * s * i / steps / 2;
        p->setPen(Qt::NoPen);
        p->setBrush(ui::withOpacity(QColor::fromRgba(ui::FixedColors::scrim), int(51.0 / steps) / 255.0));
        p->drawRoundedRect(pill.translated(0, 2 * s).adjusted(-spread, -spread, spread, spread), 12 * s + spread,
                           12 * s + spread);
    }
    // The pen is still NoPen from the loop, so the pill gets no outline.
    p->setBrush(color);
    p->drawRoundedRect(pill, 12 * s, 12 * s);
    p->setFont(font);
    p->setPen(QColor::fromRgba(ui::FixedColors::onScrim));
    p->drawText(pill, Qt::AlignCenter, label);
    p->restore();
}

} // namespace penmark::grid
