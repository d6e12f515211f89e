#pragma once

#include <QFileInfo>
#include <QString>

// The application folder and its fixed folders, all built from the one data
// root (platform::dataRoot()), and the move of older layouts into place.
namespace penmark {

inline constexpr auto kAppFolderName = "Quirewood/Penmark";
inline constexpr auto kDatabaseFileName = "penmark.db";

// The application folder, created with its parents when missing. Throws
// PenmarkError "Unable to get application support directory" when no data
// root is known or the folder cannot be created.
QString getAppFolder();

// Creates the application folder and the fixed folders below it ("Data",
// "Settings", "Logs", "Cache", "Backups"); throws like getAppFolder.
void ensureDataFolders();

// Paths below the application folder (none of them is created here).
QString dataFolder();           // "Data": the database and its companions
QString settingsFolder();       // "Settings": the import registry and other files
QString logsFolder();           // "Logs": day files, saved copies, locations.json
QString cacheFolder();          // "Cache": cover thumbnails
QString exportBackupsFolder();  // "Backups": copies of exported packages
QString backupsFolder();        // "Data/backups": automatic backups
QString coversFolder();         // "Data/covers"
QString bundlesFolder();        // "Data/bundles"
QString contentsFolder();       // "Data/contents"
QString databaseFilePath();     // "Data/penmark.db"

// Older last modification first: the order in which a cache is cleaned.
bool compareByModified(const QFileInfo& a, const QFileInfo& b);

// Moves the layout of older versions (the database, "covers" and "bundles"
// directly in the application folder) into "Data". Run it only while the
// single-instance lock is held: it moves files another instance may be
// using. Nothing is ever lost: a file that cannot be moved, or that differs
// from the file of the same name already in "Data", stays where it is with
// its folder, and the database is only ever renamed or copied and checked,
// never deleted. True when nothing of the old layout is left.
bool migrateLegacyData(const QString& appFolder);
// Its database step alone: penmark.db (with its -wal, -shm and -journal
// companions) moved from the application folder into "Data" by renaming,
// else by copies checked against the originals under temporary names; an
// old database beside a new one is renamed aside (penmark.legacy-<stamp>.db).
// True when no old database is left.
bool migrateLegacyDatabase(const QString& appFolder);

// Writes "locations.json" (the folders, with the user's name masked) into
// the logs folder; failures are ignored.
void writeLocationsFile(const QString& logsFolder);

} // namespace penmark
