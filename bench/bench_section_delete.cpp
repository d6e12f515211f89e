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

// A fresh copy of the library for each round: the deletion is for good.
QString freshCopy() {
    const QString copy = g_path + ".work";
    QFile::remove(copy);
    QFile::copy(g_path, copy);
    return copy;
}

void BM_SectionDelete(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy();
        double s = 0;
        {
            AppDatabase db(path);
            ContentHubNotifier hub(db);
            waitFor(hub.load(true));
            s = secondsOf([&] { waitFor(hub.deleteSections({kSection}, SectionDeleteMode::deleteBooks)); });
            if (hub.state().orderedSections.contains(kSection)) state.SkipWithError("section not deleted");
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
            sqlite3_stmt* q = raw.prepare("SELECT content_id FROM section_items WHERE section_id = ?");
            sqlite3_bind_text(q, 1, kSection, -1, SQLITE_STATIC);
            while (sqlite3_step(q) == SQLITE_ROW) ids << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
            sqlite3_finalize(q);
            s = secondsOf([&] {
                sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
                sqlite3_stmt* links = raw.prepare("DELETE FROM section_items WHERE section_id = ?");
                sqlite3_bind_text(links, 1, kSection, -1, SQLITE_STATIC);
                sqlite3_step(links);
                sqlite3_finalize(links);
                sqlite3_stmt* row = raw.prepare("DELETE FROM sections WHERE id = ?");
                sqlite3_bind_text(row, 1, kSection, -1, SQLITE_STATIC);
                sqlite3_step(row);
                sqlite3_finalize(row);
                sqlite3_stmt* book = raw.prepare("DELETE FROM content_metadatas WHERE id = ?");
                for (const QByteArray& id : ids) {
                    sqlite3_bind_text(book, 1, id.constData(), int(id.size()), SQLITE_STATIC);
                    sqlite3_step(book);
                    sqlite3_reset(book);
                }
                sqlite3_finalize(book);
                sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
            });
        }
        state.SetIterationTime(s);
        keepBest(g_raw, s);
        state.ResumeTiming();
    }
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
