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

QString freshCopy() {
    const QString copy = g_path + ".work";
    QFile::remove(copy);
    QFile::copy(g_path, copy);
    return copy;
}

void BM_PageDelete(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy();
        double s = 0;
        {
            AppDatabase db(path);
            ContentHubNotifier hub(db);
            waitFor(hub.load(true));
            s = secondsOf([&] { hub.deletePageContents(kPage, PageDeleteMode::deleteAll); });
            if (hub.state().sectionPageMapping.values().contains(kPage)) state.SkipWithError("page not deleted");
        }
        state.SetIterationTime(s);
        keepBest(g_ours, s);
        state.ResumeTiming();
    }
}

void BM_RawDelete(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy();
        double s = 0;
        {
            RawDb raw(path);
            sqlite3_exec(raw.db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
            QList<QByteArray> ids;
            sqlite3_stmt* q = raw.prepare("SELECT si.content_id FROM section_items si JOIN sections s ON s.id = "
                                          "si.section_id WHERE s.page_id = ?");
            sqlite3_bind_text(q, 1, kPage, -1, SQLITE_STATIC);
            while (sqlite3_step(q) == SQLITE_ROW) ids << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            sqlite3_finalize(q);
            s = secondsOf([&] {
                sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
                sqlite3_stmt* links = raw.prepare(
                    "DELETE FROM section_items WHERE section_id IN (SELECT id FROM sections WHERE page_id = ?)");
                sqlite3_bind_text(links, 1, kPage, -1, SQLITE_STATIC);
                sqlite3_step(links);
                sqlite3_finalize(links);
                sqlite3_stmt* rows = raw.prepare("DELETE FROM sections WHERE page_id = ?");
                sqlite3_bind_text(rows, 1, kPage, -1, SQLITE_STATIC);
                sqlite3_step(rows);
                sqlite3_finalize(rows);
                sqlite3_stmt* book = raw.prepare("DELETE FROM content_metadatas WHERE id = ?");
                for (const QByteArray& id : ids) {
                    sqlite3_bind_text(book, 1, id.constData(), int(id.size()), SQLITE_STATIC);
                    sqlite3_step(book);
                    sqlite3_reset(book);
                }
                sqlite3_finalize(book);
                sqlite3_stmt* page = raw.prepare("DELETE FROM hub_pages WHERE id = ?");
                sqlite3_bind_text(page, 1, kPage, -1, SQLITE_STATIC);
                sqlite3_step(page);
                sqlite3_finalize(page);
                sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
            });
        }
        state.SetIterationTime(s);
        keepBest(g_raw, s);
        state.ResumeTiming();
    }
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
