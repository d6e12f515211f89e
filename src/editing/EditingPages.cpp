/*
 * Registers the settings screen as a factory, so a screen is built only when the registry calls
 * it.
 */
#include "editing/EditingPages.h"

#include "app/shell/PageRegistry.h"
#include "editing/settings/SettingsScreen.h"

namespace penmark::editing {

void registerPages() {
    shell::PageRegistry::instance().registerPage(
        Destination::settings, [](state::Container& c, QWidget* parent) -> QWidget* {
            return new SettingsScreen(c, parent);
        });
}

} // namespace penmark::editing
