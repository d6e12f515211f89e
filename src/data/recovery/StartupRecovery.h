#pragma once

#include "data/records/ResultRecords.h"
#include "data/recovery/Salvage.h"

#include <QString>
#include <functional>
#include <optional>

// Brings a damaged library back with as little loss as possible, before the
// library is opened for use. The damaged file is saved aside first; then, in
// this order: a clean copy (VACUUM INTO from a working copy), the same after
// dropping the full-text index, a repair copy in Recovery/RepairAttempts, a
// salvage of every row that still reads merged with the newest backup, the
// newest backup whose database passes integrity_check alone (when nothing
// reads), and a fresh library. Every replacement is built under a temporary
// name beside the database, checked, then renamed over it; a method counts
// only once the swapped-in file passes integrity_check.
namespace penmark::recovery {

// Recovery, Recovery/Corrupted and Recovery/RepairAttempts under the
// application folder.
QString recoveryFolder();
QString corruptedFolder();
QString repairAttemptsFolder();

// Never throws; the result is also kept for the first screen.
RecoveryResult recoverDatabase(const QString& path, bool corruptionConfirmed);

// The outcome of the last recovery of this run, until taken. A recovery
// that put a library in place also keeps its outcome on disk
// (Recovery/repair_outcome.json) from just before the swap until it is
// taken, so a start that follows a swap cut short still tells the writer.
std::optional<RecoveryResult> lastRecoveryResult();
// Taking the outcome (the writer was told) removes it from disk too.
std::optional<RecoveryResult> takeLastRecoveryResult();
// Forgets this run's outcome only; what is on disk stays.
void clearLastRecoveryResult();

// The first step of a start: a repair whose library was put in place but
// whose run ended before it was told is finished here, once the library
// checks healthy and is on disk: its outcome becomes this run's (the
// support package written when it is missing) and its working files beside
// the database are removed. Working files no outcome speaks for are set
// aside under Recovery/RepairAttempts. True when an outcome was taken up.
bool resumeInterruptedRepair(const QString& path);

// Runs right after a replacement was renamed over the database; for tests
// that end a repair there.
void setAfterSwapHook(std::function<void()> hook);

// Copies the file and its -wal, -shm and -journal companions to
// Recovery/Corrupted/corrupted_<stamp>.db(...), each copy checked against its
// original. Nothing when the file does not exist or a copy failed.
std::optional<QString> preserveCorruptedDatabase(const QString& path);

bool repairRowCorruption(const QString& path);
bool repairByCleanCopy(const QString& path);
bool repairFullTextIndex(const QString& path);
// A checked repair copy in Recovery/RepairAttempts (not yet swapped in).
std::optional<QString> vacuumIntoRepairCopy(const QString& path);
// The salvage of what still reads (Salvage.h), merged with the newest backup
// that validates, put in place of the database; done on copies beside it.
// Nothing when nothing reads or the result could not be put in place.
std::optional<SalvageReport> salvageDatabase(const QString& path);
// Swaps in the database of the newest backup that validates; the backup's
// path, or nothing.
std::optional<QString> restoreNewestValidBackup(const QString& path);
bool createFreshDatabase(const QString& path);

// Puts a checked candidate in place of the database: the database's
// -wal/-shm/-journal companions go to Recovery/Corrupted first (they belong
// to the old file and would be applied to the new one), then the candidate
// is renamed over the database and the result checked. The candidate must
// lie in the database's folder. Throws PenmarkError with the reason.
void swapIntoPlace(const QString& candidate, const QString& path);

// The start of a run after a repair that could not finish: a leftover
// "<db>.clean" is swapped in only when it passes integrity_check (the
// current file is saved aside first); a bad one is moved to Recovery.
// True when the clean copy became the database.
bool finishInterruptedRepair(const QString& path);

} // namespace penmark::recovery
