/*
 * Checks that one process at a time holds the instance lock, and what becomes of the lock file
 * when the holder releases it, is killed or loses the file. One side is played by InstanceLock in
 * this process, the other by a LockHolder process or a bare ExclusiveFileLock. The lock path lies
 * under the temporary data root, so each test creates its TempDataRoot before touching a lock. The
 * program has a second role: started with --hold-lock, it runs holdLockMain() and no tests.
 */
#include "app/startup/InstanceLock.h"
#include "data/log/Log.h"
#include "support/TestSupport.h"
#include "LockHolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

using namespace penmark;
using testlock::LockHolder;
using testlock::readText;

class InstanceLockTest : public QObject {
    Q_OBJECT

    const QRegularExpression m_content{QStringLiteral(R"(^(\d+)\n\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}$)")};

private slots:
    // Each test has its own data root; the log follows it.
    void cleanup() { closeLogger(); }

    void theLockFileLiesInTheApplicationFolder() {
        TempDataRoot root;
        QCOMPARE(InstanceLock::lockFilePath(), root.localAppData() + QStringLiteral("/Quirewood/Penmark/.instance.lock"));
    }

    void aSecondProcessIsRefusedAndLeavesTheHoldersContent() {
        TempDataRoot root;
        InstanceLock lock;
        QVERIFY(lock.acquire());
        QVERIFY(lock.isHeld());
        const QString text = readText(lock.lockFile());
        // The file must hold the process id on its first line, then a timestamp with six
        // fractional digits, and nothing more. Group 1 is the id.
        const auto match = m_content.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        QCOMPARE(match.captured(1).toLongLong(), QCoreApplication::applicationPid());

        LockHolder other;
        QVERIFY(!other.waitLocked());
        // A refused process must not write before it has the lock, or it would wipe out the id of
        // the real holder.
        QCOMPARE(readText(lock.lockFile()), text);

        lock.release();
        QVERIFY(!lock.isHeld());
        QVERIFY(!QFile::exists(lock.lockFile()));
    }

    void theRefusalIsLogged() {
        TempDataRoot root;
        LockHolder other;
        QVERIFY(other.waitLocked());
        InstanceLock lock;
        QVERIFY(!lock.acquire());
        QVERIFY(!lock.isHeld());
        const QString log = readText(currentLogFile());
        QVERIFY2(log.contains(QStringLiteral("instance_lock_failed_another_instance_running")), qPrintable(log));
        other.releaseAndExit();
        // An orderly exit removes the file, unlike the kill in the next test.
        QVERIFY(!QFile::exists(InstanceLock::lockFilePath()));
    }

    void aLockLeftByAKilledProcessIsTakenAgain() {
        TempDataRoot root;
        LockHolder crashed;
        QVERIFY(crashed.waitLocked());
        const qint64 crashedPid = crashed.pid();
        // A killed process runs no clean-up of its own. The system drops its lock, but nobody
        // deletes the file.
        crashed.kill9();
        // The file stays behind with the dead process's id ...
        QVERIFY(readText(InstanceLock::lockFilePath()).startsWith(QString::number(crashedPid) + '\n'));
        InstanceLock lock;
        QVERIFY(lock.acquire());
        // ... and is overwritten, not appended to.
        const auto match = m_content.match(readText(lock.lockFile()));
        // The pattern is anchored at both ends, so remains of the old text would fail it. If id
        // 54321 were overwritten by 987 without cutting the file, two old characters would be left
        // at the end.
        QVERIFY(match.hasMatch());
        QCOMPARE(match.captured(1).toLongLong(), QCoreApplication::applicationPid());
        lock.release();
    }

    void releaseIsSafeInEveryState() {
        TempDataRoot root;
        InstanceLock never;
        never.release(); // never taken: nothing happens
        QVERIFY(!QFile::exists(InstanceLock::lockFilePath()));

        InstanceLock lock;
        QVERIFY(lock.acquire());
        QVERIFY(QFile::remove(lock.lockFile())); // deleted by hand
        lock.release();
        QVERIFY(!lock.isHeld());
        // The lock itself was dropped: another process can take it.
        LockHolder next;
        QVERIFY(next.waitLocked());
        next.releaseAndExit();
    }

    void aLockWonOnARemovedFileIsNotHeld() {
        TempDataRoot root;
        QDir().mkpath(QFileInfo(InstanceLock::lockFilePath()).absolutePath());
        // A start opened the file just before the ending holder removed it
        // and unlocked.
        platform::ExclusiveFileLock late;
        QVERIFY(late.open(InstanceLock::lockFilePath()));
        QVERIFY(QFile::remove(InstanceLock::lockFilePath()));
        // A lock on a file that has lost its name keeps nobody out, since the next start creates a
        // new file under that name. So tryLock() must refuse here although no one else holds a
        // lock.
        QVERIFY(!late.tryLock());
        QVERIFY(!late.isLocked());
        // The next start locks the file under the name, and only one does.
        InstanceLock next;
        QVERIFY(next.acquire());
        platform::ExclusiveFileLock third;
        QVERIFY(third.open(InstanceLock::lockFilePath()));
        // Refused even though the holder is in the same process: two separate opens of the file
        // compete like two processes.
        QVERIFY(!third.tryLock());
        next.release();
    }

    void noFolderMeansNoLock() {
        TempDataRoot root;
        // A file where the application folder must go.
        QDir().mkpath(root.localAppData() + QStringLiteral("/Quirewood"));
        // With a plain file under the folder's name, neither the folder nor the lock file in it
        // can be created, and acquire() has to answer false.
        QFile blocker(root.localAppData() + QStringLiteral("/Quirewood/Penmark"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        InstanceLock lock;
        QVERIFY(!lock.acquire());
        QVERIFY(!lock.isHeld());
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Decided before the tests start, as qExec() would reject the option as unknown.
    if (app.arguments().contains(QStringLiteral("--hold-lock"))) return testlock::holdLockMain();
    InstanceLockTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_instancelock.moc"
