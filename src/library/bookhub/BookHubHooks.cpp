#include "library/bookhub/BookHubHooks.h"

namespace penmark::library {

BookHubHooks& bookHubHooks() {
    static BookHubHooks hooks;
    return hooks;
}

} // namespace penmark::library
