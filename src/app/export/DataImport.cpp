#include "app/export/DataImport.h"

#include "app/export/DataExport.h"
#include "data/backup/BackupFiles.h"
#include "data/backup/BackupService.h"
#include "data/db/AppDatabase.h"
#include "data/db/Schema.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"
#include "platform/Environment.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <sqlite3.h>

namespace penmark::dataimport {

namespace {

constexpr qint64 kChunk = 1 << 20;
constexpr qint64 kMaxMarkerBytes = 4096;
const char* const kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

QString normalised(const QString& name) { return QString(name).replace('\\', '/'); }

QString databaseEntryName() { return QStringLiteral("Data/") + QLatin1String(kDatabaseFileName); }

bool isMarker(const QString& name) { return name == QLatin1String(dataexport::kMarkerEntryName); }

// The marker must be the export's own: a zip that merely has the right
// name is not a package of ours.
void checkMarker(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw PenmarkError(QStringLiteral("The package's marker is not JSON"));
    const QJsonObject o = doc.object();
    if (o.value("app").toString() != QLatin1String("Penmark") ||
        o.value("type").toString() != QLatin1String("data_export") || o.value("version").toInt(-1) != 1 ||
        !o.value("created").isString())
        throw PenmarkError(QStringLiteral("The package's marker is not a Penmark data export"));
}

struct StagedEntry {
    QString name; // normalised
    QString staged;
};

// Reads the current entry into dest in pieces; its CRC is checked on close.
void extractCurrent(QuaZip& zip, const QString& name, const QString& dest) {
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly)) throw PenmarkError("Could not read " + name + " from the package");
    if (!QDir().mkpath(QFileInfo(dest).absolutePath())) throw PenmarkError("Could not stage " + name);
    QFile out(dest);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw PenmarkError("Could not stage " + name);
    while (true) {
        const QByteArray piece = in.read(kChunk);
        if (piece.isEmpty()) break;
        if (out.write(piece) != piece.size()) throw PenmarkError("Could not stage " + name);
    }
    in.close();
    if (in.getZipError() != UNZ_OK) throw PenmarkError(name + " in the package is damaged");
    if (!platform::syncToDisk(out)) throw PenmarkError("Could not stage " + name);
}

QByteArray readCurrent(QuaZip& zip, qint64 cap) {
    QuaZipFile in(&zip);
    if (!in.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = in.read(cap + 1);
    in.close();
    if (bytes.size() > cap || in.getZipError() != UNZ_OK) return {};
    return bytes;
}

// The library a package brings, checked in the staging folder (a file of
// our own, so it may be written: a journal it came with is rolled into it).
void checkStagedDatabase(const QString& path) {
    sqlite3* db = nullptr;
    const auto close = qScopeGuard([&db] { sqlite3_close_v2(db); });
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw PenmarkError("The package's database cannot be opened: " + QString::fromUtf8(sqlite3_errmsg(db)));
    const auto rows = [db](const char* sql) {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw PenmarkError("The package's database is damaged: " + QString::fromUtf8(sqlite3_errmsg(db)));
        return out;
    };
    rows("PRAGMA journal_mode = DELETE");
    const QStringList findings = rows("PRAGMA integrity_check");
    if (findings != QStringList{QStringLiteral("ok")})
        throw PenmarkError("The package's database failed its integrity check: " + findings.value(0));
    const int version = rows("PRAGMA user_version").value(0).toInt();
    if (version > schema::kSchemaVersion)
        throw PenmarkError(QStringLiteral("The package's database comes from a newer version of Penmark (schema %1)")
                               .arg(version));
    if (rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'content_metadatas'").isEmpty())
        throw PenmarkError(QStringLiteral("The package's database holds no library"));
}

// The swap: each file moved aside, then the staged one renamed into place;
// undone in reverse order when anything fails.
class Swap {
public:
    explicit Swap(QString asideFolder) : m_aside(std::move(asideFolder)) {}

    void moveAside(const QString& target, const QString& name) {
        if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink()) return;
        const QString aside = m_aside + '/' + name;
        QString error;
        if (!QDir().mkpath(QFileInfo(aside).absolutePath()) || !platform::renameExact(target, aside, &error))
            throw PenmarkError("Could not move " + name + " aside: " + error);
        m_steps.append({Step::aside, target, aside});
    }
    void place(const QString& staged, const QString& target, const QString& name) {
        QString error;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !platform::renameExact(staged, target, &error))
            throw PenmarkError("Could not put " + name + " in place: " + error);
        m_steps.append({Step::placed, target, staged});
    }
    // Puts every moved file back; true when all went back.
    bool undo() {
        bool all = true;
        for (auto it = m_steps.crbegin(); it != m_steps.crend(); ++it) {
            if (it->kind == Step::placed) {
                if (!QFile::remove(it->target)) all = false;
            } else if (!platform::renameExact(it->other, it->target)) {
                all = false;
            }
        }
        m_steps.clear();
        return all;
    }

private:
    struct Step {
        enum Kind { aside, placed } kind;
        QString target;
        QString other;
    };
    QString m_aside;
    QList<Step> m_steps;
};

