// Optimising one large cover (a 6000 x 4000 JPEG of about 9 MB) through the
// pipeline (the file read, the format and header checks, the decode at the
// stored size, the JPEG write and the size comparison) against the bare
// work on the same file: a QImageReader decode at the same size and a JPEG
// write at quality 85.
#include "LibraryGenerator.h"

#include "app/covers/CoverImageService.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>

using namespace penmark;
using namespace penmark::bench;

namespace {

double g_ours = 0, g_floor = 0;

// Noise over a gradient, at a quality that brings the file near 9 MB.
const QString& coverFile() {
    static const QString path = [] {
        const QString dir = QDir::tempPath() + "/penmark-bench/cover-optimize";
        QDir().mkpath(dir);
        const QString file = dir + "/photo.jpg";
        if (QFileInfo(file).size() > 8'500'000 && QFileInfo(file).size() <= kCoverDecodeLimit)
            return file;
        QImage image(6000, 4000, QImage::Format_RGB32);
        QRandomGenerator rng(42);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const quint32 n = rng.generate();
                line[x] = qRgb((x / 24 + (n & 0x3F)) & 0xFF, (y / 16 + ((n >> 8) & 0x3F)) & 0xFF,
                               ((x + y) / 40 + ((n >> 16) & 0x3F)) & 0xFF);
            }
        }
        // The highest quality that stays at or under 9.5 MB.
        for (int quality = 95; quality >= 30; quality -= 5) {
            QImageWriter writer(file, "jpeg");
            writer.setQuality(quality);
            writer.write(image);
            if (QFileInfo(file).size() <= 9'961'472) break;
        }
        return file;
    }();
    return path;
}

void BM_OptimizeImage(benchmark::State& state) {
    for (auto _ : state) {
        ImageOptimizationResult r;
        const double s = secondsOf([&] { r = optimizeImage(coverFile()); });
        if (!r.success || r.format != ImageFormat::jpg)
            state.SkipWithError("the optimisation failed");
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

void BM_BareScaledDecodeAndJpegWrite(benchmark::State& state) {
    for (auto _ : state) {
        QByteArray bytes;
        const double s = secondsOf([&] {
            QImageReader reader(coverFile());
            reader.setScaledSize(QSize(1200, 800));
            const QImage image = reader.read();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(kCoverJpegQuality);
            writer.write(image);
        });
        if (bytes.isEmpty()) state.SkipWithError("the bare write failed");
        state.SetIterationTime(s);
        keepBest(g_floor, s);
    }
}

BENCHMARK(BM_OptimizeImage)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareScaledDecodeAndJpegWrite)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const qint64 size = QFileInfo(coverFile()).size();
    std::fprintf(stderr, "cover file: %lld bytes\n", static_cast<long long>(size));
    if (size > kCoverDecodeLimit) {
        std::fprintf(stderr, "the cover file is larger than the decode limit\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("cover_optimize", g_ours, g_floor);
    benchmark::Shutdown();
    return 0;
}
