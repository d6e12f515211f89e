#pragma once

#include "data/records/ResultRecords.h"
#include "hub/HubPanels.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <array>
#include <optional>

// A section's card in the hub's section grid: a coloured strip, the title
// row with the section menu button, the status chart, and the three figures
// (books, words, status); in selection mode a check box over it. The grid
// paints it and asks it which part a point hits.
namespace penmark::hub {

// Each blank-separated word with its first letter in upper case and the
// rest in lower case; runs of blanks stay as they are.
QString titleCase(const QString& text);
// "Ungrouped" for an ungrouped section, else the title in title case.
QString sectionCardTitle(const SectionData& section);
bool isUngroupedCard(const SectionData& section);

// The strip's colour: the status colour for a status that is set (the
// status "empty", "No Status", counts as none), else the section's own
// colour when it reads as one ("#RRGGBB" or "#AARRGGBB"), else none.
std::optional<QColor> sectionHeaderColor(const std::optional<QString>& status,
                                         const std::optional<QString>& sectionColor);

// "Book" for one book, "Books" otherwise.
QString bookCountLabel(qint64 count);
// Books, words (compact) and status (its label, compact style).
std::array<FigureText, 3> sectionFigures(const SectionData& section);

struct SectionCardInput {
    SectionData section;
    bool selected = false;
    bool selectionMode = false;
    bool dragging = false; // a card of the grid is being dragged
    bool hovered = false;
    bool menuOffered = false;   // the grid has a menu for named sections
    bool renameOffered = false; // named sections can be renamed in place
};

// Whether the card offers its menu button and context menu.
bool cardOffersMenu(const SectionCardInput& input);
// Whether the title offers its edit control.
bool cardOffersRename(const SectionCardInput& input);
// Whether the status figure takes a click: not for an ungrouped section,
// whose status has no row to be kept in.
bool cardOffersStatus(const SectionCardInput& input);

enum class SectionCardPart { none, card, title, editTitle, menuButton, statusFigure, checkbox };

struct SectionCardGeometry {
    QRectF card, strip, titleRow, title, editTitle, menuButton, body, footer, checkbox;
    std::array<QRectF, 3> figures;
};

inline constexpr double kStripHeight = 4;
inline constexpr double kTitleRowHeight = 52;
inline constexpr double kFooterHeight = 64;
inline constexpr double kCheckboxSize = 24;

SectionCardGeometry sectionCardGeometry(const QRectF& cell, bool hasColor);
SectionCardPart sectionCardPartAt(const QRectF& cell, const SectionCardInput& input, const QPointF& point);
// Whether the title is cut to fit its row.
bool sectionTitleElided(const QRectF& cell, const SectionCardInput& input, const QFont& base);
// The title's font: the theme's cardTitle style, so it follows the font scale.
QFont sectionTitleFont(const QFont& base);

void paintSectionCard(QPainter& p, const QRectF& cell, const SectionCardInput& input, const QFont& base);

inline constexpr char32_t kSectionMenuIcon = 0xE404;
inline constexpr char32_t kEditTitleIcon = 0xF6FB;

} // namespace penmark::hub
