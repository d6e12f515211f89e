// A full hub load of 100,000 books in 500 sections on 5 pages against the
// raw SQL that reads the same ids and counts, and the peak resident size of
// the process that holds the loaded state.
#include "HubBench.h"

#include "data/hub/ContentHubLoader.h"

#include <benchmark/benchmark.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

QString g_path;
double g_ours = 0, g_raw = 0;
qint64 g_sections = 0, g_books = 0;

void BM_HubLoad(benchmark::State& state) {
    AppDatabase db(g_path);
    db.userVersion(); // opened outside the timing
    for (auto _ : state) {
        ContentHubLoader loader{ContentMetadataStore(db), SectionStore(db)};
        HubLoad result;
        const double s = secondsOf([&] { result = loader.load(); });
        state.SetIterationTime(s);
        keepBest(g_ours, s);
        g_sections = result.state.orderedSections.size();
        g_books = totalMembers(result.state.sectionOrder);
    }
}

// The ids of every section in order, then the word and status counts per
// section in one aggregate query.
void BM_RawSql(benchmark::State& state) {
    RawDb raw(g_path);
    for (auto _ : state) {
        const double s = secondsOf([&] {
            sqlite3_stmt* ids = raw.prepare(
                "SELECT section_id, content_id FROM section_items ORDER BY section_id, position");
            qint64 bytes = 0;
            while (sqlite3_step(ids) == SQLITE_ROW)
                bytes += sqlite3_column_bytes(ids, 0) + sqlite3_column_bytes(ids, 1) +
                         (sqlite3_column_text(ids, 0) != nullptr) + (sqlite3_column_text(ids, 1) != nullptr);
            sqlite3_finalize(ids);
            sqlite3_stmt* counts = raw.prepare(
                "SELECT si.section_id, cm.status, COUNT(*), SUM(cm.word_count) FROM section_items si "
                "JOIN content_metadatas cm ON cm.id = si.content_id GROUP BY si.section_id, cm.status");
            while (sqlite3_step(counts) == SQLITE_ROW)
                bytes += sqlite3_column_bytes(counts, 0) + sqlite3_column_int64(counts, 2) +
                         sqlite3_column_int64(counts, 3) + (sqlite3_column_text(counts, 1) != nullptr);
            sqlite3_finalize(counts);
            benchmark::DoNotOptimize(bytes);
        });
        state.SetIterationTime(s);
        keepBest(g_raw, s);
    }
}

BENCHMARK(BM_RawSql)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubLoad)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    g_path = preparedLibrary("hub_load", LibraryShape{100000, 500, 5});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("hub load: %lld sections, %lld book ids\n", static_cast<long long>(g_sections),
                static_cast<long long>(g_books));
    reportRatio("hub_load", g_ours, g_raw);
    reportLine(QStringLiteral("peak_rss_mb hub_load %1").arg(peakResidentMegabytes(), 0, 'f', 1));
    benchmark::Shutdown();
    return 0;
}
