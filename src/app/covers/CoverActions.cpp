/*
 * Changes a book's cover in two steps: the picture is stored as a staged file, then
 * commitStagedCover moves it into place and calls back to write the book's row, so a failed row
 * write can undo the files. The card's functions take both steps at once, while the lightbox class
 * holds the staged file between them until a save or a discard. Failures travel as exceptions: the
 * card's functions, pick and drop turn them into a log entry and a message, while stage and save
 * let them through.
 */
#include "app/covers/CoverActions.h"

#include "app/hub/ContentHubNotifier.h"
#include "app/import/FilePicker.h"
#include "data/covers/CoverThumbnailCache.h"
#include "data/db/Errors.h"
#include "data/log/Log.h"
#include "ui/SnackBarSink.h"

#include <QFileInfo>

namespace penmark {

CoverChanges& CoverChanges::instance() {
    static CoverChanges changes;
    return changes;
}

namespace {

// The cached thumbnail goes before the signal, so a listener that redraws at once does not meet
// the old one.
void coverChanged(const QString& contentId) {
    clearCoverThumbnail(contentId);
    emit CoverChanges::instance().coverChanged(contentId);
}

} // namespace

bool pickCoverImage(ContentHubNotifier& hub, FilePicker& picker, const QString& contentId) {
    // Looked up before the dialog opens, so nobody chooses a picture for a book that is not
    // loaded. addCoverFromFile looks again because it is also callable on its own.
    if (!hub.findContentById(contentId)) {
        ui::showSnackBar(QStringLiteral("Content not found."), kCoverFailureMs);
        return false;
    }
    const std::optional<QString> picked =
        pickSingleFile(picker, QStringLiteral("Select Cover Image"), acceptedCoverExtensions());
    if (!picked) return false;
    return addCoverFromFile(hub, contentId, *picked);
}

bool addCoverFromFile(ContentHubNotifier& hub, const QString& contentId, const QString& picture) {
    // The row must exist to name the cover: storing one for a book that is
    // not loaded would delete its old cover under a row that still names it.
    const std::optional<ContentItem> item = hub.findContentById(contentId);
    if (!item) {
        ui::showSnackBar(QStringLiteral("Content not found."), kCoverFailureMs);
        return false;
    }
    try {
        // Staging stays outside the inner try: when it throws there is no StagedCover to discard,
        // and the outer catch reports the reason.
        const StagedCover staged = stageCoverImage(picture, contentId);
        QString stored;
        try {
            // The row is written inside the commit, so a throw from updateContent makes the commit
            // put the old cover back and return the new file to its staging name, where the inner
            // catch can delete it.
            stored = commitStagedCover(staged, [&](const QString& path) {
                hub.updateContent(item->copyWith({.coverPath = path}));
            });
        } catch (...) {
            discardStagedCover(staged);
            throw;
        }
        coverChanged(contentId);
        logInfo("cover_updated", {{"contentId", contentId}, {"coverPath", stored}});
        ui::showSnackBar(kCoverUpdated, kCoverUpdatedMs);
        return true;
    } catch (const std::exception& e) {
        logDebug("addCover failed: " + errorText(e));
        logError("cover_add_failed", {{"contentId", contentId}, {"error", errorText(e)}});
        ui::showSnackBar(kAddCoverFailed + errorText(e), kCoverFailureMs);
        return false;
    }
}

bool removeBookCover(ContentHubNotifier& hub, const QString& contentId) {
    const std::optional<ContentItem> item = hub.findContentById(contentId);
    if (!item) {
        ui::showSnackBar(QStringLiteral("Content not found."), kCoverFailureMs);
        return false;
    }
    if (!item->coverPath) return false;
    try {
        // The field is an optional in an optional: the outer one says that the cover path is being
        // set, the inner one that it is set to none. A plain nullopt would leave the outer one
        // empty instead.
        hub.updateContent(item->copyWith(
            {.coverPath = std::optional<std::optional<QString>>(std::in_place, std::nullopt)}));
    } catch (const std::exception& e) {
        logDebug("removeCover failed: " + errorText(e));
        logError("cover_remove_failed", {{"contentId", contentId}, {"error", errorText(e)}});
        ui::showSnackBar(kRemoveCoverFailed + errorText(e), kCoverFailureMs);
        return false;
    }
    // The row names no cover now, so the files can go: the item's stored
    // covers only, never a picture of the writer's elsewhere.
    deleteItemCoverFiles(contentId);
    coverChanged(contentId);
    logInfo("cover_removed", {{"contentId", contentId}});
    ui::showSnackBar(kCoverRemoved, kCoverRemovedMs);
    return true;
}

QStringList droppedFilePaths(const QList<QUrl>& urls) {
    QStringList out;
    for (const QUrl& url : urls)
        if (url.isLocalFile()) out << url.toLocalFile();
    return out;
}

// Goes by the extension alone; the content is checked when the picture is staged, so a text file
// named a.png is chosen here and refused there.
std::optional<QString> firstDroppedCover(const QStringList& paths) {
    for (const QString& p : paths)
        if (hasAcceptedCoverExtension(p)) return p;
    return std::nullopt;
}

// ---------------------------------------------------------------- lightbox

LightboxCoverEdit::LightboxCoverEdit(ContentItem item) : m_item(std::move(item)) {}

LightboxCoverEdit::~LightboxCoverEdit() {
    discard();
}

std::optional<QString> LightboxCoverEdit::shownCover() const {
    if (m_staged) return m_staged->stagedPath;
    return m_item.coverPath;
}

// Failure comes as an exception, not as false, and a throw from stageCoverImage leaves m_staged as
// it was.
bool LightboxCoverEdit::stage(const QString& picture) {
    StagedCover next = stageCoverImage(picture, m_item.id);
    // A second staging of another format leaves the first one's file behind.
    if (m_staged && m_staged->stagedPath != next.stagedPath) discardStagedCover(*m_staged);
    m_staged = next;
    // Told although the row is unchanged: a second JPEG is staged under the same name as the
    // first, so the path alone would not show that the picture is new.
    coverChanged(m_item.id);
    return true;
}

bool LightboxCoverEdit::pick(FilePicker& picker) {
    const std::optional<QString> picked =
        pickSingleFile(picker, QStringLiteral("Select Image"), acceptedCoverExtensions());
    if (!picked) return false;
    try {
        stage(*picked);
        logInfo("cover_saved", {{"contentId", m_item.id}, {"path", m_staged->stagedPath}});
        return true;
    } catch (const std::exception& e) {
        logDebug(kSaveCoverFailed + errorText(e));
        logError("cover_save_failed", {{"contentId", m_item.id}, {"error", errorText(e)}});
        ui::showSnackBar(kSaveCoverFailed + errorText(e), kCoverFailureMs);
        return false;
    }
}

bool LightboxCoverEdit::drop(const QStringList& paths) {
    const std::optional<QString> picture = firstDroppedCover(paths);
    if (!picture) {
        ui::showSnackBar(kDropImageFile, kCoverDroppedMs);
        return false;
    }
    try {
        stage(*picture);
        ui::showSnackBar(kCoverImageUpdated, kCoverDroppedMs);
        logInfo("cover_updated_via_drag_drop",
                {{"contentId", m_item.id}, {"coverPath", m_staged->stagedPath}});
        return true;
    } catch (const std::exception& e) {
        logError("cover_drag_drop_failed", {{"contentId", m_item.id}, {"error", errorText(e)}});
        ui::showSnackBar(kUpdateCoverFailed + errorText(e), kCoverFailureMs);
        return false;
    }
}

ContentItem LightboxCoverEdit::save(ContentHubNotifier& hub, const ContentItem& edited) {
    if (!m_staged) {
        hub.updateContent(edited);
        m_item = edited;
        return edited;
    }
    ContentItem saved = edited;
    // When this throws, m_staged and m_item are still untouched, so save can be called again with
    // the same staged picture.
    commitStagedCover(*m_staged, [&](const QString& path) {
        saved = edited.copyWith({.coverPath = path});
        hub.updateContent(saved);
    });
    // Cleared before the signal, so a listener that asks shownCover gets the stored path and not
    // the staging name, which no longer exists.
    m_staged.reset();
    m_item = saved;
    coverChanged(saved.id);
    return saved;
}

void LightboxCoverEdit::discard() {
    if (!m_staged) return;
    discardStagedCover(*m_staged);
    m_staged.reset();
    coverChanged(m_item.id);
}

void LightboxCoverEdit::reset(ContentItem item) {
    // Must come before m_item is replaced, because discard names the old book in its signal.
    discard();
    m_item = std::move(item);
}

} // namespace penmark
