// Opening a section of 10,000 books (its rows read and turned into items in
// the hub state) against the raw query that reads the same rows.
#include "HubBench.h"

#include "app/hub/ContentHubNotifier.h"

#include <benchmark/benchmark.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

QString g_path;
double g_ours = 0, g_raw = 0;
constexpr auto kSection = "section-0003";

void BM_SectionOpen(benchmark::State& state) {
    AppDatabase db(g_path);
    ContentHubNotifier hub(db);
    // The database is opened and the hub loaded once, ahead of the loop, so the timing holds
    // nothing but the opening of the section.
    waitFor(hub.load(true));
    for (auto _ : state) {
        // Nothing is waited for here, unlike the load above: the check below reads the state
        // directly after the call, so the items have to be there when it returns.
        const double s = secondsOf([&] { hub.loadSection(kSection); });
        state.SetIterationTime(s);
        keepBest(g_ours, s);
        if (sectionItems(hub.state(), kSection).size() != 10000) state.SkipWithError("section not loaded whole");
        // Puts the state back, outside the timing, so that the next round has to open the section
        // again instead of finding it loaded.
        hub.unloadSection(kSection);
    }
}

void BM_RawQuery(benchmark::State& state) {
    RawDb raw(g_path);
    for (auto _ : state) {
        const double s = secondsOf([&] {
            // Prepared and finalized inside the timing, so every round also pays for compiling the
            // query.
            sqlite3_stmt* q = raw.prepare(
                "SELECT cm.id, cm.title, cm.series, cm.summary, cm.cover_path, cm.tags, cm.doc_path, cm.added_at, "
                "cm.last_opened_at, cm.favorites, cm.status, cm.word_count, cm.deleted_at, cm.section_id, cm.page_id "
                "FROM section_items si JOIN content_metadatas cm ON cm.id = si.content_id "
                "WHERE si.section_id = ? ORDER BY si.position");
            // Parameters count from 1, while the columns below count from 0. The -1 lets SQLite
            // find the end of the text itself, and SQLITE_STATIC spares a copy, which is allowed
            // because the literal never goes away.
            sqlite3_bind_text(q, 1, kSection, -1, SQLITE_STATIC);
            qint64 bytes = 0;
            while (sqlite3_step(q) == SQLITE_ROW)
                for (int c = 0; c < 15; ++c) {
                    // Touching every column makes SQLite hand over each value. A text of 8 bytes
                    // adds 9, one for the pointer and eight for the length; a NULL adds 0.
                    if (sqlite3_column_type(q, c) == SQLITE_INTEGER) bytes += sqlite3_column_int64(q, c);
                    else bytes += (sqlite3_column_text(q, c) != nullptr) + sqlite3_column_bytes(q, c);
                }
            sqlite3_finalize(q);
            // Uses the sum, so the compiler cannot drop the reads that lead to it.
            benchmark::DoNotOptimize(bytes);
        });
        state.SetIterationTime(s);
        keepBest(g_raw, s);
    }
}

BENCHMARK(BM_RawQuery)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionOpen)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // 100,000 books in 10 sections: 10,000 books each.
    g_path = preparedLibrary("section_open", LibraryShape{100000, 10, 5});
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("section_open", g_ours, g_raw);
    benchmark::Shutdown();
    return 0;
}
