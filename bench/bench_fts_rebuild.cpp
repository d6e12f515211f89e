// The full-text rebuild (a new index beside the live one, checked and swapped
// in with its triggers) against FTS5's bare 'rebuild' command on the same
// 100,000-book library.
#include "LibraryGenerator.h"

#include "data/db/AppDatabase.h"
#include "data/fts/FtsIndexMaintainer.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

// Times FtsIndexMaintainer's rebuild against FTS5's own command on one shared library file.
// libraryPath() prepares that file once, and main calls it before the run so that neither side's
// timing includes it. Each side keeps one connection open for all of its rounds.
double g_ours = 0, g_floor = 0;

const QString& libraryPath() {
    static const QString path = indexedLibraryPath("fts_rebuild");
    return path;
}

void BM_FtsRebuild(benchmark::State& state) {
    AppDatabase db(libraryPath());
    db.userVersion(); // open outside the timing
    for (auto _ : state) {
        const double s = secondsOf([&] { FtsIndexMaintainer(db).rebuild(); });
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

void BM_BareFts5Rebuild(benchmark::State& state) {
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error and not a new, empty database.
    sqlite3_open_v2(libraryPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        const double s = secondsOf([&] {
            // FTS5 takes commands as inserts into the column named after the table; this one drops
            // the index and builds it again from its content. With no BEGIN the statement commits
            // by itself, so the commit is timed too.
            if (sqlite3_exec(db, "INSERT INTO metadata_fts(metadata_fts) VALUES ('rebuild')", nullptr, nullptr,
                             nullptr) != SQLITE_OK)
                state.SkipWithError(sqlite3_errmsg(db));
        });
        state.SetIterationTime(s);
        keepBest(g_floor, s);
    }
    sqlite3_close(db);
}

BENCHMARK(BM_FtsRebuild)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFts5Rebuild)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    libraryPath();
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("fts_rebuild", g_ours, g_floor);
    benchmark::Shutdown();
    return 0;
}
