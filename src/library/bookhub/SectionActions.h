#pragma once

#include "library/bookhub/BookHubHooks.h"

namespace penmark::state {
class Container;
}

namespace penmark::library {

// Binds the Book Hub's page menu, section rename, "Move to Page" and
// "Delete" to the hub's dialogs and flows over the container's holders.
void bindSectionActions(BookHubHooks& hooks, state::Container& c);

} // namespace penmark::library
