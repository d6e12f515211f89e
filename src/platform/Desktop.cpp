#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QUrl>

namespace penmark::platform {

QString platformName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

bool prefersDarkColors() {
    static const bool dark = [] {
        if (!qGuiApp) return false;
        const QPalette p = QGuiApplication::palette();
        return p.color(QPalette::Window).lightness() < p.color(QPalette::WindowText).lightness();
    }();
    return dark;
}

bool openFolder(const QString& folder) {
    if (folder.isEmpty() || !QDir(folder).exists()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace penmark::platform
