#include "app/items/ItemActions.h"

#include "app/covers/CoverImageService.h"
#include "app/hub/ContentHubNotifier.h"
#include "app/notices/Notices.h"
#include "data/covers/CoverThumbnailCache.h"
#include "data/library/LibraryUtils.h"
#include "data/log/Log.h"
#include "platform/Desktop.h"

#include <QFileInfo>

namespace penmark {

namespace {

// The type by the name's last extension, with the trailing dots and blanks
// Windows ignores when it opens a file ("a.exe." starts a.exe) left out.
bool isBlockedName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    while (name.endsWith('.') || name.endsWith(' '))
        name.chop(1);
    return !isImportableFilePath(name);
}

} // namespace

OpenOutcome documentOpenCheck(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return OpenOutcome::missing;
    // The link may have come from a relink, a picked document or a
    // restored library: its type decides, not how it got there. A link
    // to a program counts as the program.
    if (isBlockedName(path) || isBlockedName(QFileInfo(path).canonicalFilePath()))
        return OpenOutcome::blocked;
    return OpenOutcome::opened;
}

OpenOutcome openDocumentFile(QWidget* context, const ContentItem& item) {
    const QString path = item.docPath;
    switch (documentOpenCheck(path)) {
    case OpenOutcome::missing:
        if (isMounted(context)) showMessage(context, kFileNotFoundOnDisk);
        return OpenOutcome::missing;
    case OpenOutcome::blocked:
        logWarn("open_document_blocked", {{"path", path}});
        if (isMounted(context)) showMessage(context, kBlockedDocument);
        return OpenOutcome::blocked;
    case OpenOutcome::opened:
    case OpenOutcome::refused:
        break;
    }
    if (!platform::openWithSystem(path)) {
        logError("open_document_failed", {{"path", path}});
        if (isMounted(context)) showMessage(context, kCouldNotOpenDocument);
        return OpenOutcome::refused;
    }
    return OpenOutcome::opened;
}

bool openInFileExplorer(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        logError("openInFileExplorer: File does not exist", {{"path", path}});
        return false;
    }
    if (!platform::showInFolder(path)) {
        logError("openInFileExplorer failed",
                 {{"path", path}, {"error", "The file manager could not be asked"}});
        return false;
    }
    return true;
}

bool showFileLocation(QWidget* context, const ContentItem& item) {
    if (openInFileExplorer(item.docPath)) return true;
    if (isMounted(context)) showMessage(context, kCouldNotOpenLocation);
    return false;
}

qint64 deleteBooks(ContentHubNotifier& hub, const QStringList& ids) {
    QList<std::pair<QString, std::optional<QString>>> covers;
    for (const QString& id : ids)
        if (const std::optional<ContentItem> item = hub.findContentById(id))
            covers.append({id, item->coverPath});
    const qint64 deleted = hub.deleteContents(ids);
    for (const auto& [id, cover] : covers) {
        deleteOwnedCover(cover, id);
        clearCoverThumbnail(id);
    }
    return deleted;
}

} // namespace penmark
