/*
 * Repairs a damaged library by trying one method after another, each building its output in a
 * separate file that replaces the library only after passing its checks. recoverDatabase saves the
 * damaged file aside, then tries a clean copy, an index repair, VACUUM INTO, salvage, the newest
 * valid backup and finally an empty library, and stops at the first success. Those outputs go
 * through swapRepairOutput, which writes the support package and an outcome record before
 * swapIntoPlace renames the file. A RepairRun reached through activeRun carries what the methods
 * share, and the result ends in lastResultSlot. After a crash, resumeInterruptedRepair works from
 * the record and finishInterruptedRepair from a leftover ".clean" file.
 */
#include "data/recovery/StartupRecovery.h"

#include "data/backup/BackupFiles.h"
#include "data/backup/BackupFormat.h"
#include "data/backup/BackupService.h"
#include "data/db/AppDatabase.h"
#include "data/hub/HubPageStore.h"
#include "data/fts/FtsIndexMaintainer.h"
#include "data/log/Log.h"
#include "data/recovery/DatabaseCheck.h"
#include "data/recovery/RowCheck.h"
#include "data/recovery/Salvage.h"
#include "data/recovery/SupportPackage.h"
#include "platform/Environment.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QJsonObject>
#include <QSaveFile>
#include <SQLiteCpp/Database.h>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace penmark::recovery {

namespace {

// The side files SQLite may keep beside a database. They have to leave together with the file they
// belong to, because SQLite could take a leftover journal for the new file's own. The shorter list
// below leaves out "-shm", which SQLite rebuilds from the "-wal" file.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};
// The journals a working copy needs to reach the file's last committed state.
const char* const kJournals[] = {"-journal", "-wal"};

// Empty until a recovery ends or an interrupted one is resumed. It lives as long as the process
// and has no lock of its own.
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
    // QFile::copy does not overwrite, so an older file of that name has to go first.
    QFile::remove(to);
    QFile source(from);
    if (!source.copy(to)) throw PenmarkError("Could not copy " + from + " to " + to + ": " + source.errorString());
    const auto a = platform::fileSha256(from);
    const auto b = platform::fileSha256(to);
    // A digest that could not be computed counts as a difference, so an unreadable copy is
    // rejected as well.
    if (!a || !b || *a != *b) {
        QFile::remove(to);
        throw PenmarkError("The copy of " + from + " differs from the original");
    }
    // Callers go on to replace or delete the source, so the copy has to be on disk by then and not
    // just in the system's cache.
    if (!platform::syncFileAt(to)) throw PenmarkError("Could not write " + to + " to disk");
}

// Renames where possible and otherwise copies, for example to another volume. The source is
// deleted only after the copy has been verified and synced, so a failure on the way leaves the
// source in place; if only the deletion fails, both files exist and this throws.
void moveFile(const QString& from, const QString& to) {
    if (platform::renameExact(from, to)) return;
    copyVerified(from, to);
    if (!QFile::remove(from)) throw PenmarkError("Could not remove " + from + " after copying it aside");
}

// Results are ignored on purpose: files that are not there are fine, so this can be called before
// a step to clear the way and after it to clean up.
void removeWithCompanions(const QString& path) {
    QFile::remove(path);
    for (const char* s : kCompanions) QFile::remove(path + s);
}

// Copies a file with the journals SQLite needs to finish or undo its last
// write, so the copy can be opened read-write without touching the original.
void makeWorkingCopy(const QString& source, const QString& dest) {
    // Clears the side files too. A "-wal" or "-journal" left by an earlier attempt would otherwise
    // sit beside a new copy it does not belong to.
    removeWithCompanions(dest);
    copyVerified(source, dest);
    for (const char* s : kJournals)
        if (QFileInfo::exists(source + s)) copyVerified(source + s, dest + s);
}

// A bare connection: no pragmas, no schema hooks.
class RawDb {
public:
    RawDb(const QString& path, bool readOnly) {
        // SQLITE_OPEN_CREATE is left out, so a missing file is an error and not a new, empty
        // database.
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                       readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) fail("Could not open " + path);
        // Waits up to 1.5 seconds for another connection's lock before SQLite reports busy.
        sqlite3_busy_timeout(m_db, 1500);
    }
    ~RawDb() {
        if (m_db) sqlite3_close_v2(m_db);
    }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs one statement: only the first in the string is prepared, so several need several calls.
    // The text, when given, is bound to the first parameter.
    void exec(const char* sql, const std::optional<QString>& text = std::nullopt) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) fail(QString::fromLatin1(sql));
        if (text) {
            const QByteArray utf8 = text->toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes. The array ends with this block, before
            // the statement is stepped.
            sqlite3_bind_text(st, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        int rc;
        // Rows are stepped over and dropped; only the final code matters.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        // Finalised before fail can throw, so the statement is not left behind. The error of the
        // failed step remains on the connection for the message.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) fail(QString::fromLatin1(sql));
    }

private:
    [[noreturn]] void fail(const QString& what) {
        // SQLite leaves the handle null when it cannot allocate one, hence the out-of-memory code.
        // DatabaseError gets the primary and the extended code: SQLITE_CORRUPT_VTAB, 267, gives
        // 267 & 0xff = 11, SQLITE_CORRUPT.
        const int ext = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
        throw DatabaseError(what + ": " + (m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString()), ext & 0xff,
                            ext);
    }
    sqlite3* m_db = nullptr;
};

