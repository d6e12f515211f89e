#include "app/import/ImportHubBinding.h"

#include "app/hub/ContentHubNotifier.h"
#include "data/import/FolderScan.h"
#include "data/log/Log.h"

#include <QEventLoop>
#include <QFutureWatcher>

namespace penmark {

namespace {

// Waits for a future of the main thread's work while the event loop runs.
template <class T> void waitFor(const QFuture<T>& future) {
    if (future.isFinished()) return;
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished()) loop.exec();
}

} // namespace

void bindContentHub(ImportContext& ctx, ContentHubNotifier& hub) {
    ctx.reloadHub = [&hub] {
        QFuture<void> load = hub.load(true);
        waitFor(load);
        load.waitForFinished(); // rethrows what the load threw
        if (hub.loadStatus() == ContentHubNotifier::LoadStatus::failed) throw PenmarkError(hub.loadError());
    };
    ctx.hubCounts = [&hub] {
        return std::pair<qint64, qint64>(collectContentItems(hub.state()).size(), hub.state().orderedSections.size());
    };
    ctx.reorganizeByPathCategories = [&hub](const ImportSession& session) {
        ImportService scanner([](const QString& m) { logInfo("import_service", {{"msg", m}}); });
        const QStringList paths = scanner.scanFolder(session.dirPath, session.chosenExts, session.ignoredFolders);
        QFuture<int> moved = hub.reorganizeByPathCategories(paths);
        waitFor(moved);
        return moved.result();
    };
}

} // namespace penmark
