#pragma once

#include "ui/Theme.h"

#include <QObject>

namespace penmark::ui {

// The theme in force: built from the theme mode and the font scale, laid on
// the application (palette, font, style sheet) so every window and dialog
// shares it. Widgets that paint themselves read it and repaint on changed().
class ThemeManager : public QObject {
    Q_OBJECT
public:
    static ThemeManager& instance();

    // Builds the light and dark themes for this platform, scaled once by
    // the font scale, picks the one the mode shows and lays it on the
    // application. Nothing happens when mode and scale are unchanged.
    void apply(ThemeMode mode, double fontScale);

    const AppTheme& theme() const;
    ThemePtr current() const { return m_current; }
    ThemePtr lightTheme() const { return m_light; }
    ThemePtr darkTheme() const { return m_dark; }
    ThemeMode mode() const { return m_mode; }
    double fontScale() const { return m_scale; }
    bool isApplied() const { return m_applied; }

signals:
    void changed();

private:
    ThemeManager() = default;
    ThemeMode m_mode = ThemeMode::system;
    double m_scale = 1.0;
    bool m_applied = false;
    ThemePtr m_light, m_dark, m_current;
};

// The theme in force (the light theme before any was applied).
const AppTheme& currentTheme();

} // namespace penmark::ui
