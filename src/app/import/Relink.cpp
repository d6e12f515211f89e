/*
 * Looks the item up by id, asks the writer for a file and hands the chosen path to the hub,
 * returning false at the first step that fails.
 */
#include "app/import/Relink.h"

#include "app/hub/ContentHubNotifier.h"
#include "app/import/FilePicker.h"
#include "data/log/Log.h"
#include "ui/SnackBarSink.h"

namespace penmark {

bool relinkItem(ContentHubNotifier& hub, FilePicker& picker, const QString& id) {
    const std::optional<ContentItem> item = hub.findContentById(id);
    if (!item) {
        ui::showSnackBar(QStringLiteral("Content not found."));
        return false;
    }
    const QString quoted = '"' + item->title + '"';
    const std::optional<QString> path = pickSingleFile(picker, "Select document file for " + quoted);
    if (!path) return false;
    try {
        // Only a std::exception becomes a message here; anything else thrown passes on to the
        // caller. The title told afterwards comes from the copy taken before the write.
        hub.relinkDocument(id, *path);
    } catch (const std::exception& e) {
        logError("update_file_location_failed", {{"id", id}, {"error", errorText(e)}});
        ui::showSnackBar("Failed to update file location: " + errorText(e));
        return false;
    }
    logInfo("file_location_updated", {{"id", id}, {"title", item->title}, {"new_path", *path}});
    ui::showSnackBar("File location updated for " + quoted, kRelinkedNoticeMs);
    return true;
}

} // namespace penmark
