#pragma once

#include "data/records/Enums.h"
#include "data/records/ResultRecords.h"

#include <QString>
#include <deque>
#include <exception>
#include <functional>
#include <optional>

namespace penmark {

class AppDatabase;

// The process-wide lock under which every rebuild of the full-text index
// and the start-up validation run, one at a time in the order asked. Work
// runs at once when the lock is free; asked for while it is held (from a
// callback of the running holder), it waits in line and runs when the
// holders before it have finished, with or without failure.
class FtsMaintenanceLock {
public:
    static FtsMaintenanceLock& instance();

    // Runs or queues work. A failure of work run at once reaches the caller
    // (after the lock was released and the line behind it has run); a
    // failure of queued work goes to onFailure, or to the log.
    void run(const std::function<void()>& work,
             const std::function<void(std::exception_ptr)>& onFailure = {});
    bool isHeld() const { return m_held; }

private:
    struct Waiting {
        std::function<void()> work;
        std::function<void(std::exception_ptr)> onFailure;
    };
    void drain();
    bool m_held = false;
    std::deque<Waiting> m_waiting;
};

// Keeps metadata_fts, the external-content FTS5 index over content_metadatas,
// and its three triggers. A rebuild builds a complete index beside the live
// one, checks its row count against the content table, and swaps it in with
// the triggers in one transaction, so the library always has a working
// index. Every phase is written to fts_rebuild_state so the next start can
// tell an interrupted or failed rebuild from a finished one.
class FtsIndexMaintainer {
public:
    explicit FtsIndexMaintainer(AppDatabase& db) : m_db(db) {}

    // Takes the lock, then rebuilds (not as a recovery).
    void rebuildFtsIndex();
    // The rebuild itself; the caller holds the lock. Passes a failure on
    // after recording "failed" and dropping the half-built index.
    void rebuild(bool isRecovery = false);

    // Replaces row 1 of fts_rebuild_state; never throws.
    void recordFtsState(FTSRebuildState state, std::optional<qint64> expected = std::nullopt,
                        std::optional<qint64> actual = std::nullopt,
                        std::optional<QString> error = std::nullopt);
    // Rows of content_metadatas, soft-deleted ones included; 0 on failure.
    qint64 countContentRows();
    // Documents in an index by its own bookkeeping (the <name>_docsize
    // table): COUNT(*) on an external-content table would count the content
    // table and could never disagree. Throws when the index is unreadable.
    qint64 countIndexedRows(const QString& indexName = QStringLiteral("metadata_fts"));

    std::optional<FtsRebuildStatus> readFtsRebuildStatus();
    // A phase other than idle, completed and failed written more than five
    // whole minutes ago.
    bool isFtsRebuildInterrupted();
    // True when the index must be rebuilt. A busy, locked or read-only
    // failure is passed on: it is no sign of damage.
    bool ftsNeedsRebuild();
    // At start-up, under the lock: rebuilds when a rebuild was interrupted or
    // failed or the index does not match its content. Never throws.
    void validateFtsAtStartup();

private:
    void runRebuild(bool isRecovery);
    bool triggersInPlace();
    AppDatabase& m_db;
};

// Creates fts_rebuild_state when missing; logs, never throws.
void createFtsStateTable(AppDatabase& db);

// The start-up validation under the maintenance lock.
void runFtsValidationLocked(AppDatabase& db);

} // namespace penmark
