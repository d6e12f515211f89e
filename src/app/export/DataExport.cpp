#include "app/export/DataExport.h"

#include "app/import/FilePicker.h"
#include "data/backup/BackupFiles.h"
#include "data/db/AppDatabase.h"
#include "data/db/Errors.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <sqlite3.h>
#include <SQLiteCpp/Database.h>

namespace penmark::dataexport {

namespace {

constexpr qint64 kChunk = 1 << 20;

// Already compressed: stored as they are, deflating them only costs time.
bool isCompressedFormat(const QString& name) {
    static const QStringList kinds = {".jpg", ".jpeg", ".png", ".webp", ".avif", ".heic", ".heif",
                                      ".gif", ".zip", ".gz",  ".pmbackup", ".epub", ".docx"};
    const QString lower = name.toLower();
    return std::any_of(kinds.begin(), kinds.end(), [&lower](const QString& k) { return lower.endsWith(k); });
}

// Moves bytes from the sources into the package through one reused buffer,
// and has the package's written bytes start on their way to the disk every
// few megabytes, so that the sync at the end waits for little.
class Streamer {
public:
    explicit Streamer(QFileDevice& package) : package_(package) { buffer_.resize(kChunk); }

    void addEntry(QuaZip& zip, const QString& name, QIODevice& source, const QDateTime& modified) {
        QuaZipFile out(&zip);
        QuaZipNewInfo info(name);
        info.dateTime = modified.isValid() ? modified : QDateTime::currentDateTime();
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
        const bool store = isCompressedFormat(name);
        if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, store ? 0 : Z_DEFLATED, store ? 0 : 1))
            throw PenmarkError("Could not add " + name + " to the package (zip error " +
                               QString::number(out.getZipError()) + ")");
        for (;;) {
            const qint64 n = source.read(buffer_.data(), kChunk);
            if (n < 0) throw PenmarkError("Could not read " + name);
            if (n == 0) break;
            if (out.write(buffer_.constData(), n) != n) throw PenmarkError("Could not write " + name + " to the package");
            sinceWriteback_ += n;
            if (sinceWriteback_ >= kWritebackEvery) {
                platform::startWriteback(package_);
                sinceWriteback_ = 0;
            }
        }
        out.close();
        if (out.getZipError() != ZIP_OK) throw PenmarkError("Could not finish " + name + " in the package");
    }

private:
    static constexpr qint64 kWritebackEvery = 16 << 20;
    QFileDevice& package_;
    QByteArray buffer_;
    qint64 sinceWriteback_ = 0;
};

// A consistent copy of the library, taken through a read-only connection:
// VACUUM INTO reads one snapshot of the file, so a half-written page of
// the live file never reaches the package.
void vacuumInto(const QString& source, const QString& dest) {
    QFile::remove(dest);
    sqlite3* db = nullptr;
    const auto close = qScopeGuard([&db] { sqlite3_close_v2(db); });
    if (sqlite3_open_v2(source.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw PenmarkError("Could not open the library for the export: " + QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray path = dest.toUtf8();
        sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        QFile::remove(dest);
        throw PenmarkError("Could not copy the library for the export: " + message);
    }
}

QString fileNameOf(const QString& path) {
    // Either separator, whatever the platform: the name shown is the file's.
    QString p = path;
    p.replace('\\', '/');
    return QFileInfo(p).fileName();
}

} // namespace

QString exportStamp() {
    QString stamp = backup::LocalStamp::now().iso;
    for (QChar c : {QChar(':'), QChar('\\'), QChar('/')}) stamp.replace(c, '-');
    return stamp;
}

QString defaultExportFileName(const QString& stamp) {
    return QLatin1String(kPackagePrefix) + '_' + stamp + '.' + QLatin1String(kPackageExtension);
}

QByteArray exportMarkerJson(const QString& stamp) {
    return R"({"app":"Penmark","type":"data_export","version":1,"created":")" + stamp.toLatin1() + R"("})";
}

QList<PackageEntry> collectExportEntries(const QString& appFolder) {
    const QDir app(appFolder);
    const QString dbName = QString::fromLatin1(kDatabaseFileName);
    QList<PackageEntry> out;
    for (const char* sub : {"Data", "Settings"}) {
        const QString folder = app.filePath(QLatin1String(sub));
        if (!QFileInfo(folder).isDir()) continue;
        const bool isData = QLatin1String(sub) == QLatin1String("Data");
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isSymLink() || !info.isFile()) continue;
            const QString rel = app.relativeFilePath(info.filePath());
            if (rel.contains(QLatin1String("backups")) || rel.contains(QLatin1String(".backup"))) continue;
            // The live database and its journals never go in: with the
            // database asked for, a snapshot takes their place.
            if (isData && rel.contains(dbName)) continue;
            out.append({rel, info.filePath()});
        }
    }
    std::sort(out.begin(), out.end(), [](const PackageEntry& a, const PackageEntry& b) { return a.name < b.name; });
    return out;
}

