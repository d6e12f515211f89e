#include "data/folders/DataFolders.h"

#include "data/db/Errors.h"
#include "data/log/Log.h"
#include "data/log/LogFormat.h"
#include "platform/Environment.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace penmark {

// ------------------------------------------------------------------ folders

namespace {
QString appPath(const QString& sub) { return platform::appFolder() + '/' + sub; }
} // namespace

QString getAppFolder() {
    const QString root = platform::dataRoot();
    const QString folder = platform::appFolder();
    if (root.isEmpty() || !QDir().mkpath(folder))
        throw PenmarkError(QStringLiteral("Unable to get application support directory"));
    return folder;
}

void ensureDataFolders() {
    const QString app = getAppFolder();
    for (const char* sub : {"Data", "Settings", "Logs", "Cache", "Backups"})
        if (!QDir().mkpath(app + '/' + QLatin1String(sub)))
            throw PenmarkError(QStringLiteral("Unable to get application support directory"));
}

QString dataFolder() { return appPath("Data"); }
QString settingsFolder() { return appPath("Settings"); }
QString logsFolder() { return appPath("Logs"); }
QString cacheFolder() { return appPath("Cache"); }
QString exportBackupsFolder() { return appPath("Backups"); }
QString backupsFolder() { return appPath("Data/backups"); }
QString coversFolder() { return appPath("Data/covers"); }
QString bundlesFolder() { return appPath("Data/bundles"); }
QString contentsFolder() { return appPath("Data/contents"); }
bool compareByModified(const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); }

QString databaseFilePath() { return dataFolder() + '/' + QLatin1String(kDatabaseFileName); }

// --------------------------------------------------------------- migration

namespace {

LogFields fileOpFields(const QString& path, const QString& error) {
    return {{"category", "File Operations"}, {"path", path}, {"error", error}};
}

bool sameContent(const QString& a, const QString& b) {
    if (QFileInfo(a).size() != QFileInfo(b).size()) return false;
    const auto ha = platform::fileSha256(a);
    const auto hb = platform::fileSha256(b);
    return ha && hb && *ha == *hb;
}

// Copies to a temporary name beside the target, checks the copy against the
// source and only then gives it the target's name; the source stays.
bool copyChecked(const QString& from, const QString& to, QString* error) {
    const QString temp = to + ".migrating";
    QFile::remove(temp);
    if (!QFile::copy(from, temp)) {
        *error = QStringLiteral("copy failed");
        return false;
    }
    if (!sameContent(from, temp)) {
        QFile::remove(temp);
        *error = QStringLiteral("copy differs from the original");
        return false;
    }
    QString renameError;
    if (!platform::renameExact(temp, to, &renameError)) {
        QFile::remove(temp);
        *error = renameError;
        return false;
    }
    return true;
}

// Moves one file whose target name is free: by renaming, else by a checked
// copy after which the original is removed. False when it stays in place.
bool moveFile(const QString& from, const QString& to, const char* deleteFailedEvent) {
    QString renameError;
    if (platform::renameExact(from, to, &renameError)) return true;
    QString copyError;
    if (!copyChecked(from, to, &copyError)) {
        logFileCopyFailure(renameError + " | " + copyError);
        return false;
    }
    QFile original(from);
    if (!original.remove()) {
        // The checked copy is in place; the original goes on a later run,
        // which finds the two equal.
        logError(deleteFailedEvent, fileOpFields(from, original.errorString()));
        return false;
    }
    return true;
}

// Merges a legacy folder into its new place, at any depth. A file whose
// name is taken by an equal file is removed; one that differs, one that
// cannot be moved and every link stay where they are, and so does the folder
// that holds them. Returns the number of entries left behind.
int mergeFolder(const QString& from, const QString& to, bool child) {
    if (!QDir().mkpath(to)) {
        logFileCopyFailure(QStringLiteral("cannot create the target folder"));
        return 1;
    }
    int left = 0;
    const char* deleteEvent = child ? "legacy_child_delete_failed" : "legacy_file_delete_failed";
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        try {
            const QString target = to + '/' + entry.fileName();
            if (entry.isSymLink()) {
                ++left;
            } else if (entry.isDir()) {
                const int sub = mergeFolder(entry.filePath(), target, true);
                left += sub;
                if (sub == 0 && !QDir().rmdir(entry.filePath())) {
                    logError("legacy_dir_delete_failed",
                             fileOpFields(entry.filePath(), QStringLiteral("cannot remove folder")));
                    ++left;
                }
            } else if (entry.isFile()) {
                if (QFileInfo::exists(target)) {
                    if (!sameContent(entry.filePath(), target)) {
                        logWarn("legacy_file_kept",
                                fileOpFields(entry.filePath(),
                                             QStringLiteral("a different file of that name exists")));
                        ++left;
                        continue;
                    }
                    QFile old(entry.filePath());
                    if (!old.remove()) {
                        logError(deleteEvent, fileOpFields(entry.filePath(), old.errorString()));
                        ++left;
                    }
                } else if (!moveFile(entry.filePath(), target, deleteEvent)) {
                    ++left;
                }
            } else {
                ++left;
            }
        } catch (...) {
            ++left;
        }
    }
    return left;
}

