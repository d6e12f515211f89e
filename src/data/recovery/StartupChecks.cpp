/*
 * Decides at start-up whether the library file may be opened, sends a damaged one to recovery, and
 * then opens it for writing. The order counts: an interrupted repair is resumed first, then the
 * health report runs, then the corruption and settings checks look at the file as the recovery
 * before them left it. The checks share one cached DatabaseCheck of the file, so asking several
 * questions costs one reading. A recovery hands its result on through the slot behind
 * lastRecoveryResult, and a failed one there stops the later phases. openLibraryDatabase comes
 * last, because a file can no longer be swapped once the library is open.
 */
#include "data/recovery/StartupChecks.h"

#include "data/backup/BackupFiles.h"
#include "data/backup/BackupService.h"
#include "data/db/AppDatabase.h"
#include "data/folders/DataFolders.h"
#include "data/fts/FtsIndexMaintainer.h"
#include "data/log/Log.h"
#include "data/recovery/DatabaseCheck.h"
#include "data/recovery/StartupRecovery.h"

#include <QDir>
#include <QFileInfo>
#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace penmark::recovery {

namespace {

const LogFields kSource{{"source", "DatabaseRecovery"}};

// Takes the fields by value, so the source is added to a copy.
LogFields withSource(LogFields f) {
    f.insert("source", "DatabaseRecovery");
    return f;
}

QVariantList toVariantList(const QStringList& list) {
    QVariantList out;
    for (const QString& s : list) out << s;
    return out;
}

// Absolute and with the platform's separators, because the result goes into messages the writer
// reads; a relative path would not say which folder is meant.
QString nativeFile(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// An empty file with no journal beside it and no backup anywhere: the first
// creation of the library was cut short and holds nothing to recover.
bool isUnfinishedFirstCreation(const QString& path, bool backupsAvailable) {
    // A missing path fails isFile, so it does not count as unfinished; checkStartupIntegrity deals
    // with it as DbFileState::missing.
    const QFileInfo info(path);
    if (backupsAvailable || !info.isFile() || info.size() != 0) return false;
    // QFileInfo gives size 0 for a file that is not there, so an absent journal and an empty one
    // are treated alike. A single byte in either may belong to a transaction worth recovering, and
    // the file then goes through the ordinary checks.
    for (const char* journal : {"-journal", "-wal"})
        if (QFileInfo(path + journal).size() > 0) return false;
    return true;
}

// Called only after blocksStartup() has said yes, which is why a state other than locked is logged
// as unreadable.
void logBlocked(const QString& path, const DatabaseCheck& check) {
    logError("startup_database_unavailable",
             {{"path", path}, {"state", check.state == DbFileState::locked ? "locked" : "unreadable"},
              {"error", check.error}, {"code", check.sqliteCode}});
}

} // namespace

// False does not mean healthy: a missing file and one that blocks start-up give false too. Callers
// that must tell these apart ask blocksStartup() first, as blocked() does in
// runStartupHealthChecks.
bool isDatabaseCorrupted(const QString& path, bool quick) {
    if (!QFileInfo::exists(path)) {
        logDebugEvent("Database file does not exist - not corrupted");
        return false;
    }
    logDebugEvent("Database file exists, attempting to open...");
    logDebugEvent("Running PRAGMA integrity_check...");
    const DatabaseCheck c = cachedDatabaseCheck(path);
    if (c.state == DbFileState::damaged) {
        // This test only adds a log line. Damage gives true whatever the findings say.
        if (c.findings == QStringList{QStringLiteral("integrity_check gave no answer")})
            logWarn("Empty result - database is corrupted");
        return true;
    }
    if (c.blocksStartup()) {
        logError("corruption_check_failed", {{"category", "Database Recovery"}, {"error", c.error}});
        return false;
    }
    // The full form also counts a file as corrupted when it passed the integrity check but its
    // version cannot be read. Passing quick only leaves this condition out; the check behind it is
    // the same.
    if (!quick && !c.versionReadable) return true;
    logDebugEvent("Database is healthy");
    return false;
}

// False covers both damage, logged as a warning with the findings, and a check that could not be
// completed, logged as an error. It is therefore no proof of damage on its own.
bool passesIntegrityCheck(const QString& path) {
    const DatabaseCheck c = cachedDatabaseCheck(path);
    if (c.isHealthy()) return true;
    if (c.state == DbFileState::damaged) logWarn("database_integrity_issues_detected", {{"issues", c.findings.join("; ")}});
    else logError("database_integrity_check_failed", {{"error", c.error}});
    return false;
}

bool isDatabaseReadable(const QString& path) {
    const DatabaseCheck c = cachedDatabaseCheck(path);
    if (!c.schemaReadable) logError("database_readable_check_failed", {{"error", c.error}});
    return c.schemaReadable;
}

bool isSettingsTableCorrupted(const QString& path) {
    // Leaves before the check, so a first start without a file is not taken for a damaged settings
    // table.
    if (!QFileInfo::exists(path)) return false;
    const DatabaseCheck c = cachedDatabaseCheck(path);
    if (c.settingsDamaged) logError("settings_corruption_check", {{"error", "app_settings cannot be read"}});
    return c.settingsDamaged;
}

// The result is returned whatever it says; the size test only keeps missing and empty files out of
// the debug log.
backup::BackupCheckResult quickValidateBackup(const QString& path) {
    const backup::BackupCheckResult r = backup::validateBackupFile(path);
    if (!r.isValid && QFileInfo::exists(path) && QFileInfo(path).size() > 0)
        logDebugEvent("backup_validation_failed", {{"path", path}, {"error", r.error.value_or(QString())}});
    return r;
}

// Asks for recovery in three cases: the file fails the integrity check, its schema cannot be read,
// or it is missing while backups exist. Warnings, such as a newest backup that fails validation,
// do not make the report unhealthy.
StartupHealthReport checkStartupIntegrity(const QString& path) {
    StartupHealthReport r;
    try {
        const QList<QFileInfo> backups = backup::listBackups();
        r.backupsAvailable = !backups.isEmpty();
        const bool unfinished = isUnfinishedFirstCreation(path, r.backupsAvailable);
        if (unfinished) logInfo("startup_empty_database_made_new", {{"path", path}});
        // An unfinished first creation is opened as a first start would be.
        const DatabaseCheck check = unfinished ? DatabaseCheck{} : cachedDatabaseCheck(path);
        if (check.blocksStartup()) {
            logBlocked(path, check);
            r.blockingError = check.blockingMessage(path);
            // Leaves with isHealthy and needsRecovery both false, so a caller has to look at
            // blockingError before either of them.
            return r;
        }
        if (check.state != DbFileState::missing) {
            if (passesIntegrityCheck(path)) {
                r.databaseIntegrityOk = true;
            } else {
                r.issues << QStringLiteral("Database failed PRAGMA integrity_check");
                r.needsRecovery = true;
            }
            if (!isDatabaseReadable(path)) {
                r.issues << QStringLiteral("Database exists but cannot be opened");
                // Must be taken back even if the integrity check passed. recoverFromHealthReport
                // passes the opposite of this flag as corruptionConfirmed; left true,
                // recoverDatabase would look at the state alone and could end with
                // RecoveryMethod::none.
                r.databaseIntegrityOk = false;
                r.needsRecovery = true;
            }
        } else if (!r.backupsAvailable) {
            r.databaseIntegrityOk = true; // a first start
        } else {
            r.issues << QStringLiteral("Database file does not exist");
            // databaseIntegrityOk stays false here, so the recovery counts the loss as confirmed
            // and goes on as far as restoring a backup.
            r.needsRecovery = true;
        }
        if (r.backupsAvailable) {
            const backup::BackupCheckResult newest = quickValidateBackup(backups.first().filePath());
            r.backupsValidated = newest.isValid;
            if (!newest.isValid)
                r.warnings << "Most recent backup failed validation: " + newest.error.value_or(QString());
        } else {
            r.warnings << QStringLiteral("No backups available");
        }
        r.isHealthy = r.issues.isEmpty() && !r.needsRecovery;
        logInfo("startup_integrity_check_complete", {{"isHealthy", r.isHealthy},
                                                     {"databaseIntegrityOk", r.databaseIntegrityOk},
                                                     {"backupsAvailable", r.backupsAvailable},
                                                     {"backupsValidated", r.backupsValidated},
                                                     {"issueCount", r.issues.size()},
                                                     {"warningCount", r.warnings.size()}});
        return r;
    } catch (const std::exception& e) {
        logError("startup_integrity_check_error", {{"error", errorText(e)}, {"stackTrace", QString()}});
        r.isHealthy = false;
        r.databaseIntegrityOk = false;
        r.issues = {"Integrity check failed: " + errorText(e)};
        // A check that throws is handled like damage, with the issues replaced by the error.
        // recoverDatabase still looks for a locked or unreadable file before it touches anything.
        r.needsRecovery = true;
        return r;
    }
}

// False means either that no recovery was asked for or that it did not succeed; lastRecoveryResult
// tells the two apart.
bool recoverFromHealthReport(const StartupHealthReport& report, const QString& path) {
    if (!report.needsRecovery) return false;
    try {
        logWarn("startup_recovery_initiated", {{"issues", toVariantList(report.issues)}});
        const RecoveryResult r = recoverDatabase(path, !report.databaseIntegrityOk);
        logInfo("startup_recovery_complete", {{"success", r.isSuccess()}, {"method", enumName(r.method())}});
        return r.isSuccess();
    } catch (const std::exception& e) {
        logError("startup_recovery_failed", {{"error", errorText(e)}, {"stackTrace", QString()}});
        return false;
    }
}

// Each phase has its own try block, so an exception in one is logged and the next still runs.
StartupCheckOutcome runStartupHealthChecks(const std::optional<QString>& given) {
    StartupCheckOutcome out;
    const QString path = given ? *given : databaseFilePath();
    // Asked before each later phase, since the phase before may have replaced the file or failed
    // to. After a failed recovery the message is left to finish(); for a locked or unreadable file
    // it is set here.
    auto blocked = [&]() -> bool {
        // A recovery that already failed in this start is not run again by
        // the later checks: each attempt writes another emergency backup,
        // and those are never pruned.
        if (const auto r = lastRecoveryResult(); r && !r->isSuccess()) return true;
        const DatabaseCheck c = cachedDatabaseCheck(path);
        if (!c.blocksStartup()) return false;
        logBlocked(path, c);
        out.blockingError = c.blockingMessage(path);
        return true;
    };

    // Ends every path except the one where the report itself is blocked. A message that blocked()
    // has set is kept. A recovery that ended with RecoveryMethod::none fills the slot as well, so
    // it too holds the regular backups.
    auto finish = [&] {
        out.recovery = lastRecoveryResult();
        // Whatever a failed recovery left is not opened for writing.
        if (out.recovery && !out.recovery->isSuccess() && !out.blockingError)
            out.blockingError = unrepairedMessage(path, out.recovery->error());
        // Whatever the recovery gave, this run's library is not one to back
        // up over the five kept copies of the library as it was.
        if (out.recovery) backup::holdRegularBackups(QStringLiteral("the library failed the start-up checks"), path);
        return out;
    };

    // Comes before the first check, so that a swap finished by an earlier start is told as this
    // start's outcome and its working files are gone before another repair could begin.
    try {
        resumeInterruptedRepair(path);
    } catch (const std::exception& e) {
        logError("interrupted_repair_check_failed", withSource({{"error", errorText(e)}}));
    }

    try {
        const StartupHealthReport report = checkStartupIntegrity(path);
        if (report.blockingError) {
            out.blockingError = report.blockingError;
            return out;
        }
        // Stops before the later phases, which would put the empty file through the damage checks.
        if (isUnfinishedFirstCreation(path, report.backupsAvailable)) return finish();
        if (report.isHealthy) {
            logInfo("startup_integrity_check_passed");
        } else {
            logWarn("startup_integrity_issues_detected",
                    {{"issues", toVariantList(report.issues)}, {"warnings", toVariantList(report.warnings)}});
            if (report.needsRecovery) {
                // The value is only logged. What follows depends on the slot, which blocked()
                // reads next.
                const bool success = recoverFromHealthReport(report, path);
                logInfo("startup_recovery_completed", {{"success", success}});
            }
        }
    } catch (const std::exception& e) {
        logError("startup_integrity_check_failed", {{"error", errorText(e)}, {"stackTrace", QString()}});
    }

    try {
        if (blocked()) return finish();
        // After a successful swap this reads the check that swapIntoPlace stored for the new file,
        // so a library just repaired is not judged by its old damage.
        if (isDatabaseCorrupted(path, false)) {
            logError("database_corruption_detected", kSource);
            const RecoveryResult r = recoverDatabase(path, false);
            logInfo("database_recovery_completed",
                    withSource({{"success", r.isSuccess()}, {"method", enumName(r.method())}}));
        }
    } catch (const std::exception& e) {
        logError("database_recovery_check_failed", withSource({{"error", errorText(e)}}));
    }

    try {
        if (blocked()) return finish();
        if (isSettingsTableCorrupted(path)) {
            logError("settings_corruption_detected", kSource);
            // Confirmed, because damage to the settings table alone need not make the whole file
            // count as damaged, and recoverDatabase would then stop without repairing.
            const RecoveryResult r = recoverDatabase(path, true);
            logInfo("settings_recovery_completed",
                    withSource({{"success", r.isSuccess()}, {"method", enumName(r.method())}}));
        }
    } catch (const std::exception& e) {
        logError("settings_recovery_check_failed", withSource({{"error", errorText(e)}}));
    }

    return finish();
}

// Looks without taking, so the outcome can be read again; the other one empties the slot and
// removes the record on disk, after which no start tells it again.
std::optional<RecoveryResult> pendingRecoveryOutcome() { return lastRecoveryResult(); }
std::optional<RecoveryResult> takePendingRecoveryOutcome() { return takeLastRecoveryResult(); }

QString unrepairedMessage(const QString& path, const QString& error) {
    // Both texts go in through one arg() call, so a "%2" inside a file name is not mistaken for a
    // placeholder.
    return QStringLiteral("The library database \"%1\" is damaged and could not be repaired (%2). Penmark left it "
                          "as it is and did not open it; its backups and the copies in the Recovery folder are kept. "
                          "Check that the disk has free space and that Penmark's folders can be written, then start "
                          "Penmark again.")
        .arg(nativeFile(path), error.isEmpty() ? QStringLiteral("unknown error") : error);
}

QString openFailureMessage(const QString& path, int sqliteCode, const QString& error) {
    const QString why = error.isEmpty() ? QStringLiteral("unknown error") : error;
    // The low byte of an extended SQLite code is its primary code: SQLITE_READONLY_DBMOVED is
    // 1032, and 1032 & 0xff is 8, SQLITE_READONLY. Primary codes pass through unchanged.
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: {
        // Builds a check in the locked state only to borrow its message, so the writer reads the
        // same words whether the lock shows in the checks or at opening.
        DatabaseCheck locked;
        locked.state = DbFileState::locked;
        return locked.blockingMessage(path);
    }
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return QStringLiteral("The library database \"%1\" cannot be written (%2). Check that the file and its folder "
                              "can be written and that the disk has free space, then start Penmark again. Nothing was "
                              "changed.")
            .arg(nativeFile(path), why);
    default:
        return QStringLiteral("The library database \"%1\" could not be opened (%2). Nothing was changed.")
            .arg(nativeFile(path), why);
    }
}

