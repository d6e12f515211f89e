/*
 * Lays out, paints and hit-tests a section's card without a widget of its own; all functions work
 * from the cell rectangle and the input they are given and keep no state. sectionCardGeometry
 * gives the basic rectangles and geometryFor narrows the title for the controls on offer.
 * Painting, hit testing and the elision test all go through geometryFor, so what is clicked
 * matches what is drawn. A change to the layout therefore belongs in those two functions.
 */
#include "hub/SectionCell.h"

#include "data/library/LibraryUtils.h"
#include "hub/StatusChart.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/CheckBox.h"

#include <QFontMetricsF>
#include <QPainterPath>

namespace penmark::hub {

using namespace ui;

// Only spaces separate words: "my sci-fi BOOKS" becomes "My Sci-fi Books". Double spaces give
// empty pieces, which are kept so that the spacing survives the join.
QString titleCase(const QString& text) {
    if (text.isEmpty()) return text;
    QStringList pieces = text.split(QLatin1Char(' '));
    for (QString& piece : pieces)
        if (!piece.isEmpty()) piece = piece.left(1).toUpper() + piece.mid(1).toLower();
    return pieces.join(QLatin1Char(' '));
}

bool isUngroupedCard(const SectionData& section) { return isUngroupedSectionId(section.id); }

QString sectionCardTitle(const SectionData& section) {
    return isUngroupedCard(section) ? QStringLiteral("Ungrouped") : titleCase(section.title);
}

// A known status wins over the section's own colour. A status that is missing, "empty" in any
// case, or without a colour falls through to the section colour; with neither there is no strip
// and no tint.
std::optional<QColor> sectionHeaderColor(const std::optional<QString>& status,
                                         const std::optional<QString>& sectionColor) {
    if (status && !status->isEmpty() && status->compare(QLatin1String("empty"), Qt::CaseInsensitive) != 0)
        if (auto c = statusColour(*status)) return c;
    if (sectionColor && !sectionColor->isEmpty()) return parseHexColor(sectionColor);
    return std::nullopt;
}

QString bookCountLabel(qint64 count) { return count == 1 ? QStringLiteral("Book") : QStringLiteral("Books"); }

// The order is fixed: the status must stay third, since hit testing takes the third figure's area
// for it.
std::array<FigureText, 3> sectionFigures(const SectionData& section) {
    // A stored status that is none of the seven ("active", the column's
    // default) reads as no status.
    const std::optional<QString> status =
        section.status && statusColour(*section.status) ? section.status : std::nullopt;
    return {FigureText{bookCountLabel(section.bookCount), QString::number(section.bookCount), false},
            FigureText{QStringLiteral("Words"), compactCount(section.totalWordCount), false},
            FigureText{QStringLiteral("Status"), statusLabel(status), true}};
}

bool cardOffersMenu(const SectionCardInput& input) {
    return input.menuOffered && !input.selectionMode && !isUngroupedCard(input.section);
}

bool cardOffersStatus(const SectionCardInput& input) { return !isUngroupedCard(input.section); }

bool cardOffersRename(const SectionCardInput& input) {
    return input.renameOffered && !input.selectionMode && !isUngroupedCard(input.section);
}

// The inset of 0.5 puts the 1 pixel border on pixel centres, inside the cell. A colour strip
// pushes the title row down and so takes its height from the body, not from the footer, which
// hangs from the bottom edge.
SectionCardGeometry sectionCardGeometry(const QRectF& cell, bool hasColor) {
    SectionCardGeometry g;
    g.card = cell.adjusted(0.5, 0.5, -0.5, -0.5);
    const double top = g.card.top() + (hasColor ? kStripHeight : 0);
    g.strip = hasColor ? QRectF(g.card.left(), g.card.top(), g.card.width(), kStripHeight) : QRectF();
    g.titleRow = QRectF(g.card.left(), top, g.card.width(), kTitleRowHeight);
    g.menuButton = QRectF(g.titleRow.right() - 12 - 32, g.titleRow.center().y() - 16, 32, 32);
    g.title = QRectF(g.titleRow.left() + 16, g.titleRow.top(), g.titleRow.width() - 32, g.titleRow.height());
    g.footer = QRectF(g.card.left(), g.card.bottom() - kFooterHeight, g.card.width(), kFooterHeight);
    // 12 pixels of air above and below the body make the 24; a cell too low for it gets a height
    // of 0, never a negative one.
    g.body = QRectF(g.card.left() + 16, g.titleRow.bottom() + 12, g.card.width() - 32,
                    std::max(0.0, g.footer.top() - g.titleRow.bottom() - 24));
    const double third = g.footer.width() / 3;
    for (int i = 0; i < 3; ++i)
        g.figures[i] = QRectF(g.footer.left() + i * third + 4, g.footer.top() + 4, third - 8, g.footer.height() - 8);
    g.checkbox = QRectF(g.card.right() - 8 - kCheckboxSize, g.card.top() + 8, kCheckboxSize, kCheckboxSize);
    return g;
}

namespace {

// The order matters: menu button or checkbox shortens the title first, then the pencil is placed
// at the new end. In a cell 300 wide the title first ends at 283.5; the menu button starts at
// 255.5 and moves that to 247.5, the pencil takes 231.5 to 247.5, and the title ends at 223.5. In
// selection mode only the checkbox counts, as menu and rename are then not offered.
SectionCardGeometry geometryFor(const QRectF& cell, const SectionCardInput& input) {
    SectionCardGeometry g =
        sectionCardGeometry(cell, sectionHeaderColor(input.section.status, input.section.sectionColor).has_value());
    if (cardOffersMenu(input)) g.title.setRight(g.menuButton.left() - 8);
    if (input.selectionMode) g.title.setRight(g.checkbox.left() - 8);
    if (cardOffersRename(input)) {
        g.editTitle = QRectF(g.title.right() - 16, g.title.center().y() - 8, 16, 16);
        g.title.setRight(g.editTitle.left() - 8);
    }
    return g;
}

} // namespace

QFont sectionTitleFont(const QFont& base) { return currentTheme().text.cardTitle.font(base); }

// Checkbox and pencil get 4 extra pixels on each side, still clear of the title, which ends 8
// before them. The status figure is reported for any card; cardOffersStatus tells whether it can
// be acted on. What no part claims is the card itself.
SectionCardPart sectionCardPartAt(const QRectF& cell, const SectionCardInput& input, const QPointF& point) {
    if (!cell.contains(point)) return SectionCardPart::none;
    const SectionCardGeometry g = geometryFor(cell, input);
    if (input.selectionMode && g.checkbox.adjusted(-4, -4, 4, 4).contains(point)) return SectionCardPart::checkbox;
    if (cardOffersMenu(input) && g.menuButton.contains(point)) return SectionCardPart::menuButton;
    if (cardOffersRename(input) && g.editTitle.adjusted(-4, -4, 4, 4).contains(point)) return SectionCardPart::editTitle;
    if (g.figures[2].contains(point)) return SectionCardPart::statusFigure;
    if (g.title.contains(point)) return SectionCardPart::title;
    return SectionCardPart::card;
}

// Measures the full title against the same font and width that painting uses, so the answer is
// true just when the painted title is cut.
bool sectionTitleElided(const QRectF& cell, const SectionCardInput& input, const QFont& base) {
    const SectionCardGeometry g = geometryFor(cell, input);
    return QFontMetricsF(sectionTitleFont(base)).horizontalAdvance(sectionCardTitle(input.section)) > g.title.width();
}

void paintSectionCard(QPainter& p, const QRectF& cell, const SectionCardInput& input, const QFont& base) {
    const AppTheme& t = currentTheme();
    const std::optional<QColor> color = sectionHeaderColor(input.section.status, input.section.sectionColor);
    const SectionCardGeometry g = geometryFor(cell, input);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath shape;
    shape.addRoundedRect(g.card, 12, 12);
    const QColor surface = t.colors.surfaceContainerLow;
    p.fillPath(shape, surface);
    if (input.hovered && !input.dragging) p.fillPath(shape, withOpacity(t.colors.onSurface, 0.04));
    p.save();
    // Strip and tint are plain rectangles; the clip keeps them from showing outside the rounded
    // corners. The inner save and restore end it before the text is drawn.
    p.setClipPath(shape);
    if (color) {
        p.fillRect(g.strip, *color);
        p.fillRect(g.titleRow, withOpacity(*color, 0.08));
    }
    p.restore();

    // Title and menu button.
    const QFont titleFont = sectionTitleFont(base);
    p.setFont(titleFont);
    p.setPen(t.colors.onSurface);
    const QString title = sectionCardTitle(input.section);
    p.drawText(g.title, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(titleFont).elidedText(title, Qt::ElideRight, g.title.width()));
    if (cardOffersRename(input)) {
        p.setFont(icons::font(16));
        p.setPen(withOpacity(t.colors.onSurfaceVariant, 0.6));
        p.drawText(g.editTitle, Qt::AlignCenter, icons::glyph(kEditTitleIcon));
    }
    if (cardOffersMenu(input)) {
        p.setFont(icons::font(20));
        p.setPen(t.colors.onSurfaceVariant);
        p.drawText(g.menuButton, Qt::AlignCenter, icons::glyph(kSectionMenuIcon));
    }

    // Body: the chart, or a plain circle while a card is dragged.
    const QColor divider = t.colors.outlineVariant;
    p.setPen(QPen(divider, 1));
    p.drawLine(QPointF(g.card.left(), g.titleRow.bottom()), QPointF(g.card.right(), g.titleRow.bottom()));
    p.drawLine(QPointF(g.card.left(), g.footer.top()), QPointF(g.card.right(), g.footer.top()));
    if (input.dragging) {
        p.setPen(QPen(divider, 1));
        p.setBrush(t.colors.surface);
        p.drawEllipse(QRectF(g.body.center().x() - 50, g.body.center().y() - 50, 100, 100));
    } else if (g.body.height() > 0) {
        paintStatusChart(p, g.body, input.section.statusCounts, input.section.bookCount, base);
    }

    // Footer: three figures with thin dividers between them.
    const std::array<FigureText, 3> figures = sectionFigures(input.section);
    for (int i = 0; i < 3; ++i) {
        paintFigureCell(p, g.figures[i], figures[i], base);
        // Dividers stand at one and two thirds of the footer, before the second and third figures;
        // the first needs none.
        if (i > 0) {
            const double x = g.footer.left() + i * g.footer.width() / 3;
            p.setPen(QPen(divider, 1));
            p.drawLine(QPointF(x, g.footer.top() + 12), QPointF(x, g.footer.bottom() - 12));
        }
    }

    // Border: the accent when selected.
    p.setBrush(Qt::NoBrush);
    p.setPen(input.selected ? QPen(t.colors.primary, 2) : QPen(divider, 1));
    p.drawPath(shape);

    if (input.selectionMode) {
        paintCheckBox(p, g.checkbox, input.selected ? Qt::Checked : Qt::Unchecked, {4, t.colors.surface});
    }
    p.restore();
}

} // namespace penmark::hub
