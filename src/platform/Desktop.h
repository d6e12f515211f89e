#pragma once

#include <QString>

// Handing files, folders and links to the desktop, never through a shell.
namespace penmark::platform {

// Opens a file with its default program, or a folder in the file manager.
// False when the desktop refused it.
bool openWithSystem(const QString& path);

// Opens the folder that holds the file in the file manager.
bool openContainingFolder(const QString& filePath);

} // namespace penmark::platform