// A byte copy checked against its source, under a temporary name first.
void copyChecked(const QString& from, const QString& to) {
    const QString partial = to + ".part";
    QFile::remove(partial);
    if (!QFile::copy(from, partial)) throw PenmarkError("Could not copy the library to " + to);
    const auto a = platform::fileSha256(from);
    const auto b = platform::fileSha256(partial);
    QString error;
    if (!a || !b || *a != *b || !platform::syncFileAt(partial) || !platform::renameExact(partial, to, &error)) {
        QFile::remove(partial);
        throw PenmarkError("Could not copy the library to " + to + (error.isEmpty() ? QString() : ": " + error));
    }
}

void closeLibrary() {
    Settings::close();
    if (AppDatabase::isInitialized()) AppDatabase::instance().close();
}

// The library as it was, open again, so the program goes on after a failed
// import. Its first statement opens the file.
void reopenLibrary() {
    try {
        if (!AppDatabase::isInitialized()) return;
        AppDatabase::instance().execute(QStringLiteral("SELECT 1"));
        Settings::init();
    } catch (const std::exception& e) {
        logError("import_reopen_failed", {{"error", errorText(e)}});
    }
}

} // namespace

bool isExportPackageName(const QString& path) {
    const QString name = QFileInfo(normalised(path)).fileName().toLower();
    return name.startsWith(QLatin1String(dataexport::kPackagePrefix)) && name.endsWith(QLatin1String(".pmbackup"));
}

std::optional<QString> refusedEntryName(const QString& raw) {
    const QString name = normalised(raw);
    if (name.isEmpty()) return QStringLiteral("an empty name");
    if (name.startsWith('/')) return "an absolute name: " + raw;
    if (name.size() >= 2 && name.at(1) == ':') return "a drive name: " + raw;
    const QStringList parts = name.split('/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& p = parts.at(i);
        if (p == QLatin1String("..") || p == QLatin1String(".")) return "a name that leaves its folder: " + raw;
        if (p.isEmpty() && i + 1 < parts.size()) return "a name with an empty part: " + raw;
    }
    if (parts.first() != QLatin1String("Data") && parts.first() != QLatin1String("Settings"))
        return "a name outside Data and Settings: " + raw;
    if (parts.size() < 2) return "a name outside Data and Settings: " + raw;
    if (parts.first() == QLatin1String("Data") && parts.at(1) == QLatin1String("backups"))
        return "a name among the automatic backups: " + raw;
    return std::nullopt;
}

namespace {

// What the worker leaves for the swap: the package read and checked, its
// files in a staging folder inside the application folder. The staging
// folder goes with it unless the swap had to keep it.
struct StagedImport {
    QString staging;
    QList<StagedEntry> entries;
    bool bringsDatabase = false;
    int fileCount = 0;
    QString error;            // why the package was refused
    bool missing = false;     // no package at that path (logged as such alone)
    bool keepStaging = false; // it holds files that could not be moved back