AppDatabase& openLibraryDatabase(const std::optional<QString>& given) {
    const QString path = given ? *given : databaseFilePath();
    // Once the library is open its file is in use and stays as it is.
    const bool opening = !AppDatabase::isInitialized();
    // Has to run before initialize, since swapIntoPlace refuses to replace a library that is open.
    // Its result is not needed: the open goes ahead whether or not a clean copy was there.
    if (opening) finishInterruptedRepair(path);
    AppDatabase* db = nullptr;
    try {
        // Without a given path the database layer resolves the same file
        // itself (and moves an older layout into place first).
        db = given ? &AppDatabase::initialize(*given) : &AppDatabase::initialize();
        // SQLite opens a file it may not write read-only without a word; the
        // writer would learn it only when the first change is lost.
        if (sqlite3_db_readonly(db->connection().getHandle(), "main") == 1)
            throw DatabaseError(QStringLiteral("attempt to write a readonly database"), SQLITE_READONLY,
                                SQLITE_READONLY);
    } catch (const DatabaseError& e) {
        // Drops only an instance this call created; a library that was open beforehand stays open
        // for its users.
        if (opening && AppDatabase::isInitialized()) AppDatabase::resetInstance();
        logError("library_open_refused", {{"path", path}, {"code", e.extendedCode()}, {"error", e.message()}});
        throw PenmarkError(openFailureMessage(db ? db->path() : path, e.code(), e.message()));
    }
    // The index can be rebuilt from the content rows, so trouble with it does not keep the writer
    // out of the library.
    try {
        runFtsValidationLocked(*db);
    } catch (const std::exception& e) {
        logError("fts_validation_failed", {{"source", "Database"}, {"error", errorText(e)}});
    }
    return *db;
}

} // namespace penmark::recovery
