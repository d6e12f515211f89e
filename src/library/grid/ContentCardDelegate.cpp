#include "library/grid/ContentCardDelegate.h"

#include "library/grid/CardRules.h"
#include "library/grid/ContentGridModel.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

namespace penmark::grid {

namespace {

constexpr char32_t kBookGlyph = 0xE865; // a closed book
constexpr char32_t kCheckGlyph = 0xE5CA;

} // namespace

QStringList wrappedLines(const QString& text, const QFont& font, double width, int maxLines) {
    QStringList lines;
    if (text.isEmpty() || maxLines < 1) return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const QFontMetricsF fm(font);
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart());
            lines << fm.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

CardGeometry CardGeometry::of(const QPointF& topLeft, double width, double height) {
    CardGeometry g;
    g.card = QRectF(topLeft, QSizeF(width, height));
    const double coverHeight = std::max(0.0, std::min(width / 0.75, height - kTitleGap));
    g.cover = QRectF(topLeft, QSizeF(width, coverHeight));
    g.title = QRectF(topLeft.x(), g.cover.bottom() + kTitleGap, width, std::max(0.0, height - coverHeight - kTitleGap));
    g.checkBox = QRectF(g.cover.right() - 8 - kCheckBoxSize, g.cover.top() + 8, kCheckBoxSize, kCheckBoxSize);
    g.options = QRectF(g.cover.right() - 2 - kOptionsButtonSize, g.cover.top() + 2, kOptionsButtonSize,
                       kOptionsButtonSize);
    return g;
}

ContentCardDelegate::ContentCardDelegate(const CardLook* look, CoverPictures* pictures, QObject* parent)
    : QStyledItemDelegate(parent), m_look(look), m_pictures(pictures) {}

QSize ContentCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return m_cell; }

void ContentCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ContentGridModel*>(index.model());
    if (!model || !m_look) return;
    const ContentItem& item = model->itemAt(index.row());
    const ui::AppTheme& theme = ui::currentTheme();
    const CardGeometry g = CardGeometry::of(option.rect.topLeft(), m_look->itemWidth, m_look->itemHeight);

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);

    std::optional<QPixmap> picture;
    if (item.coverPath && !item.coverPath->isEmpty() && m_pictures)
        picture = m_pictures->picture(item.id, *item.coverPath);
    paintCover(p, g.cover, picture, m_look->accent, kPlaceholderIconSize, kCoverRadius);

    QPainterPath clip;
    clip.addRoundedRect(g.cover, kCoverRadius, kCoverRadius);
    if (m_look->showHoverPreview && m_look->hoveredRow == index.row())
        p->fillPath(clip, QColor(255, 255, 255, 51));

    if (item.status != WritingStatus::empty) {
        const double s = statusBadgeScale(m_look->itemWidth);
        paintStatusBadge(p, g.cover.topLeft() + QPointF(8, 8), writingStatusLabel(item.status),
                         writingStatusColor(item.status), s);
    }
    if (m_look->selectionMode) paintCheckBox(p, g.checkBox, m_look->selected.contains(item.id));

    QFont font = theme.text.titleSmall.font(option.font);
    p->setFont(font);
    p->setPen(theme.colors.onSurface);
    const QFontMetricsF fm(font);
    const int fitting = std::max(1, int(std::floor(g.title.height() / fm.lineSpacing())));
    const QStringList lines =
        wrappedLines(bookTitleText(item.title, m_look->hideExtensions), font, g.title.width(),
                     std::min(kTitleMaxLines, fitting));
    double y = g.title.top();
    for (const QString& line : lines) {
        p->drawText(QRectF(g.title.left(), y, g.title.width(), fm.lineSpacing()), Qt::AlignHCenter | Qt::AlignTop,
                    line);
        y += fm.lineSpacing();
    }
    p->restore();
}

void ContentCardDelegate::paintCover(QPainter* p, const QRectF& rect, const std::optional<QPixmap>& picture,
                                     const QColor& placeholderColor, int iconSize, double radius) {
    p->save();
    QPainterPath clip;
    clip.addRoundedRect(rect, radius, radius);
    p->setClipPath(clip, Qt::IntersectClip);
    if (picture && !picture->isNull()) {
        // Scaled to cover the area; what sticks out is cut off evenly.
        const QSizeF source = picture->deviceIndependentSize();
        const double scale = std::max(rect.width() / source.width(), rect.height() / source.height());
        const QSizeF shown(rect.width() / scale, rect.height() / scale);
        const QRectF from((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2,
                          shown.width(), shown.height());
        p->drawPixmap(rect, *picture, QRectF(from.topLeft() * picture->devicePixelRatio(),
                                             from.size() * picture->devicePixelRatio()));
    } else {
        paintPlaceholder(p, rect, placeholderColor, iconSize);
    }
    p->restore();
}

void ContentCardDelegate::paintPlaceholder(QPainter* p, const QRectF& rect, const QColor& color, int iconSize) {
    const ui::AppTheme& theme = ui::currentTheme();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QColor faded = ui::withOpacity(color, 0.5);
    p->setPen(QPen(faded, 2));
    p->setBrush(theme.colors.surface);
    p->drawRoundedRect(rect.adjusted(1, 1, -1, -1), 8, 8);
    p->setFont(ui::icons::font(iconSize));
    p->setPen(faded);
    p->drawText(rect, Qt::AlignCenter, ui::icons::glyph(kBookGlyph));
    p->restore();
}

QSizeF ContentCardDelegate::statusBadgeSize(const QString& label, double s) {
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(11 * s))));
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF fm(font);
    return {fm.horizontalAdvance(label) + 16 * s, fm.height() + 8 * s};
}

void ContentCardDelegate::paintStatusBadge(QPainter* p, const QPointF& topLeft, const QString& label,
                                           const QColor& color, double s) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(11 * s))));
    font.setWeight(QFont::DemiBold);
    const QRectF pill(topLeft, statusBadgeSize(label, s));
    // The shadow: black at 20 %, 2·s down, softened over 4·s.
    const int steps = 4;
    for (int i = steps; i >= 1; --i) {
        const double spread = 4 * s * i / steps / 2;
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0, 0, 0, int(51.0 / steps)));
        p->drawRoundedRect(pill.translated(0, 2 * s).adjusted(-spread, -spread, spread, spread), 12 * s + spread,
                           12 * s + spread);
    }
    p->setBrush(color);
    p->drawRoundedRect(pill, 12 * s, 12 * s);
    p->setFont(font);
    p->setPen(Qt::white);
    p->drawText(pill, Qt::AlignCenter, label);
    p->restore();
}

void ContentCardDelegate::paintCheckBox(QPainter* p, const QRectF& rect, bool ticked) {
    const ui::AppTheme& theme = ui::currentTheme();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect.adjusted(3, 3, -3, -3);
    if (ticked) {
        p->setPen(Qt::NoPen);
        p->setBrush(theme.colors.primary);
        p->drawRoundedRect(box, 3, 3);
        p->setPen(theme.colors.onPrimary);
        p->setFont(ui::icons::font(int(box.height())));
        p->drawText(box, Qt::AlignCenter, ui::icons::glyph(kCheckGlyph));
    } else {
        p->setPen(QPen(theme.colors.onSurfaceVariant, 2));
        p->setBrush(ui::withOpacity(theme.colors.surface, 0.9));
        p->drawRoundedRect(box, 3, 3);
    }
    p->restore();
}

} // namespace penmark::grid
