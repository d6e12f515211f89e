// The library search over all 100,000 books of a generated library, every
// section loaded: the match of one and of three terms over All Fields, and
// the suggestions for one keystroke, each against a plain loop of
// QString::contains over fields lower-cased beforehand (the suggestions'
// loop stopping at five candidates).
#include "HubBench.h"

#include "app/hub/ContentHubNotifier.h"
#include "app/hub/LibraryCatalog.h"
#include "app/hub/SearchRules.h"
#include "data/hub/HubState.h"

#include <benchmark/benchmark.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

QString g_path;
double g_match = 0, g_matchFloor = 0, g_suggest = 0, g_suggestFloor = 0;

// The terms of one inner list must all match. "book 12" is a single term with a space in it, not
// two.
const QList<QStringList> kSearches = {{"winter"}, {"book 12", "humour", "chapter 9"}};
const QStringList kKeystrokes = {"w", "wi", "win", "zz", "epic"};

// The member order matters: the hub is built on the database and the catalog on the hub, and they
// are destroyed in reverse. The sections are loaded only after the hub's own load has finished.
struct Loaded {
    AppDatabase db;
    ContentHubNotifier hub;
    LibraryCatalog catalog;
    explicit Loaded(const QString& path) : db(path), hub(db), catalog(hub) {
        waitFor(hub.load(true));
        waitFor(hub.loadAllSections());
        catalog.searchable();
        // The match benchmark passes 100000 as the end of its range, so any other number of books
        // would make the comparison meaningless.
        if (catalog.items().size() != 100000) std::abort();
    }
};
// Points to a local of main that outlives the benchmark run; nothing is deleted through it.
Loaded* g_loaded = nullptr;

// The floor's fields: the same texts, lowered once, in plain lists.
struct FloorBook {
    // main fills this by position in braces, so a change in the order of the members has to be
    // made there too.
    QString title, summary, status, statusLabel;
    QStringList tags;
};
QList<FloorBook> g_floorBooks;
QStringList g_floorCandidates;

void BM_SearchMatch(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype found = 0;
        const double s = secondsOf([&] {
            for (const QStringList& terms : kSearches) {
                // The match yields positions, which index catalog.items(). Lowering the terms is
                // part of the time here, as it is in the floor.
                const QList<qsizetype> at = matchingPositions(g_loaded->catalog.searchable(), loweredTerms(terms),
                                                              SearchField::allFields, 0, 100000);
                // Copying the hits into a list is timed as well, whereas the floor merely counts
                // its hits.
                QList<ContentItem> results;
                results.reserve(at.size());
                for (qsizetype i : at) results << g_loaded->catalog.items()[i];
                found += results.size();
            }
        });
        benchmark::DoNotOptimize(found);
        state.SetIterationTime(s);
        keepBest(g_match, s);
    }
}

void BM_SearchMatchFloor(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype found = 0;
        const double s = secondsOf([&] {
            for (const QStringList& terms : kSearches) {
                QStringList lowered;
                for (const QString& t : terms) lowered << t.toLower();
                for (const FloorBook& b : g_floorBooks) {
                    // A book counts when every term is found in at least one field, and different
                    // terms may be found in different fields. With "book 12" in the title and
                    // "humour" among the tags, it still fails if "chapter 9" is nowhere; the first
                    // missing term ends the work on that book.
                    bool all = true;
                    for (const QString& t : lowered) {
                        bool any = b.title.contains(t) || b.summary.contains(t);
                        // Once a field has matched, the short circuit skips the remaining contains
                        // calls, though the loop still passes over the tags.
                        for (const QString& tag : b.tags) any = any || tag.contains(t);
                        any = any || b.status.contains(t) || b.statusLabel.contains(t);
                        if (!any) {
                            all = false;
                            break;
                        }
                    }
                    found += all;
                }
            }
        });
        benchmark::DoNotOptimize(found);
        state.SetIterationTime(s);
        keepBest(g_matchFloor, s);
    }
}

void BM_SearchSuggest(benchmark::State& state) {
    // The candidates are made once per state of the hub, as the search bar
    // asks again at every keystroke.
    g_loaded->catalog.suggestions("w", SearchField::allFields, std::nullopt);
    for (auto _ : state) {
        qsizetype n = 0;
        const double s = secondsOf([&] {
            for (const QString& q : kKeystrokes)
                n += g_loaded->catalog.suggestions(q, SearchField::allFields, std::nullopt).size();
        });
        benchmark::DoNotOptimize(n);
        state.SetIterationTime(s);
        keepBest(g_suggest, s);
    }
}

void BM_SearchSuggestFloor(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype n = 0;
        const double s = secondsOf([&] {
            for (const QString& q : kKeystrokes) {
                const QString lower = q.toLower();
                int got = 0;
                for (const QString& c : g_floorCandidates) {
                    if (!c.contains(lower)) continue;
                    // Counts the hit and stops at the fifth, so a keystroke adds between 0 and 5.
                    // One with fewer than five hits reads the whole candidate list.
                    if (++got == 5) break;
                }
                n += got;
            }
        });
        benchmark::DoNotOptimize(n);
        state.SetIterationTime(s);
        keepBest(g_suggestFloor, s);
    }
}

BENCHMARK(BM_SearchMatchFloor)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMatch)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSuggestFloor)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSuggest)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    g_path = preparedLibrary("search", LibraryShape{100000, 500, 5});
    // Created before the hub, whose loads are waited for while Loaded is being built.
    QCoreApplication app(argc, argv);
    Loaded loaded(g_path);
    g_loaded = &loaded;
    // Holds titles and tags in their original spelling, so a tag shared by many books becomes one
    // candidate. Two spellings that differ only in case both stay.
    QSet<QString> seen;
    for (const ContentItem& item : loaded.catalog.items()) {
        // A book without a summary gets an empty one, in which none of the search terms can be
        // found.
        FloorBook b{item.title.toLower(), item.summary.value_or(QString()).toLower(),
                    writingStatusKey(item.status).toLower(), writingStatusLabel(item.status).toLower(), {}};
        for (const QString& t : item.tags.value_or(QStringList())) b.tags << t.toLower();
        g_floorBooks << b;
        for (const QString& c : QStringList{item.title} + item.tags.value_or(QStringList()))
            if (!seen.contains(c)) {
                seen.insert(c);
                g_floorCandidates << c.toLower();
            }
    }
    // The status labels come last, so the floor reaches them only when titles and tags gave fewer
    // than five hits.
    for (WritingStatus s : kAllWritingStatuses) g_floorCandidates << writingStatusLabel(s).toLower();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("search_match", g_match, g_matchFloor);
    reportRatio("search_suggest", g_suggest, g_suggestFloor);
    benchmark::Shutdown();
    return 0;
}
