#pragma once

#include "app/hub/ContentHubNotifier.h"
#include "app/import/ImportUi.h"
#include "app/state/Container.h"

#include <memory>

// What an import test holds of a running library: the state container, the
// import context bound to a content hub, and the hub itself.
struct ImportRig {
    std::unique_ptr<penmark::state::Container> container;
    std::unique_ptr<penmark::ImportContext> ctx;
    std::unique_ptr<penmark::ContentHubNotifier> hub;

    // Drops everything, closing the database.
    void close();
    // A (re)start: everything dropped and the library opened again from its
    // file, with nothing kept in memory; the context answers through ui and
    // picker.
    penmark::AppDatabase& restart(penmark::ImportUi& ui, penmark::FilePicker& picker);
};
