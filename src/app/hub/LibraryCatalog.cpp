/*
 * Keeps what is worked out from the hub's state, such as the merged items, the search index and
 * the filtered book list, and builds each part when it is first asked for. Before a kept part is
 * used, sync() compares the hub's state version with the one the parts were made from. Methods
 * that return references point into these parts, so a reference should not be held across a
 * publication and a later call.
 */
#include "app/hub/LibraryCatalog.h"

#include "app/hub/HubProviders.h"
#include "app/hub/SortFilterRules.h"
#include "data/hub/HubState.h"

#include <QSet>

namespace penmark {

LibraryCatalog::LibraryCatalog(const ContentHubNotifier& hub) : m_hub(hub) {}

void LibraryCatalog::sync() {
    if (m_version == m_hub.stateVersion()) return;
    m_version = m_hub.stateVersion();
    // All parts go together, since each derives from the same state; keeping one would mix two
    // versions.
    m_items.reset();
    m_searchable.reset();
    m_candidates.clear();
    m_tags.clear();
    m_allBooks.reset();
}

const QList<ContentItem>& LibraryCatalog::items() {
    sync();
    if (!m_items) m_items = collectContentItems(m_hub.state());
    return *m_items;
}

const SearchIndex& LibraryCatalog::searchable() {
    sync();
    if (!m_searchable) m_searchable.emplace(items());
    return *m_searchable;
}

QStringList LibraryCatalog::suggestions(const QString& query, SearchField field,
                                        const std::optional<QString>& sectionId) {
    // Answered before sync(), so such a request builds nothing.
    if (query.isEmpty() || !fieldOffersSuggestions(field)) return {};
    sync();
    // For section abc the key ends in /s:abc, without a section in a bare slash; the s: keeps an
    // empty section id apart from no section. The query is not in the key, so further typing
    // filters the same candidates.
    const QString key = enumName(field) + QLatin1Char('/') + (sectionId ? QStringLiteral("s:") + *sectionId : QString());
    auto it = m_candidates.find(key);
    if (it == m_candidates.end())
        it = m_candidates.insert(key, suggestionCandidates(field, sectionId, m_hub.state().sectionOrder, items()));
    return suggestFrom(*it, query);
}

const QStringList& LibraryCatalog::offeredTags(const std::optional<QString>& sectionId) {
    sync();
    const QString key = sectionId ? QStringLiteral("s:") + *sectionId : QString();
    auto it = m_tags.find(key);
    if (it == m_tags.end()) {
        // The set drops tags that several books share; books without a tag list are passed over.
        QSet<QString> tags;
        for (const ContentItem& item : itemsInScope(sectionId, m_hub.state().sectionOrder, items()))
            if (item.tags)
                for (const QString& t : *item.tags) tags.insert(t);
        it = m_tags.insert(key, sortedTags(tags));
    }
    return *it;
}

const QList<ContentItem>& LibraryCatalog::allBooks(const SortFilterState& s) {
    sync();
    // Only the result for the latest settings is kept, so going back to earlier ones filters
    // again.
    if (!m_allBooks || m_allBooks->first != s) {
        // Read where the books are held, in hub order, rather than from a
        // merged copy of them all: only the list shown is copied.
        const ContentHubState& state = m_hub.state();
        // These pointers lead into m_items or the hub's state. They are used up by the filter call
        // below, before anything can be published.
        QList<const ContentItem*> books;
        if (m_items) {
            books.reserve(m_items->size());
            for (const ContentItem& item : *m_items) books << &item;
        } else {
            for (const QString& id : loadedSectionOrder(state)) {
                // An id without a loaded list is skipped, and constFind adds no empty entry for
                // it.
                const auto list = state.loadedSections.constFind(id);
                if (list != state.loadedSections.constEnd())
                    for (const ContentItem& item : *list) books << &item;
            }
        }
        m_allBooks = std::pair(s, filterAndSortContentItems(books, s, FilterRules::allBooks));
    }
    return m_allBooks->second;
}

} // namespace penmark

namespace penmark::state {
const Provider<LibraryCatalog> libraryCatalogProvider("libraryCatalogProvider", [](Container& c) {
    // Reading the hub's provider makes the hub if needed, which also queues its first load; the
    // catalog keeps a reference to it.
    return std::make_unique<LibraryCatalog>(c.read(contentHubProvider));
});
} // namespace penmark::state
