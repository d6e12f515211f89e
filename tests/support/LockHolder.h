#pragma once

// A second process of the running test program that holds the instance
// lock, as a running Penmark would. The test's main() hands "--hold-lock" to
// holdLockMain(); the test drives the child through LockHolder.

#include "app/startup/InstanceLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <iostream>
#include <string>

namespace testlock {

inline QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The child: takes the lock, says "locked" (or "refused"), holds it until
// it reads a line. Started again by "Restart App" (--restarted) it leaves a
// marker beside the lock file where the test looks, and ends.
inline int holdLockMain() {
    penmark::InstanceLock lock;
    if (!lock.acquire()) {
        std::cout << "refused" << std::endl;
        return 2;
    }
    if (QCoreApplication::arguments().contains(QStringLiteral("--restarted"))) {
        QFile marker(penmark::InstanceLock::lockFilePath() + QStringLiteral(".restarted"));
        marker.open(QIODevice::WriteOnly);
        lock.release();
        return 0;
    }
    std::cout << "locked" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    lock.release();
    return 0;
}

class LockHolder {
public:
    LockHolder() {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments({QStringLiteral("--hold-lock")});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~LockHolder() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.write("release\n");
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished();
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // True once the child holds the lock; false when it was refused.
    bool waitLocked() {
        while (m_process.waitForReadyRead(10000)) {
            m_output += m_process.readAll();
            if (m_output.contains("locked")) return true;
            if (m_output.contains("refused")) return false;
        }
        return false;
    }
    void releaseAndExit() {
        m_process.write("release\n");
        m_process.waitForFinished();
    }
    void kill9() {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace testlock
