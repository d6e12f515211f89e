/*
 * Bundles what a database recovery leaves behind into one zip: the damaged and the repaired
 * database, a text summary, the damaged rows and recent logs. The archive is written under a
 * temporary name and renamed only after it has closed without error, so an unfinished one does not
 * carry the final name. The helpers report write failures by throwing; createSupportPackage turns
 * these into a log entry and an empty result, so a failed package does not interrupt its caller.
 */
#include "data/recovery/SupportPackage.h"

#include "data/backup/BackupFiles.h"
#include "data/db/Errors.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "platform/Environment.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace penmark::recovery {

namespace {

constexpr int kLogsInPackage = 3;
constexpr qint64 kChunk = 1 << 20;
LogFields withCategory(LogFields fields) {
    fields.insert("category", "Database Recovery");
    return fields;
}

// The zip must already be open for creation, with no other entry open, since QuaZip writes one
// entry at a time.
void addBytes(QuaZip& zip, const QString& name, const QByteArray& bytes) {
    QuaZipFile out(&zip);
    QuaZipNewInfo info(name);
    // Fixed at 0644, so the extracted file is readable by all and writable by its owner.
    info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    if (!out.open(QIODevice::WriteOnly, info)) throw PenmarkError("Could not add " + name + " to the package");
    if (out.write(bytes) != bytes.size()) throw PenmarkError("Could not write " + name + " into the package");
    out.close();
    // Closing the entry flushes compressed data, so an error can surface here even though each
    // write succeeded.
    if (out.getZipError() != ZIP_OK) throw PenmarkError("Could not write " + name + " into the package");
}

// Streams a file into the package; false when the file cannot be read.
bool addFile(QuaZip& zip, const QString& name, const QString& source) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QuaZipFile out(&zip);
    // Passing the source gives the entry that file's modification time; the permissions are then
    // fixed regardless of the source's own.
    QuaZipNewInfo info(name, source);
    info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    if (!out.open(QIODevice::WriteOnly, info)) throw PenmarkError("Could not add " + name + " to the package");
    // Copying in chunks keeps memory use flat for large databases: 2.5 MiB normally goes through
    // as 1, 1 and 0.5 MiB, then an empty read ends the loop.
    while (true) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty()) break;
        if (out.write(chunk) != chunk.size()) throw PenmarkError("Could not write " + name + " into the package");
    }
    out.close();
    if (out.getZipError() != ZIP_OK) throw PenmarkError("Could not write " + name + " into the package");
    return true;
}

// Sorted newest first before cutting: five logs give the three last modified, two give both, and a
// missing folder gives an empty list.
QList<QFileInfo> newestLogs() {
    QList<QFileInfo> logs;
    const QDir dir(logsFolder());
    if (!dir.exists()) return logs;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        if (f.fileName().endsWith(QLatin1String(".log"))) logs.append(f);
    std::sort(logs.begin(), logs.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    return logs.mid(0, kLogsInPackage);
}

} // namespace

QString supportPackagesFolder() { return platform::appFolder() + "/Recovery/Packages"; }

// The paths are printed as passed in, without checking that the files exist, so the text can name
// a database that is not in the package.
QString recoveryInfoText(RecoveryMethod method, const std::optional<QString>& corruptedCopy,
                         const std::optional<QString>& repairedDatabase) {
    const QString when = backup::LocalStamp::now().iso.replace('T', ' ');
    auto orNA = [](const std::optional<QString>& p) {
        return p ? QDir::toNativeSeparators(*p) : QStringLiteral("N/A");
    };
    // The multi-argument arg() fills all places in one pass, so a path that itself contains "%1"
    // is left intact.
    return QStringLiteral("Recovery Information\n"
                          "====================\n"
                          "Timestamp: %1\n"
                          "Recovery Method: %2\n"
                          "Corrupted DB: %3\n"
                          "Repaired DB: %4\n"
                          "\n"
                          "This package contains files related to database recovery.\n"
                          "Please send this to support if you need assistance.\n")
        .arg(when, enumName(method), orNA(corruptedCopy), orNA(repairedDatabase));
}

std::optional<QString> createSupportPackage(const std::optional<QString>& corruptedCopy,
                                            const std::optional<QString>& repairedDatabase,
                                            RecoveryMethod method) {
    return createSupportPackage(SupportPackageContents{corruptedCopy, repairedDatabase, std::nullopt, method, {}});
}

std::optional<QString> createSupportPackage(const SupportPackageContents& contents) {
    const std::optional<QString>& corruptedCopy = contents.corruptedCopy;
    const std::optional<QString>& repairedDatabase = contents.repairedDatabase;
    const RecoveryMethod method = contents.method;
    // The packaged bytes may come from a different file than the one the summary names:
    // repairedBytesFrom wins here, while recoveryInfoText still receives repairedDatabase.
    const std::optional<QString> repairedFile = contents.repairedBytesFrom ? contents.repairedBytesFrom : repairedDatabase;
    // Declared outside the try so the handler can delete a partial archive; it stays empty if the
    // failure came before a name was chosen.
    QString temp;
    try {
        const QString folder = supportPackagesFolder();
        if (!QDir().mkpath(folder)) throw PenmarkError("Could not create " + folder);
        const QString path =
            folder + "/support_package_" + backup::LocalStamp::now().forFileName() + QStringLiteral(".zip");
        temp = path + ".tmp";
        QFile::remove(temp);
        {
            // This scope destroys the QuaZip before the rename, because Windows can refuse to
            // rename a file that is still open.
            QuaZip zip(temp);
            if (!zip.open(QuaZip::mdCreate)) throw PenmarkError("Could not create " + temp);
            const std::optional<QString> corrupted =
                corruptedCopy && QFileInfo::exists(*corruptedCopy) ? corruptedCopy : std::nullopt;
            const std::optional<QString> repaired =
                repairedFile && QFileInfo::exists(*repairedFile) ? repairedFile : std::nullopt;
            if (corrupted) addFile(zip, "corrupted_database.db", *corrupted);
            if (repaired) addFile(zip, "repair_attempt.db", *repaired);
            addBytes(zip, "recovery_info.txt", recoveryInfoText(method, corruptedCopy, repairedDatabase).toUtf8());
            if (!contents.damagedRows.isEmpty()) addBytes(zip, "damaged_rows.txt", contents.damagedRows.toUtf8());
            // Logs are optional extras: an exception while collecting them is only logged, and the
            // package goes on without the rest.
            try {
                for (const QFileInfo& log : newestLogs()) addFile(zip, "logs_" + log.fileName(), log.filePath());
            } catch (const std::exception& e) {
                logWarn("support_package_logs_failed", {{"error", errorText(e)}});
            }
            // Closing writes the zip's central directory, without which the archive cannot be
            // opened normally, so the error check has to follow it.
            zip.close();
            if (zip.getZipError() != ZIP_OK) throw PenmarkError("Could not finish " + temp);
        }
        QString renameError;
        if (!platform::renameExact(temp, path, &renameError))
            throw PenmarkError("Could not name the package " + path + ": " + renameError);
        logInfo("support_package_created", withCategory({{"path", path}}));
        return path;
    } catch (const std::exception& e) {
        if (!temp.isEmpty()) QFile::remove(temp);
        logError("support_package_creation_failed", withCategory({{"error", errorText(e)}}));
        return std::nullopt;
    }
}

} // namespace penmark::recovery
