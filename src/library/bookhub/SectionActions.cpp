/*
 * Fills the hook table through which the overview reaches the hub's dialogs and flows without
 * calling them directly. The hooks hold no state; each acts on the screen and container it works
 * with, and results come back as hub changes.
 */
#include "library/bookhub/SectionActions.h"

#include "app/hub/HubProviders.h"
#include "app/notices/Notices.h"
#include "hub/pages/PageMenuFlow.h"
#include "hub/sections/SectionFlows.h"

namespace penmark::library {

void bindSectionActions(BookHubHooks& hooks, state::Container& c) {
    // This hook keeps a reference to the container, which must therefore outlive the hooks; the
    // others are handed theirs at each call.
    hooks.pageMenu = [&c](QWidget* context, const HubPageModel& page) { hub::showPageMenu(context, c, page); };
    hooks.renameSection = [](QWidget* screen, state::Container& cc, const QString& sectionId, const QString& title) {
        if (!isMounted(screen)) return;
        // A refused or failed rename publishes nothing, so the card goes
        // back to the title it had.
        try {
            cc.read(state::contentHubProvider).renameSection(sectionId, title);
        } catch (const SectionNameTaken& e) {
            showWarningDialog(screen, e.message());
        } catch (const PenmarkError& e) {
            showMessage(screen, e.message());
        }
    };
    hooks.moveSectionToPage = [](QWidget* screen, state::Container& cc, const QString& sectionId) {
        hub::moveSectionToPageFlow(screen, cc, sectionId);
    };
    hooks.deleteSection = [](QWidget* screen, state::Container& cc, const QString& sectionId) {
        hub::deleteSectionsFlow(screen, cc, {sectionId});
    };
}

} // namespace penmark::library
