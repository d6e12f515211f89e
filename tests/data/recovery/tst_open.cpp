/*
 * Exercises the way from a library file on disk to an open AppDatabase, including refusals and
 * repairs of the full-text index. Each test starts from a fresh root, puts a file into a certain
 * state, runs the startup checks, the open sequence or a single step of it, and then looks at the
 * file, the log and the shared instance. A refused opening must name the file and leave no
 * instance behind. Locks come from a second connection in this process, while missing write access
 * needs a child process, for which main calls openReadOnlyChild.
 */
#include "support/TestSupport.h"

#include "LibraryFiles.h"
#include "data/backup/BackupFiles.h"
#include "data/backup/BackupService.h"
#include "data/db/Schema.h"
#include "data/folders/DataFolders.h"
#include "data/fts/FtsIndexMaintainer.h"
#include "data/log/Log.h"
#include "data/recovery/StartupChecks.h"
#include "data/recovery/StartupRecovery.h"
#include "platform/Environment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace penmark;
using namespace penmark::recovery;
using namespace testlib;

namespace {

// Run as a child, by a user who may read the library but not write it.
int openReadOnlyChild(const QString& path) {
    try {
        openLibraryDatabase(path);
        std::printf("opened\n");
        return 0;
    } catch (const PenmarkError& e) {
        std::printf("%s\n", e.message().toUtf8().constData());
        // The exit code carries the result: 0 for opened, 1 for a clean refusal, 3 for a refusal
        // that still left an instance. The reason goes to standard output, where the parent reads
        // it.
        return AppDatabase::isInitialized() ? 3 : 1;
    }
}

// Opens the given connection's exclusive lock as another program writing
// the library would, and lets it go at the end of the scope.
class WriterElsewhere {
public:
    explicit WriterElsewhere(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        // No busy timeout is set, so a lock held by someone else makes this fail at once. The
        // constructor does not report it, so tests ask locked() before relying on the lock.
        m_locked = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriterElsewhere() {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    bool locked() const { return m_locked; }

private:
    sqlite3* m_db = nullptr;
    bool m_locked = false;
};

QString logText() { return QString::fromUtf8(readFile(currentLogFile())); }

} // namespace

class TestOpen : public QObject {
    Q_OBJECT

    std::unique_ptr<FreshStart> m_root;
    QString db() const { return databaseFilePath(); }

private slots:
    void init() { m_root = std::make_unique<FreshStart>(); }
    void cleanup() { m_root.reset(); }

    void anEmptyFileWithoutBackupsOpensAsNew() {
        // SQLite takes a file of zero bytes for an empty database, so there is nothing to recover
        // and no recovery folder or backup may appear.
        writeFile(db(), {});
        const StartupCheckOutcome out = runStartupHealthChecks();
        QVERIFY(!out.blockingError);
        QVERIFY(!out.recovery);
        QVERIFY(!QFileInfo::exists(recoveryFolder()));
        QVERIFY(backup::listBackups().isEmpty());

        AppDatabase& opened = openLibraryDatabase();
        // The locked-library test below expects the same number, so the two change together.
        QCOMPARE(opened.userVersion(), 17);
        QVERIFY(opened.tableExists("content_metadatas"));
        QVERIFY(opened.tableExists("fts_rebuild_state"));
        QVERIFY(!pendingRecoveryOutcome());
    }

    void anEmptyFileWithAJournalIsNotTakenForNew() {
        // The journal may hold the only copy of what was written.
        writeFile(db(), {});
        writeFile(db() + "-journal", randomBytes(4096));
        const StartupCheckOutcome out = runStartupHealthChecks();
        QVERIFY(out.recovery);
        // The journal is set aside next to the database it belonged to, under the same name, so
        // its content is kept.
        QCOMPARE(filesIn(corruptedFolder(), "corrupted_*.db-journal").size(), 1);
    }

