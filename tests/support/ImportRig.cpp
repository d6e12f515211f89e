/*
 * Opens and drops the library an import test runs on. A restart closes everything first, then
 * builds the container on the database, and the context and hub on those, before binding the two.
 */
#include "ImportRig.h"

#include "app/import/ImportHubBinding.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/import/SecurePathStore.h"

using namespace penmark;

// Goes in reverse of that dependence, so the database instance is reset last.
void ImportRig::close() {
    ctx.reset();
    hub.reset();
    container.reset();
    AppDatabase::resetInstance();
}

AppDatabase& ImportRig::restart(ImportUi& ui, FilePicker& picker) {
    close();
    SecurePathStore::instance().reset();
    AppDatabase& db = AppDatabase::initialize();
    container = std::make_unique<state::Container>(QList<state::Override>{state::overrideDatabase(db)});
    ctx.reset(new ImportContext{*container, ui, picker, {}, {}, {}});
    hub = std::make_unique<ContentHubNotifier>(db);
    bindContentHub(*ctx, *hub);
    return db;
}
