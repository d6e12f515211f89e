#pragma once

#include "platform/FileLock.h"

#include <QString>
#include <functional>
#include <memory>

namespace penmark {

// Keeps a second Penmark away from the library: an operating-system lock on
// ".instance.lock" in the application folder, held for the whole run. The
// lock alone decides; the file's content (the holder's process id and the
// local time it was taken) is only for the log, so a file left by a crashed
// run is simply locked again.
class InstanceLock {
public:
    static InstanceLock& instance();

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock. Never throws. The file is
    // opened without emptying it and is emptied and written only once the
    // lock is ours, so a refused second start leaves the holder's content.
    bool acquire();
    // Unlocks, closes and deletes the file when held; otherwise does nothing.
    void release();

    bool isHeld() const { return m_held; }
    const QString& lockFile() const { return m_lockFile; }

    // The lock file's path: LOCALAPPDATA (else the platform's application
    // folder) joined with "Quirewood/Penmark" and ".instance.lock".
    static QString lockFilePath();

    // "<pid>\n<local time, ISO 8601 with six fraction digits>".
    static QByteArray lockText(qint64 pid);

private:
    QString m_lockFile;
    std::unique_ptr<platform::ExclusiveFileLock> m_file;
    bool m_held = false;
};

} // namespace penmark
