/*
 * Runs the start-up checks and the recovery against real files in a data root that is set up anew
 * for each test. A test builds a library, usually makes a backup, damages or removes the file, and
 * then calls either runStartupHealthChecks or recoverDatabase directly. The outcome is judged by
 * what is on disk afterwards: the library, the preserved damaged copy, the emergency backup and
 * the support package. Tests that expect a recovered library share expectRecoveredLibrary, which
 * also unpacks the support package for further checks. Order matters throughout, since backups
 * must be taken before the damage and digests of a damaged file after it.
 */
#include "support/TestSupport.h"

#include "LibraryFiles.h"
#include "data/backup/BackupFiles.h"
#include "data/backup/BackupFormat.h"
#include "data/backup/BackupService.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"
#include "data/recovery/DatabaseCheck.h"
#include "data/recovery/StartupChecks.h"
#include "data/recovery/StartupRecovery.h"
#include "data/recovery/SupportPackage.h"
#include "platform/Environment.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

using namespace penmark;
using namespace penmark::recovery;
using namespace testlib;

namespace {

// What a support package holds as far as the tests look: entry names in archive order, the text of
// recovery_info.txt, and one permission set for each entry whose name starts with logs_.
struct Package {
    QStringList names;
    QString info;
    QList<QFile::Permissions> logPermissions;
};

// Walks the archive entry by entry. A package that cannot be opened gives an empty Package instead
// of a failure here, so the caller notices it through the names or text it then misses.
Package readPackage(const QString& path) {
    Package p;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) return p;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
        p.names << info.name;
        if (info.name.startsWith("logs_")) p.logPermissions << info.getPermissions();
        if (info.name == "recovery_info.txt") {
            QuaZipFile f(&zip);
            f.open(QIODevice::ReadOnly);
            p.info = QString::fromUtf8(f.readAll());
        }
    }
    return p;
}

// Gives the single entry of a list, or an empty string for none or several. Callers build a path
// or match a pattern with it, so a wrong number of files fails their next check without a separate
// count.
QString only(const QStringList& list) { return list.size() == 1 ? list.first() : QString(); }

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

    std::unique_ptr<testlib::FreshStart> m_root;
    QString db() const { return databaseFilePath(); }
    QString app() const { return platform::appFolder(); }

    // Five day logs, the newest first by name, plus a file that is no log.
    void writeLogs() {
        for (int i = 1; i <= 5; ++i) {
            const QString name = logsFolder() + QStringLiteral("/log_2030-01-0%1.log").arg(i);
            writeFile(name, "log line\n");
            QFile f(name);
            // The file must be open for setFileTime to work, and ReadWrite opens it without
            // cutting off the line just written.
            f.open(QIODevice::ReadWrite);
            // Times grow with the number in the name: log 1 lies 11 days ahead and log 5 lies 15.
            // Name order and time order therefore agree, and a log written during the test run is
            // older than all five.
            f.setFileTime(QDateTime::currentDateTime().addDays(10 + i), QFileDevice::FileModificationTime);
        }
        writeFile(logsFolder() + "/locations.json", "{}");
    }

    // What every recovery that ran must leave behind.
    Package expectRecoveredLibrary(const RecoveryResult& r, RecoveryMethod method) {
        Package none;
        // The checks sit in a lambda because a failing QVERIFY or QCOMPARE does a plain return,
        // which a function returning a Package cannot contain.
        [&] {
            QVERIFY2(r.isSuccess(), qPrintable(r.error()));
            QCOMPARE(r.method(), method);
            QVERIFY(checkDatabaseFile(db()).isHealthy());
            // Exactly one preserved copy and one emergency backup are expected, so this helper
            // suits a data root in which a single recovery has run.
            QCOMPARE(filesIn(app() + "/Recovery/Corrupted", "corrupted_*.db").size(), 1);
            QCOMPARE(filesIn(backupsFolder(), "emergency_*.backup").size(), 1);
            const QString package = only(filesIn(app() + "/Recovery/Packages"));
            // The name carries a time down to six decimals with dashes in place of colons, for
            // example support_package_2030-01-05T10-20-30.123456.zip. An empty name from only()
            // fails here too.
            QVERIFY(QRegularExpression(R"(^support_package_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.\d{6}\.zip$)")
                        .match(package).hasMatch());
            QCOMPARE(r.packagePath(), app() + "/Recovery/Packages/" + package);
            // No half-made replacement is left for a later start to pick up.
            for (const char* side : {".clean", ".repair_temp", ".fts_repair_temp", ".restore_tmp", ".incoming",
                                     ".fresh_tmp", ".salvage_source", ".salvage_backup", ".salvage_tmp", "-journal",
                                     "-wal"})
                QVERIFY2(!QFileInfo::exists(db() + side), side);
        }();
        // A failure inside the lambda leaves only the lambda. Without this stop the next line
        // could dereference a package path that was never set.
        if (QTest::currentTestFailed()) return none;
        const Package p = readPackage(*r.packagePath());
        [&] {
            QVERIFY(p.names.contains("recovery_info.txt"));
            QVERIFY(p.info.contains("Recovery Method: " + enumName(method) + "\n"));
            const QStringList logs = p.names.filter(QRegularExpression("^logs_"));
            // Only an upper bound, because some callers write no logs of their own. The exact
            // choice of logs is compared in the tests that call writeLogs.
            QVERIFY(logs.size() <= 3);
        }();
        return p;
    }

