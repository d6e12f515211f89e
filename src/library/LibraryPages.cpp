#include "library/LibraryPages.h"

#include "app/shell/PageRegistry.h"
#include "library/bookhub/BookHubScreen.h"
#include "library/bookhub/SectionActions.h"

namespace penmark::library {

void registerPages() {
    // The Book Hub is kept while another page is shown: it comes back with
    // the section and the scroll position it was left with.
    shell::PageRegistry::instance().registerPage(
        Destination::bookHub,
        [](state::Container& c, QWidget* parent) -> QWidget* {
            bindSectionActions(bookHubHooks(), c);
            return new BookHubScreen(c, parent);
        },
        shell::PageLifetime::kept);
}

} // namespace penmark::library
