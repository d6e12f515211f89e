/*
 * Paints the rows of the list straight from the model's roles and the current theme, keeping no
 * row state of its own. Category rows and file rows each have their own painter, chosen by
 * IsCategoryRole. Horizontal positions are running sums of fixed sizes from the row's left edge,
 * and the static area functions repeat those sums for check boxes and names. The badge functions
 * stand outside the class, and the width one reports has to equal the width the other paints.
 */
#include "import/filelist/ImportFileListDelegate.h"

#include "import/filelist/ImportFileListModel.h"
#include "import/ImportIcons.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/CheckBox.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace penmark::import {

using ui::currentTheme;
using ui::withOpacity;

namespace {

// These feed both the painting and the area functions. The gaps between them are written out in
// each sum, so a changed gap has to be changed in each place.
constexpr int kCheckBox = 18;
constexpr int kIcon = 20;
constexpr int kFileIndent = 24;

// Saves and restores the painter, so the caller's font and pen survive the icon font.
void drawGlyph(QPainter* p, char32_t cp, const QRect& box, int size, const QColor& color) {
    p->save();
    p->setFont(ui::icons::font(size));
    p->setPen(color);
    p->drawText(box, Qt::AlignCenter, ui::icons::glyph(cp));
    p->restore();
}

// Up to maxLines lines of text in the rectangle, the last one cut with an
// ellipsis; centred vertically.
void drawWrapped(QPainter* p, const QRect& r, const QString& text, const QFont& font, int maxLines) {
    const QFontMetrics fm(font);
    QTextLayout layout(text, font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    QStringList lines;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // A line takes in its text only when it gets a width, so this must come before its length
        // is read.
        line.setLineWidth(r.width());
        if (lines.size() == maxLines - 1) {
            // The last line allowed takes all the remaining text, not just its own share, so the
            // ellipsis appears exactly when the rest doesn't fit. With maxLines 2, the first line
            // is wrapped and the second is elided.
            lines << fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, r.width());
            break;
        }
        // Trimming drops the space at which the line broke.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    const int h = fm.height() * int(lines.size());
    // Two lines of 18 in a rectangle 44 high make 36 and start 4 below its top.
    int y = r.top() + (r.height() - h) / 2;
    p->setFont(font);
    for (const QString& l : lines) {
        p->drawText(QRect(r.left(), y, r.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, l);
        y += fm.height();
    }
}

} // namespace

// Uses the same padding, minimum of 22 and separator as paintCountBadges; if they drift apart,
// names run under the badges or stop short. With digits 8 wide and a separator of 12, "5" and "12"
// give 22 + 12 + 30 = 64.
int countBadgesWidth(const QFontMetrics& fm, int checked, int total) {
    const int pad = 14;
    return std::max(fm.horizontalAdvance(QString::number(checked)) + pad, 22) + fm.horizontalAdvance(" / ") +
           std::max(fm.horizontalAdvance(QString::number(total)) + pad, 22);
}

// Draws the checked count, a slash and the total from left to right. The height follows the font
// but never exceeds the area, and a radius of half the height rounds the ends fully.
int paintCountBadges(QPainter* p, const QRect& area, const QFont& font, int checked, int total, bool rightAligned) {
    const auto& c = currentTheme().colors;
    const QFontMetrics fm(font);
    const int pad = 14;
    const int h = std::min(area.height(), fm.height() + 6);
    const int w1 = std::max(fm.horizontalAdvance(QString::number(checked)) + pad, 22);
    const int sep = fm.horizontalAdvance(" / ");
    const int w2 = std::max(fm.horizontalAdvance(QString::number(total)) + pad, 22);
    const int width = w1 + sep + w2;
    // QRect::right() is the last pixel inside, hence the + 1: an area 100 wide from 0 with badges
    // of 64 starts them at 36 and ends them on pixel 99.
    int x = rightAligned ? area.right() - width + 1 : area.left();
    const int y = area.top() + (area.height() - h) / 2;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setFont(font);
    p->setPen(Qt::NoPen);
    p->setBrush(c.primaryContainer);
    p->drawRoundedRect(QRectF(x, y, w1, h), h / 2.0, h / 2.0);
    p->setPen(c.onPrimaryContainer);
    p->drawText(QRect(x, y, w1, h), Qt::AlignCenter, QString::number(checked));
    x += w1;
    p->setPen(c.onSurfaceVariant);
    // Only the bare slash is drawn, centred in the width measured for it with its spaces.
    p->drawText(QRect(x, y, sep, h), Qt::AlignCenter, QStringLiteral("/"));
    x += sep;
    // The text pen would otherwise outline the second badge.
    p->setPen(Qt::NoPen);
    p->setBrush(c.surfaceContainerHighest);
    p->drawRoundedRect(QRectF(x, y, w2, h), h / 2.0, h / 2.0);
    p->setPen(c.onSurfaceVariant);
    p->drawText(QRect(x, y, w2, h), Qt::AlignCenter, QString::number(total));
    p->restore();
    return width;
}

// A square of 32 around the drawn box of 18, reaching 7 beyond it on each side. Here x is the left
// edge of the box itself, 8 into a category row and 32 into a file row.
QRect ImportFileListDelegate::checkBoxArea(const QRect& row, bool category) {
    const int x = row.left() + (category ? 8 : 8 + kFileIndent);
    return QRect(x - 7, row.top() + (row.height() - 32) / 2, 32, 32);
}

// The metrics must be those of the badge font, not the name's, because they measure the space kept
// for the counts. The left sum comes to 90, past check box, arrow and folder. In a row 300 wide
// from 0 with badges of 64, the right edge is 299 - 12 - 64 - 8 = 215, leaving 125 for the name. A
// row too narrow gives width 0 instead of a negative one.
QRect ImportFileListDelegate::categoryNameArea(const QRect& row, const QFontMetrics& fm, int checked, int total) {
    const int left = row.left() + 8 + kCheckBox + 10 + kIcon + 6 + kIcon + 8;
    const int right = row.right() - 12 - countBadgesWidth(fm, checked, total) - 8;
    return QRect(left, row.top(), std::max(0, right - left), row.height());
}

QSize ImportFileListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool category = index.data(ImportFileListModel::IsCategoryRole).toBool();
    return QSize(option.rect.width(), category ? kCategoryRowHeight : kFileRowHeight);
}

