#include "data/recovery/StartupRecovery.h"

#include "data/backup/BackupFiles.h"
#include "data/backup/BackupFormat.h"
#include "data/backup/BackupService.h"
#include "data/db/AppDatabase.h"
#include "data/hub/HubPageStore.h"
#include "data/fts/FtsIndexMaintainer.h"
#include "data/log/Log.h"
#include "data/recovery/DatabaseCheck.h"
#include "data/recovery/Salvage.h"
#include "data/recovery/SupportPackage.h"
#include "platform/Environment.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <QFileInfo>
#include <sqlite3.h>

namespace penmark::recovery {

namespace {

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};
// The journals a working copy needs to reach the file's last committed state.
const char* const kJournals[] = {"-journal", "-wal"};

std::optional<RecoveryResult>& lastResultSlot() {
    static std::optional<RecoveryResult> slot;
    return slot;
}

QString stamp() { return backup::LocalStamp::now().forFileName(); }

LogFields recoveryFields(LogFields f) {
    f.insert("category", "Database Recovery");
    return f;
}

// Copies and checks the copy byte for byte (by digest) before trusting it.
void copyVerified(const QString& from, const QString& to) {
    QFile::remove(to);
    QFile source(from);
    if (!source.copy(to)) throw PenmarkError("Could not copy " + from + " to " + to + ": " + source.errorString());
    const auto a = platform::fileSha256(from);
    const auto b = platform::fileSha256(to);
    if (!a || !b || *a != *b) {
        QFile::remove(to);
        throw PenmarkError("The copy of " + from + " differs from the original");
    }
    if (!platform::syncFileAt(to)) throw PenmarkError("Could not write " + to + " to disk");
}

void moveFile(const QString& from, const QString& to) {
    if (platform::renameExact(from, to)) return;
    copyVerified(from, to);
    if (!QFile::remove(from)) throw PenmarkError("Could not remove " + from + " after copying it aside");
}

void removeWithCompanions(const QString& path) {
    QFile::remove(path);
    for (const char* s : kCompanions) QFile::remove(path + s);
}

// Copies a file with the journals SQLite needs to finish or undo its last
// write, so the copy can be opened read-write without touching the original.
void makeWorkingCopy(const QString& source, const QString& dest) {
    removeWithCompanions(dest);
    copyVerified(source, dest);
    for (const char* s : kJournals)
        if (QFileInfo::exists(source + s)) copyVerified(source + s, dest + s);
}

// A bare connection: no pragmas, no schema hooks.
class RawDb {
public:
    RawDb(const QString& path, bool readOnly) {
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                       readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) fail("Could not open " + path);
        sqlite3_busy_timeout(m_db, 1500);
    }
    ~RawDb() {
        if (m_db) sqlite3_close_v2(m_db);
    }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const char* sql, const std::optional<QString>& text = std::nullopt) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) fail(QString::fromLatin1(sql));
        if (text) {
            const QByteArray utf8 = text->toUtf8();
            sqlite3_bind_text(st, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) fail(QString::fromLatin1(sql));
    }

private:
    [[noreturn]] void fail(const QString& what) {
        const int ext = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
        throw DatabaseError(what + ": " + (m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString()), ext & 0xff,
                            ext);
    }
    sqlite3* m_db = nullptr;
};

void vacuumInto(const QString& source, const QString& dest, bool readOnly) {
    QFile::remove(dest);
    RawDb db(source, readOnly);
    db.exec("VACUUM INTO ?", dest);
}

