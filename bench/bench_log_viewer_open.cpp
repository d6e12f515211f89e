// Opening a 50 MB log in the viewer and searching it (the off-thread read,
// then the highlight runs of a search) against the bare work: QFile::readAll
// and an indexOf loop over the same text.
#include "LibraryGenerator.h"

#include "data/log/LogActions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

double g_ours = 0, g_floor = 0;
// The bare loop ignores case, so every error line counts twice, once for "[ERROR]" and once for
// "error:". The info lines hold no match.
const QString kSearch = QStringLiteral("error");

const QString& logPath() {
    // Has to be declared before the path that is built from it. Being static, it keeps the
    // directory until the program ends and then removes it with the log.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("log_2026-01-01.log");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        const QByteArray line = "[INFO] [App] [2026-01-01] [09:00:00] 'hub_loaded' | sections: 500 | books: 100000\n";
        const QByteArray err = "[ERROR] [App] [2026-01-01] [09:00:01] 'export failed' | error: 'disk full'\n";
        qint64 written = 0;
        for (int i = 0; written < 50LL * 1024 * 1024; ++i) written += f.write(i % 50 == 0 ? err : line);
        return p;
    }();
    return path;
}

void BM_LogViewerOpen(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype matches = 0;
        const double s = secondsOf([&] {
            QFuture<QString> text = readLogFileAsync(logPath());
            // Blocks until the other thread has finished, so the time runs from the request to the
            // complete text.
            text.waitForFinished();
            // The flag adds 1 for a highlighted run and 0 for the plain text between.
            for (const TextRun& r : highlightMatches(text.result(), kSearch)) matches += r.highlighted;
        });
        benchmark::DoNotOptimize(matches);
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

void BM_BareReadAndIndexOf(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype matches = 0;
        const double s = secondsOf([&] {
            QFile f(logPath());
            f.open(QIODevice::ReadOnly);
            const QString text = QString::fromUtf8(f.readAll());
            // Each search resumes behind the last match, so matches never overlap: one at offset 1
            // continues at 6, as the term has five letters. A result of -1 ends the loop.
            for (qsizetype at = text.indexOf(kSearch, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(kSearch, at + kSearch.size(), Qt::CaseInsensitive))
                ++matches;
        });
        benchmark::DoNotOptimize(matches);
        state.SetIterationTime(s);
        keepBest(g_floor, s);
    }
}

BENCHMARK(BM_LogViewerOpen)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadAndIndexOf)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Writes the log now. Both benchmarks call logPath inside their timed part, and the first of
    // them would otherwise be charged for creating 50 MB.
    logPath();
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("log_viewer_open", g_ours, g_floor);
    benchmark::Shutdown();
    return 0;
}
