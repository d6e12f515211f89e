#pragma once

#include "data/records/Enums.h"

#include <QString>
#include <optional>

class QObject;

// Automatic copies of the library: one container file holding a consistent
// snapshot of the database and every file of the Settings folder, written at
// the chosen interval; the five newest regular backups are kept. Emergency
// backups (taken before a recovery) are never pruned. No operation here
// throws to its caller; failures are logged.
namespace penmark::backup {

inline constexpr auto kBackupIntervalKey = "backup_interval_hours_v1";
inline constexpr int kDefaultBackupIntervalHours = 24;
inline constexpr int kBackupDelayAfterLoadMs = 2000;

// The interval tick: makes a regular backup when one is due, then removes
// the backups of older versions.
void runScheduledBackup();

// Starts runScheduledBackup once, delayMs from now, on the event loop; the
// content hub calls it after each successful load. The backup is dropped when
// the context goes first: the hub passes itself, so a backup cannot run after
// the library was closed and its lock released.
void scheduleBackupAfterLoad(int delayMs = kBackupDelayAfterLoadMs, QObject* context = nullptr);

// Writes a backup and gives its path, or nothing when all three attempts
// failed. A regular backup is a snapshot taken through SQLite's online
// backup API and needs the database: without it the backup fails. An
// emergency backup stores the database file as it lies on disk (it is taken
// of a file that may be damaged) and goes ahead without one. databasePath
// defaults to the library's Data/penmark.db.
std::optional<QString> createUnifiedBackup(bool isEmergency = false,
                                           const std::optional<QString>& databasePath = std::nullopt);

// Regular backups of a library file stop for the rest of the run: it failed
// the start-up checks, or a snapshot of it failed integrity_check. Copies of
// a damaged library would otherwise push the good backups out of the five
// kept places. Emergency backups go on. databasePath defaults as below.
void holdRegularBackups(const QString& reason, const std::optional<QString>& databasePath = std::nullopt);
std::optional<QString> regularBackupsHeld(const std::optional<QString>& databasePath = std::nullopt);

// Leftovers of interrupted backups in the backups folder: the temporary
// "<name>.backup.tmp" and "<name>.backup.db.tmp" (with journal companions)
// of "backup_*" and "emergency_*" names. Every backup removes them first.
bool isBackupLeftover(const QString& fileName);
void removeBackupLeftovers();

// Whether a regular backup is due: never when disabled; always without a
// readable marker, and when the marker lies in the future (a clock that was
// wrong once would otherwise stop backups until it catches up).
bool isBackupDue();

// The stored interval ("backup_interval_hours_v1" of the settings store) as
// a choice; 24 hours when missing, not a number, or unreadable.
BackupInterval loadBackupInterval();

// The copy of the library a data import takes before it replaces anything:
// "pre_import_<stamp>.db" in the backups folder. Never pruned.
inline constexpr auto kPreImportPrefix = "pre_import_";
bool isPreImportCopyName(const QString& fileName);

// Removes what older versions kept under Data: "*.db" files in "backups"
// (but never a pre-import copy), and the folders "settings_backups" and
// "content_backups".
void cleanupLegacyBackups();

// Copies a database through SQLite's online backup API into dest, opening
// the source read-only. Throws DatabaseError.
void snapshotDatabase(const QString& source, const QString& dest);

} // namespace penmark::backup