// VACUUM INTO may number the content rows anew, and the full-text index is
// keyed by those numbers: every repair output gets its index rebuilt before
// it is checked and used.
void prepareCandidate(const QString& file) {
    if (!QFileInfo(file).isFile() || QFileInfo(file).size() == 0) throw PenmarkError("The repair produced no file");
    // Opening the copy below would give a file without tables a new, empty
    // schema: an empty library must never pass for a repaired one.
    if (!checkDatabaseFile(file, CheckAccess::immutable).hasLibraryTables)
        throw PenmarkError("The repaired copy holds no library tables");
    {
        AppDatabase db(file);
        createFtsStateTable(db);
        FtsIndexMaintainer(db).rebuild(true);
        db.close();
    }
    for (const char* s : kCompanions) QFile::remove(file + s);
    if (!platform::syncFileAt(file)) throw PenmarkError("Could not write " + file + " to disk");
    if (!isValidDatabaseFile(file)) throw PenmarkError("The repaired copy fails integrity_check");
}

// A derived file that did not make it into place: kept for support, never
// left where the next start would swap it in.
void setAside(const QString& file, const QString& name) {
    if (!QFileInfo::exists(file)) return;
    QDir().mkpath(repairAttemptsFolder());
    try {
        moveFile(file, repairAttemptsFolder() + '/' + name);
    } catch (const std::exception& e) {
        logWarn("repair_output_set_aside_failed", recoveryFields({{"path", file}, {"error", errorText(e)}}));
        QFile::remove(file);
    }
}

RecoveryResult finish(RecoveryResult r) {
    lastResultSlot() = r;
    return r;
}

} // namespace

QString recoveryFolder() { return platform::appFolder() + "/Recovery"; }
QString corruptedFolder() { return recoveryFolder() + "/Corrupted"; }
QString repairAttemptsFolder() { return recoveryFolder() + "/RepairAttempts"; }

std::optional<RecoveryResult> lastRecoveryResult() { return lastResultSlot(); }

std::optional<RecoveryResult> takeLastRecoveryResult() {
    auto r = lastResultSlot();
    lastResultSlot().reset();
    return r;
}

void clearLastRecoveryResult() { lastResultSlot().reset(); }

std::optional<QString> preserveCorruptedDatabase(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    try {
        if (!QDir().mkpath(corruptedFolder())) throw PenmarkError("Could not create " + corruptedFolder());
        const QString copy = corruptedFolder() + "/corrupted_" + stamp() + ".db";
        copyVerified(path, copy);
        for (const char* s : kCompanions)
            if (QFileInfo::exists(path + s)) copyVerified(path + s, copy + s);
        logInfo("database_corruption_saved", {{"path", copy}});
        return copy;
    } catch (const std::exception& e) {
        logError("save_corrupted_failed", {{"error", errorText(e)}});
        return std::nullopt;
    }
}

