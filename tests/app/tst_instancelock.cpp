/*
 * Tests the single-instance lock with real processes: this executable starts itself again with an
 * argument that makes it take the lock instead of running the tests. Parent and child talk over
 * pipes. The child prints one word once its attempt is decided, then holds the lock until its
 * standard input brings a line or ends. A test creates its temporary data root before it starts a
 * child, so that both look for the lock in the same place.
 */
#include "app/startup/InstanceLock.h"
#include "data/log/Log.h"
#include "support/TestSupport.h"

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

namespace {

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Another process of this program that takes the lock and holds it until it
// reads a line (then releases it) or is killed.
class Holder {
public:
    Holder() {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments({QStringLiteral("--hold-lock")});
        // Only standard error is passed on; standard output stays a pipe, because waitLocked()
        // reads the child's answer from it.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    // A failing QVERIFY returns from the test at once, so the child may still be holding the lock
    // here.
    ~Holder() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Output is collected across reads, since a word may arrive in pieces: "loc" and "ked" match
    // only once joined. False means refused, ended without an answer, or silent for 10 seconds.
    bool waitLocked() {
        while (m_process.waitForReadyRead(10000)) {
            m_output += m_process.readAll();
            if (m_output.contains("locked")) return true;
            if (m_output.contains("refused")) return false;
        }
        return false;
    }
    void releaseAndExit() {
        // The newline completes the getline() in holdLock(), which then releases the lock. Waiting
        // for the exit lets a test check right afterwards that the file is gone.
        m_process.write("release\n");
        m_process.waitForFinished();
    }
    // SIGKILL cannot be caught, so neither release() nor a destructor runs in the child.
    void kill9() {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }
    // To be read while the child runs: QProcess reports 0 after it has ended.
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    QByteArray m_output;
};

int holdLock() {
    InstanceLock lock;
    if (!lock.acquire()) {
        // std::endl flushes; without that the word would stay in the buffer of the pipe and the
        // parent would wait in vain.
        std::cout << "refused" << std::endl;
        return 2;
    }
    std::cout << "locked" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    lock.release();
    return 0;
}

} // namespace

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
        const auto match = m_content.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        QCOMPARE(match.captured(1).toLongLong(), QCoreApplication::applicationPid());

        Holder other;
        QVERIFY(!other.waitLocked());
        // The refused attempt must not have truncated or rewritten the file.
        QCOMPARE(readText(lock.lockFile()), text);

        lock.release();
        QVERIFY(!lock.isHeld());
        QVERIFY(!QFile::exists(lock.lockFile()));
    }

    void theRefusalIsLogged() {
        TempDataRoot root;
        Holder other;
        // Here the child holds the lock, so the refusal happens in this process and goes to its
        // log.
        QVERIFY(other.waitLocked());
        InstanceLock lock;
        QVERIFY(!lock.acquire());
        QVERIFY(!lock.isHeld());
        const QString log = readText(currentLogFile());
        QVERIFY2(log.contains(QStringLiteral("instance_lock_failed_another_instance_running")), qPrintable(log));
        other.releaseAndExit();
        QVERIFY(!QFile::exists(InstanceLock::lockFilePath()));
    }

    void aLockLeftByAKilledProcessIsTakenAgain() {
        TempDataRoot root;
        Holder crashed;
        QVERIFY(crashed.waitLocked());
        const qint64 crashedPid = crashed.pid();
        crashed.kill9();
        // The file stays behind with the dead process's id ...
        QVERIFY(readText(InstanceLock::lockFilePath()).startsWith(QString::number(crashedPid) + '\n'));
        InstanceLock lock;
        QVERIFY(lock.acquire());
        // ... and is overwritten, not appended to.
        const auto match = m_content.match(readText(lock.lockFile()));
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
        Holder next;
        QVERIFY(next.waitLocked());
        next.releaseAndExit();
    }

    void noFolderMeansNoLock() {
        TempDataRoot root;
        // A file where the application folder must go.
        QDir().mkpath(root.localAppData() + QStringLiteral("/Quirewood"));
        // A plain file now has the folder's name, so the folder cannot be created.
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
    // Decided before qExec(), which would reject the unknown option.
    if (app.arguments().contains(QStringLiteral("--hold-lock"))) return holdLock();
    InstanceLockTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_instancelock.moc"