void writeExportPackage(const QString& target, const QList<PackageEntry>& entries, const QByteArray& marker,
                        const EntrySourceReady& beforeEntry) {
    const QString partial = target + ".part";
    QFile::remove(partial);
    const auto dropPartial = qScopeGuard([&partial] { QFile::remove(partial); });
    QFile package(partial);
    // Unbuffered: the zip writer buffers already, a second copy only costs.
    if (!package.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw PenmarkError("Could not create " + target + ": " + package.errorString());
    {
        QuaZip zip(&package);
        zip.setAutoClose(false);
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate))
            throw PenmarkError("Could not create " + target + " (zip error " + QString::number(zip.getZipError()) +
                               ")");
        Streamer streamer(package);
        for (const PackageEntry& e : entries) {
            if (beforeEntry) beforeEntry(e);
            QFile in(e.sourcePath);
            if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                // One unreadable file does not stop the export of the rest.
                logError("export_file_read_failed", {{"path", e.sourcePath}, {"error", in.errorString()}});
                continue;
            }
            streamer.addEntry(zip, e.name, in, QFileInfo(e.sourcePath).lastModified());
        }
        QByteArray markerBytes = marker;
        QBuffer markerSource(&markerBytes);
        markerSource.open(QIODevice::ReadOnly);
        streamer.addEntry(zip, QString::fromLatin1(kMarkerEntryName), markerSource, QDateTime::currentDateTime());
        zip.close();
        if (zip.getZipError() != ZIP_OK) throw PenmarkError("Could not finish " + target);
    }
    if (!platform::syncToDisk(package)) throw PenmarkError("Could not write " + target + " to disk");
    package.close();
    QString error;
    if (!platform::renameOver(partial, target, &error)) throw PenmarkError("Could not save " + target + ": " + error);
    platform::syncFolder(QFileInfo(target).absolutePath());
}

