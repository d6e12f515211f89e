#pragma once

#include <QString>
#include <QStringList>

// What a library file is, found without ever writing to it: the file is
// opened read-only (immutable for files nobody else may hold) and no schema
// hook runs. Only SQLITE_CORRUPT, SQLITE_NOTADB or an integrity_check
// finding count as damage; a file that is locked, busy or cannot be read is
// reported as such and must never be "repaired".
namespace penmark::recovery {

enum class DbFileState { missing, healthy, damaged, locked, unreadable };

struct DatabaseCheck {
    DbFileState state = DbFileState::missing;
    // integrity_check's rows, or the reason the file counts as damaged.
    QStringList findings;
    // SQLite's message and extended code when a statement failed.
    QString error;
    int sqliteCode = 0;
    bool schemaReadable = false;    // "SELECT name FROM sqlite_master" ran
    bool hasLibraryTables = false;  // content_metadatas exists
    bool versionReadable = false;   // "PRAGMA user_version" ran
    bool settingsDamaged = false;   // reading app_settings failed with damage

    bool isHealthy() const { return state == DbFileState::healthy; }
    bool blocksStartup() const { return state == DbFileState::locked || state == DbFileState::unreadable; }
    // The message for the writer when the file blocks start-up; names the file.
    QString blockingMessage(const QString& path) const;
};

enum class CheckAccess {
    live,      // the library file: read-only, sees other processes' locks
    immutable, // a file of our own (an extracted backup, a repair output)
};

// Runs integrity_check and the small reads once. A file with a hot journal
// (an interrupted write) is checked on a private copy with its journal, so
// SQLite's own rollback happens there and the original stays untouched.
DatabaseCheck checkDatabaseFile(const QString& path, CheckAccess access = CheckAccess::live);

// The check of this start: integrity_check is costly on a large library, so
// its answer is reused until the file changes (size or modification time)
// or the cache is cleared. Locked and unreadable answers are not kept.
DatabaseCheck cachedDatabaseCheck(const QString& path);
void rememberDatabaseCheck(const QString& path, const DatabaseCheck& check);
void forgetDatabaseChecks();

// A file fit to become the library: not empty, passes integrity_check, and
// holds the library's tables. Never writes to it.
bool isValidDatabaseFile(const QString& path);

} // namespace penmark::recovery
