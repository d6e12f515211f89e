/*
 * Tells the container how to build the content hub, its stores and the services around them. A
 * builder reads what it depends on through the container, so a dependency is made before the
 * object that uses it. The hub's builder also connects it to the shared job gate, the load
 * progress and the backup.
 */
#include "app/hub/HubProviders.h"

#include "app/state/LongJobs.h"
#include "app/state/Providers.h"
#include "data/backup/BackupService.h"

#include <QPointer>

namespace penmark::state {

namespace {
AppDatabase& databaseOf(Container& c) { return c.read(appDatabaseProvider).require(); }
} // namespace

const Provider<ContentHubNotifier> contentHubProvider("contentHubProvider", [](Container& c) {
    auto hub = std::make_unique<ContentHubNotifier>(databaseOf(c));
    hub->shareLongJobs(c.read(longJobsProvider));
    auto& progress = c.read(libraryLoadProgressProvider);
    // The sink holds a reference, so the progress holder has to live for as long as the hub can
    // report a load.
    hub->setLoadProgressSink([&progress](LoadProgress p) { progress.set(p); });
    // A due backup follows each successful load; the backup service keeps
    // its own two-second delay, and goes with the hub when the library closes.
    ContentHubNotifier* owner = hub.get();
    // The 0 replaces the default of 2000 ms, which would otherwise be added to the backup
    // service's own delay. The raw pointer is good because the hub itself keeps this action.
    hub->setAfterLoad([owner] { backup::scheduleBackupAfterLoad(backup::kBackupDelayAfterLoadMs, owner); }, 0);
    QPointer<ContentHubNotifier> alive(hub.get());
    // Queued, so that load() starts from the event loop after the builder has handed the hub over,
    // not while the container is still making it.
    QMetaObject::invokeMethod(
        hub.get(),
        [alive] {
            if (alive) alive->load();
        },
        Qt::QueuedConnection);
    return hub;
});

// The hub has a metadata store and a section store of its own; this one and the next serve other
// users over the same database.
const Provider<ServiceHolder<ContentMetadataStore>> contentMetadataRepositoryProvider(
    "contentMetadataRepositoryProvider", [](Container& c) {
        return std::make_unique<ServiceHolder<ContentMetadataStore>>(ContentMetadataStore(databaseOf(c)));
    });

const Provider<ServiceHolder<SectionStore>> sectionRepositoryProvider("sectionRepositoryProvider", [](Container& c) {
    return std::make_unique<ServiceHolder<SectionStore>>(SectionStore(databaseOf(c)));
});

SectionStore& sectionStoreHolder(Container& c) { return c.read(sectionRepositoryProvider).service(); }

const Provider<ServiceHolder<ContentHubLoader>> contentHubLoaderProvider("contentHubLoaderProvider", [](Container& c) {
    return std::make_unique<ServiceHolder<ContentHubLoader>>(
        ContentHubLoader(c.read(contentMetadataRepositoryProvider).service(), sectionStoreHolder(c)));
});

const Provider<ServiceHolder<CrudManager>> crudManagerProvider(
    "crudManagerProvider", [](Container&) { return std::make_unique<ServiceHolder<CrudManager>>(CrudManager{}); });

const Provider<ServiceHolder<SectionOperations>> sectionOperationsProvider("sectionOperationsProvider", [](Container&) {
    return std::make_unique<ServiceHolder<SectionOperations>>(SectionOperations{});
});

// It has no builder here; overrideEditContent() supplies one.
const Provider<ServiceHolder<EditContent>> editContentProvider("editContentProvider");

Override overrideEditContent(EditContent edit) {
    return overrideWith<ServiceHolder<EditContent>>(editContentProvider, [edit = std::move(edit)](Container&) {
        // The function is copied, not moved out, so the override can build a holder more than
        // once.
        return std::make_unique<ServiceHolder<EditContent>>(edit);
    });
}

} // namespace penmark::state
