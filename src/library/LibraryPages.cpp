#include "library/LibraryPages.h"

#include "app/shell/PageRegistry.h"
#include "app/hub/HubProviders.h"
#include "app/state/RootOverrides.h"
#include "hub/home/HomePage.h"
#include "library/bookhub/BookHubScreen.h"
#include "library/bookhub/SectionActions.h"
#include "library/lightbox/BookLightbox.h"
#include "library/onboarding/OnboardingTutorial.h"
#include "library/shortcuts/ShortcutsBar.h"

namespace penmark::library {

void registerPages() {
    // "Edit" on a book opens it in the lightbox, editing.
    state::addRootOverride(state::overrideEditContent(&lightbox::editContentInLightbox));
    // The Book Hub is kept while another page is shown: it comes back with
    // the section and the scroll position it was left with.
    shell::PageRegistry::instance().registerPage(
        Destination::bookHub,
        [](state::Container& c, QWidget* parent) -> QWidget* {
            bindSectionActions(bookHubHooks(), c);
            return new BookHubScreen(c, parent);
        },
        shell::PageLifetime::kept);
    shell::PageRegistry::instance().registerPage(Destination::home, [](state::Container& c, QWidget* parent) -> QWidget* {
        return new hub::HomePage(c, [](QWidget* screen) { openOnboarding(screen); }, parent);
    });
    shell::PageRegistry::instance().registerShortcutsBar(
        [](state::Container& c, QWidget* parent) -> QWidget* { return new ShortcutsBar(c, parent); });
}

} // namespace penmark::library