namespace {

// What an export takes from the main thread before its worker starts: the
// place the writer chose and every folder it reads or writes.
struct ExportJob {
    QString appFolder;
    QString stamp;
    QString fileName;
    QString target;
    QString databasePath; // empty: the database stays out
    QString snapshotFolder;
    QString backupsFolder;
};

// Asks where to save the package. None for a cancelled or failed dialog.
std::optional<ExportJob> prepareExport(bool includeDatabase, FilePicker& picker) {
    ExportJob job;
    job.appFolder = getAppFolder();
    job.stamp = exportStamp();
    job.fileName = defaultExportFileName(job.stamp);

    std::optional<QString> target;
    try {
        target = picker.pickSaveFile(QString::fromLatin1(kSaveDialogTitle), job.fileName,
                                     {QString::fromLatin1(kPackageExtension)});
    } catch (const std::exception& e) {
        logWarn("export_save_dialog_failed", {{"error", errorText(e)}});
        return std::nullopt;
    }
    if (!target || target->isEmpty()) return std::nullopt;
    job.target = *target;
    if (includeDatabase && QFileInfo::exists(databaseFilePath())) job.databasePath = databaseFilePath();
    job.snapshotFolder = cacheFolder();
    job.backupsFolder = exportBackupsFolder();
    return job;
}

// The package written to its place and copied into Backups. Reads files
// and its own read-only connection only, never the library's connection or
// a widget, so it runs on a worker. Throws on a failure of the package.
void writeExport(const ExportJob& job) {
    QList<PackageEntry> entries = collectExportEntries(job.appFolder);
    QString snapshot;
    const auto dropSnapshot = qScopeGuard([&snapshot] {
        if (!snapshot.isEmpty()) QFile::remove(snapshot);
    });
    // The snapshot is taken on a thread of its own while the files named
    // before it (the covers) are packed; the package waits for it only at
    // its entry. Declared after the guard: leaving early waits for that
    // thread before its file is removed.
    std::future<void> snapshotTaken;
    if (!job.databasePath.isEmpty()) {
        QDir().mkpath(job.snapshotFolder);
        snapshot = job.snapshotFolder + "/export_snapshot_" + job.stamp + ".db";
        snapshotTaken = std::async(std::launch::async, vacuumInto, job.databasePath, snapshot);
        entries.append({QStringLiteral("Data/") + QLatin1String(kDatabaseFileName), snapshot});
        std::sort(entries.begin(), entries.end(),
                  [](const PackageEntry& a, const PackageEntry& b) { return a.name < b.name; });
    }

    writeExportPackage(job.target, entries, exportMarkerJson(job.stamp), [&](const PackageEntry& e) {
        if (snapshotTaken.valid() && e.sourcePath == snapshot) snapshotTaken.get();
    });

    // The copy the Backups list offers for a restore; the package the
    // writer asked for is already saved, so a failure here is only logged.
    try {
        const QString& folder = job.backupsFolder;
        if (!QDir().mkpath(folder)) throw PenmarkError("Could not create " + folder);
        const QString copy = folder + '/' + job.fileName;
        if (QFileInfo(copy).absoluteFilePath() != QFileInfo(job.target).absoluteFilePath()) {
            const QString partial = copy + ".part";
            QFile::remove(partial);
            // A second name for the package just synced costs neither time
            // nor space; across file systems (or on one without links) a copy.
            // The export always writes a new file and renames it into place,
            // so a later export to the same path never changes this one.
            if (!platform::linkFile(job.target, partial) && !QFile::copy(job.target, partial))
                throw PenmarkError("Could not copy the package to " + folder);
            QString error;
            if (!platform::renameOver(partial, copy, &error)) {
                QFile::remove(partial);
                throw PenmarkError(error);
            }
        }
        logInfo("local_backup_saved", {{"path", copy}});
    } catch (const std::exception& e) {
        logWarn("local_backup_save_failed", {{"error", errorText(e)}});
    }
}

void logExportFailure(const QString& error) {
    logError("exportAllDataController failed: " + error);
    logError("performExportAllData failed: " + error);
}

// The library is in rollback-journal mode: while the snapshot reads it, a
// change the window commits meanwhile would be refused at once as locked.
// For as long as an export with the database runs, such a change waits for
// the read to end instead (the window pauses for that change alone).
class LibraryWaitsForSnapshot {
public:
    static constexpr int kWaitMs = 10000;

    explicit LibraryWaitsForSnapshot(bool needed) {
        if (!needed || !libraryOpen()) return;
        AppDatabase::instance().connection().setBusyTimeout(kWaitMs);
        m_set = true;
    }
    ~LibraryWaitsForSnapshot() {
        // Never reopens a library closed meanwhile.
        if (m_set && libraryOpen()) AppDatabase::instance().connection().setBusyTimeout(0);
    }
    LibraryWaitsForSnapshot(const LibraryWaitsForSnapshot&) = delete;
    LibraryWaitsForSnapshot& operator=(const LibraryWaitsForSnapshot&) = delete;

private:
    static bool libraryOpen() { return AppDatabase::isInitialized() && AppDatabase::instance().isOpen(); }
    bool m_set = false;
};

// Set while the save dialog is open: its own event loop must not let a
// second export begin.
bool g_picking = false;

} // namespace

// Marks an export as running for as long as it lives.
class ExportRunScope {
public:
    ExportRunScope() { ExportActivity::instance().setRunning(true); }
    ~ExportRunScope() { ExportActivity::instance().setRunning(false); }
    ExportRunScope(const ExportRunScope&) = delete;
    ExportRunScope& operator=(const ExportRunScope&) = delete;
};

ExportActivity& ExportActivity::instance() {
    static ExportActivity activity;
    return activity;
}

void ExportActivity::setRunning(bool running) {
    if (m_running == running) return;
    m_running = running;
    emit runningChanged(running);
}

void ExportActivity::whenIdle(QObject* context, std::function<void()> fn) {
    if (!m_running) {
        fn();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &ExportActivity::runningChanged, context,
                          [this, connection, context, fn](bool running) {
                              if (running) return;
                              QObject::disconnect(*connection);
                              // Queued, so the export's own answer comes first; by
                              // then another export may have begun, so ask again.
                              QMetaObject::invokeMethod(
                                  context, [this, context, fn] { whenIdle(context, fn); },
                                  Qt::QueuedConnection);
                          });
}

std::optional<QString> exportAllDataController(bool includeDatabase, FilePicker& picker) {
    try {
        const std::optional<ExportJob> job = prepareExport(includeDatabase, picker);
        if (!job) return std::nullopt;
        const ExportRunScope running;
        writeExport(*job);
        return job->target;
    } catch (const std::exception& e) {
        logError("exportAllDataController failed: " + errorText(e));
        throw;
    }
}

