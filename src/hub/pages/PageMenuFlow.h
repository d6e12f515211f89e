#pragma once

#include "data/records/LibraryRecords.h"

class QWidget;

namespace penmark::state {
class Container;
}

// The page menu of a page and what its entries run: the sheet, then the
// create, rename or delete dialog, the write, and the notice after it
// ("Page "X" created", "Failed to delete page: ..."). Each step runs only
// while the screen that opened the menu is still shown.
namespace penmark::hub {

void showPageMenu(QWidget* screen, state::Container& c, const HubPageModel& page);

void createPageFlow(QWidget* screen, state::Container& c);
void renamePageFlow(QWidget* screen, state::Container& c, const HubPageModel& page);
// Counts what the deletion would take first: the choice dialog for a page
// with sections, the plain confirmation (naming the books it removes)
// otherwise.
void deletePageFlow(QWidget* screen, state::Container& c, const HubPageModel& page);

} // namespace penmark::hub
