#pragma once

#include <QByteArray>
#include <QString>

// An exclusive, non-blocking lock on a whole file, held through an open
// handle; the operating system drops it when the process ends, also after a
// crash.
namespace penmark::platform {

class ExclusiveFileLock {
public:
    ExclusiveFileLock() = default;
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    // Opens the file for reading and writing, creating it when missing. The
    // content is left as it is: a process that then fails to lock must not
    // have erased the holder's content.
    bool open(const QString& path, QString* error = nullptr);
    // Takes the lock without waiting; false at once when another process
    // holds it, and when the file was removed from its name meanwhile.
    bool tryLock(QString* error = nullptr);
    // Only while locked: empties the file and writes the content from its
    // start, flushed to disk.
    bool replaceContent(const QByteArray& content, QString* error = nullptr);
    // Unlocks and closes; safe to call at any time.
    void unlockAndClose();

    bool isOpen() const;
    bool isLocked() const { return m_locked; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    bool m_locked = false;
#if defined(_WIN32)
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

} // namespace penmark::platform
