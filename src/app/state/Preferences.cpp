/*
 * Builds the table of preferences, pairing each stored key and default with the functions that
 * turn the value into text and back. A decoder answers nothing for text it cannot use, and
 * Preference::valueOf() then takes the default. Ranges are applied there too, after decoding, so
 * the decoders do not check them. allPreferences() drops the types and gives the same rows as one
 * list.
 */
#include "app/state/Preferences.h"

namespace penmark::state {

namespace {

// The whole text has to be a number that fits: "12" gives 12, while "12.5", "abc" and the empty
// text give nothing.
std::optional<qint64> wholeNumber(const QString& t) {
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    return ok ? std::optional(v) : std::nullopt;
}

// A real number that is finite: a stored "nan" or "inf" counts as unfit.
std::optional<double> realNumber(const QString& t) {
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A NaN has to be stopped here, because std::clamp in valueOf() would return it unchanged.
    return ok && std::isfinite(v) ? std::optional(v) : std::nullopt;
}
// Writes the fewest digits that read back as the same double, so 1.1 is stored as "1.1".
QString realText(const double& v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// Never answers nothing: any text but "true" means false, even where the default is true. A stored
// "TRUE" therefore turns tooltips off, and the default counts only when the row is missing.
std::optional<bool> exactlyTrue(const QString& t) { return t == QLatin1String("true"); }
std::optional<bool> trueInAnyCase(const QString& t) { return t.toLower() == QLatin1String("true"); }
QString flagText(const bool& v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// 1 light, 2 dark; any other number follows the system.
std::optional<ThemeMode> themeFromNumber(const QString& t) {
    const auto n = wholeNumber(t);
    if (!n) return std::nullopt;
    // "2" gives dark and "7" gives system; "abc" has already left above and takes the default.
    return *n == 1 ? ThemeMode::light : *n == 2 ? ThemeMode::dark : ThemeMode::system;
}
// Stores the enum's own number, so light and dark must keep the values 1 and 2 that
// themeFromNumber() tests for.
QString themeNumber(const ThemeMode& m) { return QString::number(int(m)); }

// A member's name; the empty text counts as none, any other name as sections.
std::optional<LibraryViewMode> viewModeFromName(const QString& t) {
    if (t.isEmpty()) return std::nullopt;
    return enumFromName(t, LibraryViewMode::sections);
}
QString viewModeName(const LibraryViewMode& m) { return enumName(m); }

std::optional<BackupInterval> intervalFromHours(const QString& t) {
    const auto hours = wholeNumber(t);
    return hours ? std::optional(backupIntervalFor(*hours)) : std::nullopt;
}
QString intervalHours(const BackupInterval& b) { return QString::number(backupIntervalHours(b)); }

// The false picks the error event form, where the error is logged as a field and not appended to
// the text.
constexpr PreferenceFailureLog errorEvent(const char* event) { return {event, false}; }

} // namespace

// The table.
namespace prefs {
using A = PreferenceAccess;
const Preference<ThemeMode> themeMode{"themeMode", "theme_mode_v1", ThemeMode::system, {}, themeFromNumber,
                                      themeNumber, A::store, true, errorEvent("theme_load_failed"),
                                      "theme_save_failed"};
// A stored "2.5" reads as 1.3 and "abc" as 1.0. The true after the access makes the holder follow
// later writes of the key.
const Preference<double> fontScale{"fontScale", "font_scale_v1", 1.0, PreferenceRange{kMinFontScale, kMaxFontScale},
                                   realNumber, realText, A::store, true, errorEvent("font_scale_load_failed"),
                                   "font_scale_save_failed"};
// Row-level entries name no load failure text, so a failed read gives the default without a log
// entry.
const Preference<bool> shortcutsBarVisible{"shortcutsBarVisible", "shortcuts_bar_visible", true, {}, trueInAnyCase,
                                           flagText, A::row};
const Preference<LibraryViewMode> libraryViewMode{
    "libraryViewMode", "library_view_mode", LibraryViewMode::sections, {}, viewModeFromName, viewModeName, A::store,
    false, {"Failed to load library view mode: ", true}};
// A stored "100" is raised to 260, while an unreadable text gives 380.
const Preference<double> cardSize{"cardSize", "hub_card_size_v2", 380.0, PreferenceRange{260.0, 600.0}, realNumber,
                                  realText, A::store, false, errorEvent("card_size_load_failed")};
const Preference<double> bookCardSize{"bookCardSize", "hub_book_card_size_v1", 260.0, PreferenceRange{200.0, 600.0},
                                      realNumber, realText, A::store, false, errorEvent("book_card_size_load_failed")};
const Preference<bool> hideEmptySections{"hideEmptySections", "hide_empty_sections", false, {}, exactlyTrue,
                                         flagText, A::row};
const Preference<bool> showHoverPreview{"showHoverPreview", "show_hover_preview", true, {}, exactlyTrue, flagText,
                                        A::row};
const Preference<bool> showTooltips{"showTooltips", "show_tooltips", true, {}, exactlyTrue, flagText, A::row};
const Preference<bool> hideExtensions{"hideExtensions", "hide_extensions", false, {}, exactlyTrue, flagText, A::row};
const Preference<BackupInterval> backupInterval{"backupInterval", "backup_interval_hours_v1",
                                                BackupInterval::twentyFourHours, {}, intervalFromHours, intervalHours,
                                                A::store, false, errorEvent("backup_interval_load_failed"),
                                                "backup_interval_save_failed"};
} // namespace prefs

namespace {
template <class T> PreferenceInfo infoOf(const Preference<T>& p) {
    return {p.key, p.storedName, p.encode(p.defaultValue), p.range, p.access};
}
} // namespace

const QList<PreferenceInfo>& allPreferences() {
    using namespace prefs;
    // Filled by hand on the first call: a new preference works without an entry here but is absent
    // from the list. The first call must come after the constants above are initialised, so not
    // from another file's static initialiser.
    static const QList<PreferenceInfo> all = {
        infoOf(themeMode),         infoOf(fontScale),        infoOf(shortcutsBarVisible), infoOf(libraryViewMode),
        infoOf(cardSize),          infoOf(bookCardSize),     infoOf(hideEmptySections),   infoOf(showHoverPreview),
        infoOf(showTooltips),      infoOf(hideExtensions),   infoOf(backupInterval)};
    return all;
}

} // namespace penmark::state
