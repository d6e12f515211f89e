/*
 * Keeps the list of matching books in step with the search terms, the search field, the open
 * section and the hub. Changes queue a refresh, which empties the results when there are no terms,
 * first loads missing sections on the overview, or matches the terms against the catalog, at once
 * or in a worker. m_done holds what the last match was started for, so the same question is not
 * worked out twice. The free functions at the end edit the term list that the refresh reads.
 */
#include "app/hub/LibrarySearch.h"

#include "app/hub/HubProviders.h"
#include "app/hub/Steps.h"
#include "app/state/Providers.h"
#include "data/hub/HubState.h"

#include <QPromise>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace penmark {

namespace {

// Keeps each term at its first place. The comparison is exact, so "War" and "war" both stay here
// and become one only in loweredTerms.
QStringList distinct(const QStringList& terms) {
    QStringList out;
    for (const QString& t : terms)
        if (!out.contains(t)) out << t;
    return out;
}

bool allSectionsLoaded(const ContentHubState& s) {
    for (const QString& id : s.orderedSections)
        if (!s.loadedSectionIds.contains(id)) return false;
    return true;
}

// Matched in steps of this many books, looking between them whether the
// search is still wanted.
constexpr qsizetype kWorkerChunk = 4096;

} // namespace

LibrarySearch::LibrarySearch(state::Container& c)
    : m_c(c), m_hub(c.read(state::contentHubProvider)), m_catalog(c.read(state::libraryCatalogProvider)) {
    // Every source leads to the same queued refresh, which reads all current values afresh, so the
    // order in which the signals arrive does not matter.
    connect(&c.read(state::globalSearchProvider), &HolderBase::changed, this, &LibrarySearch::scheduleRefresh);
    connect(&c.read(state::searchFieldProvider), &HolderBase::changed, this, &LibrarySearch::scheduleRefresh);
    connect(&c.read(state::selectedSectionIdProvider), &HolderBase::changed, this, &LibrarySearch::scheduleRefresh);
    connect(&m_hub, &HolderBase::changed, this, &LibrarySearch::scheduleRefresh);
    connect(&m_hub, &ContentHubNotifier::loadStatusChanged, this, &LibrarySearch::scheduleRefresh);
    // Set at once so that terms() is right before the queued refresh has run.
    m_terms = distinct(c.value(state::globalSearchProvider));
    scheduleRefresh();
}

LibrarySearch::~LibrarySearch() {
    // The worker holds its own copies of the index and the query, so it may outlast this object;
    // cancelling makes it stop at its next chunk.
    if (m_watcher) m_watcher->future().cancel();
}

void LibrarySearch::scheduleRefresh() {
    // Several changes in one turn of the event loop end in a single refresh.
    if (m_refreshQueued) return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before the refresh, so a change made while it runs can queue another.
        m_refreshQueued = false;
        refresh();
    });
}

void LibrarySearch::publish(QList<ContentItem> results) {
    m_results = std::move(results);
    emit resultsChanged();
    emit changed();
}

