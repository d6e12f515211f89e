#include "library/LibraryPages.h"

#include "app/shell/PageRegistry.h"
#include "app/hub/HubProviders.h"
#include "app/state/RootOverrides.h"
#include "library/bookhub/BookHubScreen.h"
#include "library/lightbox/BookLightbox.h"

namespace penmark::library {

void registerPages() {
    // "Edit" on a book opens it in the lightbox, editing.
    state::addRootOverride(state::overrideEditContent(&lightbox::editContentInLightbox));
    // The Book Hub is kept while another page is shown: it comes back with
    // the section and the scroll position it was left with.
    shell::PageRegistry::instance().registerPage(
        Destination::bookHub,
        [](state::Container& c, QWidget* parent) -> QWidget* { return new BookHubScreen(c, parent); },
        shell::PageLifetime::kept);
}

} // namespace penmark::library
