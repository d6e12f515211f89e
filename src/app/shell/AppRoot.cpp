/*
 * Ties the main window to the shared state holders. bind() reads each holder, connects to its
 * changes and passes the current value on, so the window starts in step and stays so. Theme mode
 * and font scale meet in applyTheme(), while navigation and hub resets also travel back from the
 * shell to their holders.
 */
#include "app/shell/AppRoot.h"

#include "app/shell/OverlayHost.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/SnackBar.h"
#include "app/state/Container.h"
#include "app/state/Providers.h"

#include <QVBoxLayout>

namespace penmark::shell {

using namespace ui;

AppRoot::AppRoot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("app_root"));
    setWindowTitle(QStringLiteral("Penmark"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_shell = new ShellLayout(this);
    layout->addWidget(m_shell);
    // Above the pages; the short messages above that.
    m_overlay = new OverlayHost(this);
    m_snackBars = new SnackBarHost(this);
    // The busy layer of a stall belongs to the Book Hub's views, which lay
    // their own; one here as well drew a second spinner and text over them.
    applyTheme();
}

// QString::number() drops a zero fraction, so ".0" is put back: 1.0 gives "app_1.0" and 1.15 gives
// "app_1.15".
QString AppRoot::frameKey() const {
    QString scale = QString::number(m_scale);
    if (!scale.contains('.')) scale += QStringLiteral(".0");
    return QStringLiteral("app_") + scale;
}

void AppRoot::setThemeMode(ThemeMode mode) {
    // An unchanged mode is skipped only if a theme is already in place, which spares a needless
    // rebuild.
    if (mode == m_mode && ThemeManager::instance().isApplied()) return;
    m_mode = mode;
    applyTheme();
}

void AppRoot::setFontScale(double scale) {
    if (scale == m_scale && ThemeManager::instance().isApplied()) return;
    m_scale = scale;
    applyTheme();
}

// Meant to be called once: a second call on the same holders would connect everything again, and
// one hub reset would then count twice.
void AppRoot::bind(state::Container& c) {
    auto& mode = c.read(state::themeModeProvider);
    auto followMode = [this, &mode] {
        // While the stored mode loads, the mode start-up read stays.
        if (mode.value().hasData()) setThemeMode(mode.value().data());
    };
    connect(&mode, &state::HolderBase::changed, this, followMode);
    followMode();

    auto& scale = c.read(state::fontScaleProvider);
    auto followScale = [this, &scale] { setFontScale(scale.value()); };
    connect(&scale, &state::HolderBase::changed, this, followScale);
    // Until the stored scale is loaded the present one stays; the change signal delivers it later.
    if (scale.loaded()) followScale();

    auto& nav = c.read(state::navigationControllerProvider);
    connect(&nav, &state::HolderBase::changed, m_shell, [this, &nav] { m_shell->setRequested(nav.value()); });
    // A request goes to the holder first and reaches the shell again as a change, so the holder
    // decides which page shows.
    connect(m_shell, &ShellLayout::navigationRequested, &nav, [&nav](Destination d) { nav.set(d); });
    m_shell->setPages(&c);
    m_shell->setRequested(nav.value());

    auto& reset = c.read(state::hubResetSignalProvider);
    // The signal is a running count, so each request yields a new value.
    connect(m_shell, &ShellLayout::hubResetRequested, &reset, [&reset] { reset.set(reset.value() + 1); });

    auto& bar = c.read(state::shortcutsBarVisibilityProvider);
    connect(&bar, &state::HolderBase::changed, m_shell, [this, &bar] { m_shell->setShortcutsBarVisible(bar.value()); });
    m_shell->setShortcutsBarVisible(bar.value());
}

void AppRoot::applyTheme() { ThemeManager::instance().apply(m_mode, m_scale); }

} // namespace penmark::shell
