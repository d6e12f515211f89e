// The home page's statistics recomputed after one change of the hub state
// (a book moved between two sections, as the hub publishes it) in a library
// of 100,000 books in 500 sections, against summing the same per-section
// counts in a plain loop.
#include "LibraryGenerator.h"

#include "app/home/HomeStats.h"
#include "data/hub/HubState.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

constexpr int kChanges = 200;

ContentTallies g_tallies;
QList<ContentHubState> g_states; // g_states[i + 1] is g_states[i] after one move
double g_ours = 0, g_floor = 0;

ContentHubState generatedState() {
    const GeneratedLibrary lib = makeLibrary(LibraryShape{100000, 500, 5});
    ContentHubState s = emptyLibraryState();
    s.orderedSections = lib.sectionIds;
    for (const QString& id : lib.sectionIds) s.sectionOrder.insert(id, {});
    for (const GeneratedBook& b : lib.books) {
        s.sectionOrder[b.series].append(b.id);
        g_tallies.insert(b.id, ItemTally{b.wordCount, writingStatusFromKey(b.status)});
    }
    s.sectionBookCounts = countBooksPerSection(s.sectionOrder);
    s.sectionWordCounts = computeSectionWordCounts(s.sectionOrder, g_tallies);
    s.sectionStatusCounts = computeSectionStatusCounts(s.sectionOrder, g_tallies);
    s.isLoaded = true;
    return s;
}

// The next state as the hub makes it: a copy that shares every list but the
// two it changes, with those two sections recounted.
ContentHubState movedOne(const ContentHubState& s, int round) {
    ContentHubState n = nextState(s);
    const QString from = s.orderedSections[round % s.orderedSections.size()];
    const QString to = s.orderedSections[(round * 7 + 3) % s.orderedSections.size()];
    QStringList& source = n.sectionOrder[from];
    if (source.isEmpty() || from == to) return n;
    const QString id = source.takeFirst();
    n.sectionOrder[to].append(id);
    return recountSectionTallies(n, {from, to}, g_tallies);
}

// What no rule can go below: the three sums and the section count.
qint64 plainSums(const ContentHubState& s) {
    qint64 books = 0, words = 0, statuses = 0;
    for (const qint64 n : s.sectionBookCounts) books += n;
    for (const qint64 n : s.sectionWordCounts) words += n;
    for (const StatusCounts& counts : s.sectionStatusCounts)
        for (const qint64 n : counts) statuses += n;
    return books + words + statuses + s.orderedSections.size();
}

void BM_PlainSums(benchmark::State& state) {
    for (auto _ : state) {
        qint64 sink = 0;
        const double s = secondsOf([&] {
            for (int i = 1; i <= kChanges; ++i) sink += plainSums(g_states[i]);
        });
        benchmark::DoNotOptimize(sink);
        state.SetIterationTime(s);
        keepBest(g_floor, s);
    }
}

void BM_HomeStats(benchmark::State& state) {
    for (auto _ : state) {
        home::HomeStatsCounter counter;
        counter.update(g_states[0]);
        qint64 sink = 0;
        const double s = secondsOf([&] {
            for (int i = 1; i <= kChanges; ++i) sink += counter.update(g_states[i]).totalBooks;
        });
        benchmark::DoNotOptimize(sink);
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

BENCHMARK(BM_PlainSums)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeStats)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    g_states << generatedState();
    for (int i = 0; i < kChanges; ++i) g_states << movedOne(g_states.last(), i);
    // The counter must agree with counting afresh, or the figure means nothing.
    home::HomeStatsCounter check;
    check.update(g_states[0]);
    if (check.update(g_states.last()) != home::computeHomeStats(g_states.last())) {
        std::fprintf(stderr, "home statistics disagree with a fresh count\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("home_stats", g_ours, g_floor);
    benchmark::Shutdown();
    return 0;
}
