/*
 * Keeps the one shared set of hooks, built on first use with only the sort panel set.
 */
#include "library/bookhub/BookHubHooks.h"

#include "import/sortfilter/SortFilterPanel.h"

namespace penmark::library {

BookHubHooks& bookHubHooks() {
    static BookHubHooks hooks = [] {
        BookHubHooks h;
        h.sortFilterPanel = &import::SortFilterPanel::create;
        return h;
    }();
    return hooks;
}

} // namespace penmark::library