// VACUUM INTO refuses a target that already has content, so the target is removed first. Binding
// the path spares quoting it. Working copies are opened writable so that SQLite can finish or undo
// what their journals hold; the library itself is opened read-only.
void vacuumInto(const QString& source, const QString& dest, bool readOnly) {
    QFile::remove(dest);
    RawDb db(source, readOnly);
    db.exec("VACUUM INTO ?", dest);
}

// The names a repair works under beside the database; none of them is the
// library, and each is removed once the repaired library is in place.
const char* const kWorkingSuffixes[] = {".salvage_source", ".salvage_backup", ".salvage_tmp", ".repair_temp",
                                        ".fts_repair_temp", ".restore_tmp",    ".incoming",    ".fresh_tmp"};

// Called by swapIntoPlace between the rename and the check of the new library; empty unless
// setAfterSwapHook has set it.
std::function<void()>& afterSwapHook() {
    static std::function<void()> hook;
    return hook;
}

// Declared ahead because NewestBackup calls it; the body stands further down, where the unnamed
// namespace is opened again.
std::optional<QFileInfo> extractNewestValidBackup(const QString& staged);

// The database of the newest backup that validates, extracted beside the
// library the first time a repair needs it and removed with this.
class NewestBackup {
public:
    explicit NewestBackup(const QString& path) : m_staged(path + ".salvage_backup") {}
    ~NewestBackup() { removeWithCompanions(m_staged); }
    NewestBackup(const NewestBackup&) = delete;
    NewestBackup& operator=(const NewestBackup&) = delete;

    // m_tried is set before the search, so a search that finds nothing or throws is not repeated
    // for each method that asks. The path returned is that of the extracted copy, which is deleted
    // with this object.
    std::optional<QString> database() {
        if (!m_tried) {
            m_tried = true;
            m_file = extractNewestValidBackup(m_staged);
            if (m_file) logInfo("salvage_backup_chosen", recoveryFields({{"backup", m_file->fileName()}}));
        }
        return m_file ? std::optional<QString>(m_staged) : std::nullopt;
    }

private:
    QString m_staged;
    bool m_tried = false;
    std::optional<QFileInfo> m_file;
};

// What one recovery shares between its methods: the saved copy, the
// extracted backup, the damaged rows of the output it is about to put in
// place, and the outcome once one was put in place.
struct RepairRun {
    explicit RepairRun(const QString& p) : path(p), backup(p) {}
    QString path;
    // Empty when there was no file to save. recoverDatabase stops before any repair if the file
    // exists but could not be copied.
    std::optional<QString> saved;
    NewestBackup backup;
    DamagedRowsReport damage;
    // Set by swapRepairOutput just before the swap and cleared again if the swap throws, so a
    // value here means the output is in place.
    std::optional<RecoveryResult> outcome;
};

// Points at a local of recoverDatabase and is null outside it. The scope guard there clears it
// before the run is destroyed.
RepairRun*& activeRun() {
    static RepairRun* run = nullptr;
    return run;
}

// Null when a repair function is called on its own, in which case no package or record is written.
// The paths are compared as text, so the same file spelt differently does not match.
RepairRun* runFor(const QString& path) {
    RepairRun* run = activeRun();
    return run && run->path == path ? run : nullptr;
}

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

QString outcomeRecordPath() { return recoveryFolder() + "/repair_outcome.json"; }

// Rebuilds the result through success(), so it is meant for successful ones only. The book count
// is not among the arguments of success() and has to be carried over separately.
RecoveryResult withPackage(const RecoveryResult& r, const std::optional<QString>& package) {
    RecoveryResult out = RecoveryResult::success(r.method(), r.restoredFrom(), package);
    return r.recoveredBooks() ? out.withRecoveredBooks(*r.recoveredBooks()) : out;
}

