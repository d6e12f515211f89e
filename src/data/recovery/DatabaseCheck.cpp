/*
 * Opens a SQLite file, runs integrity_check and a few small reads on it, and sorts the outcome
 * into one DbFileState. checkDatabaseFile settles what the file system alone can tell, then hands
 * over to runChecks, where a failing statement throws a Failure that one catch block turns into a
 * state. When a read-only open meets an unfinished journal or log, that block passes the path to
 * checkPrivateCopy, which calls runChecks again on a copy. cachedDatabaseCheck keeps answers in a
 * process-wide table, stamped with the file's size and modification time.
 */
#include "data/recovery/DatabaseCheck.h"

#include "data/log/Log.h"
#include "platform/Environment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QUrl>
#include <sqlite3.h>

namespace penmark::recovery {

namespace {

// How long a statement keeps retrying against another connection's lock before SQLite returns
// SQLITE_BUSY, which stateOfFailure reports as locked.
constexpr int kBusyTimeoutMs = 1500;

// Thrown inside this file only: runChecks catches it, so callers of the public functions get a
// DatabaseCheck instead. The code is the extended one whenever there is a connection to ask.
struct Failure {
    int code;
    QString message;
};

class Handle {
public:
    // sqlite3_open_v2 usually hands back a connection even when it fails, so the close must also
    // happen after a failed open.
    ~Handle() {
        if (m_db) sqlite3_close_v2(m_db);
    }
    sqlite3** out() { return &m_db; }
    sqlite3* get() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// Must be called while the connection is still open, since both the code and the message are read
// from it. Without a connection only the plain return code is left.
Failure failureOf(sqlite3* db, int rc) {
    return {db ? sqlite3_extended_errcode(db) : rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString()};
}

// Runs one statement and gives its first column, row by row; throws Failure.
QStringList rowsOf(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) throw failureOf(db, rc);
    QStringList rows;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        rows << (text ? QString::fromUtf8(text) : QString());
    }
    // Finalized before the result is judged, so the statement is released on the failing path as
    // well.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw failureOf(db, rc);
    return rows;
}

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff gives 11, SQLITE_CORRUPT. Comparing the full code would miss such variants.
bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Anything that is neither damage nor a lock, such as an I/O error or a refused open, becomes
// unreadable and so blocks start-up instead of counting as damage.
DbFileState stateOfFailure(int code) {
    const int primary = code & 0xff;
    if (isDamageCode(code)) return DbFileState::damaged;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return DbFileState::locked;
    return DbFileState::unreadable;
}

// A read-only connection cannot roll back a hot journal or recover a
// write-ahead log; those files are checked on a copy.
bool needsPrivateCopy(int code, const QString& path) {
    if ((code & 0xff) == SQLITE_READONLY) return true;
    return (code & 0xff) == SQLITE_CANTOPEN && QFileInfo::exists(path + "-wal");
}

DatabaseCheck runChecks(const QString& path, const QString& openName, int flags);

DatabaseCheck checkPrivateCopy(const QString& path) {
    const QString base = platform::appFolder() + "/Recovery";
    QDir().mkpath(base);
    // The folder and the copy are deleted when this function returns. runChecks has closed its
    // connection by then, so no open handle stands in the way.
    QTemporaryDir dir(base + "/.check-XXXXXX");
    DatabaseCheck c;
    if (!dir.isValid()) {
        c.state = DbFileState::unreadable;
        c.error = QStringLiteral("no room for a private copy to check: ") + dir.errorString();
        return c;
    }
    const QString copy = dir.path() + "/check.db";
    bool copied = QFile::copy(path, copy);
    // SQLite finds these files by the database's name, so they must become check.db-journal and
    // check.db-wal. If either copy fails the whole check is given up, because the database without
    // its journal could look damaged.
    for (const char* suffix : {"-journal", "-wal"})
        if (copied && QFileInfo::exists(path + suffix)) copied = QFile::copy(path + suffix, copy + suffix);
    if (!copied) {
        c.state = DbFileState::unreadable;
        c.error = QStringLiteral("could not copy the file to check it");
        return c;
    }
    // Read-write on the copy: SQLite applies the journal there, as the
    // library's own open will on the original.
    return runChecks(copy, QFile::encodeName(copy), SQLITE_OPEN_READWRITE);
}

DatabaseCheck runChecks(const QString& path, const QString& openName, int flags) {
    DatabaseCheck c;
    Handle db;
    try {
        const int rc = sqlite3_open_v2(openName.toUtf8().constData(), db.out(), flags, nullptr);
        if (rc != SQLITE_OK) throw failureOf(db.get(), rc);
        sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
        const QStringList findings = rowsOf(db.get(), "PRAGMA integrity_check");
        // A sound file answers with exactly one row, "ok". Other rows are findings, and the reads
        // below still run so that the flags show how much of the file can be used.
        if (findings != QStringList{QStringLiteral("ok")}) {
            c.state = DbFileState::damaged;
            c.findings = findings.isEmpty() ? QStringList{QStringLiteral("integrity_check gave no answer")} : findings;
        }
        rowsOf(db.get(), "SELECT name FROM sqlite_master WHERE type='table' LIMIT 1");
        c.schemaReadable = true;
        c.hasLibraryTables =
            !rowsOf(db.get(), "SELECT 1 FROM sqlite_master WHERE type='table' AND name='content_metadatas'").isEmpty();
        rowsOf(db.get(), "PRAGMA user_version");
        c.versionReadable = true;
        try {
            // Has its own try so that a failure here leaves the overall state alone and only sets
            // settingsDamaged.
            rowsOf(db.get(), "SELECT COUNT(*) FROM app_settings");
        } catch (const Failure& f) {
            // A missing table is no damage; only the damage codes are.
            c.settingsDamaged = isDamageCode(f.code);
        }
        // The state starts as missing, so a run that got this far without a finding must be set to
        // healthy here.
        if (c.state != DbFileState::damaged) c.state = DbFileState::healthy;
        return c;
    } catch (const Failure& f) {
        // The private copy is opened read-write and an immutable file with the URI flag, so
        // neither matches this test. That limits the detour to one and keeps the two functions
        // from calling each other endlessly.
        if (flags == SQLITE_OPEN_READONLY && needsPrivateCopy(f.code, path)) return checkPrivateCopy(path);
        c.error = f.message;
        c.sqliteCode = f.code;
        // A damage finding stands even when a later read fails.
        if (c.state != DbFileState::damaged) c.state = stateOfFailure(f.code);
        if (c.state == DbFileState::damaged && c.findings.isEmpty()) c.findings << f.message;
        return c;
    }
}

struct CacheEntry {
    qint64 size;
    QDateTime modified;
    DatabaseCheck check;
};

// A function-local static, created on first use and kept until the process ends.
QHash<QString, CacheEntry>& cache() {
    static QHash<QString, CacheEntry> c;
    return c;
}

// The absolute path, so that a relative and a full spelling of one file share an entry.
QString cacheKey(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

} // namespace

QString DatabaseCheck::blockingMessage(const QString& path) const {
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (state == DbFileState::locked)
        return QStringLiteral("The library database \"%1\" is locked by another program. Close any program that "
                              "may be using it and start Penmark again. Nothing was changed.")
            .arg(file);
    // The two-argument form of arg fills both places in one pass, so a "%2" within the file name
    // is not taken for a place to fill.
    return QStringLiteral("The library database \"%1\" cannot be read (%2). Check that the file and its folder "
                          "can be read and that the disk has free space, then start Penmark again. Nothing was "
                          "changed.")
        .arg(file, error.isEmpty() ? QStringLiteral("unknown error") : error);
}

DatabaseCheck checkDatabaseFile(const QString& path, CheckAccess access) {
    const QFileInfo info(path);
    DatabaseCheck c;
    // The default state is missing, so an absent file needs nothing set.
    if (!info.exists()) return c;
    if (info.isDir()) {
        c.state = DbFileState::unreadable;
        c.error = QStringLiteral("a folder has the database's name");
        return c;
    }
    if (info.size() == 0) {
        // SQLite would take an empty file for an empty database; for a
        // library it means the data is gone.
        c.state = DbFileState::damaged;
        c.findings << QStringLiteral("the file is empty");
        return c;
    }
    if (access == CheckAccess::immutable) {
        // Full encoding keeps a "?" or "#" in the path from being read as the start of the URI's
        // query or fragment, which would cut the file name short.
        const QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) + "?immutable=1";
        return runChecks(path, uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
    return runChecks(path, path, SQLITE_OPEN_READONLY);
}

DatabaseCheck cachedDatabaseCheck(const QString& path) {
    const QFileInfo info(path);
    const QString key = cacheKey(path);
    const auto it = cache().constFind(key);
    if (it != cache().constEnd() && info.exists() && it->size == info.size() && it->modified == info.lastModified())
        return it->check;
    const DatabaseCheck c = checkDatabaseFile(path);
    rememberDatabaseCheck(path, c);
    return c;
}

// Size and time are read here, not when the check ran, so pass only a check of the file as it
// stands now. A missing file or a blocking answer also drops an older entry, and the next call
// checks afresh.
void rememberDatabaseCheck(const QString& path, const DatabaseCheck& check) {
    const QFileInfo info(path);
    if (!info.exists() || check.blocksStartup()) {
        cache().remove(cacheKey(path));
        return;
    }
    cache().insert(cacheKey(path), {info.size(), info.lastModified(), check});
}

void forgetDatabaseChecks() { cache().clear(); }

bool isValidDatabaseFile(const QString& path) {
    const DatabaseCheck c = checkDatabaseFile(path, CheckAccess::immutable);
    return c.isHealthy() && c.hasLibraryTables;
}

} // namespace penmark::recovery
