#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The import of an export package: it replaces the library database and the
// files under Data and Settings with the package's, then the program must
// end, since the data is read again only at the next start.
//
// Nothing outside a staging folder is written before the whole package was
// checked: the marker's JSON, every entry name (only Data/… and Settings/…;
// no absolute, drive, "..", link or duplicate names), each entry's CRC, and
// the database it brings (integrity_check, a schema not newer than ours).
// The library is then copied to Data/backups/pre_import_<stamp>.db (never
// pruned), closed, and the staged files are swapped in by renames, the old
// ones and the old journal files moved aside; a failure on the way moves
// them back and opens the library again, so the program goes on with the
// data it had.
namespace penmark::dataimport {

inline constexpr auto kSelectPackageTitle = "Select Backup Package";
inline constexpr auto kImportDataTitle = "Import Data";
inline constexpr auto kImportDataText =
    "This will replace your current database and settings with the data from the backup package.\n\n"
    "A backup of your current data will be created automatically.\n\n"
    "Only packages created by Penmark are supported.\n\nContinue?";
inline constexpr auto kImportButton = "Import";
inline constexpr auto kImportingText = "Importing...";
inline constexpr auto kInvalidPackageTitle = "Invalid Export Package";
inline constexpr auto kInvalidPackageText =
    "Please select a valid Penmark backup file (penmark_export_*.pmbackup).";
inline constexpr auto kImportFailedTitle = "Import Failed";
// After a file chosen with "Choose backup…" and after a restore from the list.
inline constexpr auto kImportFailedChosenText =
    "Failed to import data. Ensure you selected an Penmark backup and try again.";
inline constexpr auto kImportFailedListedText =
    "Failed to import data. Ensure you selected a valid Penmark backup and try again.";
inline constexpr auto kRestoreCompletedTitle = "Restore Completed";
inline constexpr auto kRestoreCompletedText =
    "Your data has been successfully restored. Pressing OK will close the app.\n\n"
    "You will then need to relaunch it to see your restored data.";
inline constexpr auto kNoBackupsText = "No backups found in the Backups folder.";

// The flow's name check of a chosen file: its name (either separator), in
// lower case, begins with "penmark_export" and ends with ".pmbackup".
bool isExportPackageName(const QString& path);

// Why an entry name is refused, or none for a name the import may write
// ("\" counts as "/"): only Data/… and Settings/… (the marker aside), no
// absolute or drive names, no "." or ".." parts, nothing under Data/backups.
std::optional<QString> refusedEntryName(const QString& name);

// What an import did.
struct ImportOutcome {
    bool ok = false;
    QString error;           // why it failed (also in the log)
    QString preImportCopy;   // Data/backups/pre_import_<stamp>.db, when one was taken
    int fileCount = 0;       // entries of the package, folders and the marker included
};

// The import itself (also the restore from a listed package, which skips
// the flow's name check). On success the library stays closed: the caller
// ends the program. On failure the library is open again as it was. Fails
// while an export is being written.
ImportOutcome importDataPackage(const QString& packagePath);

// The same, with the reading, checking and unpacking of the package on a
// worker thread while the event loop goes on; the swap (library closed,
// copied, files renamed into place, or everything put back) runs on the
// main thread, where done is called with the outcome, and waits for an
// export being written to end. Call from the main thread.
void importDataPackageInBackground(const QString& packagePath, std::function<void(ImportOutcome)> done);

// Ends the program at once with exit code 0, the library and the settings
// store closed first; the instance lock goes with the process. The
// "Restore Completed" dialog calls it from its "OK".
void exitApplication();

} // namespace penmark::dataimport
