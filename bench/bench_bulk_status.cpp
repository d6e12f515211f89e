// A status change of 10,000 books through the hub (chunked writes, one
// publication, recounts) against the raw UPDATE of the same rows in one
// transaction.
#include "HubBench.h"

#include "app/hub/ContentHubNotifier.h"

#include <benchmark/benchmark.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

// Times a status change of the same 10,000 ids through ContentHubNotifier and through a bare
// prepared UPDATE, then reports the two times against each other. main must fill g_path and g_ids
// before the benchmarks run, because both sides read them. Each side passes its times through
// keepBest into g_ours or g_raw, which reportRatio reads once the run is over.
QString g_path;
QStringList g_ids;
double g_ours = 0, g_raw = 0;

// Every tenth book: the change touches every section.
QStringList tenThousandIds() {
    QStringList ids;
    // The last group is i padded to twelve decimal digits: i = 10 ends in 000000000010. i stops at
    // 99,990, which gives 10,000 ids.
    for (int i = 0; i < 100000; i += 10) ids << QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QChar('0'));
    return ids;
}

void BM_BulkStatus(benchmark::State& state) {
    AppDatabase db(g_path);
    ContentHubNotifier hub(db);
    waitFor(hub.load(true));
    int round = 0;
    for (auto _ : state) {
        // Alternates, onHold in round 0 and completed in round 1, so no round repeats the status
        // the one before it wrote.
        const ContentStatus status = round++ % 2 ? ContentStatus::completed : ContentStatus::onHold;
        const double s = secondsOf([&] { waitFor(hub.bulkUpdateStatus(g_ids, status)); });
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

void BM_RawUpdate(benchmark::State& state) {
    RawDb raw(g_path);
    sqlite3_exec(raw.db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
    int round = 0;
    for (auto _ : state) {
        const char* status = round++ % 2 ? "idea" : "editing";
        const double s = secondsOf([&] {
            sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* u = raw.prepare("UPDATE content_metadatas SET status = ? WHERE id = ?");
            for (const QString& id : g_ids) {
                const QByteArray utf8 = id.toUtf8();
                // The status is a string literal that outlives the statement, so SQLite may keep
                // the pointer. The id's bytes die with each pass and have to be copied.
                sqlite3_bind_text(u, 1, status, -1, SQLITE_STATIC);
                sqlite3_bind_text(u, 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                sqlite3_step(u);
                // SQLite refuses new bindings on a stepped statement until it is reset.
                sqlite3_reset(u);
            }
            sqlite3_finalize(u);
            sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
        });
        state.SetIterationTime(s);
        keepBest(g_raw, s);
    }
}

BENCHMARK(BM_RawUpdate)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkStatus)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    g_path = preparedLibrary("bulk_status", LibraryShape{100000, 500, 5});
    g_ids = tenThousandIds();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("bulk_status", g_ours, g_raw);
    benchmark::Shutdown();
    return 0;
}
