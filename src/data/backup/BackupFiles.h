#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QString>

// Which files of the backups folder are backups, how they are named and
// ordered, and the retention of regular backups.
namespace penmark::backup {

inline constexpr int kRegularBackupsKept = 5;

// A local time in ISO 8601 form without zone, with microseconds
// (2026-12-26T09:05:07.123456), and the same form for file names with every
// ":" replaced by "-". Backups taken in quick succession get different
// names.
struct LocalStamp {
    QDateTime time;
    QString iso;
    QString forFileName() const;
    static LocalStamp now();
};

// "backup_" or "emergency_" + stamp + ".backup".
QString backupFileName(bool isEmergency, const LocalStamp& stamp);

// A file (not a folder or link) whose name ends with ".backup".
bool isBackupFile(const QFileInfo& entry);
// The base name begins with "emergency_".
bool isEmergencyBackup(const QFileInfo& file);
// Exactly the shape the service writes, "backup_<stamp>.backup". Retention
// counts and deletes nothing else, so a writer's own notes.backup is safe.
bool isRegularBackupName(const QString& fileName);
// Newer modification time first; equal times by name, later stamps first.
bool newestBackupFirst(const QFileInfo& a, const QFileInfo& b);

// The backups folder (the application folder's Data/backups).
QString backupsFolderPath();
// ".last_backup_timestamp" in the backups folder.
QString lastBackupMarkerPath();

// The backup files of the folder, newest first; empty when there are none or
// the folder cannot be read (logged as "list_backups_failed").
QList<QFileInfo> listBackups();

// Keeps the five newest regular backups and deletes the older ones;
// emergency backups and files of other names are never touched.
void applyBackupRetention();

} // namespace penmark::backup