// The base class isn't called, so the style's own selection and focus drawing doesn't appear.
void ImportFileListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.data(ImportFileListModel::IsCategoryRole).toBool()) paintCategory(p, option, index);
    else paintFile(p, option, index);
}

void ImportFileListDelegate::paintCategory(QPainter* p, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    const auto& t = currentTheme();
    const auto& c = t.colors;
    const QRect row = option.rect;
    p->save();
    if (option.state & QStyle::State_MouseOver) p->fillRect(row, withOpacity(c.onSurface, 0.04));
    const int checked = index.data(ImportFileListModel::CheckedCountRole).toInt();
    const int total = index.data(ImportFileListModel::FileCountRole).toInt();

    const QRect area = checkBoxArea(row, true);
    // Finds the drawn box again from its click area. For a row starting at 0 the area runs from 1
    // to 32, its centre is 16, and the box starts at 16 - 9 + 1 = 8.
    const QRect box(area.center().x() - kCheckBox / 2 + 1, area.center().y() - kCheckBox / 2 + 1, kCheckBox, kCheckBox);
    ui::paintCheckBox(*p, QRectF(box).adjusted(1, 1, -1, -1), index.data(Qt::CheckStateRole).value<Qt::CheckState>());

    int x = row.left() + 8 + kCheckBox + 10;
    // Without an expand test the arrow shows as expanded.
    const bool expanded = m_isExpanded ? m_isExpanded(index) : true;
    const QRect arrow(x, row.top(), kIcon, row.height());
    if (!expanded && option.direction == Qt::RightToLeft) {
        // The collapsed arrow points the way the text runs.
        p->save();
        // Mirrors around the arrow's own centre; scaling alone would flip it around the painter's
        // origin and move it out of the row.
        p->translate(arrow.center());
        p->scale(-1, 1);
        p->translate(-arrow.center());
        drawGlyph(p, icons::kExpandCollapsed, arrow, kIcon, c.onSurfaceVariant);
        p->restore();
    } else {
        drawGlyph(p, expanded ? icons::kExpandExpanded : icons::kExpandCollapsed, arrow, kIcon, c.onSurfaceVariant);
    }
    x += kIcon + 6;
    drawGlyph(p, icons::kFolder, QRect(x, row.top(), kIcon, row.height()), kIcon, c.primary);

    QFont badgeFont = t.text.labelSmall.font(option.font);
    const QFontMetrics bfm(badgeFont);
    // Measured with the badge font, the same one paintCountBadges gets below.
    const QRect name = categoryNameArea(row, bfm, checked, total);
    QFont nameFont = t.text.titleSmall.font(option.font);
    nameFont.setWeight(QFont::DemiBold);
    p->setFont(nameFont);
    p->setPen(c.onSurface);
    p->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(nameFont).elidedText(index.data().toString(), Qt::ElideRight, name.width()));
    // Ends 12 before the row's right edge, as categoryNameArea assumes.
    paintCountBadges(p, QRect(row.left(), row.top() + 10, row.width() - 12, row.height() - 20), badgeFont, checked,
                     total, true);
    p->setPen(withOpacity(c.outlineVariant, 0.5));
    p->drawLine(row.bottomLeft(), row.bottomRight());
    p->restore();
}

