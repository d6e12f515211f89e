// Deleting a section of 10,000 books that no other section lists, with their
// links, through the hub (one transaction in steps, then one publication)
// against raw DELETEs of the same rows in one transaction.
#include "HubBench.h"

#include "app/hub/ContentHubNotifier.h"

#include <benchmark/benchmark.h>

#include <QFile>

using namespace penmark;
using namespace penmark::bench;

namespace {

QString g_path;
double g_ours = 0, g_raw = 0;
constexpr auto kSection = "section-0001";

void BM_SectionDelete(benchmark::State& state) {
    timeOnFreshCopies(state, g_path, g_ours, [&](const QString& path) {
        AppDatabase db(path);
        ContentHubNotifier hub(db);
        waitFor(hub.load(true));
        const double s = secondsOf([&] { waitFor(hub.deleteSections({kSection}, SectionDeleteMode::deleteBooks)); });
        if (hub.state().orderedSections.contains(kSection)) state.SkipWithError("section not deleted");
        return s;
    });
}

void BM_RawDelete(benchmark::State& state) {
    timeOnFreshCopies(state, g_path, g_raw, [&](const QString& path) {
        RawDb raw(path);
        sqlite3_exec(raw.db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
        const QList<QByteArray> ids = raw.textsWith("SELECT content_id FROM section_items WHERE section_id = ?", kSection);
        return secondsOf([&] {
            sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
            raw.execWith("DELETE FROM section_items WHERE section_id = ?", kSection);
            raw.execWith("DELETE FROM sections WHERE id = ?", kSection);
            raw.deleteContentRows(ids);
            sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
        });
    });
}

BENCHMARK(BM_RawDelete)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionDelete)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Four sections of 10,000 books on two pages; every book in one section.
    g_path = preparedLibrary("section_delete", LibraryShape{40000, 4, 2});
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("section_delete", g_ours, g_raw);
    benchmark::Shutdown();
    QFile::remove(g_path + ".work");
    return 0;
}
