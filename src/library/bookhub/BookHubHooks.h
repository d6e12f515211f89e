#pragma once

#include "hub/HubPanels.h"
#include "hub/PageNavigationBar.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace penmark::state {
class Container;
}

// The entries of other screens that the Book Hub reaches by name and that
// come with their own writes or panels: the page menu, the rename of a
// section, the section menu's page and delete entries and the sort and
// filter panel. Each is none until
// the screen that owns it is wired here; the Book Hub then leaves its place
// empty (or the entry out of its menu).
namespace penmark::library {

struct BookHubHooks {
    // The page menu of a page (long press on a dot, "Page Options").
    hub::PageMenuAction pageMenu;
    // The rename of a section in place (its title editor's "Save").
    std::function<void(QWidget* screen, state::Container& c, const QString& sectionId, const QString& title)>
        renameSection;
    // The section menu's "Move to Page" and "Delete".
    std::function<void(QWidget* screen, state::Container& c, const QString& sectionId)> moveSectionToPage;
    std::function<void(QWidget* screen, state::Container& c, const QString& sectionId)> deleteSection;
    // The sort and filter panel the header's button opens.
    hub::SortFilterButton::PanelFactory sortFilterPanel;
};

// The hooks the Book Hub built now uses; registerPages() fills them.
BookHubHooks& bookHubHooks();

} // namespace penmark::library
