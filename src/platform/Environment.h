#pragma once

#include <QString>

// The one place that knows which operating system Penmark runs on. Every path
// the program uses is built from dataRoot(); nothing else reads these
// variables directly or tests the platform.
namespace penmark::platform {

// The value of an environment variable; empty when unset or unreadable.
QString env(const char* name);

// The per-user local application-data root: LOCALAPPDATA when set; otherwise
// the platform's folder (Windows: the known folder; elsewhere XDG_DATA_HOME,
// else ~/.local/share). Never the working folder.
QString dataRoot();

// dataRoot() joined with "Quirewood/Penmark".
QString appFolder();

// The user's home folder: USERPROFILE on Windows, HOME elsewhere (either one
// when the other is missing). Empty when neither is known.
QString homeFolder();

// Where a writer keeps documents, for a picker to start in: the platform's
// Documents folder when it exists, else the home folder. Never the working
// folder, which for a program started from a menu is anywhere.
QString documentsFolder();

// The roaming application-data folder: APPDATA on Windows; elsewhere
// XDG_CONFIG_HOME, else ~/.config.
QString roamingAppData();

// The login name: USERNAME on Windows, USER elsewhere.
QString userName();

// True where the file system compares names without regard to case
// (Windows, macOS); path keys are folded only there.
bool fileSystemFoldsCase();

// Folds a path key for comparison where the file system folds case;
// elsewhere returns it unchanged.
QString foldPathKey(const QString& key);

} // namespace penmark::platform