    StagedImport() = default;
    StagedImport(const StagedImport&) = delete;
    StagedImport& operator=(const StagedImport&) = delete;
    ~StagedImport() {
        if (!staging.isEmpty() && !keepStaging) QDir(staging).removeRecursively();
    }
};

// Reads, checks and unpacks the package. Touches neither the library's
// connection nor the settings store, so it runs on a worker thread; the
// only files it writes are in its staging folder.
std::shared_ptr<StagedImport> stageImport(const QString& packagePath) {
    auto out = std::make_shared<StagedImport>();
    if (!QFileInfo(packagePath).isFile()) {
        logError("import_file_not_found", {{"path", packagePath}});
        out->error = QStringLiteral("The package does not exist");
        out->missing = true;
        return out;
    }
    try {
        const QString appFolder = getAppFolder();
        QuaZip zip(packagePath);
        if (!zip.open(QuaZip::mdUnzip)) throw PenmarkError(QStringLiteral("The file is not a zip archive"));

        // Every name is checked before anything is written.
        bool hasMarker = false;
        QSet<QString> seen;
        int count = 0;
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            QuaZipFileInfo64 info;
            if (!zip.getCurrentFileInfo(&info)) throw PenmarkError(QStringLiteral("The package cannot be read"));
            ++count;
            const QString name = normalised(info.name);
            const QString key = platform::foldPathKey(name.endsWith('/') ? name.chopped(1) : name);
            if (seen.contains(key)) throw PenmarkError("The package holds " + info.name + " twice");
            seen.insert(key);
            if (info.isSymbolicLink()) throw PenmarkError("The package holds a link: " + info.name);
            if (isMarker(name)) {
                hasMarker = true;
                checkMarker(readCurrent(zip, kMaxMarkerBytes));
                continue;
            }
            if (name.endsWith('/')) {
                if (const auto why = refusedEntryName(name.chopped(1))) throw PenmarkError("The package holds " + *why);
                continue;
            }
            if (const auto why = refusedEntryName(name)) throw PenmarkError("The package holds " + *why);
        }
        if (zip.getZipError() != UNZ_OK) throw PenmarkError(QStringLiteral("The package cannot be read"));
        if (!hasMarker) {
            logWarn("invalid_export_package", {{"path", packagePath}, {"reason", "missing_marker"}});
            throw PenmarkError(QStringLiteral("The file is not a Penmark export package"));
        }
        out->fileCount = count;

        // Staged inside the application folder, so the swap is one rename
        // per file on the same file system.
        out->staging = appFolder + "/.import_staging_" + dataexport::exportStamp();
        if (!QDir().mkpath(out->staging + "/files"))
            throw PenmarkError(QStringLiteral("Could not create the staging folder"));
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            const QString name = normalised(zip.getCurrentFileName());
            if (isMarker(name) || name.endsWith('/')) continue;
            // The shared-memory index belongs to a connection that is gone.
            if (name == databaseEntryName() + "-shm") continue;
            const QString dest = out->staging + "/files/" + name;
            extractCurrent(zip, name, dest);
            out->entries.append({name, dest});
        }
        zip.close();

        const QString stagedDb = out->staging + "/files/" + databaseEntryName();
        out->bringsDatabase = QFileInfo::exists(stagedDb);
        if (out->bringsDatabase) {
            checkStagedDatabase(stagedDb);
            // Rolled into the database by the check; never swapped in.
            out->entries.removeIf([](const StagedEntry& e) {
                return e.name.startsWith(databaseEntryName()) && e.name != databaseEntryName();
            });
        }
    } catch (const std::exception& e) {
        out->error = errorText(e);
    }
    return out;
}

