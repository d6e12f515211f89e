#pragma once

#include "app/shell/ShellLayout.h"
#include "ui/Theme.h"

#include <QWidget>

namespace penmark::state {
class Container;
}

namespace penmark::ui {
class SnackBarHost;
}

namespace penmark::shell {

class OverlayHost;

// The application's main window: title "Penmark", the theme built from the
// theme mode and the font scale, and the shell as its only page. Short
// messages (ui::showSnackBar) show at its bottom while it lives, and
// floating content goes on its overlay layer.
class AppRoot : public QWidget {
    Q_OBJECT
public:
    explicit AppRoot(QWidget* parent = nullptr);

    // The theme mode and font scale holders' values; each change lays the
    // rebuilt theme on the application.
    void setThemeMode(ThemeMode mode);
    void setFontScale(double scale);
    ThemeMode themeMode() const { return m_mode; }
    double fontScale() const { return m_scale; }

    // Follows the root scope's holders: theme mode and font scale, the
    // navigation index, the hub's reset signal and the shortcuts bar.
    void bind(state::Container& container);

    ShellLayout* shell() const { return m_shell; }
    ui::SnackBarHost* snackBars() const { return m_snackBars; }
    OverlayHost* overlay() const { return m_overlay; }
    // The frame's key, "app_" + the scale: a new scale rebuilds the frame.
    QString frameKey() const;

private:
    void applyTheme();
    ThemeMode m_mode = ThemeMode::system;
    double m_scale = 1.0;
    ShellLayout* m_shell;
    OverlayHost* m_overlay;
    ui::SnackBarHost* m_snackBars;
};

} // namespace penmark::shell