    void aLibraryLockedAfterTheChecksIsNotOpened() {
        makeLibrary(db(), 20);
        // The checks pass while the file is still free. The lock comes only afterwards, so opening
        // has to notice it by itself.
        QVERIFY(!runStartupHealthChecks().blockingError);
        const QByteArray before = digestOf(db());
        {
            // The lock lasts until the end of this block. The digests are taken outside it,
            // because on POSIX closing the file in this process would drop the lock.
            WriterElsewhere writer(db());
            QVERIFY(writer.locked());
            try {
                openLibraryDatabase();
                // QFAIL returns from the test and normally throws nothing, so the handler below
                // does not swallow it.
                QFAIL("a locked library was opened");
            } catch (const PenmarkError& e) {
                QVERIFY2(e.message().contains("is locked by another program"), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QDir::toNativeSeparators(db())), qPrintable(e.message()));
            }
            QVERIFY(!AppDatabase::isInitialized());
        }
        QCOMPARE(digestOf(db()), before);
        QVERIFY(!QFileInfo::exists(recoveryFolder()));
        // Once the other program is done, the library opens.
        QCOMPARE(openLibraryDatabase().userVersion(), 17);
    }

    void aLibraryThatCannotBeWrittenIsNotOpened() {
        makeLibrary(db(), 20);
        const QByteArray before = digestOf(db());
        QProcess child;
        // Errors from the child go straight to the test output, which leaves its standard output
        // for the message read below.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (geteuid() == 0) {
            // Permissions do not bind the superuser: the child runs as nobody,
            // from a copy of this program where nobody may run it.
            QTemporaryDir bin;
            const QString self = bin.path() + "/child";
            QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), self));
            // The temporary folder is private to its owner at first. Others need read and execute
            // on it to reach and start the copy.
            QVERIFY(QFile::setPermissions(bin.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadOther | QFile::ExeOther));
            QVERIFY(QFile::setPermissions(self,
                                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
            // Walks up from the library's folder to the test root, since one closed folder on the
            // way would make the file unreachable instead of read-only. Others get no write
            // permission, so the child cannot create a journal either.
            for (QString dir = QFileInfo(db()).absolutePath(); dir.startsWith(m_root->path()) && dir.size() > 1;
                 dir = QFileInfo(dir).absolutePath())
                QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::ExeOther));
            QVERIFY(QFile::setPermissions(m_root->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                              QFile::ReadOther | QFile::ExeOther));
            // Clearing the supplementary groups matters as much as the two ids, because root's
            // groups could otherwise still grant access.
            child.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--", self,
                                    "--open-read-only", db()});
            // Waits inside this block because bin deletes the copied program when it goes out of
            // scope.
            QVERIFY(child.waitForFinished(20000));
        } else {
            QVERIFY(QFile::setPermissions(db(), QFile::ReadOwner));
            child.start(QCoreApplication::applicationFilePath(), {"--open-read-only", db()});
            QVERIFY(child.waitForFinished(20000));
            QFile::setPermissions(db(), QFile::ReadOwner | QFile::WriteOwner);
        }
        const QString said = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        QCOMPARE(child.exitCode(), 1);
        QVERIFY2(said.contains("cannot be written"), qPrintable(said));
        QVERIFY2(said.contains(QDir::toNativeSeparators(db())), qPrintable(said));
        QCOMPARE(digestOf(db()), before);
        // Nothing may be left beside the library, as a stray journal could later be taken for an
        // interrupted write.
        for (const char* side : {"-journal", "-wal", "-shm"}) QVERIFY(!QFileInfo::exists(db() + side));
    }

    void aFileThatIsNoDatabaseLeavesNoInstance() {
        writeFile(db(), randomBytes(8192));
        try {
            AppDatabase::initialize(db());
            QFAIL("initialize accepted a file that is no database");
        } catch (const DatabaseError& e) {
            // Random bytes lack the SQLite header, which gives this code rather than one for a
            // damaged database.
            QCOMPARE(e.code(), SQLITE_NOTADB);
        }
        QVERIFY(!AppDatabase::isInitialized());
        // Through the open sequence: refused with the file named, and the
        // index check never ran on it.
        try {
            openLibraryDatabase();
            QFAIL("a file that is no database was opened");
        } catch (const PenmarkError& e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(db())), qPrintable(e.message()));
        }
        QVERIFY(!AppDatabase::isInitialized());
        // Each of these log entries would come from the index check, so finding none shows it was
        // not reached.
        for (const char* checkRan : {"fts_state_get_failed", "fts_corruption_check_failed", "fts_rebuild_failed",
                                     "fts_startup_validation_failed"})
            QVERIFY2(!logText().contains(checkRan), checkRan);
        // Asking for the instance must throw when there is none, which confirms the answer of
        // isInitialized in a second way.
        try {
            AppDatabase::instance();
            QFAIL("an instance was left");
        } catch (const StateError&) {
        }
    }

    void theIndexCheckNeverTakesALockForDamage() {
        makeLibrary(db(), 20);
        AppDatabase library(db());
        // An index that a check would rebuild: it has lost every entry.
        library.execute("INSERT INTO metadata_fts(metadata_fts) VALUES ('delete-all')");
        FtsIndexMaintainer maintainer(library);
        {
            WriterElsewhere writer(db());
            QVERIFY(writer.locked());
            // The check meets the lock here. It has to report itself as skipped, because taking a
            // busy database for a damaged index would start a rebuild or record a failure.
            runFtsValidationLocked(library);
        }
        QVERIFY(logText().contains("fts_startup_check_skipped"));
        for (const char* damageSeen : {"fts_corruption_check_failed", "fts_rebuild_failed"})
            QVERIFY2(!logText().contains(damageSeen), damageSeen);
        // Still no entries, so the locked run did not rebuild anything.
        QCOMPARE(maintainer.countIndexedRows(), 0);
        QVERIFY(!maintainer.readFtsRebuildStatus() ||
                maintainer.readFtsRebuildStatus()->state != FTSRebuildState::failed);
        // Free again, the same check finds the damage and rebuilds.
        runFtsValidationLocked(library);
        // One entry for each of the 20 rows, so the earlier run was held back by the lock alone.
        QCOMPARE(maintainer.countIndexedRows(), 20);
    }

    void aLeftoverCleanCopyGetsItsIndexRebuilt() {
        makeLibrary(db(), 20);
        const QString clean = db() + ".clean";
        QVERIFY(QFile::copy(db(), clean));
        {
            // A copy whose index no longer matches its rows, with the row
            // count and triggers still right, so only a rebuild sees it.
            AppDatabase copy(clean);
            // Without the triggers the new titles do not reach the index. They are created again
            // afterwards, so the schema looks complete.
            for (const QString& drop : schema::dropFtsTriggerStatements()) copy.execute(drop);
            copy.execute("UPDATE content_metadatas SET title = 'Renamed' || rowid");
            for (const QString& create : schema::createFtsTriggerStatements()) copy.execute(create);
            // Confirms that the ordinary test sees nothing wrong, so the rebuild below cannot
            // depend on it.
            QVERIFY(!FtsIndexMaintainer(copy).ftsNeedsRebuild());
        }
        QVERIFY(finishInterruptedRepair(db()));
        QVERIFY(!QFileInfo::exists(clean));
        AppDatabase opened(db());
        // Row 1 is now titled Renamed1. The search matches whole words, so Renamed10 and the like
        // do not count, and one hit is expected.
        QCOMPARE(opened.query("SELECT rowid FROM metadata_fts WHERE metadata_fts MATCH 'Renamed1'").size(), 1);
        QCOMPARE(opened.query("SELECT rowid FROM metadata_fts WHERE metadata_fts MATCH 'Lantern'").size(), 0);
        // With rank 1 FTS5 also compares the index with the rows it was built from, and reports a
        // mismatch as an error.
        opened.execute("INSERT INTO metadata_fts(metadata_fts, rank) VALUES ('integrity-check', 1)");
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child's branch comes before any test object exists, so it runs only the opening and
    // exits with its result.
    if (args.size() == 3 && args[1] == QLatin1String("--open-read-only")) return openReadOnlyChild(args[2]);
    TestOpen test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_open.moc"
