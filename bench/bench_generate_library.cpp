// Writing a whole library through the typed layer against bare sqlite3.
#include "LibraryGenerator.h"

#include "data/db/AppDatabase.h"
#include "data/db/Schema.h"

#include <benchmark/benchmark.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

// Times writeLibraryTyped against writeLibraryRaw on the same generated books, which library()
// makes once and keeps in memory. Each round of either side writes into a database newly prepared
// by freshDatabase, so no round meets the rows of another. main calls library() before the run to
// keep the generation out of the first timing.
const GeneratedLibrary& library() {
    static const GeneratedLibrary lib = makeLibrary(LibraryShape{});
    return lib;
}

double g_typed = 0, g_raw = 0;

// A new database with its schema, so both sides write into the same tables.
QString freshDatabase(const QString& name) {
    const QString path = tempDatabasePath(name);
    AppDatabase db(path);
    db.execute(QString::fromLatin1(schema::kCreateFtsStateTable));
    return path;
}

void BM_TypedLayer(benchmark::State& state) {
    for (auto _ : state) {
        const QString path = freshDatabase("typed");
        AppDatabase db(path);
        db.userVersion(); // open outside the timing
        // Converted once, on the first round and before the clock starts, so the typed side is
        // timed on its writes and not on building the companions.
        static const auto books = bookCompanions(library());
        const double s = secondsOf([&] { writeLibraryTyped(db, library(), books); });
        state.SetIterationTime(s);
        keepBest(g_typed, s);
    }
}

void BM_RawSqlite(benchmark::State& state) {
    for (auto _ : state) {
        const QString path = freshDatabase("raw");
        const double s = secondsOf([&] { writeLibraryRaw(path, library()); });
        state.SetIterationTime(s);
        keepBest(g_raw, s);
    }
}

BENCHMARK(BM_TypedLayer)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqlite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    library();
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("generate_library", g_typed, g_raw);
    benchmark::Shutdown();
    return 0;
}
