/*
 * Runs the startup health checks and the opening of the library against real files that are
 * locked, unreadable, half written or damaged, and compares digests to show which bytes were
 * touched. Each test gets a fresh root from init, builds its library below it and then damages or
 * blocks it. The program also serves as its own child process: main hands over to holdLock when it
 * is started with --hold-lock. Check results are remembered within the process, so a test that
 * changes a file already checked calls forgetDatabaseChecks before it expects a new answer.
 */
#include "support/TestSupport.h"

#include "LibraryFiles.h"
#include "Unprivileged.h"
#include "data/backup/BackupService.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"
#include "data/recovery/DatabaseCheck.h"
#include "data/recovery/StartupChecks.h"
#include "data/recovery/StartupRecovery.h"
#include "platform/Environment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <optional>

using namespace penmark;
using namespace penmark::recovery;
using namespace testlib;

namespace {

// Run as a child: holds an exclusive lock on the database until its input
// closes, as another program writing the file would.
int holdLock(const char* path) {
    sqlite3* db = nullptr;
    // Without the create flag a wrong path fails here with exit code 2, instead of leaving a new
    // empty database behind.
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 2;
    // BEGIN EXCLUSIVE takes the lock at once. A plain BEGIN would wait for the first statement
    // that needs it, and "locked" would be printed too early.
    if (sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 3;
    std::printf("locked\n");
    // Output to a pipe is buffered in full, so without the flush the parent would wait for this
    // line until its timeout.
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

} // namespace

class TestStartupChecks : public QObject {
    Q_OBJECT

    std::unique_ptr<testlib::FreshStart> m_root;
    QString db() const { return databaseFilePath(); }
    QString app() const { return platform::appFolder(); }

private slots:
    // Runs before every test and every data row, so no library, backup or recovery folder carries
    // over from one to the next.
    void init() { m_root = std::make_unique<testlib::FreshStart>(); }
    void cleanup() { m_root.reset(); }

    void unavailableFileIsLeftUntouched_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("locked by another process") << "lock";
        QTest::newRow("no read permission") << "permission";
        QTest::newRow("a folder in its place") << "folder";
    }
    void unavailableFileIsLeftUntouched() {
        QFETCH(QString, how);
        QProcess holder;
        QByteArray before;
        if (how == "folder") {
            // The folder takes the database's own path. There are no bytes to digest in this row,
            // so the end of the test only checks that it is still a folder.
            QDir().mkpath(db());
        } else {
            makeLibrary(db(), 30);
            // With a backup at hand a recovery would have something to restore from, so leaving
            // the file alone is a decision and not a lack of means.
            QVERIFY(backup::createUnifiedBackup(false));
            // Taken before the lock or the permission change, while the file can still be read.
            before = digestOf(db());
        }
        if (how == "lock") {
            // The lock needs a process of its own. POSIX file locks belong to a process and vanish
            // when it closes any descriptor of the file, so one held here could be lost as soon as
            // the checks open and close the library.
            holder.start(QCoreApplication::applicationFilePath(), {"--hold-lock", db()});
            // The checks may start only once the child has reported its lock, or they could find
            // the file free.
            QVERIFY(holder.waitForReadyRead(10000));
            QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        } else if (how == "permission") {
            QFile::setPermissions(db(), QFileDevice::Permissions());
        }
        const int backupsBefore = filesIn(backupsFolder(), "*.backup").size();

        // Permissions bind here as for an ordinary user, also under root.
        std::optional<PermissionsBind> bind;
        if (how == "permission") {
            bind.emplace();
            // Makes sure the denial is in force. Under root the file would otherwise stay readable
            // and the row would test nothing.
            QVERIFY(bind->holds());
        }
        const StartupCheckOutcome out = runStartupHealthChecks();
        // Asked directly, even with damage "confirmed", the recovery refuses too.
        const RecoveryResult direct =
            how == "lock" ? RecoveryResult::failure("not asked") : recoverDatabase(db(), true);
        // Ended by hand before permissions are restored. If a check above returns early, the
        // optional's destructor does it.
        bind.reset();

        // Closing the channel ends the child's read loop. Waiting for its exit makes sure the lock
        // is gone before the file is read again.
        if (how == "lock") {
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(10000));
            QCOMPARE(holder.exitCode(), 0);
        } else if (how == "permission") {
            // The digest below has to read the file, so the owner's access comes back first.
            QFile::setPermissions(db(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QVERIFY(out.blockingError);
        QVERIFY2(out.blockingError->contains(QDir::toNativeSeparators(db())), qPrintable(*out.blockingError));
        QVERIFY(!out.recovery);
        QVERIFY(!QFileInfo::exists(app() + "/Recovery/Corrupted"));
        QCOMPARE(filesIn(backupsFolder(), "*.backup").size(), backupsBefore);
        if (how == "folder") QVERIFY(QFileInfo(db()).isDir());
        else QCOMPARE(digestOf(db()), before);
        // In the lock row direct is the failure built above, so these two lines test
        // recoverDatabase only in the other rows.
        QVERIFY(!direct.isSuccess());
        QCOMPARE(direct.method(), RecoveryMethod::none);
        QCOMPARE(filesIn(backupsFolder(), "*.backup").size(), backupsBefore);
    }

    void hotJournalIsCheckedWithoutTouchingTheFile() {
        makeLibrary(db(), 200);
        const QString crash = dataFolder() + "/crash.db";
        const QByteArray committed = digestOf(db());
        {
            // A write caught halfway: pages already in the file, the old
            // ones in the journal, as a crash leaves them.
            sqlite3* writer = nullptr;
            QCOMPARE(sqlite3_open_v2(db().toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr),
                     SQLITE_OK);
            // Two cache pages cannot hold 200 rows with 600 new characters each, so SQLite has to
            // write changed pages into the file before any commit. DELETE mode puts the old pages
            // into the -journal file.
            sqlite3_exec(writer, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN; "
                                 "UPDATE content_metadatas SET summary = hex(randomblob(300));",
                         nullptr, nullptr, nullptr);
            QVERIFY(QFileInfo::exists(db() + "-journal"));
            // Both files are copied while the transaction is still open. The rollback afterwards
            // restores the original and removes its journal.
            QFile::copy(db(), crash);
            QFile::copy(db() + "-journal", crash + "-journal");
            sqlite3_exec(writer, "ROLLBACK;", nullptr, nullptr, nullptr);
            sqlite3_close(writer);
        }
        const QByteArray file = digestOf(crash);
        // Proves that changed pages did reach the file. Otherwise the copy would be an ordinary
        // intact database and the test would show nothing.
        QVERIFY(file != committed);
        const QByteArray journal = digestOf(crash + "-journal");

        const DatabaseCheck c = checkDatabaseFile(crash);
        QVERIFY2(c.isHealthy(), qPrintable(c.findings.join("; ") + c.error));
        QVERIFY(!runStartupHealthChecks(crash).recovery);
        // Opening such a pair normally makes SQLite play the journal back into the file and delete
        // it. Equal digests show that the check came to its answer without doing so.
        QCOMPARE(digestOf(crash), file);
        QCOMPARE(digestOf(crash + "-journal"), journal);
    }

    void leftoverCleanCopy_data() {
        QTest::addColumn<bool>("good");
        QTest::newRow("passes integrity_check") << true;
        QTest::newRow("damaged") << false;
    }
    void leftoverCleanCopy() {
        QFETCH(bool, good);
        makeLibrary(db(), 10);
        const QByteArray current = digestOf(db());
        // 25 rows against the library's 10, so the count further down tells which of the two files
        // was opened.
        if (good) makeLibrary(db() + ".clean", 25, 100);
        else writeFile(db() + ".clean", randomBytes(8192));
        writeFile(db() + "-wal", randomBytes(100)); // a companion of the file being replaced

        AppDatabase& opened = openLibraryDatabase();

        QVERIFY(!QFileInfo::exists(db() + ".clean"));
        if (good) {
            QCOMPARE(std::get<qint64>(*opened.scalar("SELECT COUNT(*) FROM content_metadatas")), 25);
            QCOMPARE(filesIn(app() + "/Recovery/Corrupted", "replaced_*.db").size(), 1);
            QCOMPARE(digestOf(app() + "/Recovery/Corrupted/" + filesIn(app() + "/Recovery/Corrupted", "replaced_*.db")[0]),
                     current);
            // The -wal has to move away with the database it belongs to, or it would lie beside
            // the new file under a matching name.
            QCOMPARE(filesIn(app() + "/Recovery/Corrupted", "replaced_*-wal").size(), 1);
        } else {
            QCOMPARE(filesIn(app() + "/Recovery", "clean_rejected_*.db").size(), 1);
            // Closed first, so that no connection is using the file when its -wal is removed and
            // its bytes are compared.
            opened.close();
            QFile::remove(db() + "-wal");
            QCOMPARE(digestOf(db()), current);
        }
    }

    void settingsCheckReadsTheFileItself() {
        makeLibrary(db(), 5);
        QVERIFY(!AppDatabase::isInitialized());
        QVERIFY(!isSettingsTableCorrupted(db()));
        {
            AppDatabase d(db());
            d.execute("DROP TABLE app_settings"); // missing is not damaged
        }
        // The first question about this path has been answered and remembered, so the dropped
        // table would go unnoticed without this.
        forgetDatabaseChecks();
        QVERIFY(!isSettingsTableCorrupted(db()));
        QVERIFY(checkDatabaseFile(db()).isHealthy());
        makeLibrary(dataFolder() + "/other.db", 5);
        zeroRootPage(dataFolder() + "/other.db", "app_settings");
        QVERIFY(isSettingsTableCorrupted(dataFolder() + "/other.db"));
        // The settings check runs before the library is opened, so it must not create the shared
        // instance on its way.
        QVERIFY(!AppDatabase::isInitialized());
    }

    void oneIntegrityCheckServesTheWholeStart() {
        makeLibrary(db(), 100);
        QVERIFY(cachedDatabaseCheck(db()).isHealthy());
        // Damage the file behind the cache's back, keeping size and time.
        const QDateTime modified = QFileInfo(db()).lastModified();
        zeroRootPage(db(), "content_metadatas");
        QFile f(db());
        f.open(QIODevice::ReadWrite);
        // The file has to be open for its time to be set. With the old time and an unchanged size,
        // nothing but the content shows the damage.
        f.setFileTime(modified, QFileDevice::FileModificationTime);
        f.close();
        QVERIFY(!isDatabaseCorrupted(db(), false)); // the start's answer, reused
        forgetDatabaseChecks();
        // The answer changes once the cache is dropped, which shows that the damage was real and
        // the line before came from memory.
        QVERIFY(isDatabaseCorrupted(db(), false));
    }
};

int main(int argc, char** argv) {
    // Handled before QtTest sees the arguments, since it would reject an option it does not know.
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0) return holdLock(argv[2]);
    QCoreApplication app(argc, argv);
    TestStartupChecks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_checks.moc"