// The outcome of a repair about to put `candidate` in place, on disk before
// the swap: a start that follows a swap cut short finishes from it.
void writeOutcomeRecord(const QString& path, const QString& candidate, const RecoveryResult& r,
                        const std::optional<QString>& saved) {
    // Absolute paths, because a later start may have another working folder and
    // resumeInterruptedRepair compares them with absolute(path).
    QJsonObject o{{"database", absolute(path)}, {"candidate", absolute(candidate)}, {"method", enumName(r.method())}};
    if (r.restoredFrom()) o.insert("restoredFrom", *r.restoredFrom());
    if (r.packagePath()) o.insert("packagePath", *r.packagePath());
    if (r.recoveredBooks()) o.insert("recoveredBooks", *r.recoveredBooks());
    if (saved) o.insert("preservedCopy", *saved);
    const QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Indented);
    if (!QDir().mkpath(recoveryFolder())) throw PenmarkError("Could not create " + recoveryFolder());
    // QSaveFile writes a temporary file and renames it on commit, so a crash leaves either the
    // previous record or the complete new one, not half of one.
    QSaveFile f(outcomeRecordPath());
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw PenmarkError("Could not write " + outcomeRecordPath() + ": " + f.errorString());
    // The rename that puts the record in place must reach the disk before the library is swapped.
    // Otherwise a power cut could keep the swap and lose the record of it.
    if (!platform::syncFolder(recoveryFolder())) throw PenmarkError("Could not write " + recoveryFolder() + " to disk");
}

struct OutcomeRecord {
    QString database;
    QString candidate;
    std::optional<QString> saved;
    RecoveryResult result;
};

std::optional<OutcomeRecord> readOutcomeRecord() {
    QFile f(outcomeRecordPath());
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Bytes that are not JSON give an empty object, so a broken record fails the key test below
    // and is treated like a missing one.
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    if (!o.contains("database") || !o.contains("candidate") || !o.contains("method")) return std::nullopt;
    // Keeps an absent key apart from an empty string: only the absent one gives nothing.
    auto text = [&](const char* key) {
        return o.contains(key) ? std::optional<QString>(o.value(key).toString()) : std::nullopt;
    };
    RecoveryResult r = RecoveryResult::success(
        enumFromName<RecoveryMethod>(o.value("method").toString(), RecoveryMethod::repair), text("restoredFrom"),
        text("packagePath"));
    if (o.contains("recoveredBooks")) r = r.withRecoveredBooks(o.value("recoveredBooks").toInteger());
    return OutcomeRecord{o.value("database").toString(), o.value("candidate").toString(), text("preservedCopy"), r};
}

void removeOutcomeRecord() {
    if (QFileInfo::exists(outcomeRecordPath())) QFile::remove(outcomeRecordPath());
}

// Puts a repair's output in place. Inside a recovery, its support package
// (with the output as the repaired database) and its outcome are written
// first and durably, so that a swap cut short is finished by the next start.
void swapRepairOutput(const QString& candidate, const QString& path, const RecoveryResult& outcome,
                      const std::optional<QString>& repairedDatabase) {
    RepairRun* run = runFor(path);
    std::optional<QString> package;
    if (run) {
        SupportPackageContents contents;
        contents.corruptedCopy = run->saved;
        contents.repairedDatabase = repairedDatabase;
        // The repaired database is to be the library itself, but at this moment that path still
        // holds the damaged file. The package therefore takes the bytes from the candidate about
        // to be renamed there.
        if (repairedDatabase && absolute(*repairedDatabase) == absolute(path)) contents.repairedBytesFrom = candidate;
        contents.method = outcome.method();
        contents.damagedRows = run->damage.text();
        package = createSupportPackage(contents);
        const RecoveryResult r = withPackage(outcome, package);
        try {
            writeOutcomeRecord(path, candidate, r, run->saved);
        } catch (const std::exception& e) {
            // The repair still goes ahead: without it the writer has no library.
            logError("repair_outcome_not_written", recoveryFields({{"error", errorText(e)}}));
        }
        // Kept even when the record could not be written: recoverDatabase takes its result from
        // here and does not need the file.
        run->outcome = r;
    }
    try {
        swapIntoPlace(candidate, path);
    } catch (...) {
        if (run) {
            // The record and the package both describe a repair that did not take place. They are
            // withdrawn so that the next start does not report it and the next method makes its
            // own; the exception goes on to the caller, which clears the candidate away.
            removeOutcomeRecord();
            if (package) QFile::remove(*package);
            run->outcome.reset();
        }
        throw;
    }
}

// Checks the rows of a repair output and mends the damaged ones from the
// newest backup; inside a recovery the findings go with its package.
void mendCandidate(AppDatabase& db, const QString& path) {
    // Within a recovery the backup already extracted for the run is used again. Outside one a
    // local NewestBackup stands in and deletes its extracted file when this returns.
    RepairRun* run = runFor(path);
    std::unique_ptr<NewestBackup> local;
    if (!run) local = std::make_unique<NewestBackup>(path);
    NewestBackup& backup = run ? run->backup : *local;
    // The lambda puts the extraction off until mendDamagedRows asks for a backup, since validating
    // and unpacking one is costly.
    const DamagedRowsReport damage =
        mendDamagedRows(db.connection().getHandle(), [&] { return backup.database(); });
    if (run) run->damage = damage;
}