void swapIntoPlace(const QString& candidate, const QString& path) {
    if (QFileInfo(candidate).absolutePath() != QFileInfo(path).absolutePath())
        throw PenmarkError("A replacement must be prepared beside the database: " + candidate);
    if (AppDatabase::isInitialized() &&
        QFileInfo(AppDatabase::instance().path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        throw PenmarkError(QStringLiteral("The library is open and cannot be replaced while in use"));
    if (!isValidDatabaseFile(candidate)) throw PenmarkError("The replacement fails integrity_check: " + candidate);

    QList<QPair<QString, QString>> movedAside;
    const QString asideBase = corruptedFolder() + "/replaced_" + stamp() + ".db";
    auto putBack = [&] {
        for (const auto& [from, to] : movedAside) {
            try {
                moveFile(to, from);
            } catch (const std::exception& e) {
                // The file stays aside under its new name, which the log gives.
                logError("replace_put_back_failed", {{"path", to}, {"error", errorText(e)}});
            }
        }
    };
    try {
        for (const char* s : kCompanions) {
            if (!QFileInfo::exists(path + s)) continue;
            QDir().mkpath(corruptedFolder());
            moveFile(path + s, asideBase + s);
            movedAside.append({path + s, asideBase + s});
        }
        QString error;
        if (!platform::renameOver(candidate, path, &error))
            throw PenmarkError("Could not put " + candidate + " in place of " + path + ": " + error);
    } catch (...) {
        putBack();
        throw;
    }
    forgetDatabaseChecks();
    const DatabaseCheck after = checkDatabaseFile(path);
    if (!after.isHealthy() || !after.hasLibraryTables)
        throw PenmarkError("The database fails integrity_check after the swap");
    rememberDatabaseCheck(path, after);
}

namespace {

// Both repairs work on a copy: copy the library aside, treat the copy
// (dropping a damaged index, say), VACUUM it into a ".clean" file, check that
// and only then swap it in. A failed attempt sets its ".clean" aside so a
// later start cannot take it for a finished repair.
bool repairThroughCleanCopy(const QString& path, const QString& tempSuffix, const char* failedEvent,
                            const QString& asidePrefix, const std::function<void(const QString&)>& treat) {
    if (!QFileInfo::exists(path)) return false;
    const QString temp = path + tempSuffix;
    const QString clean = path + ".clean";
    try {
        QFile::remove(clean);
        makeWorkingCopy(path, temp);
        treat(temp);
        vacuumInto(temp, clean, false);
        removeWithCompanions(temp);
        prepareCandidate(clean);
        swapIntoPlace(clean, path);
        return true;
    } catch (const std::exception& e) {
        logWarn(failedEvent, recoveryFields({{"error", errorText(e)}}));
        removeWithCompanions(temp);
        setAside(clean, asidePrefix + stamp() + ".db");
        return false;
    }
}

} // namespace

bool repairByCleanCopy(const QString& path) {
    return repairThroughCleanCopy(path, ".repair_temp", "clean_copy_repair_failed", "clean_",
                                  [](const QString&) {});
}

bool repairFullTextIndex(const QString& path) {
    return repairThroughCleanCopy(path, ".fts_repair_temp", "fts_repair_failed", "fts_clean_", [](const QString& temp) {
        RawDb db(temp, false);
        for (const char* drop : {"DROP TRIGGER IF EXISTS content_metadatas_ai",
                                 "DROP TRIGGER IF EXISTS content_metadatas_ad",
                                 "DROP TRIGGER IF EXISTS content_metadatas_au"})
            db.exec(drop);
        try {
            db.exec("DROP TABLE IF EXISTS metadata_fts");
            db.exec("DROP TABLE IF EXISTS metadata_fts_temp");
        } catch (const DatabaseError&) {
            // Dropping walks the damaged index's pages. On this working copy
            // the index can simply be struck from the schema; the VACUUM
            // afterwards copies only what the schema still names.
            db.exec("PRAGMA writable_schema = ON");
            db.exec("DELETE FROM sqlite_master WHERE name IN ('metadata_fts', 'metadata_fts_temp') OR "
                    "name LIKE 'metadata\\_fts\\_%' ESCAPE '\\'");
            db.exec("PRAGMA writable_schema = OFF");
        }
    });
}

bool repairRowCorruption(const QString& path) { return repairByCleanCopy(path) || repairFullTextIndex(path); }

std::optional<QString> vacuumIntoRepairCopy(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    try {
        if (!QDir().mkpath(repairAttemptsFolder())) throw PenmarkError("Could not create " + repairAttemptsFolder());
        const QString attempt = repairAttemptsFolder() + "/attempt_" + stamp() + ".db";
        try {
            vacuumInto(path, attempt, true);
            prepareCandidate(attempt);
        } catch (const std::exception& e) {
            removeWithCompanions(attempt);
            logError("database_repair_failed", {{"method", "VACUUM INTO"}, {"error", errorText(e)}});
            return std::nullopt;
        }
        logInfo("database_repair_success", {{"method", "VACUUM INTO"}, {"output", attempt}});
        return attempt;
    } catch (const std::exception& e) {
        logError("repair_attempt_failed", {{"error", errorText(e)}});
        return std::nullopt;
    }
}

namespace {

// Extracts the database of the newest backup that validates to `staged`;
// the backup, or nothing.
std::optional<QFileInfo> extractNewestValidBackup(const QString& staged) {
    for (const QFileInfo& file : backup::listBackups()) {
        try {
            const backup::BackupContents contents = backup::readBackupContents(file.filePath(), true);
            const auto entry = contents.databaseEntry();
            if (!entry) throw PenmarkError(QStringLiteral("the backup holds no database"));
            removeWithCompanions(staged);
            backup::extractBackupEntry(file.filePath(), *entry, staged);
            if (!isValidDatabaseFile(staged)) throw PenmarkError(QStringLiteral("its database fails integrity_check"));
            return file;
        } catch (const std::exception& e) {
            removeWithCompanions(staged);
            logWarn("backup_skipped_for_restore", recoveryFields({{"backup", file.fileName()}, {"error", errorText(e)}}));
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> restoreNewestValidBackup(const QString& path) {
    const QString staged = path + ".restore_tmp";
    const std::optional<QFileInfo> file = extractNewestValidBackup(staged);
    if (!file) return std::nullopt;
    try {
        swapIntoPlace(staged, path);
    } catch (const std::exception& e) {
        removeWithCompanions(staged);
        logError("backup_restore_failed", {{"error", errorText(e)}});
        return std::nullopt;
    }
    logInfo("database_restored_from_backup",
            {{"backup", file->filePath()}, {"timestamp", file->lastModified().toString(Qt::ISODateWithMs)}});
    return file->filePath();
}

std::optional<SalvageReport> salvageDatabase(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    const QString work = path + ".salvage_source";
    const QString fromBackup = path + ".salvage_backup";
    const QString staged = path + ".salvage_tmp";
    auto cleanUp = [&] {
        for (const QString& f : {work, fromBackup, staged}) removeWithCompanions(f);
    };
    try {
        makeWorkingCopy(path, work);
        const std::optional<QFileInfo> backupFile = extractNewestValidBackup(fromBackup);
        if (backupFile) logInfo("salvage_backup_chosen", recoveryFields({{"backup", backupFile->fileName()}}));
        std::optional<SalvageReport> report =
            salvageLibrary(work, staged, backupFile ? std::optional<QString>(fromBackup) : std::nullopt);
        if (report) swapIntoPlace(staged, path);
        cleanUp();
        return report;
    } catch (const std::exception& e) {
        logError("salvage_failed", recoveryFields({{"error", errorText(e)}}));
        cleanUp();
        return std::nullopt;
    }
}

bool createFreshDatabase(const QString& path) {
    const QString staged = path + ".fresh_tmp";
    try {
        removeWithCompanions(staged);
        {
            AppDatabase db(staged);
            db.execute(QStringLiteral("SELECT 1"));
            createFtsStateTable(db);
            HubPageStore(db).ensureDefaultPage();
            db.close();
        }
        for (const char* s : kCompanions) QFile::remove(staged + s);
        if (!platform::syncFileAt(staged)) throw PenmarkError("Could not write " + staged + " to disk");
        swapIntoPlace(staged, path);
        logInfo("fresh_database_created", {{"path", path}});
        return true;
    } catch (const std::exception& e) {
        removeWithCompanions(staged);
        logError("fresh_database_creation_failed", {{"error", errorText(e)}});
        return false;
    }
}

RecoveryResult recoverDatabase(const QString& path, bool corruptionConfirmed) {
    QElapsedTimer clock;
    clock.start();
    auto duration = [&] { return clock.elapsed(); };
    try {
        const qint64 size = QFileInfo(path).size();
        // A file another program holds, or that cannot be read, is no damage
        // and is never replaced: whoever holds it would go on writing to a
        // file that is no longer the library.
        const DatabaseCheck check = cachedDatabaseCheck(path);
        if (check.blocksStartup()) {
            const QString why = check.blockingMessage(path);
            logError("recovery_failed", recoveryFields({{"method", "none"}, {"duration", duration()}, {"error", why}}));
            return finish(RecoveryResult::failure(why));
        }

        logDebugEvent("creating_safety_backup");
        if (backup::createUnifiedBackup(true, path)) logDebugEvent("safety_backup_created");
        else logWarn("Failed to create safety backup", {{"error", "the emergency backup could not be written"}});

        if (corruptionConfirmed) {
            logInfo("db_corruption_confirmed");
        } else {
            logDebugEvent("checking_db_health");
            if (check.state != DbFileState::damaged) {
                logInfo("db_health_check_passed");
                logInfo("recovery_complete", {{"success", true}, {"method", "none"}, {"duration", duration()}});
                return finish(RecoveryResult::success(RecoveryMethod::none));
            }
        }

        logWarn("corruption_confirmed_repairing");
        logDebugEvent("preparing_recovery_package");
        const std::optional<QString> saved = preserveCorruptedDatabase(path);
        if (saved) {
            logDebugEvent("recovery_files_ready");
            logInfo("corrupted_db_preserved", {{"originalPath", path}, {"preservedPath", *saved}, {"fileSize", size}});
        } else if (QFileInfo::exists(path)) {
            // Every method below ends by replacing the file; without a saved
            // copy none of them may run.
            const QString why = "The damaged library could not be saved aside, so it was left as it is: " +
                                QDir::toNativeSeparators(path);
            logError("recovery_failed", recoveryFields({{"method", "none"}, {"duration", duration()}, {"error", why}}));
            return finish(RecoveryResult::failure(why));
        }

        logInfo("attempting_auto_repair");
        logInfo("repair_attempt_start",
                {{"method", "row_corruption_handler"}, {"inputPath", path}, {"outputPath", path + "_row_repair"}});
        const bool rowRepaired = repairRowCorruption(path);
        logInfo("repair_attempt_result", {{"method", "row_corruption_handler"},
                                          {"success", rowRepaired},
                                          {"outputPath", rowRepaired ? QVariant(path) : QVariant()}});
        if (rowRepaired) {
            logInfo("db_restored_successfully");
            const auto package = createSupportPackage(saved, path, RecoveryMethod::repair);
            logInfo("recovery_complete", {{"success", true},
                                          {"method", "row_corruption_repair"},
                                          {"duration", duration()},
                                          {"restoredFrom", path},
                                          {"packagePath", package.value_or(QString())}});
            return finish(RecoveryResult::success(RecoveryMethod::repair, QStringLiteral("row_repair"), package));
        }

        logWarn(" Automatic fix didn't work, running a deeper repair");
        logInfo("attempting_vacuum_repair");
        logInfo("repair_attempt_start",
                {{"method", "VACUUM INTO"}, {"inputPath", path}, {"outputPath", path + "_vacuum_repair"}});
        const std::optional<QString> attempt = vacuumIntoRepairCopy(path);
        bool vacuumRepaired = false;
        if (attempt) {
            logInfo("vacuum_repair_successful");
            const QString staged = path + ".incoming";
            try {
                copyVerified(*attempt, staged);
                swapIntoPlace(staged, path);
                vacuumRepaired = true;
            } catch (const std::exception& e) {
                removeWithCompanions(staged);
                logError("Failed to replace database file", {{"error", errorText(e)}});
            }
        }
        logInfo("repair_attempt_result", {{"method", "VACUUM INTO"},
                                          {"success", vacuumRepaired},
                                          {"outputPath", attempt ? QVariant(*attempt) : QVariant()}});
        if (vacuumRepaired) {
            const auto package = createSupportPackage(saved, attempt, RecoveryMethod::repair);
            logInfo("recovery_complete", {{"success", true},
                                          {"method", "VACUUM_INTO"},
                                          {"duration", duration()},
                                          {"restoredFrom", *attempt},
                                          {"packagePath", package.value_or(QString())}});
            return finish(RecoveryResult::success(RecoveryMethod::repair, attempt, package));
        }

        logError(" Deep repair didn't work");
        logInfo("attempting_salvage");
        if (const auto salvaged = salvageDatabase(path)) {
            const auto package = createSupportPackage(saved, path, RecoveryMethod::repair);
            logInfo("recovery_complete", {{"success", true},
                                          {"method", "salvage"},
                                          {"duration", duration()},
                                          {"restoredFrom", "salvage"},
                                          {"books", salvaged->books},
                                          {"packagePath", package.value_or(QString())}});
            return finish(RecoveryResult::success(RecoveryMethod::repair, QStringLiteral("salvage"), package)
                              .withRecoveredBooks(salvaged->books));
        }

        logInfo("attempting_backup_restore");
        if (const auto restored = restoreNewestValidBackup(path)) {
            logInfo("backup_restored_successfully");
            const auto package = createSupportPackage(saved, std::nullopt, RecoveryMethod::backup);
            logInfo("recovery_complete", {{"success", true},
                                          {"method", "backup"},
                                          {"duration", duration()},
                                          {"restoredFrom", *restored},
                                          {"packagePath", package.value_or(QString())}});
            return finish(RecoveryResult::success(RecoveryMethod::backup, restored, package));
        }

        logError(" No valid backups found");
        logInfo("creating_fresh_database");
        if (createFreshDatabase(path)) {
            const auto package = createSupportPackage(saved, std::nullopt, RecoveryMethod::fresh);
            logInfo("recovery_complete", {{"success", true},
                                          {"method", "fresh"},
                                          {"duration", duration()},
                                          {"packagePath", package.value_or(QString())}});
            return finish(RecoveryResult::success(RecoveryMethod::fresh, std::nullopt, package));
        }

        logError(" Fresh database creation failed");
        logError("recovery_failed",
                 {{"method", "none"}, {"duration", duration()}, {"error", "All recovery methods failed"}});
        return finish(RecoveryResult::failure(QStringLiteral("All recovery methods failed")));
    } catch (const std::exception& e) {
        logError("recovery_failed", recoveryFields({{"error", errorText(e)}, {"stackTrace", QString()}}));
        logError("recovery_exception", {{"method", "exception"}, {"duration", duration()}, {"error", errorText(e)}});
        return finish(RecoveryResult::failure(errorText(e)));
    }
}

bool finishInterruptedRepair(const QString& path) {
    const QString clean = path + ".clean";
    if (!QFileInfo::exists(clean)) return false;
    try {
        // A clean copy is written by VACUUM INTO, which may number the
        // content rows anew: its index is rebuilt before it is used.
        std::optional<QString> rejected;
        if (!isValidDatabaseFile(clean)) {
            rejected = QStringLiteral("fails integrity_check");
        } else {
            try {
                prepareCandidate(clean);
            } catch (const std::exception& e) {
                rejected = errorText(e);
            }
        }
        if (rejected) {
            for (const char* s : kCompanions) QFile::remove(clean + s);
            QDir().mkpath(recoveryFolder());
            moveFile(clean, recoveryFolder() + "/clean_rejected_" + stamp() + ".db");
            logWarn("clean_copy_rejected", recoveryFields({{"reason", *rejected}}));
            return false;
        }
        // The file it replaces may be the only copy of some change: keep it.
        if (QFileInfo::exists(path)) {
            QDir().mkpath(corruptedFolder());
            const QString kept = corruptedFolder() + "/replaced_" + stamp() + ".db";
            copyVerified(path, kept);
        }
        swapIntoPlace(clean, path);
        logInfo("clean_copy_swapped_in", recoveryFields({}));
        return true;
    } catch (const std::exception& e) {
        logError("clean_copy_swap_failed", recoveryFields({{"error", errorText(e)}}));
        return false;
    }
}

} // namespace penmark::recovery
