/*
 * Names, recognises, lists and prunes the backups of one folder, with no index besides the files
 * themselves. A stamp from LocalStamp::now goes into backupFileName, and the name predicates later
 * tell emergency, regular and other files apart. listBackups supplies them newest first, and
 * applyBackupRetention relies on that order to decide which ones go. Both log standard exceptions
 * instead of passing them on.
 */
#include "data/backup/BackupFiles.h"

#include "data/db/Errors.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>

namespace penmark::backup {

QString LocalStamp::forFileName() const { return QString(iso).replace(':', '-'); }

LocalStamp LocalStamp::now() {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    LocalStamp s;
    // One clock reading feeds both parts, so the seconds and the fraction cannot come from
    // different moments. The fraction is padded to six digits: 42 microseconds past the second
    // gives ".000042", which keeps the stamps sortable as text.
    s.time = QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::LocalTime);
    s.iso = s.time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.")) +
            QStringLiteral("%1").arg(micros % 1000000, 6, 10, QLatin1Char('0'));
    return s;
}

QString backupFileName(bool isEmergency, const LocalStamp& stamp) {
    return (isEmergency ? QStringLiteral("emergency_") : QStringLiteral("backup_")) + stamp.forFileName() +
           QStringLiteral(".backup");
}

bool isBackupFile(const QFileInfo& entry) {
    return !entry.isSymLink() && entry.isFile() && entry.fileName().endsWith(QLatin1String(".backup"));
}

bool isEmergencyBackup(const QFileInfo& file) { return file.fileName().startsWith(QLatin1String("emergency_")); }

bool isRegularBackupName(const QString& fileName) {
    static const QRegularExpression shape(
        QStringLiteral(R"(^backup_\d{4}-\d{2}-\d{2}T\d{2}-\d{2}-\d{2}(\.\d{1,9})?\.backup$)"));
    return shape.match(fileName).hasMatch();
}

bool newestBackupFirst(const QFileInfo& a, const QFileInfo& b) {
    const QDateTime ta = a.lastModified();
    const QDateTime tb = b.lastModified();
    // Within one prefix the fixed-width stamps compare as text in time order, so at equal times
    // T09-05-08 comes before T09-05-07.
    if (ta != tb) return ta > tb;
    return a.fileName() > b.fileName();
}

QString backupsFolderPath() { return backupsFolder(); }

QString lastBackupMarkerPath() { return backupsFolderPath() + QStringLiteral("/.last_backup_timestamp"); }

QList<QFileInfo> listBackups() {
    try {
        const QDir dir(backupsFolderPath());
        if (!dir.exists()) return {};
        QList<QFileInfo> out;
        for (const QFileInfo& e : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (isBackupFile(e)) out.append(e);
        std::sort(out.begin(), out.end(), newestBackupFirst);
        return out;
    } catch (const std::exception& e) {
        logError("list_backups_failed", {{"error", errorText(e)}});
        return {};
    }
}

void applyBackupRetention() {
    try {
        QList<QFileInfo> regular;
        int emergency = 0;
        for (const QFileInfo& f : listBackups()) {
            if (isEmergencyBackup(f)) ++emergency;
            else if (isRegularBackupName(f.fileName())) regular.append(f);
        }
        // The list is newest first, so everything from index 5 on is surplus: with eight regular
        // backups, indexes 5, 6 and 7 are deleted. A file that cannot be deleted is logged and the
        // loop goes on.
        for (int i = kRegularBackupsKept; i < regular.size(); ++i) {
            QFile file(regular[i].filePath());
            if (file.remove()) logInfo("backup_deleted", {{"fileName", regular[i].fileName()}});
            else logWarn("backup_delete_failed", {{"fileName", regular[i].fileName()}, {"error", file.errorString()}});
        }
        logInfo("backup_cleanup_complete",
                {{"regular_kept", std::min<qsizetype>(kRegularBackupsKept, regular.size())},
                 {"emergency_kept", emergency}});
    } catch (const std::exception& e) {
        logError("backup_cleanup_failed", {{"error", errorText(e)}});
    }
}

} // namespace penmark::backup
