#pragma once

#include <QString>

class QFileDevice;

// Replacing a file in one step and making written bytes durable: the two
// things a safe "write beside, then swap in" needs from the operating system.
namespace penmark::platform {

// Renames from over to in one step: an existing target is replaced
// atomically (rename(2); MoveFileEx with REPLACE_EXISTING on Windows), so at
// every moment the target name holds either the old or the new file. Both
// must lie on the same file system. False with the reason in *error.
bool renameOver(const QString& from, const QString& to, QString* error = nullptr);

// Flushes Qt's buffer and asks the system to put the file's bytes on disk
// (fsync; FlushFileBuffers on Windows). False when either step fails.
bool syncToDisk(QFileDevice& file);

// Starts putting the file's written bytes on disk without waiting for them
// (sync_file_range on Linux; nothing elsewhere), so that a long write
// overlaps with the disk and the final syncToDisk has little left to do.
// Flushes Qt's buffer first. Never a substitute for syncToDisk.
void startWriteback(QFileDevice& file);

// Opens the file and syncs it; for files written by another component
// (SQLite's VACUUM INTO output) before they are renamed into place.
bool syncFileAt(const QString& path);

// Makes the names in a folder durable (a rename into it survives a power
// loss once this returned true): fsync on the folder; on Windows the rename
// itself writes through, so there is nothing to do.
bool syncFolder(const QString& folder);

} // namespace penmark::platform