// VACUUM INTO may number the content rows anew, and the full-text index is
// keyed by those numbers: every repair output gets its index rebuilt before
// it is checked and used.
// A repair output is not trusted on integrity_check alone: a clean copy of
// a damaged file passes it with the damaged bytes inside, so its rows are
// checked too (RowCheck.h).
void prepareCandidate(const QString& file, const QString& path) {
    if (!QFileInfo(file).isFile() || QFileInfo(file).size() == 0) throw PenmarkError("The repair produced no file");
    // Opening the copy below would give a file without tables a new, empty
    // schema: an empty library must never pass for a repaired one.
    if (!checkDatabaseFile(file, CheckAccess::immutable).hasLibraryTables)
        throw PenmarkError("The repaired copy holds no library tables");
    {
        AppDatabase db(file);
        createFtsStateTable(db);
        mendCandidate(db, path);
        // Comes after the mending, so that the index is built from the mended text and not from
        // the damaged one.
        FtsIndexMaintainer(db).rebuild(true);
        db.close();
    }
    // Only the candidate itself is renamed into place, so after closing it must stand alone
    // without side files.
    for (const char* s : kCompanions) QFile::remove(file + s);
    if (!platform::syncFileAt(file)) throw PenmarkError("Could not write " + file + " to disk");
    // Checked last, so the verdict covers the file as mended, indexed and synced.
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
        // Losing a support copy is the smaller harm: a ".clean" file left beside the library would
        // be taken up by finishInterruptedRepair.
        QFile::remove(file);
    }
}

// Every return of recoverDatabase goes through here, failures included, so the later start-up
// phases find the outcome in the slot.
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
    // Taken means told: a later start does not tell it again.
    if (r) removeOutcomeRecord();
    return r;
}

void setAfterSwapHook(std::function<void()> hook) { afterSwapHook() = std::move(hook); }

// Empties only the slot. Unlike takeLastRecoveryResult it leaves the record on disk, so a later
// start can still report the outcome.
void clearLastRecoveryResult() { lastResultSlot().reset(); }

// Returns nothing in two cases: there is no file, or it could not be saved completely.
// recoverDatabase tells them apart by asking whether the file exists, and gives up in the second.
std::optional<QString> preserveCorruptedDatabase(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    try {
        if (!QDir().mkpath(corruptedFolder())) throw PenmarkError("Could not create " + corruptedFolder());
        const QString copy = corruptedFolder() + "/corrupted_" + stamp() + ".db";
        copyVerified(path, copy);
        // The side files take the copy's name, so that SQLite finds them with it; the newest
        // changes may still be in the "-wal" file alone. If one of them cannot be copied, the
        // whole copy counts as failed.
        for (const char* s : kCompanions)
            if (QFileInfo::exists(path + s)) copyVerified(path + s, copy + s);
        logInfo("database_corruption_saved", {{"path", copy}});
        return copy;
    } catch (const std::exception& e) {
        logError("save_corrupted_failed", {{"error", errorText(e)}});
        return std::nullopt;
    }
}

// Replaces the library by renaming. The file being replaced is not kept here: recoverDatabase and
// finishInterruptedRepair copy it to the Corrupted folder beforehand.
void swapIntoPlace(const QString& candidate, const QString& path) {
    // In the same folder the rename stays on one volume and can replace the file in a single step,
    // without a moment in which the library is half written.
    if (QFileInfo(candidate).absolutePath() != QFileInfo(path).absolutePath())
        throw PenmarkError("A replacement must be prepared beside the database: " + candidate);
    // An open connection would go on working with the file that is being replaced.
    if (AppDatabase::isInitialized() &&
        QFileInfo(AppDatabase::instance().path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        throw PenmarkError(QStringLiteral("The library is open and cannot be replaced while in use"));
    // Checked before anything is moved, so a bad candidate leaves the library and its journals
    // untouched.
    if (!isValidDatabaseFile(candidate)) throw PenmarkError("The replacement fails integrity_check: " + candidate);

    QList<QPair<QString, QString>> movedAside;
    const QString asideBase = corruptedFolder() + "/replaced_" + stamp() + ".db";
    // Undoes the moves recorded so far. One that fails is logged and the others are still tried,
    // so a single stuck file does not keep the rest aside.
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
        // The old journals must be gone before the new file takes the name, or SQLite could apply
        // them to it. They are moved and not deleted, because they may hold changes the main file
        // lacks.
        for (const char* s : kCompanions) {
            if (!QFileInfo::exists(path + s)) continue;
            QDir().mkpath(corruptedFolder());
            moveFile(path + s, asideBase + s);
            // Recorded only after the move succeeded, so that putBack does not look for a file
            // that was not moved.
            movedAside.append({path + s, asideBase + s});
        }
        QString error;
        if (!platform::renameOver(candidate, path, &error))
            throw PenmarkError("Could not put " + candidate + " in place of " + path + ": " + error);
    } catch (...) {
        putBack();
        throw;
    }
    // The working files beside it go once this returns: the new library
    // must be on disk under its name first.
    if (!platform::syncFolder(QFileInfo(path).absolutePath()))
        logWarn("replace_folder_sync_failed", recoveryFields({{"path", path}}));
    if (afterSwapHook()) afterSwapHook()();
    // The cached check describes the file that has just been replaced.
    forgetDatabaseChecks();
    const DatabaseCheck after = checkDatabaseFile(path);
    // A file without library tables can pass integrity_check, hence the second condition. The old
    // journals are not put back from here on, since the file they belonged to is gone.
    if (!after.isHealthy() || !after.hasLibraryTables)
        throw PenmarkError("The database fails integrity_check after the swap");
    // Spares the following start-up phases another full check and has them judge the new file.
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
        // A ".clean" file from an earlier attempt must not be mistaken for this one's output.
        QFile::remove(clean);
        // Everything up to the swap works on copies, so a failure in the treatment or the VACUUM
        // leaves the library as it was.
        makeWorkingCopy(path, temp);
        treat(temp);
        vacuumInto(temp, clean, false);
        removeWithCompanions(temp);
        prepareCandidate(clean, path);
        swapRepairOutput(clean, path, RecoveryResult::success(RecoveryMethod::repair, QStringLiteral("row_repair")),
                         path);
        return true;
    } catch (const std::exception& e) {
        logWarn(failedEvent, recoveryFields({{"error", errorText(e)}}));
        removeWithCompanions(temp);
        // When the failure came before the VACUUM wrote anything there is no ".clean" file, and
        // setAside returns at once.
        setAside(clean, asidePrefix + stamp() + ".db");
        return false;
    }
}

} // namespace

