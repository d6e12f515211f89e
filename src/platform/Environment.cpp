/*
 * Works out the user's folders and login name from environment variables, with Qt's standard
 * locations as fallbacks. Each lookup tries its sources in a fixed order and takes the first
 * usable one; the folders are only named here, not created.
 */
#include "platform/Environment.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace penmark::platform {

QString env(const char* name) {
    return qEnvironmentVariable(name);
}

QString dataRoot() {
    // Read on every platform, so setting LOCALAPPDATA moves the data root on Linux too, ahead of
    // XDG_DATA_HOME.
    const QString local = env("LOCALAPPDATA");
    if (!local.isEmpty()) return QDir::cleanPath(local);
#if defined(Q_OS_WIN)
    // GenericDataLocation is the Local AppData known folder on Windows.
    const QString known = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!known.isEmpty()) return QDir::cleanPath(known);
#endif
    const QString xdg = env("XDG_DATA_HOME");
    // A relative value would depend on the working folder, so it is skipped: "data" with
    // HOME=/home/user gives /home/user/.local/share.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
    const QString home = homeFolder();
    if (!home.isEmpty()) return QDir::cleanPath(home + "/.local/share");
    return QDir::cleanPath(QDir::homePath() + "/.local/share");
}

QString appFolder() {
    return dataRoot() + "/Quirewood/Penmark";
}

QString homeFolder() {
#if defined(Q_OS_WIN)
    const QString profile = env("USERPROFILE");
    if (!profile.isEmpty()) return profile;
    return env("HOME");
#else
    const QString home = env("HOME");
    if (!home.isEmpty()) return home;
    return env("USERPROFILE");
#endif
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can name a Documents folder that does not exist, so the folder is tested before a picker
    // is pointed at it.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    const QString home = homeFolder();
    if (!home.isEmpty() && QFileInfo(home).isDir()) return home;
    return QDir::homePath();
}

QString roamingAppData() {
#if defined(Q_OS_WIN)
    return env("APPDATA");
#else
    const QString xdg = env("XDG_CONFIG_HOME");
    if (!xdg.isEmpty()) return xdg;
    const QString home = homeFolder();
    // Without a home, appending would yield "/.config" at the file system root, so the result
    // stays empty.
    return home.isEmpty() ? QString() : home + "/.config";
#endif
}

QString userName() {
#if defined(Q_OS_WIN)
    return env("USERNAME");
#else
    const QString user = env("USER");
    return user.isEmpty() ? env("USERNAME") : user;
#endif
}

bool fileSystemFoldsCase() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    return false;
#endif
}

// The result is for comparing only: where case folds, "Notes/A.txt" and "notes/a.txt" both become
// "notes/a.txt".
QString foldPathKey(const QString& key) {
    return fileSystemFoldsCase() ? key.toLower() : key;
}

} // namespace penmark::platform
