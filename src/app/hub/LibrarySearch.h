#pragma once

#include "app/hub/LibraryCatalog.h"
#include "app/state/Container.h"

#include <QFutureWatcher>
#include <QList>
#include <QStringList>

// The library's search: the terms of globalSearchProvider under the field of
// searchFieldProvider, matched against every book of the library.
//
// Books are searched only once they are loaded, and on the overview none
// is, so while there are terms and no section is open the search first
// loads every section not loaded yet (the hub's lazy load, a section per
// turn of the event loop). A large library is then matched in a worker
// thread over the catalog's lowered texts, so typing never waits for it; a
// newer search or hub state drops the answer of an older one.
namespace penmark {

class LibrarySearch : public state::HolderBase {
    Q_OBJECT
public:
    // Up to this many books are matched at once on the main thread.
    static constexpr qsizetype kInlineLimit = 5000;

    explicit LibrarySearch(state::Container& c);
    ~LibrarySearch() override;

    // The terms searched for, once each in the order entered.
    const QStringList& terms() const { return m_terms; }
    // The books that match every term, in hub order; empty without terms.
    const QList<ContentItem>& results() const { return m_results; }
    // Sections are being loaded or books matched for the current terms.
    bool isBusy() const { return m_loadingAll || m_watcher != nullptr; }
    // "1 book found", "N books found".
    QString countText() const { return searchResultCountText(m_results.size()); }

signals:
    // New results (or busy() changed); changed() follows as well.
    void resultsChanged();

private:
    void scheduleRefresh();
    void refresh();
    void publish(QList<ContentItem> results);

    state::Container& m_c;
    ContentHubNotifier& m_hub;
    LibraryCatalog& m_catalog;
    QStringList m_terms;
    QList<ContentItem> m_results;
    bool m_refreshQueued = false;
    bool m_loadingAll = false;
    // The hub state at which loading every section failed: not tried again
    // until the hub changes.
    qint64 m_loadFailedAt = -1;
    // What the results (or the running match) were made for.
    struct Query {
        qint64 version = -1;
        QStringList terms;
        SearchField field = SearchField::allFields;
        bool operator==(const Query&) const = default;
    };
    std::optional<Query> m_done;
    QFutureWatcher<QList<qsizetype>>* m_watcher = nullptr;
};

// ---------------------------------------------------------- the terms

// Adds the text, trimmed, at the end; an empty text or one already there
// (exact comparison) changes nothing.
void addSearchTag(state::Container& c, const QString& text);
// Removes every term equal to the text.
void removeSearchTag(state::Container& c, const QString& text);
// No terms: the overview shows its sections again.
void clearGlobalSearch(state::Container& c);
inline void clearSearchTags(state::Container& c) { clearGlobalSearch(c); }
// Enter in the search field, "Add tag" or a chosen suggestion: adds the
// trimmed text as a term. Gives whether the field is to be emptied (any
// text that is not blank, also one already searched for).
bool submitSearchText(state::Container& c, const QString& text);

} // namespace penmark

namespace penmark::state {
extern const Provider<LibrarySearch> librarySearchProvider;
} // namespace penmark::state