// Needs no treatment of the copy: the VACUUM does the work by writing the readable content into a
// new file. It fails at the first page it cannot read, and repairRowCorruption then tries without
// the full-text index.
bool repairByCleanCopy(const QString& path) {
    return repairThroughCleanCopy(path, ".repair_temp", "clean_copy_repair_failed", "clean_",
                                  [](const QString&) {});
}

bool repairFullTextIndex(const QString& path) {
    // The index can be given up because prepareCandidate rebuilds it from the content rows.
    // Removing it keeps the VACUUM from stopping at its damaged pages.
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
            // An underscore is a wildcard in LIKE, so it is escaped: the pattern matches
            // metadata_fts_data but not metadataXfts_data. metadata_fts itself has no underscore
            // after "fts" and has to be named separately.
            db.exec("DELETE FROM sqlite_master WHERE name IN ('metadata_fts', 'metadata_fts_temp') OR "
                    "name LIKE 'metadata\\_fts\\_%' ESCAPE '\\'");
            db.exec("PRAGMA writable_schema = OFF");
        }
    });
}

// The plain copy goes first because it leaves the index tables in. The second repair runs only
// when the first returned false, so at most one of them reports a swap.
bool repairRowCorruption(const QString& path) { return repairByCleanCopy(path) || repairFullTextIndex(path); }

