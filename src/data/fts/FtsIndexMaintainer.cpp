/*
 * Checks whether the full-text index over content_metadatas is usable and builds a new one when it
 * is not. Start-up validation takes the maintenance lock, looks for a rebuild phase left
 * unfinished, then examines the recorded state, the table, the row counts, the triggers and a
 * trial read. A bad answer leads to rebuild, which wraps runRebuild and deals with its failure.
 * The phases are written to row 1 of fts_rebuild_state, which carries what happened in one run of
 * the program over to the next. Failing to read or write that row is logged and does not stop the
 * work.
 */
#include "data/fts/FtsIndexMaintainer.h"

#include "data/db/AppDatabase.h"
#include "data/db/Schema.h"
#include "data/log/Log.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <sqlite3.h>

namespace penmark {

namespace {

// The final name is also spelled out in the SQL of ftsNeedsRebuild and in the default argument of
// countIndexedRows, so a change here has to be made there too.
const QString kIndex = QStringLiteral("metadata_fts");
const QString kTempIndex = QStringLiteral("metadata_fts_temp");
constexpr qint64 kInterruptedAfterMinutes = 5;

// The first match wins, so a type derived from another one listed here has to be tested before its
// base.
QString errorKind(const std::exception& e) {
    if (dynamic_cast<const DatabaseError*>(&e)) return QStringLiteral("DatabaseError");
    if (dynamic_cast<const StateError*>(&e)) return QStringLiteral("StateError");
    if (dynamic_cast<const PenmarkError*>(&e)) return QStringLiteral("PenmarkError");
    return QStringLiteral("Exception");
}

QVariant optionalValue(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }

// Another program holding the file, or a file that cannot be written,
// says nothing about the index: such a failure is never taken for damage.
bool isAccessError(const std::exception& e) {
    const auto* d = dynamic_cast<const DatabaseError*>(&e);
    if (!d) return false;
    // The low byte of an SQLite result code is the primary code. An extended code such as
    // SQLITE_BUSY_SNAPSHOT, 517, is reduced to 517 & 0xff = 5, which is SQLITE_BUSY; a primary
    // code passes through unchanged.
    const int code = d->code() & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_READONLY;
}

// A missing value and text that is not a number both give 0, so a caller that must tell "absent"
// from zero has to test for that first, as readFtsRebuildStatus does.
qint64 integerOf(const std::optional<SqlValue>& v) {
    if (!v) return 0;
    if (const auto* n = std::get_if<qint64>(&*v)) return *n;
    return sqlValueToText(*v).toLongLong();
}

} // namespace

// --------------------------------------------------------------------- lock

FtsMaintenanceLock& FtsMaintenanceLock::instance() {
    static FtsMaintenanceLock lock;
    return lock;
}

void FtsMaintenanceLock::run(const std::function<void()>& work,
                             const std::function<void(std::exception_ptr)>& onFailure) {
    // The flag is a plain bool, not a mutex: it puts nested calls on one thread in order and does
    // not block other threads. A queued call returns before its work has run, which is why a
    // failure of that work cannot come back to this caller.
    if (m_held) {
        m_waiting.push_back({work, onFailure});
        return;
    }
    std::exception_ptr failure;
    m_held = true;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    // Released before drain, whose loop stops at once while the flag is set; the line would
    // otherwise stay unserved. The failure is held back until the line is empty.
    m_held = false;
    drain();
    if (failure) std::rethrow_exception(failure);
}

// The flag is set again around each item, so a run() from inside it joins the back of the line
// instead of nesting. With B and C waiting, a D asked for by B runs after C, still in this same
// loop.
void FtsMaintenanceLock::drain() {
    while (!m_held && !m_waiting.empty()) {
        // Moved out and popped before it runs, because the work may itself push onto m_waiting.
        Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_held = true;
        try {
            next.work();
        } catch (...) {
            if (next.onFailure) {
                next.onFailure(std::current_exception());
            } else {
                try {
                    throw;
                } catch (const std::exception& e) {
                    logError("fts_locked_work_failed", {{"error", errorText(e)}});
                } catch (...) {
                    logError("fts_locked_work_failed", {{"error", QStringLiteral("unknown error")}});
                }
            }
        }
        m_held = false;
    }
}

// -------------------------------------------------------------------- state

void createFtsStateTable(AppDatabase& db) {
    // Without this table the index can still be checked and rebuilt: the functions that read and
    // write the state catch their own failures, and a status that cannot be read counts as none
    // recorded.
    try {
        db.execute(QString::fromLatin1(schema::kCreateFtsStateTable));
        logDebugEvent("fts_state_tracker_initialized");
    } catch (const std::exception& e) {
        logError("fts_state_tracker_init_failed", {{"error", errorText(e)}, {"stack_trace", QString()}});
    }
}

// The fixed id 1 makes each write replace the whole row. Counts and error text that are not passed
// become NULL rather than keeping the values of the phase before, and the timestamp is that of the
// latest phase, not of the start of the rebuild.
void FtsIndexMaintainer::recordFtsState(FTSRebuildState state, std::optional<qint64> expected,
                                        std::optional<qint64> actual, std::optional<QString> error) {
    try {
        m_db.execute(QStringLiteral("INSERT OR REPLACE INTO fts_rebuild_state (id, state, timestamp, "
                                    "expected_row_count, actual_row_count, error_message) VALUES (1, ?, ?, ?, ?, ?)"),
                     {enumName(state), QDateTime::currentMSecsSinceEpoch(),
                      expected ? SqlValue(*expected) : SqlValue(), actual ? SqlValue(*actual) : SqlValue(),
                      error ? SqlValue(*error) : SqlValue()});
        logDebugEvent("fts_state_updated", {{"state", enumName(state)},
                                            {"expected_rows", optionalValue(expected)},
                                            {"actual_rows", optionalValue(actual)}});
    } catch (const std::exception& e) {
        logError("fts_state_update_failed", {{"error", errorText(e)}, {"stack_trace", QString()}});
    }
}

qint64 FtsIndexMaintainer::countContentRows() {
    // The 0 returned on failure does not let a rebuild pass by mistake: if the copy then indexes
    // 120 rows, 120 != 0 ends it in runRebuild before the live index is touched.
    try {
        return integerOf(m_db.scalar(QStringLiteral("SELECT COUNT(*) as count FROM content_metadatas")));
    } catch (const std::exception& e) {
        logError("fts_content_count_failed", {{"error", errorText(e)}});
        return 0;
    }
}

qint64 FtsIndexMaintainer::countIndexedRows(const QString& indexName) {
    // Only our two constant names ever reach this statement.
    return integerOf(m_db.scalar("SELECT COUNT(*) as count FROM " + indexName + "_docsize"));
}

std::optional<FtsRebuildStatus> FtsIndexMaintainer::readFtsRebuildStatus() {
    try {
        const QList<SqlRow> rows = m_db.query(QStringLiteral("SELECT * FROM fts_rebuild_state WHERE id = 1"));
        if (rows.isEmpty()) return std::nullopt;
        const SqlRow& r = rows.first();
        FtsRebuildStatus s;
        // A state name that is not known reads as idle, so it neither counts as interrupted nor
        // asks for a rebuild by itself.
        s.state = enumFromName<FTSRebuildState>(sqlValueToText(r.value("state")), FTSRebuildState::idle);
        s.timestamp = QDateTime::fromMSecsSinceEpoch(integerOf(r.value("timestamp")), Qt::LocalTime);
        auto opt = [&](const char* label) -> std::optional<qint64> {
            const SqlValue v = r.value(QLatin1String(label));
            // NULL stays "not recorded"; passing it on to integerOf could turn it into a count of
            // zero rows.
            if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
            return integerOf(v);
        };
        s.expectedRowCount = opt("expected_row_count");
        s.actualRowCount = opt("actual_row_count");
        const SqlValue err = r.value("error_message");
        if (!std::holds_alternative<std::monostate>(err)) s.errorMessage = sqlValueToText(err);
        return s;
    } catch (const std::exception& e) {
        logError("fts_state_get_failed", {{"error", errorText(e)}});
        return std::nullopt;
    }
}

bool FtsIndexMaintainer::isFtsRebuildInterrupted() {
    const auto status = readFtsRebuildStatus();
    if (!status || !isInProgress(status->state)) return false;
    // Integer division drops the seconds: 359 s gives 5 and is not yet interrupted, 360 s gives 6
    // and is. A younger unfinished phase answers false here, but ftsNeedsRebuild still asks for a
    // rebuild because its state is neither idle nor completed.
    const qint64 minutes = status->timestamp.secsTo(QDateTime::currentDateTime()) / 60;
    if (minutes <= kInterruptedAfterMinutes) return false;
    logWarn("fts_rebuild_interrupted", {{"state", enumName(status->state)},
                                        {"age_minutes", minutes},
                                        {"timestamp", status->timestamp.toString(Qt::ISODateWithMs)}});
    return true;
}

// All three triggers, and the delete and update ones in the form that uses
// FTS5's 'delete' command: a plain DELETE or UPDATE against an
// external-content index (as older libraries may carry) leaves the old
// terms behind.
bool FtsIndexMaintainer::triggersInPlace() {
    int good = 0;
    for (const SqlRow& row : m_db.query(QStringLiteral(
             "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'content_metadatas' "
             "AND name IN ('content_metadatas_ai', 'content_metadatas_ad', 'content_metadatas_au')"))) {
        const QString name = sqlValueToText(row.value("name"));
        const QString sql = sqlValueToText(row.value("sql"));
        // The insert trigger counts by being there, the other two only with the quoted command in
        // their SQL. If the delete trigger uses a plain DELETE, the sum is 2 and the index is
        // rebuilt.
        if (name == QLatin1String("content_metadatas_ai") || sql.contains(QLatin1String("'delete'"))) ++good;
    }
    return good == 3;
}

bool FtsIndexMaintainer::ftsNeedsRebuild() {
    try {
        if (const auto status = readFtsRebuildStatus();
            status && status->state != FTSRebuildState::idle && status->state != FTSRebuildState::completed) {
            logWarn("fts_corrupt_state_detected", {{"state", enumName(status->state)},
                                                   {"timestamp", status->timestamp.toString(Qt::ISODateWithMs)}});
            return true;
        }
        // Asked before the row counts, since counting a missing index would throw and the outer
        // catch would then report damage even for an empty library.
        if (!m_db.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='metadata_fts'"))) {
            const qint64 content =
                integerOf(m_db.scalar(QStringLiteral("SELECT COUNT(*) as count FROM content_metadatas")));
            // Triggers left without their table would make every write to
            // content_metadatas fail, rows or not.
            const bool strayTriggers = m_db.scalar(QStringLiteral(
                "SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name IN "
                "('content_metadatas_ai', 'content_metadatas_ad', 'content_metadatas_au')")).has_value();
            if (content == 0 && !strayTriggers) return false;
            logDebugEvent("fts_table_missing", {{"content_rows", content}});
            return true;
        }
        const qint64 ftsRows = countIndexedRows();
        // Counted here directly and not through countContentRows, which turns a failure into 0: a
        // busy database would then look like a count mismatch and set off a rebuild.
        const qint64 contentRows =
            integerOf(m_db.scalar(QStringLiteral("SELECT COUNT(*) as count FROM content_metadatas")));
        if (ftsRows != contentRows) {
            logWarn("fts_count_mismatch",
                    {{"fts_rows", ftsRows}, {"content_rows", contentRows}, {"difference", contentRows - ftsRows}});
            return true;
        }
        // Matching counts show only that the index has kept up so far; with a wrong trigger it
        // would drift at a later write.
        if (!triggersInPlace()) {
            logWarn("fts_triggers_invalid");
            return true;
        }
        try {
            m_db.query(QStringLiteral("SELECT * FROM metadata_fts LIMIT 1"));
        } catch (const std::exception& e) {
            // This rethrow lands in the outer catch below, which makes the same test again and
            // passes the error on to the caller.
            if (isAccessError(e)) throw;
            logWarn("fts_query_failed", {{"error", errorText(e)}});
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        if (isAccessError(e)) throw;
        logError("fts_corruption_check_failed", {{"error", errorText(e)}, {"stack_trace", QString()}});
        return true;
    }
}

// ------------------------------------------------------------------ rebuild

void FtsIndexMaintainer::rebuildFtsIndex() {
    FtsMaintenanceLock::instance().run([this] { rebuild(false); });
}

void FtsIndexMaintainer::rebuild(bool isRecovery) {
    try {
        runRebuild(isRecovery);
    } catch (const std::exception& e) {
        logError("fts_rebuild_failed", {{"error_type", errorKind(e)},
                                        {"error", errorText(e)},
                                        {"stack_trace", QString()},
                                        {"is_recovery", isRecovery}});
        // Written after the swap's transaction has ended, so the rollback that undoes the phases
        // recorded inside it cannot undo this one. The next start finds "failed" and rebuilds.
        recordFtsState(FTSRebuildState::failed, std::nullopt, std::nullopt, errorText(e));
        try {
            m_db.execute("DROP TABLE IF EXISTS " + kTempIndex);
        } catch (...) {
            // The rebuild's failure is logged and rethrown below; a temporary
            // index left behind is dropped by the next rebuild first.
        }
        throw;
    }
}

void FtsIndexMaintainer::runRebuild(bool isRecovery) {
    QElapsedTimer clock;
    clock.start();
    logInfo("fts_rebuild_started", {{"is_recovery", isRecovery}});
    // Phases are recorded before their step begins, so a process that dies midway leaves the name
    // of the step it was in.
    recordFtsState(FTSRebuildState::starting);
    const qint64 expected = countContentRows();
    recordFtsState(FTSRebuildState::starting, expected);
    logDebugEvent("fts_rebuild_expected_rows", {{"count", expected}});

    recordFtsState(FTSRebuildState::creatingTables, expected);
    m_db.execute("DROP TABLE IF EXISTS " + kTempIndex);
    m_db.execute(schema::createFtsTableStatement(kTempIndex));

    recordFtsState(FTSRebuildState::populatingData, expected);
    // The rowid is copied explicitly because an external-content index finds its text through it:
    // a match has to lead back to the same row of content_metadatas.
    m_db.execute("INSERT INTO " + kTempIndex +
                 " (rowid, title, summary, series, tags) "
                 "SELECT rowid, title, summary, series, tags FROM content_metadatas");
    const qint64 actual = countIndexedRows(kTempIndex);
    // Up to here only the temporary index has been changed, so throwing leaves the live one and
    // its triggers as they were. A row added or removed between the count and the copy ends up
    // here too, for example as expected 120, got 121.
    if (actual != expected)
        throw PenmarkError(QStringLiteral("Row count mismatch: expected %1, got %2").arg(expected).arg(actual));
    logDebugEvent("fts_rebuild_data_populated", {{"count", actual}});

    // Recorded outside the transaction on purpose of its order: if the process dies during the
    // swap, the phases written inside roll back and this one remains, so the next start knows to
    // rebuild.
    recordFtsState(FTSRebuildState::droppingTables, expected, actual);
    // One transaction from dropping the old index to the new triggers: a
    // crash in between rolls back to the old index with its triggers, never
    // to a library without either.
    m_db.transaction([&] {
        m_db.execute("DROP TABLE IF EXISTS " + kIndex);
        // The triggers belong to content_metadatas, so dropping the index table does not remove
        // them.
        for (const QString& drop : {QStringLiteral("DROP TRIGGER IF EXISTS content_metadatas_ai"),
                                    QStringLiteral("DROP TRIGGER IF EXISTS content_metadatas_ad"),
                                    QStringLiteral("DROP TRIGGER IF EXISTS content_metadatas_au")})
            m_db.execute(drop);
        // Renaming an FTS5 table takes its shadow tables along: metadata_fts_temp_docsize becomes
        // metadata_fts_docsize, the table countIndexedRows reads for the live index.
        m_db.execute("ALTER TABLE " + kTempIndex + " RENAME TO " + kIndex);
        recordFtsState(FTSRebuildState::creatingTriggers, expected, actual);
        for (const QString& create : schema::createFtsTriggerStatements()) m_db.execute(create);
        // Committed together with the new index, so "completed" cannot be stored while the old one
        // is still in place.
        recordFtsState(FTSRebuildState::completed, expected, actual);
    });
    logInfo("fts_rebuild_completed",
            {{"is_recovery", isRecovery}, {"duration_ms", clock.elapsed()}, {"rows", actual}});
    logDebugEvent("[DatabaseService] FTS index valid.");
}

// --------------------------------------------------------------- start-up

void FtsIndexMaintainer::validateFtsAtStartup() {
    try {
        FtsMaintenanceLock::instance().run([this] {
            logDebugEvent("fts_startup_validation_started");
            if (isFtsRebuildInterrupted()) {
                logDebugEvent("fts_resuming_interrupted_rebuild");
                // Calls rebuild directly because the lock is already held; rebuildFtsIndex would
                // only put the work in line behind this one.
                rebuild(true);
                return;
            }
            bool needed = false;
            try {
                needed = ftsNeedsRebuild();
            } catch (const std::exception& e) {
                if (!isAccessError(e)) throw;
                // Nothing is rebuilt and no state is written, so the index stays as it is and the
                // next start checks it again.
                logWarn("fts_startup_check_skipped", {{"error", errorText(e)}});
                return;
            }
            if (needed) {
                logDebugEvent("fts_auto_rebuilding");
                rebuild(true);
                return;
            }
            logDebugEvent("fts_startup_validation_passed");
        });
    } catch (const std::exception& e) {
        logError("fts_startup_validation_failed", {{"error", errorText(e)}, {"stack_trace", QString()}});
    }
}

void runFtsValidationLocked(AppDatabase& db) { FtsIndexMaintainer(db).validateFtsAtStartup(); }

} // namespace penmark
