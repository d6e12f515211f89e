#include "app/shell/AppRoot.h"

#include "app/shell/ThemeManager.h"

#include <QVBoxLayout>

namespace penmark::shell {

AppRoot::AppRoot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("app_root"));
    setWindowTitle(QStringLiteral("Penmark"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_shell = new ShellLayout(this);
    layout->addWidget(m_shell);
    applyTheme();
}

QString AppRoot::frameKey() const {
    QString scale = QString::number(m_scale);
    if (!scale.contains('.')) scale += QStringLiteral(".0");
    return QStringLiteral("app_") + scale;
}

void AppRoot::setThemeMode(ThemeMode mode) {
    if (mode == m_mode && ThemeManager::instance().isApplied()) return;
    m_mode = mode;
    applyTheme();
}

void AppRoot::setFontScale(double scale) {
    if (scale == m_scale && ThemeManager::instance().isApplied()) return;
    m_scale = scale;
    applyTheme();
}

void AppRoot::applyTheme() { ThemeManager::instance().apply(m_mode, m_scale); }

} // namespace penmark::shell
