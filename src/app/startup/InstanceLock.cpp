#include "app/startup/InstanceLock.h"

#include "data/db/Errors.h"
#include "data/log/Log.h"
#include "platform/Environment.h"
#include "platform/Process.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>

namespace penmark {

InstanceLock& InstanceLock::instance() {
    static InstanceLock lock;
    return lock;
}

InstanceLock::~InstanceLock() {
    if (m_file) m_file->unlockAndClose();
}

QString InstanceLock::lockFilePath() {
    const QString root = platform::dataRoot();
    if (root.isEmpty()) throw PenmarkError(QStringLiteral("Unable to get application support directory"));
    return root + QStringLiteral("/Quirewood/Penmark/.instance.lock");
}

QByteArray InstanceLock::lockText(qint64 pid) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const qint64 micros = duration_cast<microseconds>(now.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::LocalTime);
    const QString fraction = QStringLiteral("%1").arg(micros % 1'000'000, 6, 10, QLatin1Char('0'));
    return (QString::number(pid) + '\n' + local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + '.' + fraction)
        .toUtf8();
}

bool InstanceLock::acquire() {
    if (m_held) return true;
    QString path;
    try {
        path = lockFilePath();
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            throw PenmarkError(QStringLiteral("Unable to create the application folder: ") + folder);
        m_lockFile = path;
    } catch (const std::exception& e) {
        logError("instance_lock_acquire_error",
                 {{"error", errorText(e)}, {"stackTrace", platform::currentStackTrace()}});
        return false;
    }

    auto file = std::make_unique<platform::ExclusiveFileLock>();
    QString error;
    const qint64 pid = platform::currentProcessId();
    // A second try: the file may have been removed by a holder that was just
    // ending while this start opened it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (file->open(path, &error) && file->tryLock(&error) && file->replaceContent(lockText(pid), &error)) {
            m_file = std::move(file);
            m_held = true;
            logDebugEvent("instance_lock_acquired", {{"pid", pid}, {"lockFile", path}});
            return true;
        }
        file->unlockAndClose();
    }

    logWarn("instance_lock_failed_another_instance_running", {{"error", error}, {"lockFile", path}});
    try {
        QFile existing(path);
        if (existing.exists() && existing.open(QIODevice::ReadOnly)) {
            const QStringList lines = QString::fromUtf8(existing.readAll()).split('\n');
            if (!lines.isEmpty())
                logDebugEvent("existing_instance_info",
                              {{"otherPid", lines.at(0)},
                               {"lockedAt", lines.size() > 1 ? lines.at(1) : QStringLiteral("unknown")}});
        }
    } catch (...) {
        // The other instance's details only feed a debug line; the answer,
        // that the lock is held, stands either way.
    }
    return false;
}

void InstanceLock::release() {
    if (!m_held) return;
    try {
        // The file goes while the lock is still ours: unlocking first would
        // let a starting instance lock the old file just before it vanishes,
        // and a third one then lock a new file beside it.
        if (!m_lockFile.isEmpty() && QFileInfo::exists(m_lockFile)) QFile::remove(m_lockFile);
        if (m_file) {
            m_file->unlockAndClose();
            m_file.reset();
        }
        m_held = false;
        logDebugEvent("instance_lock_released", {{"pid", platform::currentProcessId()}});
    } catch (const std::exception& e) {
        logError("instance_lock_release_error",
                 {{"error", errorText(e)}, {"stackTrace", platform::currentStackTrace()}});
    }
}

} // namespace penmark
