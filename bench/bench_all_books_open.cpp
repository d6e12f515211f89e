// Opening the all-books view of 100,000 books: every section loaded through
// the hub's lazy section load, the list narrowed and sorted by title, against
// one SELECT of all rows and a std::sort by lower-cased title. The first
// paint of the grid is not part of it: the view comes with the screens.
#include "HubBench.h"

#include "app/hub/ContentHubNotifier.h"
#include "app/hub/LibraryCatalog.h"
#include "data/hub/HubState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace penmark;
using namespace penmark::bench;

namespace {

QString g_path;
// Best seconds of each side; they stay 0 until a benchmark has run, which keepBest takes as no
// time yet.
double g_ours = 0, g_raw = 0;

// Each iteration builds a new hub and waits for its first load outside the timer, so no sections
// carry over from the run before. Only loadAllSections and the sorted listing are timed.
void BM_AllBooksOpen(benchmark::State& state) {
    AppDatabase db(g_path);
    SortFilterState byTitle;
    byTitle.sortBy = SortField::title;
    byTitle.ascending = true;
    for (auto _ : state) {
        ContentHubNotifier hub(db);
        waitFor(hub.load(true));
        LibraryCatalog catalog(hub);
        qsizetype shown = 0;
        const double s = secondsOf([&] {
            waitFor(hub.loadAllSections());
            shown = catalog.allBooks(byTitle).size();
        });
        if (shown != 100000) state.SkipWithError("not every book listed");
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

void BM_RawSelectAndSort(benchmark::State& state) {
    RawDb raw(g_path);
    for (auto _ : state) {
        const double s = secondsOf([&] {
            sqlite3_stmt* q = raw.prepare(
                "SELECT id, title, series, summary, cover_path, tags, doc_path, added_at, last_opened_at, favorites, "
                "status, word_count, deleted_at, section_id, page_id FROM content_metadatas");
            std::vector<std::pair<QString, qint64>> rows;
            rows.reserve(100000);
            qint64 bytes = 0;
            while (sqlite3_step(q) == SQLITE_ROW) {
                // Touches all 15 selected columns, so this bound must follow the SELECT list. The
                // sum gives the reads a use; a NULL adds 0 and the text "idea" adds 1 + 4.
                for (int c = 0; c < 15; ++c) {
                    if (sqlite3_column_type(q, c) == SQLITE_INTEGER) bytes += sqlite3_column_int64(q, c);
                    else bytes += (sqlite3_column_text(q, c) != nullptr) + sqlite3_column_bytes(q, c);
                }
                const auto* title = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
                // The sort key is lower-cased once per row, not in each comparison, and the row
                // number goes with it. The order is by text, so "book 10 of" comes before "book 2
                // of".
                rows.emplace_back(QString::fromUtf8(title, sqlite3_column_bytes(q, 1)).toLower(), qint64(rows.size()));
            }
            sqlite3_finalize(q);
            std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            benchmark::DoNotOptimize(bytes);
            benchmark::DoNotOptimize(rows.data());
        });
        state.SetIterationTime(s);
        keepBest(g_raw, s);
    }
}

// Manual time makes the seconds passed to SetIterationTime the reported ones, which keeps the
// set-up out of the result.
BENCHMARK(BM_RawSelectAndSort)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllBooksOpen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Made before the application object because preparedLibrary forks. The book count must agree
    // with the check in BM_AllBooksOpen.
    g_path = preparedLibrary("all_books_open", LibraryShape{100000, 500, 5});
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("all_books_open", g_ours, g_raw);
    benchmark::Shutdown();
    return 0;
}
