// The start-up checks (the read-only integrity check with its recovery
// decision, then the full-text validation) against the bare SQLite work
// they consist of: PRAGMA integrity_check and the two row counts.
#include "LibraryGenerator.h"

#include "data/db/AppDatabase.h"
#include "data/fts/FtsIndexMaintainer.h"
#include "data/recovery/DatabaseCheck.h"
#include "data/recovery/StartupChecks.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

// Each benchmark fills one of these through keepBest, and main reads both for the ratio, so both
// must have run by then.
double g_ours = 0, g_floor = 0;

// The static is set on the first call and reused after that. main makes that call before the
// benchmarks run, so preparing the library falls outside their timings.
const QString& libraryPath() {
    static const QString path = indexedLibraryPath("startup_checks");
    return path;
}

void BM_StartupChecks(benchmark::State& state) {
    for (auto _ : state) {
        recovery::forgetDatabaseChecks(); // a new start
        const double s = secondsOf([&] {
            const auto outcome = recovery::runStartupHealthChecks(libraryPath());
            if (outcome.blockingError || outcome.recovery) state.SkipWithError("the library did not pass");
            // Opening and closing this connection happen inside the timed lambda, as they do in
            // the bare run, so both sides carry that cost.
            AppDatabase db(libraryPath());
            FtsIndexMaintainer(db).validateFtsAtStartup();
        });
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

void BM_BareIntegrityCheck(benchmark::State& state) {
    for (auto _ : state) {
        const double s = secondsOf([&] {
            sqlite3* db = nullptr;
            sqlite3_open_v2(libraryPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            // With no callback, sqlite3_exec steps through the result rows and drops them.
            // integrity_check reports damage as rows, so SQLITE_OK here means that the statement
            // ran, not that the database is sound.
            for (const char* sql : {"PRAGMA integrity_check", "SELECT COUNT(*) FROM metadata_fts_docsize",
                                    "SELECT COUNT(*) FROM content_metadatas"})
                if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
                    state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_close(db);
        });
        state.SetIterationTime(s);
        keepBest(g_floor, s);
    }
}

BENCHMARK(BM_StartupChecks)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareIntegrityCheck)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    libraryPath();
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("startup_checks", g_ours, g_floor);
    benchmark::Shutdown();
    return 0;
}