void LibrarySearch::refresh() {
    m_terms = distinct(m_c.value(state::globalSearchProvider));
    if (m_terms.isEmpty()) {
        if (m_watcher) {
            m_watcher->future().cancel();
            m_watcher->deleteLater();
            m_watcher = nullptr;
        }
        // Without this, entering the same term again would equal m_done and leave the results
        // empty.
        m_done.reset();
        if (!m_results.isEmpty()) publish({});
        return;
    }
    // The end of the load schedules a refresh, which picks up terms changed meanwhile.
    if (m_loadingAll) return;
    const bool onOverview = !m_c.value(state::selectedSectionIdProvider).has_value();
    if (onOverview && m_hub.loadStatus() == ContentHubNotifier::LoadStatus::loaded &&
        m_loadFailedAt != m_hub.stateVersion() && !allSectionsLoaded(m_hub.state())) {
        m_loadingAll = true;
        emit resultsChanged();
        whenFinished<void>(this, m_hub.loadAllSections(), [this](const QFuture<void>& f) {
            m_loadingAll = false;
            try {
                // Rethrows what the load failed with. The copy shares the future's state and is
                // needed because f is const.
                QFuture<void>(f).waitForFinished();
            } catch (...) {
                // The books loaded so far are searched; the rest waits for
                // the next change of the hub.
                m_loadFailedAt = m_hub.stateVersion();
            }
            scheduleRefresh();
        });
        return;
    }

    const Query query{m_hub.stateVersion(), loweredTerms(m_terms), m_c.value(state::searchFieldProvider)};
    // Lowered terms are compared, so adding "War" beside "war" starts no new match.
    if (m_done == query) return;
    if (m_watcher) {
        m_watcher->future().cancel();
        m_watcher->deleteLater();
        m_watcher = nullptr;
    }
    // Noted before the match ends, so a refresh during a running match does not start it again.
    m_done = query;
    const QList<ContentItem> items = m_catalog.items();
    const SearchIndex lowered = m_catalog.searchable();
    const auto toItems = [items](const QList<qsizetype>& positions) {
        // The positions rise, each once: as many as there are books is every
        // book, and the catalog's list is shared rather than copied.
        if (positions.size() == items.size()) return items;
        QList<ContentItem> out;
        out.reserve(positions.size());
        for (qsizetype i : positions) out << items[i];
        return out;
    };
    if (lowered.size() <= kInlineLimit) {
        publish(toItems(matchingPositions(lowered, query.terms, query.field, 0, lowered.size())));
        return;
    }
    // The lists are shared with the catalog, never written while the worker
    // reads them: a new hub state makes new lists.
    QFuture<QList<qsizetype>> future = QtConcurrent::run([lowered, query](QPromise<QList<qsizetype>>& promise) {
        QList<qsizetype> found;
        for (qsizetype from = 0; from < lowered.size(); from += kWorkerChunk) {
            // Leaves without a result, which the finished handler takes as nothing to publish.
            if (promise.isCanceled()) return;
            // The end may pass the last book; matchingPositions cuts it. 10000 books give chunks
            // from 0, 4096 and 8192, the last ending at 10000.
            found << matchingPositions(lowered, query.terms, query.field, from, from + kWorkerChunk);
        }
        promise.addResult(found);
    });
    m_watcher = new QFutureWatcher<QList<qsizetype>>(this);
    connect(m_watcher, &QFutureWatcherBase::finished, this, [this, watcher = m_watcher, toItems] {
        watcher->deleteLater();
        // A newer search has replaced this watcher, or the terms were cleared, so its answer is
        // dropped.
        if (watcher != m_watcher) return;
        m_watcher = nullptr;
        const QFuture<QList<qsizetype>> f = watcher->future();
        if (f.isCanceled() || f.resultCount() == 0) return;
        publish(toItems(f.result()));
    });
    // Set after connecting, so the finished signal cannot be missed.
    m_watcher->setFuture(future);
    // Tells listeners that isBusy() is now true; the former results stay until the worker's are
    // published.
    emit resultsChanged();
}

// ---------------------------------------------------------------- terms

void addSearchTag(state::Container& c, const QString& text) {
    const QString tag = text.trimmed();
    auto& terms = c.read(state::globalSearchProvider);
    if (tag.isEmpty() || terms.value().contains(tag)) return;
    terms.set(terms.value() + QStringList{tag});
}

void removeSearchTag(state::Container& c, const QString& text) {
    auto& terms = c.read(state::globalSearchProvider);
    QStringList next = terms.value();
    // The text is compared as given, without the trimming addSearchTag does.
    next.removeAll(text);
    terms.set(next);
}

void clearGlobalSearch(state::Container& c) { c.read(state::globalSearchProvider).set({}); }

bool submitSearchText(state::Container& c, const QString& text) {
    if (text.trimmed().isEmpty()) return false;
    addSearchTag(c, text);
    return true;
}

} // namespace penmark

namespace penmark::state {
const Provider<LibrarySearch> librarySearchProvider(
    "librarySearchProvider", [](Container& c) { return std::make_unique<LibrarySearch>(c); });
} // namespace penmark::state
