#pragma once

#include "hub/HubPanels.h"
#include "hub/PageNavigationBar.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace penmark::state {
class Container;
}

// The entries of other screens that the Book Hub reaches by name: the
// floating Actions button and its sheet, the import choice, the import of
// dropped files, the page menu, the section menu's page and delete entries,
// the rename of a section and the sort and filter panel. Each is none until
// the screen that owns it is wired here; the Book Hub then leaves its place
// empty (or the entry out of its menu).
namespace penmark::library {

struct BookHubHooks {
    // The Actions button over the hub's lower corner. isShown tells whether
    // the hub is still shown; openSection gives the open section, if any.
    std::function<QWidget*(QWidget* parent, state::Container& c, std::function<bool()> isShown,
                           std::function<std::optional<QString>()> openSection)>
        actionsButton;
    // The import choice sheet (documents, folder, check for changes), as the
    // empty library's two cards open it.
    std::function<void(QWidget* screen, state::Container& c)> importChoice;
    // Files and folders dropped on the hub.
    std::function<void(QWidget* screen, state::Container& c, const QStringList& paths)> importDropped;
    // The page menu of a page (long press on a dot, "Page Options").
    hub::PageMenuAction pageMenu;
    // The section menu's "Move to Page" and "Delete".
    std::function<void(QWidget* screen, state::Container& c, const QString& sectionId)> moveSectionToPage;
    std::function<void(QWidget* screen, state::Container& c, const QString& sectionId)> deleteSection;
    // The sort and filter panel the header's button opens.
    hub::SortFilterButton::PanelFactory sortFilterPanel;
};

// The hooks the Book Hub built now uses; registerPages() fills them.
BookHubHooks& bookHubHooks();

} // namespace penmark::library
