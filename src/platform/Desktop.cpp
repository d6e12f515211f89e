#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace penmark::platform {

bool openWithSystem(const QString& path) {
    if (path.isEmpty()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openContainingFolder(const QString& filePath) {
    return openWithSystem(QFileInfo(filePath).absolutePath());
}

} // namespace penmark::platform