// Unlike the clean-copy repairs this only prepares a file in the RepairAttempts folder and does
// not touch the library. The caller copies it beside the library, where swapIntoPlace requires it,
// and the attempt itself is kept for the support package.
std::optional<QString> vacuumIntoRepairCopy(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    try {
        if (!QDir().mkpath(repairAttemptsFolder())) throw PenmarkError("Could not create " + repairAttemptsFolder());
        const QString attempt = repairAttemptsFolder() + "/attempt_" + stamp() + ".db";
        try {
            // Reads the library directly and read-only, without a working copy.
            vacuumInto(path, attempt, true);
            // The second path is not the file under test but the library it is meant for;
            // mendCandidate uses it to find the current run and its backup.
            prepareCandidate(attempt, path);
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
    // Takes the backups in the order listBackups gives and returns the first that passes. If the
    // first of three has a broken container and the second a good database, the second is returned
    // and the third is not opened.
    for (const QFileInfo& file : backup::listBackups()) {
        try {
            const backup::BackupContents contents = backup::readBackupContents(file.filePath(), true);
            const auto entry = contents.databaseEntry();
            if (!entry) throw PenmarkError(QStringLiteral("the backup holds no database"));
            removeWithCompanions(staged);
            backup::extractBackupEntry(file.filePath(), *entry, staged);
            // A container whose digests match only proves that the entry is as it was written. The
            // library may already have been damaged when it was backed up, so the database is
            // checked too.
            if (!isValidDatabaseFile(staged)) throw PenmarkError(QStringLiteral("its database fails integrity_check"));
            return file;
        } catch (const std::exception& e) {
            // A half-extracted file must not remain under the staged name, where it could pass for
            // a usable backup.
            removeWithCompanions(staged);
            logWarn("backup_skipped_for_restore", recoveryFields({{"backup", file.fileName()}, {"error", errorText(e)}}));
        }
    }
    return std::nullopt;
}

} // namespace

// Extracts to a name of its own, because the swap renames the staged file away while the copy
// behind NewestBackup is still owned by the run. No repaired database goes into the package, as
// this library comes from the backup and not from a repair.
std::optional<QString> restoreNewestValidBackup(const QString& path) {
    const QString staged = path + ".restore_tmp";
    const std::optional<QFileInfo> file = extractNewestValidBackup(staged);
    if (!file) return std::nullopt;
    try {
        swapRepairOutput(staged, path, RecoveryResult::success(RecoveryMethod::backup, file->filePath()),
                         std::nullopt);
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
    const QString staged = path + ".salvage_tmp";
    RepairRun* run = runFor(path);
    std::unique_ptr<NewestBackup> local;
    if (!run) local = std::make_unique<NewestBackup>(path);
    NewestBackup& backup = run ? run->backup : *local;
    // Runs on success and failure alike. After a swap the staged file has already been renamed,
    // and only the working copy is left to remove.
    auto cleanUp = [&] {
        for (const QString& f : {work, staged}) removeWithCompanions(f);
    };
    try {
        // salvageLibrary may write a header onto its source, so it gets a copy and not the
        // library.
        makeWorkingCopy(path, work);
        std::optional<SalvageReport> report = salvageLibrary(work, staged, backup.database());
        // An empty report means that nothing could be read. The library is left alone and
        // recoverDatabase moves on to restoring a backup.
        if (report) {
            // Handed over before the swap, because swapRepairOutput writes the damage text into
            // the support package.
            if (run) run->damage = report->damagedRows;
            swapRepairOutput(staged, path,
                             RecoveryResult::success(RecoveryMethod::repair, QStringLiteral("salvage"))
                                 .withRecoveredBooks(report->books),
                             path);
        }
        cleanUp();
        return report;
    } catch (const std::exception& e) {
        logError("salvage_failed", recoveryFields({{"error", errorText(e)}}));
        cleanUp();
        return std::nullopt;
    }
}

// The last resort: an empty library with its default page, built beside the old one and swapped in
// like the other outputs. If it fails, the staged files are removed.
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
        // The library was closed above; only the main file is renamed, so nothing may be left
        // beside it.
        for (const char* s : kCompanions) QFile::remove(staged + s);
        if (!platform::syncFileAt(staged)) throw PenmarkError("Could not write " + staged + " to disk");
        swapRepairOutput(staged, path, RecoveryResult::success(RecoveryMethod::fresh), std::nullopt);
        logInfo("fresh_database_created", {{"path", path}});
        return true;
    } catch (const std::exception& e) {
        removeWithCompanions(staged);
        logError("fresh_database_creation_failed", {{"error", errorText(e)}});
        return false;
    }
}

