/*
 * Implements one lock class twice, with LockFileEx on Windows and flock elsewhere. Calls go in the
 * order open, tryLock, replaceContent, unlockAndClose. The handle or descriptor records whether
 * the file is open, and m_locked whether the lock was won; writing is refused until it is.
 * Failures return false and put the reason in the optional error text.
 */
#include "platform/FileLock.h"

#include <QFile>
#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace penmark::platform {

namespace {
void setError(QString* error, const QString& text) {
    if (error) *error = text;
}
#if !defined(Q_OS_WIN)
// Reads errno, so call it directly after the failing system call, before anything else can
// overwrite the value.
QString errnoText(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}
#endif
} // namespace

ExclusiveFileLock::~ExclusiveFileLock() { unlockAndClose(); }

#if defined(Q_OS_WIN)

bool ExclusiveFileLock::isOpen() const { return m_handle != nullptr; }

// Closes any earlier file first, so opening again gives up a lock already held. The path is
// remembered even when opening fails.
bool ExclusiveFileLock::open(const QString& path, QString* error) {
    unlockAndClose();
    m_path = path;
    // The share flags let other processes open, read or delete the file, so a second process gets
    // as far as tryLock; exclusion comes from the lock, not from opening.
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, while m_handle uses null
    // for "closed". It is therefore stored only after this test.
    if (h == INVALID_HANDLE_VALUE) {
        setError(error, QStringLiteral("CreateFile failed: %1").arg(GetLastError()));
        return false;
    }
    m_handle = h;
    return true;
}

bool ExclusiveFileLock::tryLock(QString* error) {
    if (!m_handle) {
        setError(error, QStringLiteral("lock file is not open"));
        return false;
    }
    // The zeroed offset and the two MAXDWORD length halves span the largest range from byte 0, so
    // the lock does not depend on the file's size.
    OVERLAPPED ov{};
    if (!LockFileEx(static_cast<HANDLE>(m_handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &ov)) {
        setError(error, QStringLiteral("LockFileEx failed: %1").arg(GetLastError()));
        return false;
    }
    m_locked = true;
    return true;
}

bool ExclusiveFileLock::replaceContent(const QByteArray& content, QString* error) {
    if (!m_locked) {
        setError(error, QStringLiteral("lock is not held"));
        return false;
    }
    HANDLE h = static_cast<HANDLE>(m_handle);
    LARGE_INTEGER zero{};
    DWORD written = 0;
    // The order matters: SetEndOfFile cuts at the current position, so the pointer goes to the
    // start first. The chain stops at the first failing step, and a short write counts as failure.
    if (!SetFilePointerEx(h, zero, nullptr, FILE_BEGIN) || !SetEndOfFile(h) ||
        !WriteFile(h, content.constData(), static_cast<DWORD>(content.size()), &written, nullptr) ||
        written != static_cast<DWORD>(content.size()) || !FlushFileBuffers(h)) {
        setError(error, QStringLiteral("writing the lock file failed: %1").arg(GetLastError()));
        return false;
    }
    return true;
}

void ExclusiveFileLock::unlockAndClose() {
    if (!m_handle) return;
    HANDLE h = static_cast<HANDLE>(m_handle);
    if (m_locked) {
        // UnlockFileEx must be given exactly the range that was locked, so offset and length
        // repeat those in tryLock.
        OVERLAPPED ov{};
        UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &ov);
    }
    CloseHandle(h);
    m_handle = nullptr;
    m_locked = false;
}

#else

bool ExclusiveFileLock::isOpen() const { return m_fd >= 0; }

// O_CLOEXEC keeps the descriptor out of programs started from here; an inherited copy would keep
// the flock alive after this process ended.
bool ExclusiveFileLock::open(const QString& path, QString* error) {
    unlockAndClose();
    m_path = path;
    const QByteArray native = QFile::encodeName(path);
    // No O_TRUNC: the file is emptied only once the lock is ours.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, errnoText("open"));
        return false;
    }
    m_fd = fd;
    return true;
}

bool ExclusiveFileLock::tryLock(QString* error) {
    if (m_fd < 0) {
        setError(error, QStringLiteral("lock file is not open"));
        return false;
    }
    // LOCK_NB makes flock fail at once instead of waiting. The lock is advisory: it holds off only
    // processes that also call flock on the file.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        setError(error, errnoText("flock"));
        return false;
    }
    // The holder deletes the file just before it unlocks; a lock won on the
    // file it deleted guards nothing, since the next start creates and locks
    // a new file under the same name.
    struct stat locked {};
    struct stat named {};
    // Device and inode together identify a file. If the descriptor is on inode 41 and the name now
    // leads to 57, or to nothing, the lock is given back. The old descriptor stays open, so trying
    // again needs a new open().
    if (::fstat(m_fd, &locked) != 0 || ::stat(QFile::encodeName(m_path).constData(), &named) != 0 ||
        locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
        ::flock(m_fd, LOCK_UN);
        setError(error, QStringLiteral("the lock file was removed while it was being locked"));
        return false;
    }
    m_locked = true;
    return true;
}

bool ExclusiveFileLock::replaceContent(const QByteArray& content, QString* error) {
    if (!m_locked) {
        setError(error, QStringLiteral("lock is not held"));
        return false;
    }
    if (::ftruncate(m_fd, 0) != 0) {
        setError(error, errnoText("ftruncate"));
        return false;
    }
    // Each write names its own offset, so the descriptor's position never matters. A short write
    // carries on where it stopped: of 10 bytes with 6 written, the next call writes 4 at offset 6.
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::pwrite(m_fd, content.constData() + done, static_cast<size_t>(content.size() - done),
                                   static_cast<off_t>(done));
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same piece is
            // tried again.
            if (errno == EINTR) continue;
            setError(error, errnoText("write"));
            return false;
        }
        done += n;
    }
    if (::fsync(m_fd) != 0) {
        setError(error, errnoText("fsync"));
        return false;
    }
    return true;
}

void ExclusiveFileLock::unlockAndClose() {
    if (m_fd < 0) return;
    if (m_locked) ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    // Resetting both fields turns a second call, such as the destructor's after an explicit one,
    // into a no-op.
    m_fd = -1;
    m_locked = false;
}

#endif

} // namespace penmark::platform
