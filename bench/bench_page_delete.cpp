// Deleting a page of 20,000 books with "delete_all" through the hub (links,
// section rows, book rows and the page in one transaction, then one
// publication) against raw DELETEs of the same rows in one transaction.
#include "HubBench.h"

#include "app/hub/ContentHubNotifier.h"

#include <benchmark/benchmark.h>

#include <QFile>

using namespace penmark;
using namespace penmark::bench;

namespace {

QString g_path;
double g_ours = 0, g_raw = 0;
constexpr auto kPage = "page-1";

void BM_PageDelete(benchmark::State& state) {
    timeOnFreshCopies(state, g_path, g_ours, [&](const QString& path) {
        AppDatabase db(path);
        ContentHubNotifier hub(db);
        waitFor(hub.load(true));
        const double s = secondsOf([&] { hub.deletePageContents(kPage, PageDeleteMode::deleteAll); });
        if (hub.state().sectionPageMapping.values().contains(kPage)) state.SkipWithError("page not deleted");
        return s;
    });
}

void BM_RawDelete(benchmark::State& state) {
    timeOnFreshCopies(state, g_path, g_raw, [&](const QString& path) {
        RawDb raw(path);
        sqlite3_exec(raw.db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
        const QList<QByteArray> ids = raw.textsWith(
            "SELECT si.content_id FROM section_items si JOIN sections s ON s.id = si.section_id WHERE s.page_id = ?", kPage);
        return secondsOf([&] {
            sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
            raw.execWith("DELETE FROM section_items WHERE section_id IN (SELECT id FROM sections WHERE page_id = ?)", kPage);
            raw.execWith("DELETE FROM sections WHERE page_id = ?", kPage);
            raw.deleteContentRows(ids);
            raw.execWith("DELETE FROM hub_pages WHERE id = ?", kPage);
            sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
        });
    });
}

BENCHMARK(BM_RawDelete)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDelete)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Four sections of 10,000 books on two pages: "page-1" holds two, 20,000 books.
    g_path = preparedLibrary("page_delete", LibraryShape{40000, 4, 2});
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("page_delete", g_ours, g_raw);
    benchmark::Shutdown();
    QFile::remove(g_path + ".work");
    return 0;
}
