#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace penmark {
class FilePicker;
}

// The export of the whole library into one package, a zip archive named
// "penmark_export_<stamp>.pmbackup": every file under the application
// folder's Data and Settings (never the automatic backups, never links), the
// library database only when asked (as a consistent VACUUM INTO snapshot,
// never the live file), and the marker entry at its root. Entries are named
// with "/" on every platform and streamed, so the package's size is not
// bounded by memory.
namespace penmark::dataexport {

inline constexpr auto kPackageExtension = "pmbackup";
inline constexpr auto kPackagePrefix = "penmark_export";
inline constexpr auto kMarkerEntryName = ".penmark_export_marker.json";

inline constexpr auto kSaveDialogTitle = "Save Backup";
inline constexpr auto kCancelled = "Cancelled";
inline constexpr auto kContextGone = "Context no longer valid";
inline constexpr auto kExportCompleteTitle = "Export Complete";
inline constexpr auto kExportFailedTitle = "Export Failed";

// The local time in ISO 8601 form without zone, with microseconds, every ":",
// "\" and "/" replaced by "-" (2026-12-26T09-05-07.123456).
QString exportStamp();
// "penmark_export_" + stamp + ".pmbackup".
QString defaultExportFileName(const QString& stamp);
// The marker's exact bytes:
// {"app":"Penmark","type":"data_export","version":1,"created":"<stamp>"}.
QByteArray exportMarkerJson(const QString& stamp);

// One file of a package: its entry name and where its bytes come from.
struct PackageEntry {
    QString name;       // "Data/covers/a.jpg": relative to the application folder, "/" separated
    QString sourcePath; // the file read into it
    bool operator==(const PackageEntry&) const = default;
};

// The files an export packs, in name order: every file (no folder, no link)
// under Data and Settings whose relative path holds neither "backups" nor
// ".backup", and, under Data, none whose path holds the database file's
// name (penmark.db and its companions): when the database is asked for, the
// export adds a snapshot of it in their place.
QList<PackageEntry> collectExportEntries(const QString& appFolder);

// Called with each entry just before its source is opened, so a source still
// being made elsewhere can be finished first; what it throws ends the write.
using EntrySourceReady = std::function<void(const PackageEntry&)>;

// Writes the package to target: the entries streamed in pieces, then the
// marker. Written beside the target, synced and renamed over it once
// complete, so a failure never leaves a partial package under the chosen
// name. Throws PenmarkError naming the file that failed.
void writeExportPackage(const QString& target, const QList<PackageEntry>& entries, const QByteArray& marker,
                        const EntrySourceReady& beforeEntry = {});

// The export behind the settings' "Continue": asks where to save it through
// the picker (title "Save Backup", the default name, only "pmbackup"),
// builds the package and leaves a copy under the same name in the
// application folder's "Backups". The chosen path, or none when the picker
// was cancelled. A failure to build or write the package reaches the caller
// (logged "exportAllDataController failed: "); a failed copy in "Backups"
// is only logged ("local_backup_save_failed").
std::optional<QString> exportAllDataController(bool includeDatabase, FilePicker& picker);

// What the screen shows after an export.
struct ExportResult {
    bool success = false;
    QString path;    // the package, on success
    QString message; // on failure: "Cancelled", "Context no longer valid" or the failure's text
    bool operator==(const ExportResult&) const = default;
};

// After the privacy notice answered (continue, include the database):
// "Cancelled" without continue; "Context no longer valid" when the screen
// that asked is gone (contextAlive false); otherwise the export, its failure
// logged "performExportAllData failed: " and given as the message.
ExportResult performExportAllData(bool proceed, bool includeDatabase, bool contextAlive, FilePicker& picker);

// The same, with the file walk, the snapshot and the zip writing on a worker
// thread while the event loop goes on; the picker is asked here first. done
// is called on the main thread with the result (at once when nothing is to
// be written). Only one export runs at a time: while one does, a second call
// is refused, returns false and never calls done. Call from the main thread.
bool performExportAllDataInBackground(bool proceed, bool includeDatabase, bool contextAlive, FilePicker& picker,
                                      std::function<void(ExportResult)> done);

// Whether an export is being written, for the screens that show it and for
// the import, which must not close or replace the library meanwhile. Lives
// on the main thread.
class ExportActivity : public QObject {
    Q_OBJECT
public:
    static ExportActivity& instance();
    bool isRunning() const { return m_running; }
    // Calls fn on the main thread once no export runs: at once when none
    // does, else on the turn of the event loop after the running one has
    // ended and answered; never when context is gone.
    void whenIdle(QObject* context, std::function<void()> fn);

signals:
    void runningChanged(bool running);

private:
    friend class ExportRunScope;
    void setRunning(bool running);
    bool m_running = false;
};

// The dialog the screen shows for a result, or none ("Cancelled" shows
// nothing): "Export Complete" / "Successfully exported:\n<file name>", or
// "Export Failed" / the message.
struct ExportReport {
    QString title;
    QString message;
    bool isError = false;
};
std::optional<ExportReport> exportReportFor(const ExportResult& result);

// The packages saved in the application folder's "Backups" (not
// recursively; files whose name ends in ".pmbackup" in any case), newest
// first. Empty when the folder is missing or unreadable.
struct SavedPackage {
    QString path;
    QDateTime modified;
    qint64 size = 0;
};
QList<SavedPackage> loadSavedPackages();
// The size as the list shows it: bytes / 1024 rounded to a whole number,
// then " KB" (1536 bytes: "2 KB", 511: "0 KB").
QString packageSizeText(qint64 bytes);
// The list's second line: the local modification time
// ("2025-03-07 14:05:09.123"), "  •  " and the size.
QString savedPackageSubtitle(const SavedPackage& package);

} // namespace penmark::dataexport
