/*
 * Installs two callbacks on the import context: one reloads the hub, the other scans a session's
 * folder and has the hub reorganise by the paths found. Both hand back a future at once, and their
 * continuations share ownership of the flow that ends it. Both hold the hub by reference, so it
 * must outlive their use.
 */
#include "app/import/ImportHubBinding.h"

#include "app/hub/ContentHubNotifier.h"
#include "app/import/ImportFlow.h"
#include "app/state/LongJobs.h"
#include "data/import/FolderScan.h"
#include "data/log/Log.h"

namespace penmark {

void bindContentHub(ImportContext& ctx, ContentHubNotifier& hub) {
    // One gate for the imports and the hub's own long jobs.
    hub.shareLongJobs(ctx.container.read(state::longJobsProvider));
    QObject* context = flowContext(ctx);
    ctx.reloadHub = [&hub, context] {
        const qint64 before = collectContentItems(hub.state()).size();
        const qint64 sectionsBefore = hub.state().orderedSections.size();
        logInfo("reload_counts_before", {{"before_contents", before}, {"before_sections", sectionsBefore}});
        auto flow = std::make_shared<Flow<void>>(context);
        flow->when<void>(hub.load(true), [flow, &hub](const QFuture<void>& load) {
            rethrowFailure(load);
            // A load may end without an exception and still leave the failed status; throwing here
            // lets reloadAfterImport log a failure rather than a completed reload.
            if (hub.loadStatus() == ContentHubNotifier::LoadStatus::failed) throw PenmarkError(hub.loadError());
            logInfo("reload_counts_after", {{"after_contents", qint64(collectContentItems(hub.state()).size())},
                                            {"after_sections", qint64(hub.state().orderedSections.size())}});
            flow->succeed();
        });
        return flow->future();
    };
    ctx.reorganizeByPathCategories = [&hub, context](const ImportSession& session) {
        auto flow = std::make_shared<Flow<int>>(context);
        ImportService scanner([](const QString& m) { logInfo("import_service", {{"msg", m}}); });
        flow->when<QStringList>(
            scanner.scanFolder(session.dirPath, session.chosenExts, session.ignoredFolders),
            [flow, &hub](const QFuture<QStringList>& scanned) {
                // Runs only after the scan, whose paths it needs; the number it yields becomes the
                // result of the returned future.
                flow->when<int>(hub.reorganizeByPathCategories(scanned.result()),
                                [flow](const QFuture<int>& moved) { flow->succeed(moved.result()); });
            });
        return flow->future();
    };
}

} // namespace penmark