void ImportFileListDelegate::paintFile(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto& t = currentTheme();
    const auto& c = t.colors;
    const QRect row = option.rect;
    const bool current = index.data(ImportFileListModel::IsCurrentRole).toBool();
    const bool bulk = index.data(ImportFileListModel::IsBulkRole).toBool();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF tile = QRectF(row).adjusted(6, 2, -6, -2);
    // One background at most: the current file wins over the bulk selection, and that over
    // hovering.
    if (current) {
        p->setPen(QPen(withOpacity(c.primary, 0.5), 1.5));
        p->setBrush(withOpacity(c.primary, 0.16));
        // Pulled in by half the pen's width of 1.5, so the outline stays inside the tile.
        p->drawRoundedRect(tile.adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    } else if (bulk) {
        p->setPen(Qt::NoPen);
        p->setBrush(withOpacity(c.primary, 0.08));
        p->drawRoundedRect(tile, 8, 8);
    } else if (option.state & QStyle::State_MouseOver) {
        p->setPen(Qt::NoPen);
        p->setBrush(withOpacity(c.onSurface, 0.04));
        p->drawRoundedRect(tile, 8, 8);
    }

    const QRect area = checkBoxArea(row, false);
    const QRect box(area.center().x() - kCheckBox / 2 + 1, area.center().y() - kCheckBox / 2 + 1, kCheckBox, kCheckBox);
    ui::paintCheckBox(*p, QRectF(box).adjusted(1, 1, -1, -1), index.data(Qt::CheckStateRole).value<Qt::CheckState>());

    int x = row.left() + 8 + kFileIndent + kCheckBox + 10;
    drawGlyph(p, icons::kDocument, QRect(x, row.top(), kIcon, row.height()), kIcon,
              current ? c.primary : c.onSurfaceVariant);
    x += kIcon + 10;

    // The dot is placed from the right and the title gets what lies between. In a row 300 wide
    // from 0 the dot starts at 273, the title at 90, and the title is 273 - 10 - 90 = 173 wide.
    const int dotX = row.right() - 18 - kDotSize;
    QFont titleFont = t.text.bodyMedium.font(option.font);
    if (current) titleFont.setWeight(QFont::DemiBold);
    p->setPen(c.onSurface);
    drawWrapped(p, QRect(x, row.top() + 4, dotX - 10 - x, row.height() - 8), index.data().toString(), titleFont, 2);

    p->setPen(Qt::NoPen);
    p->setBrush(index.data(ImportFileListModel::StatusColorRole).value<QColor>());
    p->drawEllipse(QRectF(dotX, row.top() + (row.height() - kDotSize) / 2.0, kDotSize, kDotSize));
    p->restore();
}

} // namespace penmark::import
