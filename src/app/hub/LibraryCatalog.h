#pragma once

#include "app/hub/ContentHubNotifier.h"
#include "app/hub/SearchRules.h"
#include "app/state/Container.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// What the library views look things up in, worked out once per state of
// the hub rather than at each keystroke or rebuild: every loaded book in hub
// order with its lowered texts, the suggestion candidates per scope and
// field, the tags a scope offers and the all-books list per sort and filter.
// Any publication of the hub drops them all; each is made again when next
// asked for.
namespace penmark {

class LibraryCatalog : public state::HolderBase {
public:
    explicit LibraryCatalog(const ContentHubNotifier& hub);

    // The hub state version the caches below belong to.
    qint64 version() const { return m_version; }

    // Every loaded book, list after list in the hub's order.
    const QList<ContentItem>& items();
    // The same books' lowered texts, position for position.
    const SearchIndex& searchable();

    // The search bar's suggestions for the query (searchSuggestions).
    QStringList suggestions(const QString& query, SearchField field, const std::optional<QString>& sectionId);
    // The tags the scope's loaded books carry, each once, in code-unit order:
    // a section's (those listed in its order), or every loaded book's.
    const QStringList& offeredTags(const std::optional<QString>& sectionId);
    // The all-books view's list: every loaded book, narrowed by the all-books
    // rules and always sorted.
    const QList<ContentItem>& allBooks(const SortFilterState& s);

private:
    void sync();

    const ContentHubNotifier& m_hub;
    qint64 m_version = -1;
    std::optional<QList<ContentItem>> m_items;
    std::optional<SearchIndex> m_searchable;
    QHash<QString, SuggestionCandidates> m_candidates; // by field and scope
    QHash<QString, QStringList> m_tags;                // by scope
    std::optional<std::pair<SortFilterState, QList<ContentItem>>> m_allBooks;
};

} // namespace penmark

namespace penmark::state {
extern const Provider<LibraryCatalog> libraryCatalogProvider;
} // namespace penmark::state
