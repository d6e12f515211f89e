#pragma once

#include <QString>

// The desktop around the program: handing files, folders and links to it
// (never through a shell), its platform name and its colour preference.
namespace penmark::platform {

// Opens a file with its default program, or a folder in the file manager.
// False when the desktop refused it.
bool openWithSystem(const QString& path);

// Opens the folder that holds the file in the file manager.
bool openContainingFolder(const QString& filePath);

// "windows", "macos" or "linux".
QString platformName();

// Whether the desktop prefers dark colours. Read from the platform's palette
// the first time it is asked (before the program sets its own palette), then
// kept for the run.
bool prefersDarkColors();

} // namespace penmark::platform
