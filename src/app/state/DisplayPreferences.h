#pragma once

#include "app/state/Container.h"
#include "app/state/Providers.h"

#include <QList>
#include <QString>
#include <array>

// The display choices of the library views (the View Options menu) and the
// library's view mode: each takes effect in its holder at once, so every
// view follows without delay, and is stored afterwards; a failed write never
// undoes the change.
namespace penmark::state {

// --------------------------------------------------------- display flags

enum class DisplayFlag { hideEmptySections, showHoverPreview, showTooltips, hideExtensions };
// The menu's order.
inline constexpr std::array kDisplayFlags = {DisplayFlag::hideEmptySections, DisplayFlag::showHoverPreview,
                                             DisplayFlag::showTooltips, DisplayFlag::hideExtensions};

PreferenceHolder<bool>& displayFlagHolder(Container& c, DisplayFlag flag);
// "hide_empty_sections", "show_hover_preview", "show_tooltips", "hide_extensions".
QString displayFlagKey(DisplayFlag flag);
// Flips the holder, then writes the app_settings row "true" or "false"; a
// failed write is ignored (nothing logged, the new value stays).
void toggleDisplayFlag(Container& c, DisplayFlag flag);
// The menu row names what a click does: with empty sections hidden "Show
// Empty Sections", otherwise "Hide Empty Sections"; likewise "Hide/Show
// Hover Preview", "Hide/Show Tooltips", "Show/Hide Extensions".
QString displayFlagRowText(DisplayFlag flag, bool value);

// ------------------------------------------------------------ card sizes

enum class CardKind { book, section };

// 200, 220, ... 600 (17 sizes) for books; 260, 290, ... 600 (13) for sections.
const QList<double>& allowedCardSizes(CardKind kind);
// 260 for books, 380 for sections.
double defaultCardSize(CardKind kind);
PreferenceHolder<double>& cardSizeHolder(Container& c, CardKind kind);

// The allowed size nearest to the value; on a tie the smaller one (250 gives
// 240, 475 gives 460).
double snapToAllowedSize(double value, const QList<double>& allowed);
// The slider position that shows the size: the index of the nearest allowed
// size (a stored size off the list keeps its own label until the slider moves).
int cardSizeSliderIndex(CardKind kind, double size);
// "260px": the size rounded to whole pixels.
QString cardSizeLabel(double size);

// Kept within 200 to 600, published at once and written under
// "hub_book_card_size_v1"; a failed write logs "book_card_size_save_failed".
void setBookCardSize(Container& c, double size);
// Kept within 260 to 600, published and written under "hub_card_size_v2"; a
// failed write logs "card_size_save_failed".
void setSectionCardSize(Container& c, double size);
void setCardSize(Container& c, CardKind kind, double size);
// The slider moved to the index of an allowed size: set and written only when
// that size differs from the one in effect, so dragging across one step
// writes nothing.
void setCardSizeFromSlider(Container& c, CardKind kind, int index);
// "Reset to default": the default size, written even when it is in effect.
inline void resetCardSize(Container& c, CardKind kind) { setCardSize(c, kind, defaultCardSize(kind)); }
inline const QString kResetToDefault = QStringLiteral("Reset to default");
QString cardSizeTitle(CardKind kind); // "Book Card Size", "Section Card Size"

// ------------------------------------------------------------- view mode

// Flips between the sections and the all-books list at once, then stores
// the mode's name as "library_view_mode" (debug "library_view_mode_changed"
// with "mode"); a failed write logs the warning "Failed to save library view
// mode: " and the error, and the new mode stays.
void toggleLibraryViewMode(Container& c);
// The switch's tooltip: "Show all books" in the sections, "Show sections"
// in the all-books list.
QString viewSwitchTooltip(LibraryViewMode mode);

} // namespace penmark::state