ExportResult performExportAllData(bool proceed, bool includeDatabase, bool contextAlive, FilePicker& picker) {
    if (!proceed) return {false, {}, QString::fromLatin1(kCancelled)};
    if (!contextAlive) return {false, {}, QString::fromLatin1(kContextGone)};
    try {
        const std::optional<QString> path = exportAllDataController(includeDatabase, picker);
        if (!path || path->isEmpty()) return {false, {}, QString::fromLatin1(kCancelled)};
        return {true, *path, {}};
    } catch (const std::exception& e) {
        logError("performExportAllData failed: " + errorText(e));
        return {false, {}, errorText(e)};
    }
}

bool performExportAllDataInBackground(bool proceed, bool includeDatabase, bool contextAlive, FilePicker& picker,
                                      std::function<void(ExportResult)> done) {
    if (g_picking || ExportActivity::instance().isRunning()) {
        logWarn("export_already_running");
        return false;
    }
    const auto finish = [&done](ExportResult result) {
        if (done) done(std::move(result));
    };
    if (!proceed) {
        finish({false, {}, QString::fromLatin1(kCancelled)});
        return true;
    }
    if (!contextAlive) {
        finish({false, {}, QString::fromLatin1(kContextGone)});
        return true;
    }
    std::optional<ExportJob> job;
    try {
        g_picking = true;
        const auto picked = qScopeGuard([] { g_picking = false; });
        job = prepareExport(includeDatabase, picker);
    } catch (const std::exception& e) {
        logExportFailure(errorText(e));
        finish({false, {}, errorText(e)});
        return true;
    }
    if (!job) {
        finish({false, {}, QString::fromLatin1(kCancelled)});
        return true;
    }

    // Running from here until the result is back on the main thread.
    struct Run {
        ExportRunScope running;
        LibraryWaitsForSnapshot waits;
        explicit Run(bool withDatabase) : waits(withDatabase) {}
    };
    auto running = std::make_shared<Run>(!job->databasePath.isEmpty());
    // The worker's failure, or none once the package is in place.
    using Watcher = QFutureWatcher<std::optional<QString>>;
    auto* watcher = new Watcher(QCoreApplication::instance());
    QObject::connect(watcher, &Watcher::finished, watcher, [watcher, running, done, target = job->target]() mutable {
        const std::optional<QString> error = watcher->result();
        watcher->deleteLater();
        running.reset();
        ExportResult result{true, target, {}};
        if (error) {
            logExportFailure(*error);
            result = {false, {}, *error};
        }
        if (done) done(result);
    });
    watcher->setFuture(QtConcurrent::run([job = *job]() -> std::optional<QString> {
        try {
            writeExport(job);
            return std::nullopt;
        } catch (const std::exception& e) {
            return errorText(e);
        }
    }));
    return true;
}

std::optional<ExportReport> exportReportFor(const ExportResult& result) {
    if (result.success && !result.path.isEmpty())
        return ExportReport{QString::fromLatin1(kExportCompleteTitle),
                            "Successfully exported:\n" + fileNameOf(result.path), false};
    if (result.message == QLatin1String(kCancelled)) return std::nullopt;
    return ExportReport{QString::fromLatin1(kExportFailedTitle), result.message, true};
}

QList<SavedPackage> loadSavedPackages() {
    try {
        const QDir dir(exportBackupsFolder());
        if (!dir.exists()) return {};
        QList<SavedPackage> out;
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (f.isSymLink() || !f.fileName().toLower().endsWith(QLatin1String(".pmbackup"))) continue;
            out.append({f.filePath(), f.lastModified(), f.size()});
        }
        std::sort(out.begin(), out.end(), [](const SavedPackage& a, const SavedPackage& b) {
            return a.modified != b.modified ? a.modified > b.modified : a.path > b.path;
        });
        return out;
    } catch (const std::exception& e) {
        logError("load_saved_packages_failed", {{"error", errorText(e)}});
        return {};
    }
}

QString packageSizeText(qint64 bytes) {
    return QString::number(qint64(std::llround(double(bytes) / 1024.0))) + QStringLiteral(" KB");
}

QString savedPackageSubtitle(const SavedPackage& package) {
    return package.modified.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
           QStringLiteral("  •  ") + packageSizeText(package.size);
}

} // namespace penmark::dataexport
