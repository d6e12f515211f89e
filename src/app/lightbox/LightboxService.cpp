/*
 * Searches the hub's loaded sections for a book, passes edits back to the hub, opens the book's
 * document in two steps and remembers the answer to the close question. The first three work on
 * the hub or context they are given, while the close question lives in one value shared by its
 * reader, its switch-off and its reset.
 */
#include "app/lightbox/LightboxService.h"

#include "app/hub/ContentHubNotifier.h"
#include "data/db/Errors.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QWidget>

namespace penmark {

namespace {

// Empty until the question is first read or switched off; while it holds a value the settings are
// not read again.
std::optional<bool> g_confirmClose;

} // namespace

std::optional<ContentItem> loadContentForLightbox(const ContentHubNotifier& hub,
                                                  const QString& id) {
    try {
        const ContentHubState& s = hub.state();
        for (auto it = s.loadedSections.constBegin(); it != s.loadedSections.constEnd(); ++it)
            for (const ContentItem& item : it.value())
                if (item.id == id) return item;
    } catch (const std::exception& e) {
        logDebug("load content by id failed: " + errorText(e));
    }
    return std::nullopt;
}

void saveLightboxItem(ContentHubNotifier& hub, const ContentItem& edited) {
    // A failure while logging is dropped so that it can't stop the save; the update stands outside
    // the try, so its exception does reach the caller.
    try {
        logInfo("Lightbox -> LibraryProvider.updateContent", {{"op", "lightbox_update"}},
                LogSource{"ContentHub", "Grid", "onLightboxUpdate"});
    } catch (...) {
    }
    hub.updateContent(edited);
}

QFuture<OpenOutcome> openLightboxDocument(QWidget* context, const ContentItem& item) {
    const QString path = item.docPath;
    QPointer<QWidget> shown(context);
    // The look from the worker wakes the drive; the open on the main thread
    // looks again (now at once) and decides, so what it reports is what it
    // found when it opened.
    return QtConcurrent::run([path] { return documentOpenCheck(path); })
        .then(context, [shown, item](OpenOutcome) { return openDocumentFile(shown, item); });
}

bool shouldConfirmLightboxClose() {
    if (g_confirmClose) return *g_confirmClose;
    try {
        Settings::init();
        g_confirmClose = Settings::containsKey(kConfirmCloseKey)
                             ? Settings::readAsync(kConfirmCloseKey, true)
                             : true;
    } catch (const std::exception& e) {
        logError("lightbox_confirm_close_load_failed",
                 {{"error", errorText(e)}, {"stackTrace", QString()}});
        g_confirmClose = true;
    }
    return *g_confirmClose;
}

void disableLightboxCloseConfirm() {
    // Set before the store is tried, so a failed write still leaves the question off for this run.
    g_confirmClose = false;
    try {
        Settings::init();
        if (!Settings::write(kConfirmCloseKey, false))
            throw PenmarkError(QStringLiteral("The setting was not stored"));
        logInfo("lightbox_confirm_close_saved", {{"value", false}});
    } catch (const std::exception& e) {
        logError("lightbox_confirm_close_save_failed",
                 {{"error", errorText(e)}, {"stackTrace", QString()}});
    }
}

void forgetLightboxCloseConfirm() {
    g_confirmClose.reset();
}

} // namespace penmark