private slots:
    // Qt Test calls init before and cleanup after each test function and each data row, so files
    // from one case cannot reach the next.
    void init() { m_root = std::make_unique<testlib::FreshStart>(); }
    void cleanup() { m_root.reset(); }

    void overwrittenMiddleWithOneBackupIsRecovered() {
        makeLibrary(db(), 400);
        QVERIFY(backup::createUnifiedBackup(false));
        const qint64 size = QFileInfo(db()).size();
        // Zeroes 16384 bytes from the middle on and leaves the file's length and its header as
        // they were.
        overwrite(db(), size / 2, QByteArray(16384, '\0'));
        // Taken after the damage, so the comparison below shows that the preserved copy is the
        // damaged file and not a repaired one.
        const QByteArray damaged = digestOf(db());
        writeLogs();

        const StartupCheckOutcome out = runStartupHealthChecks();
        QVERIFY(!out.blockingError);
        QVERIFY(out.recovery);
        // What still reads is kept, the backup fills in the rest.
        const Package p = expectRecoveredLibrary(*out.recovery, RecoveryMethod::repair);
        QCOMPARE(out.recovery->restoredFrom(), QStringLiteral("salvage"));
        QCOMPARE(out.recovery->recoveredBooks(), 400);
        QCOMPARE(bookCount(db()), 400);
        QCOMPARE(digestOf(app() + "/Recovery/Corrupted/" + only(filesIn(app() + "/Recovery/Corrupted", "*.db"))),
                 damaged);
        QCOMPARE(p.names.filter("logs_"),
                 (QStringList{"logs_log_2030-01-05.log", "logs_log_2030-01-04.log", "logs_log_2030-01-03.log"}));
        // The names compared above already prove three log entries, so this loop cannot pass by
        // being empty.
        for (QFile::Permissions perms : p.logPermissions)
            QCOMPARE(perms, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // Taking the outcome also clears it, which the next line checks: the same recovery must
        // not be reported twice.
        QCOMPARE(takePendingRecoveryOutcome(), out.recovery);
        QVERIFY(!pendingRecoveryOutcome());
    }

    void damagedContentIsFilledInFromTheNewestGoodBackup() {
        makeLibrary(db(), 300);
        const auto older = backup::createUnifiedBackup(false);
        QVERIFY(older);
        addBooks(db(), 20, 300);
        const auto newest = backup::createUnifiedBackup(false);
        QVERIFY(newest);
        // A newer backup that is damaged itself must be passed over.
        QFile::rename(*older, *older + ".keep");
        QByteArray b = readFile(*newest);
        // Flips a single bit in the middle, so the backup keeps its name and size and only its
        // content gives the damage away.
        b[b.size() / 2] = char(b[b.size() / 2] ^ 0x40);
        writeFile(*newest, b);
        QFile::rename(*older + ".keep", *older);
        QFile f(*older);
        f.open(QIODevice::ReadWrite);
        // Puts the good backup a minute into the past. The damaged one was written just now, so by
        // file time it is the newest.
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        f.close();
        // These five are added after both backups, so no backup can bring them back.
        addBooks(db(), 5, 400);
        zeroRootPage(db(), "content_metadatas");

        // Every book stood under the zeroed root: all 300 come from the older
        // backup, the settings from the damaged file; the five books added
        // since are lost with the page.
        const RecoveryResult r = recoverDatabase(db(), false);
        const Package p = expectRecoveredLibrary(r, RecoveryMethod::repair);
        QCOMPARE(r.restoredFrom(), QStringLiteral("salvage"));
        // The number tells the sources apart: the damaged newer backup was made with 320 books,
        // the older one with 300.
        QCOMPARE(r.recoveredBooks(), 300);
        QCOMPARE(bookCount(db()), 300);
        QCOMPARE(rawValue(db(), "SELECT value FROM app_settings WHERE key = 'theme_mode_v1'"), QStringLiteral("2"));
        QVERIFY(p.names.contains("corrupted_database.db"));
        QVERIFY(p.names.contains("repair_attempt.db"));
        // The three are the older backup, the damaged newer one and the emergency backup this
        // recovery made.
        QCOMPARE(backup::listBackups().size(), 3); // nothing pruned or replaced

        // The restored library opens with a valid index.
        AppDatabase& opened = openLibraryDatabase();
        // An FTS5 command in the form of an insert. With rank 1 it also compares the index with
        // the content table it is built on, and a mismatch comes back as an SQLite error.
        opened.execute("INSERT INTO metadata_fts(metadata_fts, rank) VALUES ('integrity-check', 1)");
    }

    void damagedIndexIsRepairedKeepingEveryBook() {
        makeLibrary(db(), 300);
        addBooks(db(), 7, 300);
        // This is the table in which FTS5 stores the index itself. The books' own table stays
        // whole, so all 307 must survive although no backup exists in this test.
        zeroRootPage(db(), "metadata_fts_data");
        // Proves that the check sees this damage at all; otherwise the recovery below could
        // succeed by finding nothing to do.
        QVERIFY(checkDatabaseFile(db()).state == DbFileState::damaged);

        const RecoveryResult r = recoverDatabase(db(), true);
        const Package p = expectRecoveredLibrary(r, RecoveryMethod::repair);
        QCOMPARE(r.restoredFrom(), QStringLiteral("row_repair"));
        QCOMPARE(bookCount(db()), 307);
        QVERIFY(p.names.contains("corrupted_database.db"));
        QVERIFY(p.names.contains("repair_attempt.db"));
        AppDatabase opened(db());
        opened.execute("INSERT INTO metadata_fts(metadata_fts, rank) VALUES ('integrity-check', 1)");
        // The search term belongs to the seven books added last, so a hit shows that the rebuilt
        // index covers them and not just the first 300.
        QCOMPARE(opened.query("SELECT rowid FROM metadata_fts WHERE metadata_fts MATCH 'Late303'").size(), 1);
    }

    void randomBytesWithoutBackupsStartFresh() {
        const QByteArray junk = randomBytes(65536);
        writeFile(db(), junk);
        writeLogs();

        const StartupCheckOutcome out = runStartupHealthChecks();
        QVERIFY(out.recovery);
        const Package p = expectRecoveredLibrary(*out.recovery, RecoveryMethod::fresh);
        // A fresh library comes from no source, so the field must be unset and not merely empty.
        QVERIFY(!out.recovery->restoredFrom());
        const QString saved = app() + "/Recovery/Corrupted/" + only(filesIn(app() + "/Recovery/Corrupted", "*.db"));
        QCOMPARE(readFile(saved), junk);
        QVERIFY(p.info.contains("Corrupted DB: " + QDir::toNativeSeparators(saved) + "\n"));
        QVERIFY(p.info.contains("Repaired DB: N/A\n"));
        // Starting fresh still has to give a usable library: no books, but the default page in
        // place.
        QCOMPARE(bookCount(db()), 0);
        QCOMPARE(rawValue(db(), "SELECT title FROM hub_pages WHERE id = 'default-page'"), QStringLiteral("Main"));
        // The emergency backup holds the damaged file exactly.
        const QString emergency = backupsFolder() + '/' + only(filesIn(backupsFolder(), "emergency_*"));
        const backup::BackupContents c = backup::readBackupContents(emergency);
        backup::extractBackupEntry(emergency, *c.databaseEntry(), m_root->path() + "/out.db");
        QCOMPARE(readFile(m_root->path() + "/out.db"), junk);
    }

    void aFailedRecoveryIsNotRepeatedInTheSameStart() {
        writeFile(db(), randomBytes(65536));
        // A file where the Recovery folder must go: the damaged library
        // cannot be preserved, so nothing may replace it.
        writeFile(app() + "/Recovery", "in the way");
        const QByteArray before = digestOf(db());
        const StartupCheckOutcome out = runStartupHealthChecks();
        QVERIFY(out.recovery);
        QVERIFY(!out.recovery->isSuccess());
        // A recovery saves an emergency backup before anything else, so a single one here is the
        // trace of a single attempt.
        QCOMPARE(filesIn(backupsFolder(), "emergency_*").size(), 1);
        // A failed recovery must leave the damaged library byte for byte as it was, since no other
        // copy could be put in the Recovery folder.
        QCOMPARE(digestOf(db()), before);
        // Start-up stops there, naming the file, instead of opening it.
        QVERIFY(out.blockingError);
        QVERIFY2(out.blockingError->contains(QDir::toNativeSeparators(db())), qPrintable(*out.blockingError));
    }

    void missingOrEmptyDatabaseWithABackupIsRestored_data() {
        QTest::addColumn<bool>("empty");
        QTest::newRow("deleted") << false;
        QTest::newRow("left empty") << true;
    }
    void missingOrEmptyDatabaseWithABackupIsRestored() {
        QFETCH(bool, empty);
        makeLibrary(db(), 50);
        const auto b = backup::createUnifiedBackup(false);
        QVERIFY(b);
        QFile::remove(db());
        // Leaves a file of zero length. The checks must treat it like a deleted one, because
        // SQLite itself would accept it as a valid empty database.
        if (empty) writeFile(db(), {});

        const StartupCheckOutcome out = runStartupHealthChecks();
        QVERIFY(out.recovery);
        QVERIFY2(out.recovery->isSuccess(), qPrintable(out.recovery->error()));
        QCOMPARE(out.recovery->method(), RecoveryMethod::backup);
        // A whole restore names the path of the backup used, whereas a salvage reports the word
        // "salvage".
        QCOMPARE(out.recovery->restoredFrom(), *b);
        QCOMPARE(bookCount(db()), 50);
    }

    void healthyLibraryIsLeftAsItIs() {
        makeLibrary(db(), 20);
        QVERIFY(backup::createUnifiedBackup(false));
        const QByteArray before = digestOf(db());
        const StartupHealthReport report = checkStartupIntegrity(db());
        QVERIFY(report.isHealthy);
        QVERIFY(report.backupsValidated);
        QVERIFY(report.warnings.isEmpty());
        const StartupCheckOutcome out = runStartupHealthChecks();
        QVERIFY(!out.blockingError);
        QVERIFY(!out.recovery);
        QCOMPARE(digestOf(db()), before);
        // Not even the folder may appear, so a start with a healthy library leaves no trace of
        // recovery.
        QVERIFY(!QFileInfo::exists(app() + "/Recovery"));
        QCOMPARE(filesIn(backupsFolder(), "emergency_*").size(), 0);

        // Asked directly, the recovery finds nothing to do but still saves
        // an emergency backup first.
        const RecoveryResult r = recoverDatabase(db(), false);
        // Compares the whole result, so a stray package path or source would fail as well as a
        // wrong method.
        QCOMPARE(r, RecoveryResult::success(RecoveryMethod::none));
        QCOMPARE(filesIn(backupsFolder(), "emergency_*").size(), 1);
        QCOMPARE(digestOf(db()), before);
    }

    void firstStartIsHealthy() {
        const StartupHealthReport report = checkStartupIntegrity(db());
        QVERIFY(report.isHealthy);
        QVERIFY(report.databaseIntegrityOk);
        QCOMPARE(report.warnings, QStringList{"No backups available"});
        QVERIFY(!runStartupHealthChecks().recovery);
        // The checks must not create the file. A plain SQLite open would do so, and the next start
        // would then find an empty library where there was none.
        QVERIFY(!QFileInfo::exists(db()));
    }

    void newestBackupIsValidatedAsAContainer() {
        makeLibrary(db(), 5);
        const auto b = backup::createUnifiedBackup(false);
        QVERIFY(b);
        QCOMPARE(quickValidateBackup(*b), backup::BackupCheckResult::valid());
        QByteArray bytes = readFile(*b);
        // Changes the lowest bit of one byte near the end, again without changing the length.
        bytes[bytes.size() - 10] = char(bytes[bytes.size() - 10] ^ 1);
        writeFile(*b, bytes);
        const StartupHealthReport report = checkStartupIntegrity(db());
        QVERIFY(report.isHealthy); // a bad backup is a warning, not a problem of the library
        QCOMPARE(report.warnings.size(), 1);
        QVERIFY2(report.warnings[0].startsWith("Most recent backup failed validation: Damaged backup"),
                 qPrintable(report.warnings[0]));
    }

    void supportPackageHoldsTheAccountAndTheNewestLogs() {
        writeLogs();
        // The name has letters outside ASCII on purpose: the path must come back unchanged from
        // the account, which is read as UTF-8.
        const QString saved = app() + "/Recovery/Corrupted/corrupted_Ünïcode.db";
        writeFile(saved, "damaged bytes");
        // Without a repaired file the package has no repair_attempt.db entry and the account says
        // N/A for it.
        const auto path = createSupportPackage(saved, std::nullopt, RecoveryMethod::fresh);
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).absolutePath(), supportPackagesFolder());
        const Package p = readPackage(*path);
        // The comparison is exact, order included, so it also shows that locations.json and the
        // two oldest logs stay out.
        QCOMPARE(p.names, (QStringList{"corrupted_database.db", "recovery_info.txt", "logs_log_2030-01-05.log",
                                       "logs_log_2030-01-04.log", "logs_log_2030-01-03.log"}));
        const QStringList lines = p.info.split('\n');
        // The text has nine lines and ends with a newline, so the split gives a tenth, empty piece
        // at index 9.
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines[0], QStringLiteral("Recovery Information"));
        QCOMPARE(lines[1], QString(20, '='));
        QVERIFY(QRegularExpression(R"(^Timestamp: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6}$)").match(lines[2]).hasMatch());
        QCOMPARE(lines[3], QStringLiteral("Recovery Method: fresh"));
        QCOMPARE(lines[4], "Corrupted DB: " + QDir::toNativeSeparators(saved));
        QCOMPARE(lines[5], QStringLiteral("Repaired DB: N/A"));
        QCOMPARE(lines[6], QString());
        QCOMPARE(lines[9], QString());
        // A leftover .tmp file would mean the package was not finished under its final name.
        QVERIFY(!filesIn(supportPackagesFolder(), "*.tmp").size());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
