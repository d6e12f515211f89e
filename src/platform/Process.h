#pragma once

#include <QString>
#include <QStringList>

// The running process: its id, its program file, a fresh start of it, and
// the text of the current call stack.
namespace penmark::platform {

qint64 currentProcessId();

// The full path of the running program file.
QString programFilePath();

// Starts the program again as a separate process with the given arguments
// (no shell is involved). False, with the reason in *error, when it could
// not be started.
bool startProgramAgain(const QStringList& arguments, QString* error = nullptr);

// The current call stack, one frame a line; empty where the platform does
// not offer it.
QString currentStackTrace(int skipFrames = 1);

} // namespace penmark::platform
