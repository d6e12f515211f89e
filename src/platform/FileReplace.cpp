/*
 * Supplies the steps for swapping a finished file into place so that it survives a power loss. A
 * writer may call startWriteback during a long write, then syncToDisk, renameOver and finally
 * syncFolder; syncing after the rename could leave the name pointing at bytes not yet stored.
 */
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace penmark::platform {

bool renameOver(const QString& from, const QString& to, QString* error) {
#ifdef Q_OS_WIN
    const std::wstring a = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring b = QDir::toNativeSeparators(to).toStdWString();
    // WRITE_THROUGH waits until the move is on disk, which is why syncFolder does nothing on
    // Windows. Without a copy flag, a move to another volume fails.
    if (MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (error) *error = QStringLiteral("MoveFileEx failed (error %1)").arg(GetLastError());
    return false;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#endif
}

bool syncToDisk(QFileDevice& file) {
    // Bytes still in Qt's buffer are unknown to the system, so a sync without this flush would
    // miss them.
    if (!file.flush()) return false;
    const int fd = file.handle();
    if (fd < 0) return false;
#ifdef Q_OS_WIN
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
#else
    return ::fsync(fd) == 0;
#endif
}

void startWriteback(QFileDevice& file) {
#ifdef Q_OS_LINUX
    if (!file.flush()) return;
    const int fd = file.handle();
    // Offset 0 and length 0: every dirty page of the file. Only queues the
    // writes; a failure here is seen again by the sync that must follow.
    if (fd >= 0) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
#endif
}

bool syncFileAt(const QString& path) {
    QFile f(path);
    // Writing access is what FlushFileBuffers needs; fsync takes either.
    if (!f.open(QIODevice::ReadWrite)) return false;
    return syncToDisk(f);
}

bool syncFolder(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return true;
#else
    // A folder is opened read-only just to get a descriptor for fsync; O_DIRECTORY makes any other
    // kind of file fail.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

} // namespace penmark::platform
