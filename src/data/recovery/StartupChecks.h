#pragma once

#include "data/backup/BackupFormat.h"
#include "data/records/ResultRecords.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace penmark {
class AppDatabase;
}

// The start-up steps around the library database, as plain functions for the
// start-up sequence: the health checks (and the recovery they may start)
// before the database is opened, then the open sequence.
namespace penmark::recovery {

struct StartupHealthReport {
    bool isHealthy = false;
    bool databaseIntegrityOk = false;
    QStringList issues;
    QStringList warnings;
    bool needsRecovery = false;
    bool backupsAvailable = false;
    bool backupsValidated = false;
    // Set when the database is locked or cannot be read: start-up must stop
    // and show this; nothing was repaired.
    std::optional<QString> blockingError;
};

// What the start-up checks ended with.
struct StartupCheckOutcome {
    // The message for the writer when start-up cannot go on (the file is
    // locked or unreadable); nothing was changed then.
    std::optional<QString> blockingError;
    // The last recovery of these checks, when one ran.
    std::optional<RecoveryResult> recovery;
};

// The report of the database file (checked once, read-only) and the newest
// backup. Never throws.
StartupHealthReport checkStartupIntegrity(const QString& path);

// The three phases before the database is opened: the report (with the
// recovery it asks for), the corruption check, the settings-table check.
// Each recovery leaves its result for pendingRecoveryOutcome; one that
// failed blocks start-up. An empty file with no journal and no backups is an
// unfinished first creation: it is opened as new, with no recovery. Never
// throws.
StartupCheckOutcome runStartupHealthChecks(const std::optional<QString>& path = std::nullopt);

// Runs the recovery a report asks for; true when one ran and succeeded.
bool recoverFromHealthReport(const StartupHealthReport& report, const QString& path);

// The checks themselves, all on one read-only check of the file per start.
// A locked or unreadable file is neither corrupt nor passing.
bool isDatabaseCorrupted(const QString& path, bool quick);
bool passesIntegrityCheck(const QString& path);
bool isDatabaseReadable(const QString& path);
bool isSettingsTableCorrupted(const QString& path);
// A backup is valid when it is a complete container whose every entry
// matches its digest.
backup::BackupCheckResult quickValidateBackup(const QString& path);

// The recovery outcome of this start for the first screen, until taken.
std::optional<RecoveryResult> pendingRecoveryOutcome();
std::optional<RecoveryResult> takePendingRecoveryOutcome();

// The open sequence: finishes an interrupted repair (a checked ".clean"
// copy), opens the process-wide database and validates the full-text index
// under the maintenance lock (a failure there is logged as
// "fts_validation_failed" and start-up goes on). The settings store is
// initialised by the caller afterwards. A library that cannot be opened for
// writing (locked, read-only, no database) throws PenmarkError with the
// message for the writer, leaves no instance and gets no index check.
AppDatabase& openLibraryDatabase(const std::optional<QString>& path = std::nullopt);

// The writer's messages, naming the file: a library that failed to open (by
// SQLite's result code: locked, cannot be written, other), and one whose
// recovery failed.
QString openFailureMessage(const QString& path, int sqliteCode, const QString& error);
QString unrepairedMessage(const QString& path, const QString& error);

} // namespace penmark::recovery