// With corruptionConfirmed the caller's word is enough to start repairing. Without it the file is
// repaired only if its own check says damaged.
RecoveryResult recoverDatabase(const QString& path, bool corruptionConfirmed) {
    QElapsedTimer clock;
    clock.start();
    auto duration = [&] { return clock.elapsed(); };
    try {
        // Read at the start because the path holds another file after a swap; the log is to give
        // the size of the damaged one.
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
        // A failure here is only logged. The copy the repairs depend on is the one
        // preserveCorruptedDatabase makes below, and that one is required.
        if (backup::createUnifiedBackup(true, path)) logDebugEvent("safety_backup_created");
        else logWarn("Failed to create safety backup", {{"error", "the emergency backup could not be written"}});

        if (corruptionConfirmed) {
            logInfo("db_corruption_confirmed");
        } else {
            logDebugEvent("checking_db_health");
            if (check.state != DbFileState::damaged) {
                logInfo("db_health_check_passed");
                logInfo("recovery_complete", {{"success", true}, {"method", "none"}, {"duration", duration()}});
                // Counts as a success and fills the slot, though nothing was changed.
                return finish(RecoveryResult::success(RecoveryMethod::none));
            }
        }

        logWarn("corruption_confirmed_repairing");
        logDebugEvent("preparing_recovery_package");
        const std::optional<QString> saved = preserveCorruptedDatabase(path);
        RepairRun run(path);
        run.saved = saved;
        // From here to the end of the function the repair functions find this run through runFor
        // and write packages and records for it. The guard is declared after the run, so the
        // pointer is cleared before the run is destroyed.
        activeRun() = &run;
        const auto leaveRun = qScopeGuard([] { activeRun() = nullptr; });
        // The outcome as written with its package just before the swap.
        auto outcomeOf = [&](const RecoveryResult& fallback, const std::optional<QString>& repaired) {
            // The outcome of the swap is preferred because its package already exists; building
            // another one here would give the writer two.
            if (run.outcome) return *run.outcome;
            return withPackage(fallback, createSupportPackage(saved, repaired, fallback.method()));
        };
        // With no file at all neither branch applies. The repairs and the salvage then return at
        // once, and a backup or a new library takes the missing one's place.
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
            const RecoveryResult r =
                outcomeOf(RecoveryResult::success(RecoveryMethod::repair, QStringLiteral("row_repair")), path);
            logInfo("recovery_complete", {{"success", true},
                                          {"method", "row_corruption_repair"},
                                          {"duration", duration()},
                                          {"restoredFrom", path},
                                          {"packagePath", r.packagePath().value_or(QString())}});
            return finish(r);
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
                // The attempt is copied, not moved, since the result and the support package both
                // refer to it afterwards.
                copyVerified(*attempt, staged);
                swapRepairOutput(staged, path, RecoveryResult::success(RecoveryMethod::repair, *attempt), *attempt);
                vacuumRepaired = true;
            } catch (const std::exception& e) {
                // Not the end of the recovery: vacuumRepaired stays false and the salvage comes
                // next, with the attempt still in its folder.
                removeWithCompanions(staged);
                logError("Failed to replace database file", {{"error", errorText(e)}});
            }
        }
        logInfo("repair_attempt_result", {{"method", "VACUUM INTO"},
                                          {"success", vacuumRepaired},
                                          {"outputPath", attempt ? QVariant(*attempt) : QVariant()}});
        if (vacuumRepaired) {
            const RecoveryResult r = outcomeOf(RecoveryResult::success(RecoveryMethod::repair, attempt), attempt);
            logInfo("recovery_complete", {{"success", true},
                                          {"method", "VACUUM_INTO"},
                                          {"duration", duration()},
                                          {"restoredFrom", *attempt},
                                          {"packagePath", r.packagePath().value_or(QString())}});
            return finish(r);
        }

        logError(" Deep repair didn't work");
        logInfo("attempting_salvage");
        // Comes before the plain restore because it keeps the rows that still read, which may be
        // newer than any backup, and takes from the backup only what is missing.
        if (const auto salvaged = salvageDatabase(path)) {
            const RecoveryResult r = outcomeOf(RecoveryResult::success(RecoveryMethod::repair, QStringLiteral("salvage"))
                                                   .withRecoveredBooks(salvaged->books),
                                               path);
            logInfo("recovery_complete", {{"success", true},
                                          {"method", "salvage"},
                                          {"duration", duration()},
                                          {"restoredFrom", "salvage"},
                                          {"books", salvaged->books},
                                          {"packagePath", r.packagePath().value_or(QString())}});
            return finish(r);
        }

        logInfo("attempting_backup_restore");
        if (const auto restored = restoreNewestValidBackup(path)) {
            logInfo("backup_restored_successfully");
            const RecoveryResult r =
                outcomeOf(RecoveryResult::success(RecoveryMethod::backup, restored), std::nullopt);
            logInfo("recovery_complete", {{"success", true},
                                          {"method", "backup"},
                                          {"duration", duration()},
                                          {"restoredFrom", *restored},
                                          {"packagePath", r.packagePath().value_or(QString())}});
            return finish(r);
        }

        logError(" No valid backups found");
        logInfo("creating_fresh_database");
        // Reached only when nothing could be read from the damaged file and no backup could be put
        // in place. The damaged original remains in the Corrupted folder.
        if (createFreshDatabase(path)) {
            const RecoveryResult r = outcomeOf(RecoveryResult::success(RecoveryMethod::fresh), std::nullopt);
            logInfo("recovery_complete", {{"success", true},
                                          {"method", "fresh"},
                                          {"duration", duration()},
                                          {"packagePath", r.packagePath().value_or(QString())}});
            return finish(r);
        }

        logError(" Fresh database creation failed");
        logError("recovery_failed",
                 {{"method", "none"}, {"duration", duration()}, {"error", "All recovery methods failed"}});
        return finish(RecoveryResult::failure(QStringLiteral("All recovery methods failed")));
    } catch (const std::exception& e) {
        logError("recovery_failed", recoveryFields({{"error", errorText(e)}, {"stackTrace", QString()}}));
        logError("recovery_exception", {{"method", "exception"}, {"duration", duration()}, {"error", errorText(e)}});
        // An exception becomes a failure in the slot, so the start-up checks block the opening and
        // do not start another recovery.
        return finish(RecoveryResult::failure(errorText(e)));
    }
}

