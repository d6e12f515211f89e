/*
 * Takes regular and emergency backups of the library database and the settings files, and decides
 * when a regular one is due. The timed path runs from scheduleBackupAfterLoad through
 * runScheduledBackup and isBackupDue to createUnifiedBackup, which retries attemptOnce and then
 * applies retention. A regular backup stores a checked snapshot, an emergency one the database
 * file itself. Two pieces of state link the calls: the marker file with the time of the last
 * regular backup, and an in-memory table of libraries whose regular backups are held.
 */
#include "data/backup/BackupService.h"

#include "data/backup/BackupFiles.h"
#include "data/backup/BackupFormat.h"
#include "data/db/AppDatabase.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <sqlite3.h>

namespace penmark::backup {

namespace {

constexpr int kAttempts = 3;
constexpr int kSnapshotBusyTimeoutMs = 5000;

// A failure that another attempt cannot mend.
class FinalBackupError : public PenmarkError {
public:
    using PenmarkError::PenmarkError;
};

// Must run before the connection is closed, since it reads the connection's last error. A null
// handle means SQLite could not allocate one. The low byte of an extended code is the primary
// code: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff = 5 (SQLITE_BUSY).
DatabaseError sqliteError(sqlite3* db, const QString& what) {
    const int ext = db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    return DatabaseError(what + ": " + msg, ext & 0xff, ext);
}

// Closes the handle on every way out of a scope, also after a failed sqlite3_open_v2, which
// usually still hands one back. Copying is disabled because two copies would close the same
// handle. close() clears the pointer, so the destructor may follow an early call.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }
    void close() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};

QString databasePathOr(const std::optional<QString>& given) { return given ? *given : databaseFilePath(); }

// Held library files (absolute paths) and why.
QHash<QString, QString>& heldLibraries() {
    // Kept in memory only, so a restart of the program lifts the holds.
    static QHash<QString, QString> held;
    return held;
}

// Absolute, so that a relative and a full path to one library share a key.
QString heldKey(const QString& dbPath) { return QFileInfo(dbPath).absoluteFilePath(); }

// The first finding of integrity_check on a snapshot, or nothing for "ok".
// The snapshot is a file of our own: any other failure is the attempt's.
std::optional<QString> integrityFinding(const QString& path) {
    Connection c;
    if (sqlite3_open_v2(path.toUtf8().constData(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw sqliteError(c.db, "Could not open the snapshot " + path);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(c.db, "PRAGMA integrity_check", -1, &st, nullptr);
    QStringList rows;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    const int code = rc & 0xff;
    const QString message = QString::fromUtf8(sqlite3_errmsg(c.db));
    sqlite3_finalize(st);
    // Damage can also stop the check itself; that counts as a finding. Other failures, such as an
    // I/O error, throw and leave room for another attempt.
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return message;
    if (rc != SQLITE_DONE) throw DatabaseError("Could not check the snapshot " + path + ": " + message, code, rc);
    if (rows == QStringList{QStringLiteral("ok")}) return std::nullopt;
    return rows.isEmpty() ? QStringLiteral("integrity_check gave no answer") : rows.first();
}

// QSaveFile replaces the marker only on commit(), so a failed write leaves the previous one in
// place.
void writeMarker(const QString& iso) {
    QSaveFile marker(lastBackupMarkerPath());
    if (!marker.open(QIODevice::WriteOnly) || marker.write(iso.toUtf8()) < 0 || !marker.commit())
        throw PenmarkError("Could not write " + marker.fileName() + ": " + marker.errorString());
}

QString attemptOnce(bool isEmergency, const QString& dbPath, qint64* filesCount, qint64* size) {
    const QString folder = backupsFolderPath();
    if (!QDir().mkpath(folder)) throw PenmarkError("Could not create the backups folder " + folder);
    // Runs before this attempt creates temporary files of its own, because those match the same
    // name pattern.
    removeBackupLeftovers();

    // One stamp serves the file name, the manifest and the marker, so the three agree.
    const LocalStamp stamp = LocalStamp::now();
    const QString target = folder + '/' + backupFileName(isEmergency, stamp);
    BackupFileWriter writer(target, {{"type", "unified"},
                                     {"timestamp", stamp.iso},
                                     {"is_emergency", isEmergency},
                                     {"app_folder", QString::fromLatin1(kAppFolderName)}});

    const QFileInfo db(dbPath);
    QString snapshot;
    // Removes the snapshot on return and on exceptions alike. It holds a pointer because the path
    // is set later; for an emergency backup the path stays empty and nothing is deleted. It has to
    // outlive writeBackupFile, which streams the snapshot only then.
    struct Cleanup {
        QString* path;
        ~Cleanup() {
            if (!path->isEmpty()) QFile::remove(*path);
        }
    } cleanup{&snapshot};

    const QString entryName = "database/" + db.fileName();
    if (db.exists()) {
        if (isEmergency) {
            // Taken before a repair: the file exactly as it is, damage and all.
            writer.addFileEntry(entryName, dbPath);
        } else {
            // The name ends with ".backup.db.tmp", so listBackups passes it over and
            // isBackupLeftover recognises it if the process dies before the cleanup.
            snapshot = target + ".db.tmp";
            snapshotDatabase(dbPath, snapshot);
            // A finding is put down to the library, so another attempt is pointless: the library
            // is held and the final error ends the retries. Throwing here also skips retention, so
            // no older backup is deleted in favour of a damaged one.
            if (const auto finding = integrityFinding(snapshot)) {
                logError("backup_integrity_check_failed", {{"error", *finding}});
                holdRegularBackups(QStringLiteral("the library failed integrity_check"), dbPath);
                throw FinalBackupError("The library failed its integrity check (" + *finding +
                                       "); no regular backup was taken");
            }
            writer.addFileEntry(entryName, snapshot);
        }
    } else if (!isEmergency) {
        // An emergency backup without a database does not stop here; it goes on to the settings
        // files.
        throw FinalBackupError("The library database does not exist: " + dbPath);
    }

    const QString settings = settingsFolder();
    if (QFileInfo(settings).isDir()) {
        // Entry names are relative to the parent of the settings folder, so they begin with that
        // folder's own name. Native separators mean backslashes on Windows, unlike the fixed slash
        // in "database/".
        const QDir app(QFileInfo(settings).absolutePath());
        QDirIterator it(settings, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        QStringList files;
        while (it.hasNext()) files << it.next();
        files.sort(); // the listing order is the file system's; keep backups comparable
        for (const QString& file : files) {
            const QFileInfo info(file);
            if (!info.isReadable()) continue;
            const QString name = QDir::toNativeSeparators(app.relativeFilePath(file));
            // Left out here because write() would refuse an oversized entry, even an optional one,
            // and with it the whole backup.
            if (static_cast<quint64>(info.size()) > kMaxFieldValue) {
                logWarn("backup_entry_skipped",
                        {{"name", name}, {"size", info.size()}, {"error", "larger than the backup format holds"}});
                continue;
            }
            writer.addFileEntry(name, file, true);
        }
    }

    const BackupWriteSummary summary = writeBackupFile(writer);
    *filesCount = summary.entryCount;
    *size = summary.dataBytes;

    // An emergency backup leaves the marker alone, so it does not postpone the next regular one.
    if (!isEmergency) {
        try {
            writeMarker(stamp.iso);
        } catch (const std::exception& e) {
            // The backup itself is good; the next tick simply finds one due.
            logWarn("backup_marker_write_failed", {{"error", errorText(e)}});
        }
    }
    return target;
}

} // namespace

// Uses SQLite's online backup, which reads through a connection and so includes committed changes
// still in the write-ahead log; a plain copy of the main file would miss them.
void snapshotDatabase(const QString& source, const QString& dest) {
    Connection src;
    Connection dst;
    QFile::remove(dest);
    if (sqlite3_open_v2(source.toUtf8().constData(), &src.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw sqliteError(src.db, "Could not open " + source);
    sqlite3_busy_timeout(src.db, kSnapshotBusyTimeoutMs);
    if (sqlite3_open_v2(dest.toUtf8().constData(), &dst.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        throw sqliteError(dst.db, "Could not create " + dest);
    sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!b) throw sqliteError(dst.db, "Could not start the snapshot of " + source);
    // -1 copies all pages in one call, so no write by another connection can fall between steps
    // and restart the copy.
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        // The message is taken before the connection is closed, and the file is removed after
        // that, as Windows may refuse to delete an open one. The exception thrown carries the
        // step's own result code in place of the connection's.
        const DatabaseError e = sqliteError(dst.db, "Could not copy " + source);
        dst.close();
        QFile::remove(dest);
        throw DatabaseError(e.message(), rc & 0xff, rc);
    }
}

void holdRegularBackups(const QString& reason, const std::optional<QString>& databasePath) {
    const QString key = heldKey(databasePathOr(databasePath));
    if (!heldLibraries().contains(key)) logWarn("regular_backups_held", {{"reason", reason}});
    heldLibraries().insert(key, reason);
}

std::optional<QString> regularBackupsHeld(const std::optional<QString>& databasePath) {
    const auto it = heldLibraries().constFind(heldKey(databasePathOr(databasePath)));
    return it == heldLibraries().cend() ? std::nullopt : std::optional<QString>(*it);
}

bool isPreImportCopyName(const QString& fileName) {
    return fileName.startsWith(QLatin1String(kPreImportPrefix)) && fileName.endsWith(QLatin1String(".db"));
}

bool isBackupLeftover(const QString& fileName) {
    // Matches "backup_X.backup.tmp" and "backup_X.backup.db.tmp-journal" but not the finished
    // "backup_X.backup".
    static const QRegularExpression shape(
        QStringLiteral(R"(^(backup|emergency)_.+\.backup(\.db)?\.tmp(-journal|-wal|-shm)?$)"));
    return shape.match(fileName).hasMatch();
}

void removeBackupLeftovers() {
    const QDir dir(backupsFolderPath());
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (f.isSymLink() || !isBackupLeftover(f.fileName())) continue;
        QFile file(f.filePath());
        if (file.remove()) logInfo("backup_leftover_removed", {{"fileName", f.fileName()}, {"size", f.size()}});
        else logWarn("backup_leftover_remove_failed", {{"fileName", f.fileName()}, {"error", file.errorString()}});
    }
}

std::optional<QString> createUnifiedBackup(bool isEmergency, const std::optional<QString>& databasePath) {
    const QString dbPath = databasePathOr(databasePath);
    if (const auto held = regularBackupsHeld(dbPath); held && !isEmergency) {
        logWarn("unified_backup_skipped", {{"reason", *held}});
        return std::nullopt;
    }
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        try {
            qint64 filesCount = 0;
            qint64 size = 0;
            const QString path = attemptOnce(isEmergency, dbPath, &filesCount, &size);
            // Runs after the new file is in place, so that one counts towards the limit. Standard
            // exceptions in it are logged there and do not cause another attempt.
            applyBackupRetention();
            logInfo("unified_backup_created",
                    {{"path", path}, {"files_count", filesCount}, {"size", size}, {"is_emergency", isEmergency}});
            return path;
        } catch (const std::exception& e) {
            const bool final = dynamic_cast<const FinalBackupError*>(&e) != nullptr;
            if (attempt < kAttempts && !final) {
                logWarn("unified_backup_attempt_failed", {{"attempt", attempt}, {"error", errorText(e)}});
                // Waits 100 ms after the first failure and 200 ms after the second, blocking the
                // calling thread. The third failure, or a FinalBackupError at any attempt, is
                // logged and answered with nullopt.
                QThread::msleep(100 * attempt);
                continue;
            }
            logError("unified_backup_failed", {{"error", errorText(e)}, {"stack_trace", QString()}});
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void runScheduledBackup() {
    try {
        if (!isBackupDue()) return;
        // The older kinds of backup are removed only once a new one exists; after a failure or
        // during a hold they stay.
        if (createUnifiedBackup(false)) cleanupLegacyBackups();
    } catch (const std::exception& e) {
        logError("unified_backup_failed", {{"error", errorText(e)}});
    }
}

void scheduleBackupAfterLoad(int delayMs, QObject* context) {
    // The timer is tied to its context: if that object is destroyed before the delay is over, the
    // backup does not run.
    QTimer::singleShot(delayMs, Qt::PreciseTimer, context ? context : QCoreApplication::instance(),
                       [] { runScheduledBackup(); });
}

BackupInterval loadBackupInterval() {
    try {
        Settings::init();
        return backupIntervalFor(
            Settings::readAsync<qint64>(QString::fromLatin1(kBackupIntervalKey), kDefaultBackupIntervalHours));
    } catch (const std::exception& e) {
        logError("backup_interval_load_failed", {{"error", errorText(e)}, {"stackTrace", QString()}});
        return BackupInterval::twentyFourHours;
    }
}

bool isBackupDue() {
    try {
        const BackupInterval interval = loadBackupInterval();
        if (interval == BackupInterval::disabled) return false;
        QFile marker(lastBackupMarkerPath());
        // In doubt a backup is due: a missing, unreadable or unparsable marker answers true, as
        // does an exception further down.
        if (!marker.exists()) return true;
        if (!marker.open(QIODevice::ReadOnly)) return true;
        const QDateTime last =
            QDateTime::fromString(QString::fromUtf8(marker.readAll()).trimmed(), Qt::ISODateWithMs);
        if (!last.isValid()) return true;
        const QDateTime now = QDateTime::currentDateTime();
        // After the clock was set back the elapsed time would be negative, and no backup would be
        // due until the clock had caught up.
        if (last > now) {
            logWarn("backup_marker_in_future", {{"marker", last.toString(Qt::ISODateWithMs)}});
            return true;
        }
        // With an interval of 24 hours the limit is 86400 seconds: 86399 is not yet due, 86400 is.
        return last.secsTo(now) >= qint64(backupIntervalHours(interval)) * 3600;
    } catch (const std::exception& e) {
        logWarn("unified_backup_check_failed", {{"error", errorText(e)}});
        return true;
    }
}

void cleanupLegacyBackups() {
    try {
        const QString data = dataFolder();
        const QDir backups(data + "/backups");
        if (backups.exists()) {
            for (const QFileInfo& f : backups.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
                if (!f.fileName().endsWith(QLatin1String(".db"))) continue;
                // The copy taken before a data import is the writer's way
                // back from it; only the writer deletes it.
                if (isPreImportCopyName(f.fileName())) continue;
                // A failed removal is passed over without a log entry; the cleanup after the next
                // successful scheduled backup tries again.
                if (QFile::remove(f.filePath())) logDebugEvent("deleted_legacy_db_backup", {{"path", f.filePath()}});
            }
        }
        QDir settingsBackups(data + "/settings_backups");
        if (settingsBackups.exists() && settingsBackups.removeRecursively())
            logDebugEvent("deleted_legacy_settings_backups_dir");
        QDir contentBackups(data + "/content_backups");
        if (contentBackups.exists() && contentBackups.removeRecursively())
            logDebugEvent("deleted_legacy_content_backups_dir");
        logInfo("legacy_backups_cleanup_complete");
    } catch (const std::exception& e) {
        logWarn("legacy_backups_cleanup_failed", {{"error", errorText(e)}});
    }
}

} // namespace penmark::backup
