/*
 * Wraps Qt's application object, its detached process start and, with glibc, the backtrace
 * functions. The restart takes both program path and folder from QCoreApplication.
 */
#include "platform/Process.h"

#include <QCoreApplication>
#include <QProcess>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <unistd.h>
#if defined(__GLIBC__)
#include <cstdlib>
#include <execinfo.h>
#endif
#endif

namespace penmark::platform {

qint64 currentProcessId() { return QCoreApplication::applicationPid(); }

QString programFilePath() { return QCoreApplication::applicationFilePath(); }

bool startProgramAgain(const QStringList& arguments, QString* error) {
    const QString program = programFilePath();
    if (program.isEmpty()) {
        if (error) *error = QStringLiteral("the program file is unknown");
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The new process starts in the program's own folder, not in this process's current directory.
    process.setWorkingDirectory(QCoreApplication::applicationDirPath());
    if (!process.startDetached()) {
        if (error) *error = process.errorString();
        return false;
    }
    return true;
}

QString currentStackTrace(int skipFrames) {
#if defined(__GLIBC__)
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    char** symbols = ::backtrace_symbols(frames, count);
    if (!symbols) return {};
    QStringList lines;
    // Frame 0 is this function itself. With skipFrames 1 and 10 frames the lines run from #0 to
    // #8, so numbering restarts after the skipped part.
    for (int i = skipFrames; i < count; ++i)
        lines << QStringLiteral("#%1 %2").arg(i - skipFrames).arg(QString::fromLocal8Bit(symbols[i]));
    // The strings lie inside the one block that backtrace_symbols allocated, so a single free
    // releases them.
    std::free(symbols);
    return lines.join('\n');
#else
    Q_UNUSED(skipFrames);
    return {};
#endif
}

} // namespace penmark::platform