// A ".clean" file beside the library means that a repair stopped between its VACUUM and its swap.
// True only when that copy was put in place by this call.
bool finishInterruptedRepair(const QString& path) {
    const QString clean = path + ".clean";
    if (!QFileInfo::exists(clean)) return false;
    try {
        // A clean copy is written by VACUUM INTO, which may number the
        // content rows anew: its index is rebuilt before it is used.
        std::optional<QString> rejected;
        // Asked first because prepareCandidate opens the file for writing; a copy cut off halfway
        // is turned down before that.
        if (!isValidDatabaseFile(clean)) {
            rejected = QStringLiteral("fails integrity_check");
        } else {
            try {
                prepareCandidate(clean, path);
            } catch (const std::exception& e) {
                rejected = errorText(e);
            }
        }
        if (rejected) {
            for (const char* s : kCompanions) QFile::remove(clean + s);
            QDir().mkpath(recoveryFolder());
            // Moved out of the way, so that the next start does not judge the same rejected copy
            // again.
            moveFile(clean, recoveryFolder() + "/clean_rejected_" + stamp() + ".db");
            logWarn("clean_copy_rejected", recoveryFields({{"reason", *rejected}}));
            return false;
        }
        // The file it replaces may be the only copy of some change: keep it.
        if (QFileInfo::exists(path)) {
            QDir().mkpath(corruptedFolder());
            const QString kept = corruptedFolder() + "/replaced_" + stamp() + ".db";
            // Copied and not moved, so the library keeps its name until the rename replaces it.
            // Its journals are moved to the same folder by swapIntoPlace.
            copyVerified(path, kept);
        }
        // Swaps directly, with no package or outcome record, because no recovery is running here.
        swapIntoPlace(clean, path);
        logInfo("clean_copy_swapped_in", recoveryFields({}));
        return true;
    } catch (const std::exception& e) {
        logError("clean_copy_swap_failed", recoveryFields({{"error", errorText(e)}}));
        return false;
    }
}

bool resumeInterruptedRepair(const QString& path) {
    const std::optional<OutcomeRecord> record = readOutcomeRecord();
    // Gathers the working files under their known suffixes. ".clean" is not among them; it belongs
    // to finishInterruptedRepair.
    QStringList leftovers;
    for (const char* suffix : kWorkingSuffixes)
        if (QFileInfo::exists(path + suffix)) leftovers << path + suffix;
    // This process already has an outcome, and a record on disk would be the one it wrote itself.
    if (lastResultSlot()) return false;
    if (!record || record->database != absolute(path)) {
        // Leftovers are set aside only beside a healthy library. Otherwise they stay, and each
        // repair clears its own working names before it uses them.
        if (leftovers.isEmpty() || !cachedDatabaseCheck(path).isHealthy()) return false;
        // Working files no outcome speaks for: kept for support, out of the
        // way of the next repair.
        for (const QString& file : leftovers) {
            // setAside moves just the main file, so its side files are removed here.
            for (const char* s : kCompanions) QFile::remove(file + s);
            setAside(file, "leftover_" + stamp() + '_' + QFileInfo(file).fileName());
        }
        logWarn("repair_leftovers_set_aside", recoveryFields({{"files", leftovers.size()}}));
        return false;
    }
    const DatabaseCheck check = cachedDatabaseCheck(path);
    // A locked or unreadable file says nothing about the swap: the record
    // waits for a start that can read the library.
    if (check.blocksStartup()) return false;
    // The rename uses the candidate up, so one that still exists shows that the swap did not
    // happen. With library.db.salvage_tmp gone and a healthy library.db holding tables, the swap
    // went through and only the clearing up was cut short.
    if (QFileInfo::exists(record->candidate) || !check.isHealthy() || !check.hasLibraryTables) {
        // The swap never happened, or the library is damaged again: the
        // checks repair it anew and write their own outcome.
        removeOutcomeRecord();
        logWarn("repair_outcome_dropped",
                recoveryFields({{"reason", QFileInfo::exists(record->candidate) ? "not put in place" : "damaged"}}));
        return false;
    }
    // The working files are about to be deleted, so the swapped library must be on disk first. If
    // that cannot be made sure, the record stays and the next start tries again.
    if (!platform::syncFileAt(path) || !platform::syncFolder(QFileInfo(path).absolutePath())) {
        logWarn("interrupted_repair_not_durable", recoveryFields({{"path", path}}));
        return false;
    }
    RecoveryResult r = record->result;
    // The package may have been lost in the crash. A new one is built from the saved copy, and the
    // record is rewritten so that it names a package that exists.
    if (!r.packagePath() || !QFileInfo::exists(*r.packagePath())) {
        const bool repaired = r.method() == RecoveryMethod::repair;
        // Only a repair counts the library as a repaired database; a restored or empty one goes
        // unmentioned, as in swapRepairOutput.
        r = withPackage(r, createSupportPackage(record->saved, repaired ? std::optional<QString>(path) : std::nullopt,
                                                r.method()));
        try {
            writeOutcomeRecord(path, record->candidate, r, record->saved);
        } catch (const std::exception& e) {
            logError("repair_outcome_not_written", recoveryFields({{"error", errorText(e)}}));
        }
    }
    for (const QString& file : leftovers) removeWithCompanions(file);
    // From now on the outcome looks like that of a recovery in this start. The record stays on
    // disk until takeLastRecoveryResult, so another crash before the writer sees it does not lose
    // it.
    lastResultSlot() = r;
    logWarn("interrupted_repair_finished", recoveryFields({{"method", enumName(r.method())},
                                                           {"removed", leftovers.size()},
                                                           {"packagePath", r.packagePath().value_or(QString())}}));
    return true;
}

} // namespace penmark::recovery
