// The export of a library of 100,000 books with 10,000 covers, database
// included (its VACUUM INTO snapshot, the streamed package written beside
// its name, synced and renamed, and its copy in Backups), against a bare
// QuaZip of the same files with the same compression (covers stored, the
// rest deflated at level 1) read through the same reused buffer: the ratio
// is what the export's safety costs over the zip work itself. The peak
// memory is reported beside it: the export streams, so it stays flat
// whatever the package's size.
#include "LibraryGenerator.h"

#include "app/export/DataExport.h"
#include "app/import/FilePicker.h"
#include "data/db/AppDatabase.h"
#include "data/folders/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

double g_ours = 0, g_floor = 0;

class SavePicker : public FilePicker {
public:
    QString folder;
    std::optional<QString> pickFolder(const QString&) override { return std::nullopt; }
    QStringList pickFiles(const QString&, const QStringList&) override { return {}; }
    std::optional<QString> pickFile(const std::optional<QString>&, const QStringList&) override { return std::nullopt; }
    std::optional<QString> pickSaveFile(const QString&, const QString& name, const QStringList&) override {
        return folder + '/' + name;
    }
};

QTemporaryDir& outFolder() {
    static QTemporaryDir dir;
    return dir;
}

void prepareLibrary() {
    ensureDataFolders();
    AppDatabase db(databaseFilePath());
    LibraryShape shape;
    shape.coverShare = 0.1;
    shape.coverFolder = coversFolder();
    generateLibrary(db, shape);
    QFile registry(settingsFolder() + "/import_registry.json");
    registry.open(QIODevice::WriteOnly);
    registry.write("{\"sessions\":[]}");
}

bool stored(const QString& name) {
    for (const char* k : {".jpg", ".jpeg", ".png", ".webp"})
        if (name.toLower().endsWith(QLatin1String(k))) return true;
    return false;
}

void BM_ExportPackage(benchmark::State& state) {
    SavePicker picker;
    picker.folder = outFolder().path();
    for (auto _ : state) {
        QDir(exportBackupsFolder()).removeRecursively();
        const double s = secondsOf([&] {
            if (!dataexport::exportAllDataController(true, picker)) state.SkipWithError("no package");
        });
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
    state.counters["peak_MB"] = peakResidentMegabytes();
}

void BM_BareQuaZip(benchmark::State& state) {
    QList<dataexport::PackageEntry> entries = dataexport::collectExportEntries(getAppFolder());
    entries.append({"Data/penmark.db", databaseFilePath()});
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (auto _ : state) {
        const double s = secondsOf([&] {
            QuaZip zip(outFolder().filePath("bare.zip"));
            zip.open(QuaZip::mdCreate);
            for (const auto& e : entries) {
                QFile in(e.sourcePath);
                in.open(QIODevice::ReadOnly);
                QuaZipFile out(&zip);
                const bool store = stored(e.name);
                out.open(QIODevice::WriteOnly, QuaZipNewInfo(e.name, e.sourcePath), nullptr, 0,
                         store ? 0 : Z_DEFLATED, store ? 0 : 1);
                for (qint64 n; (n = in.read(buffer.data(), buffer.size())) > 0;) out.write(buffer.constData(), n);
                out.close();
            }
            zip.close();
        });
        state.SetIterationTime(s);
        keepBest(g_floor, s);
    }
}

BENCHMARK(BM_ExportPackage)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQuaZip)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    prepareLibrary();
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("export_package", g_ours, g_floor);
    benchmark::Shutdown();
    return 0;
}
