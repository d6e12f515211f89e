/*
 * Looks through the folders of the saved import sessions for files the library does not hold yet.
 * The sessions run strictly in turn: each is scanned, then either its new files go to the import
 * review or, if there are none, the user is asked about reorganising. Every step ends by moving to
 * the next session, by skipping a failed one or by stopping because the UI is gone. The resulting
 * future gives true once the list is worked through, even if sessions failed, and false if the
 * check was refused or stopped.
 */
#include "app/import/CheckForChanges.h"

#include "app/import/ImportFlow.h"
#include "app/import/ImportPipelines.h"
#include "app/state/LongJobs.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/import/FolderScan.h"
#include "data/import/ImportRegistry.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"
#include "platform/Environment.h"

#include <QSet>

namespace penmark {

QStringList newFilesOfSession(ImportContext& ctx, const ImportSession& session, const QStringList& found) {
    QSet<QString> excluded;
    // Excluded paths and found paths go through the same folding, so the two sides are compared in
    // one form.
    for (const QString& p : session.excludedPaths) excluded.insert(platform::foldPathKey(p));
    QStringList ids;
    ids.reserve(found.size());
    // ids[i] belongs to found[i]; the loop below relies on the two lists staying in step.
    // Collecting the ids first allows a single lookup for the whole scan.
    for (const QString& p : found) ids << contentIdForPath(p);
    const QSet<QString> held =
        existingContentIds(ctx.container.read(state::appDatabaseProvider).database(), ids);
    QStringList fresh;
    for (int i = 0; i < found.size(); ++i)
        if (!held.contains(ids[i]) && !excluded.contains(platform::foldPathKey(found[i]))) fresh << found[i];
    return fresh;
}

namespace {

// The sessions one after another: a scan, then the review of what is new or
// the reorganise question; the next session once that is over.
class ChangesCheck : public Flow<bool> {
public:
    ChangesCheck(ImportContext& ctx, QList<ImportSession> sessions)
        : Flow<bool>(flowContext(ctx)), ctx(ctx), sessions(std::move(sessions)) {}

    void start() {
        // Opened once for the whole run; close() ends it, either after the last session or on a
        // stop.
        ctx.ui.openScanProgress(QStringLiteral("Scanning"), true);
        next();
    }

private:
    void close() {
        if (ctx.ui.isMounted()) ctx.ui.closeScanProgress();
    }
    void stop() {
        close();
        // A vanished UI ends the run as an ordinary false, not as a failure.
        succeed(false);
    }

    void next() {
        if (index >= sessions.size()) {
            close();
            return succeed(true);
        }
        // The index moves on before any work starts, so a session that fails is not tried again.
        // The reference stays valid because the list is const and lives as long as this object.
        const ImportSession& session = sessions[index++];
        QFuture<QStringList> scan;
        // Catches a scan that throws before it has returned a future. A failure during the scan
        // surfaces later, from done.result().
        try {
            scan = scanner.scanFolder(session.dirPath, session.chosenExts, session.ignoredFolders,
                                      [this](int done, std::optional<int> total) {
                                          ctx.ui.updateScanProgress(done, total);
                                      });
        } catch (const std::exception& e) {
            return skip(session, e);
        }
        when<QStringList>(scan, [this, session](const QFuture<QStringList>& done) {
            // Also covers what offer() throws, such as a failed database lookup, so that too costs
            // only this session.
            try {
                offer(session, done.result());
            } catch (const std::exception& e) {
                skip(session, e);
            }
        });
    }

    // A session that failed is logged and the next one follows.
    void skip(const ImportSession& session, const std::exception& e) {
        logError("check_changes_session_failed", {{"dir", session.dirPath}, {"error", errorText(e)}});
        // The next session is scheduled rather than called from inside the catch block that led
        // here.
        after(0, [this] { next(); });
    }

    void offer(const ImportSession& session, const QStringList& found) {
        // A scan that found no files at all moves on without the reorganise question, which is
        // kept for folders whose files are all held or excluded.
        if (found.isEmpty()) return next();
        const QStringList fresh = newFilesOfSession(ctx, session, found);
        if (!ctx.ui.isMounted()) return stop();
        if (!fresh.isEmpty()) {
            // The import callback takes the context itself instead of this object, and copies of
            // the session and file list, because it is called after this method's locals may be
            // gone.
            ImportContext& c = ctx;
            const QFuture<void> review = ctx.ui.openImportReview(
                fresh, [&c, session, fresh](const ImportSummaryResult& plan, const ImportProgress& progress) {
                    return runSessionImport(c, session, fresh, plan, progress);
                });
            // The review's result is not read, so a review that ended in failure still leads on to
            // the next session.
            return when<void>(review, [this](const QFuture<void>&) { next(); });
        }
        const bool reorganize = ctx.ui.confirmReorganize();
        // Checked again because the UI may have gone while the question was open.
        if (!ctx.ui.isMounted()) return stop();
        if (!reorganize || !ctx.reorganizeByPathCategories) return next();
        when<int>(ctx.reorganizeByPathCategories(session), [this, session](const QFuture<int>& moved) {
            int count = 0;
            // result() rethrows a failure of the reorganising; the catch must return, or the
            // notice below would report 0 books moved.
            try {
                count = moved.result();
            } catch (const std::exception& e) {
                // A refusal or a failure: the writer is told, the other sessions follow.
                logError("check_changes_session_failed", {{"dir", session.dirPath}, {"error", errorText(e)}});
                if (ctx.ui.isMounted()) ctx.ui.showNotice(errorText(e));
                return next();
            }
            if (!ctx.ui.isMounted()) return stop();
            ctx.ui.showNotice("Reorganized " + QString::number(count) + " existing book(s) into categories");
            next();
        });
    }

    // Held by reference, so the context must outlive the whole check.
    ImportContext& ctx;
    const QList<ImportSession> sessions;
    int index = 0;
    ImportService scanner{[](const QString& m) { logInfo("import_service", {{"msg", m}}); }};
};

} // namespace

QFuture<bool> checkForChanges(ImportContext& ctx) {
    const auto& jobs = ctx.container.read(state::longJobsProvider);
    // Tested before the sessions are loaded. Both refusals here show a notice and return a
    // finished future, so the caller always has one to wait on.
    if (jobs.busy()) {
        ctx.ui.showNotice(state::LongJobs::refusal(jobs.running()));
        return readyFuture(false);
    }
    const QList<ImportSession> sessions = loadImportSessions();
    if (sessions.isEmpty()) {
        ctx.ui.showNotice(QStringLiteral("No import sessions configured."));
        return readyFuture(false);
    }
    auto check = std::make_shared<ChangesCheck>(ctx, sessions);
    // The lambda refers to the local pointer by reference, so it is valid only while this function
    // is running.
    check->run([&] { check->start(); });
    return check->future();
}

} // namespace penmark
