#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QUrl>

namespace penmark::platform {

bool openWithSystem(const QString& path) {
    if (path.isEmpty()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openContainingFolder(const QString& filePath) {
    return openWithSystem(QFileInfo(filePath).absolutePath());
}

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

} // namespace penmark::platform
