#include "import/ImportPages.h"

#include "app/import/FilePicker.h"
#include "app/import/ImportProviders.h"
#include "app/shell/PageRegistry.h"
#include "app/state/RootOverrides.h"
#include "import/QtImportUi.h"
#include "import/actions/LibraryActions.h"

namespace penmark::import {

state::Override overrideImportContext() {
    return state::overrideWith<state::ImportContextHolder>(state::importContextProvider, [](state::Container& c) {
        auto ui = std::make_unique<QtImportUi>(c);
        QtImportUi* qtUi = ui.get();
        auto holder = std::make_unique<state::ImportContextHolder>(c, std::move(ui), filePicker());
        qtUi->setContext(&holder->context());
        return holder;
    });
}

void registerPages() {
    // Every screen starts its imports through the one context of the program
    // and the import choice sheet.
    state::addRootOverride(overrideImportContext());
    state::addRootOverride(state::overrideImportFlow(&runImportChoiceSheet));
}

} // namespace penmark::import
