// Time from process start to the first frame of the main window, for an
// empty library and for the generator's 100,000-book library, beside the
// time of one PRAGMA integrity_check of that library. The large library may
// cost at most the empty start plus 1.5 times that check; the ratio is the
// extra time divided by the check's time.
#include "LibraryGenerator.h"

#include "data/db/AppDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

double g_empty = 0, g_large = 0, g_check = 0;

// The program: PENMARK_EXE, else the penmark beside the bench folder.
QString programPath() {
    const QString given = qEnvironmentVariable("PENMARK_EXE");
    if (!given.isEmpty()) return given;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../penmark");
}

// One data root with its own library; every folder the program resolves
// points into it.
struct DataRoot {
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    DataRoot() {
        for (const char* v : {"LOCALAPPDATA", "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const QString sub = dir.path() + '/' + QString::fromLatin1(v).toLower();
            QDir().mkpath(sub);
            env.insert(QString::fromLatin1(v), sub);
        }
        QFile::setPermissions(dir.path() + "/xdg_runtime_dir", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner);
        if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    }
    QString databasePath() const { return dir.path() + "/localappdata/Quirewood/Penmark/Data/penmark.db"; }

    // One start to the first frame and out; the wall time in seconds.
    double start() const {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProgram(programPath());
        p.setArguments({QStringLiteral("--exit-after-first-frame")});
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        const double s = secondsOf([&] {
            p.start();
            p.waitForFinished(120'000);
        });
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "penmark did not start cleanly (exit %d)\n", p.exitCode());
            return -1;
        }
        return s;
    }
};

DataRoot& emptyRoot() {
    static DataRoot* root = [] {
        auto* r = new DataRoot();
        r->start(); // the first start creates the library and its folders
        return r;
    }();
    return *root;
}

DataRoot& largeRoot() {
    static DataRoot* root = [] {
        auto* r = new DataRoot();
        QDir().mkpath(QFileInfo(r->databasePath()).absolutePath());
        {
            AppDatabase db(r->databasePath());
            generateLibrary(db, LibraryShape{});
        }
        r->start(); // settle the first-start work (settings, folders)
        return r;
    }();
    return *root;
}

void runStarts(benchmark::State& state, DataRoot& root, double& best) {
    for (auto _ : state) {
        const double s = root.start();
        if (s < 0) {
            state.SkipWithError("penmark did not start cleanly");
            return;
        }
        state.SetIterationTime(s);
        keepBest(best, s);
    }
}

void BM_StartEmptyLibrary(benchmark::State& state) { runStarts(state, emptyRoot(), g_empty); }
void BM_StartLargeLibrary(benchmark::State& state) { runStarts(state, largeRoot(), g_large); }

void BM_IntegrityCheck(benchmark::State& state) {
    const QByteArray path = largeRoot().databasePath().toUtf8();
    for (auto _ : state) {
        const double s = secondsOf([&] {
            sqlite3* db = nullptr;
            sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            if (sqlite3_exec(db, "PRAGMA integrity_check", nullptr, nullptr, nullptr) != SQLITE_OK)
                state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_close(db);
        });
        state.SetIterationTime(s);
        keepBest(g_check, s);
    }
}

BENCHMARK(BM_StartEmptyLibrary)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartLargeLibrary)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrityCheck)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!QFileInfo(programPath()).isExecutable()) {
        std::fprintf(stderr, "penmark not found at %s\n", qPrintable(programPath()));
        return 1;
    }
    emptyRoot();
    largeRoot();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("first frame: empty %.3f s, large %.3f s; integrity_check %.3f s\n", g_empty, g_large, g_check);
    reportRatio("startup_overhead", std::max(0.0, g_large - g_empty), g_check);
    benchmark::Shutdown();
    return 0;
}
