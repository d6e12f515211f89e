/*
 * Keeps one process-wide theme state and pushes it to the application: apply() stores the mode and
 * scale, builds both brightnesses, selects one as current and emits changed() last, so a slot that
 * reads the theme already finds the new one.
 */
#include "ui/ThemeManager.h"

#include <QApplication>

namespace penmark::ui {

ThemeManager& ThemeManager::instance() {
    static ThemeManager* manager = new ThemeManager();
    return *manager;
}

void ThemeManager::apply(ThemeMode mode, double fontScale) {
    // Without the flag, a first call with the default mode and a scale of 1.0 would match the
    // initial members and be skipped.
    if (m_applied && mode == m_mode && fontScale == m_scale) return;
    // Read before the first palette of our own replaces the platform's.
    const bool platformDark = platformPrefersDark();
    m_mode = mode;
    m_scale = fontScale;
    const QString platform = currentPlatformName();
    m_light = applyFontScale(buildAppTheme(ThemeMode::light, platform), fontScale);
    m_dark = applyFontScale(buildAppTheme(ThemeMode::dark, platform), fontScale);
    m_current = effectiveBrightness(mode, platformDark) == Brightness::dark ? m_dark : m_light;
    m_applied = true;
    if (qApp) {
        qApp->setPalette(m_current->palette());
        qApp->setFont(m_current->text.bodyMedium.font(QApplication::font()));
        qApp->setStyleSheet(m_current->styleSheet());
    }
    emit changed();
}

const AppTheme& ThemeManager::theme() const {
    if (m_current) return *m_current;
    return *buildAppTheme(ThemeMode::light, currentPlatformName());
}

const AppTheme& currentTheme() { return ThemeManager::instance().theme(); }

} // namespace penmark::ui
