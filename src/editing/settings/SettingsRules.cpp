/*
 * Holds the fixed choices of the settings page as plain functions of their arguments, with no
 * state kept between calls. The two theme functions are each other's inverse for light, dark and
 * system, so both have to change together.
 */
#include "editing/settings/SettingsRules.h"

namespace penmark::editing {

QString settingsSectionTitle(const QString& title) {
    return title.toUpper();
}

ThemeMode shownThemeMode(const state::AsyncValue<ThemeMode>& mode) {
    return mode.hasData() ? mode.data() : ThemeMode::system;
}

int themeSegment(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::light:
        return 1;
    case ThemeMode::dark:
        return 2;
    default:
        return 0;
    }
}

// Any segment other than 1 and 2, such as -1, gives system.
ThemeMode themeForSegment(int segment) {
    switch (segment) {
    case 1:
        return ThemeMode::light;
    case 2:
        return ThemeMode::dark;
    default:
        return ThemeMode::system;
    }
}

bool supportCardHasTwoColumns(int width) {
    // 699 gives one column and 700 two; 0 counts as not laid out yet, which is what SupportCard
    // passes from its constructor.
    return width <= 0 || width >= 700;
}

QString exportNoticeText() {
    return QStringLiteral("This export may contain:\n\n"
                          "• Your app settings and preferences\n"
                          "• Application logs (redacted for privacy)\n\n"
                          "Optional (unchecked by default):\n"
                          "• Your complete database with all content\n\n"
                          "Please review carefully before sharing this export with anyone.");
}

QString exportNoticeSubtitle(bool includeDatabase) {
    return includeDatabase
               ? QStringLiteral("Full library metadata will be included in the export package.")
               : QStringLiteral("Only system logs and configuration will be exported.");
}

} // namespace penmark::editing
