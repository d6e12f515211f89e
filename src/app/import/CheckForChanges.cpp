#include "app/import/CheckForChanges.h"

#include "app/import/ImportPipelines.h"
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
    for (const QString& p : session.excludedPaths) excluded.insert(platform::foldPathKey(p));
    QStringList ids;
    ids.reserve(found.size());
    for (const QString& p : found) ids << contentIdForPath(p);
    const QSet<QString> held =
        existingContentIds(ctx.container.read(state::appDatabaseProvider).require(), ids);
    QStringList fresh;
    for (int i = 0; i < found.size(); ++i)
        if (!held.contains(ids[i]) && !excluded.contains(platform::foldPathKey(found[i]))) fresh << found[i];
    return fresh;
}

bool checkForChanges(ImportContext& ctx) {
    const QList<ImportSession> sessions = loadImportSessions();
    if (sessions.isEmpty()) {
        ctx.ui.showNotice(QStringLiteral("No import sessions configured."));
        return false;
    }
    ctx.ui.openScanProgress(QStringLiteral("Scanning"), true);
    auto close = [&] {
        if (ctx.ui.isMounted()) ctx.ui.closeScanProgress();
    };
    try {
        ImportService scanner([](const QString& m) { logInfo("import_service", {{"msg", m}}); });
        for (const ImportSession& session : sessions) {
            try {
                const QStringList found = scanner.scanFolder(
                    session.dirPath, session.chosenExts, session.ignoredFolders,
                    [&](int done, std::optional<int> total) { ctx.ui.updateScanProgress(done, total); });
                if (found.isEmpty()) continue;
                const QStringList fresh = newFilesOfSession(ctx, session, found);
                if (!ctx.ui.isMounted()) {
                    close();
                    return false;
                }
                if (!fresh.isEmpty()) {
                    ctx.ui.openImportReview(fresh, [&ctx, session, fresh](const ImportSummaryResult& plan,
                                                                         const ImportProgress& progress) {
                        runSessionImport(ctx, session, fresh, plan, progress);
                    });
                    continue;
                }
                const bool reorganize = ctx.ui.confirmReorganize();
                if (!ctx.ui.isMounted()) {
                    close();
                    return false;
                }
                if (!reorganize) continue;
                const int moved = ctx.reorganizeByPathCategories ? ctx.reorganizeByPathCategories(session) : 0;
                if (!ctx.ui.isMounted()) {
                    close();
                    return false;
                }
                ctx.ui.showNotice("Reorganized " + QString::number(moved) + " existing book(s) into categories");
            } catch (const std::exception& e) {
                logError("check_changes_session_failed", {{"dir", session.dirPath}, {"error", errorText(e)}});
            }
        }
    } catch (...) {
        close();
        throw;
    }
    close();
    return true;
}

} // namespace penmark
