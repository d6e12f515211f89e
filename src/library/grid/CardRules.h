#pragma once

#include "data/records/LibraryRecords.h"
#include "data/records/ResultRecords.h"
#include "ui/Theme.h"

#include <QColor>
#include <QString>
#include <optional>

// The rules the book cards and the selection bar draw by, free of widgets.
namespace penmark::grid {

// The hover tooltip: "Title: ", "Summary: " (trimmed, cut to 150 characters
// and "..."), "Tags: " (joined by ", "), one line each, leaving out what the
// book lacks.
QString bookTooltipText(const ContentItem& book);
inline constexpr int kTooltipSummaryLength = 150;

// The title as a card shows it. With extensions hidden, a trailing extension
// of the document types an import takes (".docx", ".pdf", ...) is dropped;
// any other dot ("Dr. Who", "Chapter.final") and every "/" stay.
QString bookTitleText(const QString& title, bool hideExtensions);

// "1 book selected", "2 books selected", "0 sections selected".
QString selectionCountLabel(int count, const QString& noun = QStringLiteral("book"));
// "Deselect All" when every one of at least one selectable item is selected.
bool allSelected(int selectedCount, int selectableCount);
QString toggleAllLabel(int selectedCount, int selectableCount);

// The placeholder colour of the cards: the scope's section colour, else
// the theme's fixed info blue.
QColor cardAccentColor(const QString& scopeId, const std::optional<OptionalTextMap>& sectionColors);
inline constexpr QRgb kDefaultAccent = ui::FixedColors::info;

// The status badge grows with the card: card width / 260, within 0.7 and 1.5.
double statusBadgeScale(double cardWidth);
// Whether a card shows a badge for the stored status text: not for "empty"
// nor for a text that names no status.
std::optional<WritingStatus> badgeStatus(const QString& statusText);

// Counts card builds in windows that last until the first build after 100
// ms; a window that saw more than 100 builds is reported when it closes.
class CardBuildMonitor {
public:
    struct Flood {
        int totalBuilds = 0;
        qint64 windowMs = 0;
        bool operator==(const Flood&) const = default;
    };
    // One build at the time given (ms since the epoch); gives the flood to
    // report, if this build closed a window that had one.
    std::optional<Flood> note(qint64 nowMs);
    int count() const { return m_count; }

private:
    int m_count = 0;
    std::optional<qint64> m_windowStart;
};
// The process-wide monitor; every card build of the grids goes through it
// and writes the warning "content_card_build_flooding".
void noteCardBuilds(int builds = 1);
CardBuildMonitor& cardBuildMonitor();

} // namespace penmark::grid
