// 500 cover thumbnails made through the cache (its pool, the freshness
// check, the PNG write beside the target and the trim of the folder after
// each one) against the bare work on the same files and the same number of
// threads: QImageReader decodes at 200 x 300 and plain PNG file writes.
#include "LibraryGenerator.h"

#include "data/covers/CoverThumbnailCache.h"
#include "data/folders/DataFolders.h"
#include "data/library/PortablePath.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

using namespace penmark;
using namespace penmark::bench;

namespace {

// Times 500 cover thumbnails made by CoverThumbnailCache against the same decodes and PNG writes
// done directly on a thread pool. Both sides take their work from covers(), which builds the
// library and its cover files once. The cache side ends its timing when every request has been
// answered by a signal, the bare side when blockingMap returns. Each empties its output folder
// before the clock starts.
double g_ours = 0, g_floor = 0;
constexpr int kCovers = 500;

struct Cover {
    QString id;
    QString storedPath; // as the library row holds it
    QString file;
};

const QList<Cover>& covers() {
    static const QList<Cover> list = [] {
        // 500 * 4 = 2,000 books with a cover share of 0.25 should give the 500 covers wanted.
        LibraryShape shape{.books = kCovers * 4, .sections = 20, .pages = 1,
                           .coverShare = 0.25, .coverFolder = coversFolder()};
        const GeneratedLibrary lib = makeLibrary(shape);
        writeCoverFiles(lib);
        QList<Cover> out;
        for (const GeneratedBook& b : lib.books)
            if (!b.coverPath.isEmpty()) out.append({b.id, b.coverPath, fromPortablePath(b.coverPath)});
        // The count has to be exact: BM_CacheThumbnails waits for kCovers answers and would never
        // leave its loop if fewer were requested.
        if (out.size() != kCovers) {
            std::fprintf(stderr, "expected %d covers, made %d\n", kCovers, int(out.size()));
            std::exit(1);
        }
        return out;
    }();
    return list;
}

void BM_CacheThumbnails(benchmark::State& state) {
    CoverThumbnailCache cache;
    int answered = 0, failed = 0;
    QObject::connect(&cache, &CoverThumbnailCache::thumbnailReady, [&] { ++answered; });
    // A failure counts as an answer too, so the wait still ends, and the round is then reported as
    // an error.
    QObject::connect(&cache, &CoverThumbnailCache::thumbnailFailed, [&] { ++answered, ++failed; });
    for (auto _ : state) {
        QDir(thumbnailCacheDirectory()).removeRecursively(); // every thumbnail made afresh
        answered = failed = 0;
        const double s = secondsOf([&] {
            // The requests alone do not end the timing. The loop after them runs the event loop,
            // sleeping between events, until all 500 answers are in.
            for (const Cover& c : covers()) cache.getCoverThumbnail(c.id, c.storedPath);
            while (answered < kCovers) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
        if (failed) state.SkipWithError("a thumbnail failed");
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

void BM_BareScaledDecodeAndPngWrite(benchmark::State& state) {
    QThreadPool pool;
    // Limited to kThumbnailThreads so that the bare side has no more workers than the figure it is
    // compared with.
    pool.setMaxThreadCount(kThumbnailThreads);
    const QString out = QDir::tempPath() + "/penmark-bench/bare-thumbnails";
    for (auto _ : state) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        // Atomic because the workers raise it from several threads at once.
        QAtomicInt failed = 0;
        const double s = secondsOf([&] {
            // Blocks until the last cover is done, so the locals captured by reference outlive the
            // workers.
            QtConcurrent::blockingMap(&pool, covers(), [&](const Cover& c) {
                QImageReader reader(c.file);
                reader.setScaledSize(QSize(kThumbnailWidth, kThumbnailHeight));
                const QImage image = reader.read();
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                QFile file(out + '/' + c.id + ".png");
                // The tests run left to right and stop at the first failure: an image that did not
                // decode is never encoded, and no file is opened for it. A short write counts as a
                // failure as well.
                if (image.isNull() || !image.save(&buffer, "PNG") || !file.open(QIODevice::WriteOnly) ||
                    file.write(bytes) != bytes.size())
                    failed.ref();
            });
        });
        if (failed.loadRelaxed()) state.SkipWithError("a bare thumbnail failed");
        state.SetIterationTime(s);
        keepBest(g_floor, s);
    }
}

BENCHMARK(BM_CacheThumbnails)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareScaledDecodeAndPngWrite)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the covers now, since both benchmarks call covers() inside their timed part.
    covers();
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("cover_thumbnails", g_ours, g_floor);
    benchmark::Shutdown();
    return 0;
}