// The swap, on the main thread where the library lives: the library closed
// and copied, the staged files renamed into place; on a failure everything
// moved back and the library opened again.
ImportOutcome applyStagedImport(StagedImport& s) {
    ImportOutcome outcome;
    outcome.fileCount = s.fileCount;
    if (s.missing) {
        outcome.error = s.error;
        return outcome;
    }
    bool libraryClosed = false;
    try {
        if (!s.error.isEmpty()) throw PenmarkError(s.error);
        // An export reads the library and the files being replaced; the
        // background import waits for it, a direct call is refused.
        if (dataexport::ExportActivity::instance().isRunning())
            throw PenmarkError(QStringLiteral("An export is being written"));
        const QString appFolder = getAppFolder();
        // Checked again here, just before anything is written: the file
        // system is what decides where a name leads.
        for (const StagedEntry& e : s.entries)
            if (!platform::isPathInsideFolder(appFolder + '/' + e.name, appFolder))
                throw PenmarkError("The package would write outside the application folder: " + e.name);

        // The way back, taken of the closed library so it is the file as it was.
        const QString dbPath = databaseFilePath();
        closeLibrary();
        libraryClosed = true;
        if (QFileInfo::exists(dbPath)) {
            const QString folder = backup::backupsFolderPath();
            if (!QDir().mkpath(folder)) throw PenmarkError("Could not create " + folder);
            QString stamp = backup::LocalStamp::now().forFileName();
            const QString copy = folder + '/' + QLatin1String(backup::kPreImportPrefix) + stamp + ".db";
            copyChecked(dbPath, copy);
            outcome.preImportCopy = copy;
            logInfo("pre_import_backup_created", {{"path", copy}});
        }

        Swap swap(s.staging + "/previous");
        try {
            if (s.bringsDatabase) {
                for (const char* suffix : kJournalSuffixes)
                    swap.moveAside(dbPath + QLatin1String(suffix), databaseEntryName() + QLatin1String(suffix));
                swap.moveAside(dbPath, databaseEntryName());
            }
            for (const StagedEntry& e : s.entries) {
                const QString target = appFolder + '/' + e.name;
                if (e.name != databaseEntryName()) swap.moveAside(target, e.name);
                swap.place(e.staged, target, e.name);
            }
        } catch (...) {
            if (!swap.undo()) {
                s.keepStaging = true;
                logError("import_undo_incomplete", {{"folder", s.staging}});
                // The old file could not be moved back: the copy takes its place.
                if (!outcome.preImportCopy.isEmpty() && !QFileInfo::exists(dbPath))
                    QFile::copy(outcome.preImportCopy, dbPath);
            }
            throw;
        }
        logInfo("user_import_complete", {{"file_count", outcome.fileCount}});
        outcome.ok = true;
        return outcome;
    } catch (const std::exception& e) {
        outcome.error = errorText(e);
        logError("user_import_failed", {{"error", outcome.error}, {"stack", QString()}});
        if (libraryClosed) reopenLibrary();
        return outcome;
    }
}

} // namespace

ImportOutcome importDataPackage(const QString& packagePath) {
    const std::shared_ptr<StagedImport> staged = stageImport(packagePath);
    return applyStagedImport(*staged);
}

void importDataPackageInBackground(const QString& packagePath, std::function<void(ImportOutcome)> done) {
    using Watcher = QFutureWatcher<std::shared_ptr<StagedImport>>;
    auto* watcher = new Watcher(QCoreApplication::instance());
    QObject::connect(watcher, &Watcher::finished, watcher, [watcher, done] {
        const std::shared_ptr<StagedImport> staged = watcher->result();
        watcher->deleteLater();
        // The library is closed and its files replaced only once no export
        // reads them any more.
        dataexport::ExportActivity::instance().whenIdle(QCoreApplication::instance(), [staged, done] {
            const ImportOutcome outcome = applyStagedImport(*staged);
            if (done) done(outcome);
        });
    });
    watcher->setFuture(QtConcurrent::run([packagePath] { return stageImport(packagePath); }));
}

void exitApplication() {
    Settings::close();
    if (AppDatabase::isInitialized()) AppDatabase::instance().close();
    QCoreApplication::exit(0);
}

} // namespace penmark::dataimport
