/*
 * Stores page factories under the index of pageDestination(), so destinations that share a page
 * share one entry, and registering again replaces it.
 */
#include "app/shell/PageRegistry.h"

namespace penmark::shell {

PageRegistry& PageRegistry::instance() {
    static PageRegistry registry;
    return registry;
}

void PageRegistry::registerPage(Destination destination, Factory factory, PageLifetime lifetime) {
    m_pages.insert(destinationIndex(pageDestination(destination)), Page{std::move(factory), lifetime});
}

void PageRegistry::unregisterPage(Destination destination) {
    m_pages.remove(destinationIndex(pageDestination(destination)));
}

std::optional<PageRegistry::Page> PageRegistry::page(Destination destination) const {
    auto it = m_pages.constFind(destinationIndex(pageDestination(destination)));
    // An entry with an empty factory counts as unregistered, so callers can invoke what they get.
    if (it == m_pages.constEnd() || !it->factory) return std::nullopt;
    return *it;
}

} // namespace penmark::shell
