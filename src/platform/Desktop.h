#pragma once

#include <QString>

// The desktop around the program: its platform name, its colour preference,
// and opening a folder in the file manager.
namespace penmark::platform {

// "windows", "macos" or "linux".
QString platformName();

// Whether the desktop prefers dark colours. Read from the platform's palette
// the first time it is asked (before the program sets its own palette), then
// kept for the run.
bool prefersDarkColors();

// Opens a folder in the file manager, without a shell. False when the
// desktop refused.
bool openFolder(const QString& folder);

} // namespace penmark::platform