// Returns whether nothing of the legacy folder is left.
bool migrateFolder(const QString& app, const QString& name) {
    const QString from = app + '/' + name;
    const QString to = app + "/Data/" + name;
    if (!QFileInfo(from).isDir() || QFileInfo(from).isSymLink()) return !QFileInfo::exists(from);
    if (!QFileInfo::exists(to)) {
        QString error;
        if (platform::renameExact(from, to, &error)) return true;
        logFileCopyFailure(error);
    }
    const int left = mergeFolder(from, to, false);
    if (left > 0) return false;
    if (!QDir().rmdir(from)) {
        logError("legacy_dir_delete_failed", fileOpFields(from, QStringLiteral("cannot remove folder")));
        return false;
    }
    return true;
}

// The database with the companions SQLite keeps beside it; they move as one,
// or the database would lose what its journal still holds.
QStringList databaseGroup(const QString& db) {
    QStringList group{db};
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(db + QLatin1String(suffix))) group << db + QLatin1String(suffix);
    return group;
}

QString companionTarget(const QString& file, const QString& oldDb, const QString& newDb) {
    return newDb + file.mid(oldDb.size());
}

bool migrateDatabaseIn(const QString& app) {
    const QString oldDb = app + '/' + QLatin1String(kDatabaseFileName);
    const QString newDb = app + "/Data/" + QLatin1String(kDatabaseFileName);
    if (!QFileInfo::exists(oldDb)) return true;
    const QStringList group = databaseGroup(oldDb);

    if (QFileInfo::exists(newDb)) {
        // Both exist: the one in Data is in use, but the old one may hold
        // work the new one lacks, so it is set aside, never deleted.
        const QString aside = app + "/penmark.legacy-" +
                              QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + ".db";
        bool ok = true;
        for (const QString& f : group) {
            QString error;
            if (!platform::renameExact(f, aside + f.mid(oldDb.size()), &error)) {
                logError("legacy_db_set_aside_failed", fileOpFields(f, error));
                ok = false;
            }
        }
        if (ok) logWarn("legacy_db_set_aside", {{"category", "File Operations"}, {"file", QFileInfo(aside).fileName()}});
        return ok;
    }

    // One step per file; on a failure the files renamed so far go back, so
    // the database never ends up split from its journal.
    QStringList renamed;
    QString renameError;
    for (const QString& f : group) {
        if (!platform::renameExact(f, companionTarget(f, oldDb, newDb), &renameError)) break;
        renamed << f;
    }
    if (renamed.size() == group.size()) return true;
    for (const QString& f : renamed) platform::renameExact(companionTarget(f, oldDb, newDb), f);

    // Checked copies of every file; the database gets its name last, and the
    // originals stay until a later run finds the new database in place.
    QStringList copied;
    QString copyError;
    QStringList order = group.mid(1);
    order << oldDb;
    for (const QString& f : order) {
        if (!copyChecked(f, companionTarget(f, oldDb, newDb), &copyError)) break;
        copied << f;
    }
    if (copied.size() == order.size()) return false;
    for (const QString& f : copied) QFile::remove(companionTarget(f, oldDb, newDb));
    logFileCopyFailure(renameError + " | " + copyError);
    return false;
}

} // namespace

bool migrateLegacyData(const QString& appFolder) {
    try {
        if (!QFileInfo(appFolder).isDir()) return true;
        QDir().mkpath(appFolder + "/Data");
        QDir().mkpath(appFolder + "/Settings");
        bool done = migrateDatabaseIn(appFolder);
        for (const char* name : {"covers", "bundles"})
            done = migrateFolder(appFolder, QLatin1String(name)) && done;
        return done;
    } catch (...) {
        return false;
    }
}

bool migrateLegacyDatabase(const QString& appFolder) {
    try {
        if (!QFileInfo(appFolder).isDir()) return true;
        QDir().mkpath(appFolder + "/Data");
        return migrateDatabaseIn(appFolder);
    } catch (...) {
        return false;
    }
}

// --------------------------------------------------------- locations.json

void writeLocationsFile(const QString& logsFolder) {
    try {
        const QString app = getAppFolder();
        const QList<std::pair<const char*, QString>> members = {
            {"ts", logformat::isoLocalTime(QDateTime::currentDateTime())},
            {"appDocumentsDir", logformat::redactText(app)},
            {"contentDir", logformat::redactText(app + "/Data/contents")},
            {"coversDir", logformat::redactText(app + "/Data/covers")},
            {"bundlesDir", logformat::redactText(app + "/Data/bundles")},
        };
        // Written by hand: the members keep this order, which QJsonObject
        // would sort.
        QByteArray json = "{\n";
        for (qsizetype i = 0; i < members.size(); ++i) {
            const QByteArray value =
                QJsonDocument(QJsonArray{members[i].second}).toJson(QJsonDocument::Compact);
            json += "  \"" + QByteArray(members[i].first) + "\": " + value.mid(1, value.size() - 2);
            json += i + 1 < members.size() ? ",\n" : "\n";
        }
        json += "}";
        QSaveFile file(logsFolder + "/locations.json");
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(json);
        file.commit();
    } catch (...) {
        // A help for support only, written while the logger starts: it cannot
        // log its own failure, and must not stop the logger.
    }
}

} // namespace penmark
