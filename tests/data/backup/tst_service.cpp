/*
 * Checks the backup code by letting it work on real files and a real SQLite database under a
 * temporary data root. Each test sets up a library, a marker or leftover files, calls the backup
 * functions, and then looks at the folder, the archive contents, the marker text and the log.
 * Tests that store a setting open the library first, since the setting goes through the open
 * database. The root, the database instance, the settings and the logger are set up or closed
 * around every test, so no test works on the files of another.
 */
#include "support/TestSupport.h"

#include "data/backup/BackupFiles.h"
#include "data/backup/BackupFormat.h"
#include "data/backup/BackupService.h"
#include "data/db/AppDatabase.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "data/recovery/DatabaseCheck.h"
#include "data/recovery/StartupChecks.h"
#include "data/recovery/StartupRecovery.h"
#include "data/settings/Settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace penmark;
using namespace penmark::backup;

namespace {

// A file that can't be opened reads as empty text, so a missing log counts as zero events. Tests
// that care whether a file exists ask QFileInfo::exists instead.
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Folders and hidden entries are listed too, so the dot-named marker and stray temporary files
// can't escape a comparison. Sorting by name lets callers compare the whole list at once.
QStringList fileNames(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// QtTest runs a slot once for each row of its _data partner, and calls init and cleanup around
// each of those runs, so every row starts with an empty data root.
class TestBackupService : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataRoot> m_root;

    // The folder has to exist first, because SQLite creates a missing database file but not the
    // folder above it. openLibrary(3) adds ids b0 to b2; openLibrary(0) gives a database for
    // settings alone.
    AppDatabase& openLibrary(int books = 3) {
        QDir().mkpath(dataFolder());
        AppDatabase& db = AppDatabase::initialize(databaseFilePath());
        for (int i = 0; i < books; ++i)
            db.execute("INSERT INTO content_metadatas (id, title) VALUES (?, ?)",
                       {QStringLiteral("b%1").arg(i), QStringLiteral("Book %1").arg(i)});
        return db;
    }
    // The hours are passed as text so that a test can store something that is no number.
    // requireDatabase() needs openLibrary to have run before.
    void setInterval(const QString& hours) {
        requireDatabase().execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)",
                                  {QStringLiteral("backup_interval_hours_v1"), hours});
    }
    void writeMarker(const QString& text) { writeTestFile(lastBackupMarkerPath(), text.toUtf8()); }
    // Counts plain substrings over the whole log, so no event name may be part of another one.
    // "unified_backup_failed" does not occur inside "unified_backup_attempt_failed", which keeps
    // those two counts apart.
    int count(const QString& event) { return readText(currentLogFile()).count(event); }

private slots:
    void init() {
        closeLogger();
        m_root = std::make_unique<TempDataRoot>();
    }
    // Settings, database and log are closed before the root goes, because Windows won't delete a
    // file that is still open.
    void cleanup() {
        Settings::close();
        AppDatabase::resetInstance();
        closeLogger();
        m_root.reset();
    }

    void dueBackupAppearsAboutTwoSecondsAfterALoad() {
        openLibrary(4);
        writeTestFile(settingsFolder() + "/import_registry.json", "{\"sessions\":[]}");
        writeTestFile(settingsFolder() + "/nested/prefs.txt", "deep");

        // Started before the request so that the whole delay is inside the measured span. The QTRY
        // macro that follows keeps the event loop running while it polls, for up to six seconds.
        QElapsedTimer clock;
        clock.start();
        scheduleBackupAfterLoad();
        // Seen no sooner than two seconds after it was asked for.
        QTRY_COMPARE_WITH_TIMEOUT(listBackups().size(), 1, 6000);
        QVERIFY2(clock.elapsed() >= kBackupDelayAfterLoadMs, qPrintable(QString::number(clock.elapsed())));

        const QString file = listBackups().first().filePath();
        QVERIFY(isRegularBackupName(QFileInfo(file).fileName()));
        QCOMPARE(validateBackupFile(file), BackupCheckResult::valid());
        const BackupContents c = readBackupContents(file);
        QStringList names;
        for (const BackupEntryInfo& e : c.entries) names << e.name;
        // Order matters as well as content: the database comes first, then the settings files. On
        // Windows the settings names carry backslashes while the database entry keeps its forward
        // slash.
        QCOMPARE(names, (QStringList{"database/penmark.db", QDir::toNativeSeparators("Settings/import_registry.json"),
                                     QDir::toNativeSeparators("Settings/nested/prefs.txt")}));
        QCOMPARE(c.manifest.value("is_emergency").toBool(), false);
        QCOMPARE(c.manifest.value("app_folder").toString(), QStringLiteral("Quirewood/Penmark"));
        // The marker holds the backup's own time, as the manifest has it.
        QCOMPARE(readText(lastBackupMarkerPath()), c.manifest.value("timestamp").toString());

        // The stored database is a working snapshot with the rows.
        const QString restored = m_root->path() + "/restored.db";
        extractBackupEntry(file, *c.databaseEntry(), restored);
        // A separate connection on the extracted copy, so the rows are counted in the backup and
        // not in the live library. Four is what openLibrary(4) inserted.
        AppDatabase copy(restored);
        QCOMPARE(std::get<qint64>(*copy.scalar("SELECT COUNT(*) FROM content_metadatas")), 4);

        // Done for the day: the next load makes none.
        runScheduledBackup();
        // The marker was written moments ago and no interval is stored, so the 24-hour default
        // applies and nothing is due.
        QCOMPARE(listBackups().size(), 1);
    }

    void backupIsDueByMarkerAndInterval_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("marker"); // "none", "garbage" or an age in hours (negative: the future)
        QTest::addColumn<bool>("due");
        QTest::newRow("no marker") << "24" << "none" << true;
        QTest::newRow("an hour ago") << "24" << "1" << false;
        QTest::newRow("a day and an hour ago") << "24" << "25" << true;
        QTest::newRow("seven hours ago, six-hour interval") << "6" << "7" << true;
        // A marker ahead of the clock counts as due. Otherwise a clock once set wrong would hold
        // backups back until that time came.
        QTest::newRow("marker in the future") << "24" << "-48" << true;
        QTest::newRow("unreadable marker") << "24" << "garbage" << true;
        // Zero switches scheduled backups off, even where the missing marker alone would make one
        // due.
        QTest::newRow("disabled, no marker") << "0" << "none" << false;
        // Text that is no number falls back to 24 hours, and 23 is just short of that, so a
        // shorter fallback would fail this row.
        QTest::newRow("setting not a number, 23 hours ago") << "often" << "23" << false;
    }
    void backupIsDueByMarkerAndInterval() {
        QFETCH(QString, hours);
        QFETCH(QString, marker);
        QFETCH(bool, due);
        openLibrary(0);
        setInterval(hours);
        QDir().mkpath(backupsFolder());
        // An age of 25 becomes addSecs(-90000), which is 25 hours back, and -48 becomes 172800
        // seconds ahead. The format stops at milliseconds, so "456" is appended to reach the six
        // fractional digits of a real stamp.
        if (marker == "garbage") writeMarker("not a time");
        else if (marker != "none")
            writeMarker(LocalStamp::now().time.addSecs(-marker.toInt() * 3600).toString("yyyy-MM-ddTHH:mm:ss.zzz") +
                        "456");
        QCOMPARE(isBackupDue(), due);
    }

    void futureMarkerIsRewrittenByTheNextBackup() {
        openLibrary(1);
        QDir().mkpath(backupsFolder());
        writeMarker("2099-01-01T00:00:00.000000");
        runScheduledBackup();
        QCOMPARE(listBackups().size(), 1);
        QVERIFY(QDateTime::fromString(readText(lastBackupMarkerPath()), Qt::ISODateWithMs) <= QDateTime::currentDateTime());
        // Had the backup left the 2099 marker in place, every later check would find a backup due
        // again.
        QVERIFY(!isBackupDue());
    }

    // Values between the offered intervals go up to the next one: 7 gives twelve hours, 30 gives
    // forty-eight and 49 gives a week. Only 0 disables; a negative number ends at the shortest
    // interval, six hours.
    void intervalSetting_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<BackupInterval>("interval");
        QTest::newRow("0") << "0" << BackupInterval::disabled;
        QTest::newRow("1") << "1" << BackupInterval::sixHours;
        QTest::newRow("-5") << "-5" << BackupInterval::sixHours;
        QTest::newRow("7") << "7" << BackupInterval::twelveHours;
        QTest::newRow("24") << "24" << BackupInterval::twentyFourHours;
        QTest::newRow("30") << "30" << BackupInterval::fortyEightHours;
        QTest::newRow("36") << "36" << BackupInterval::fortyEightHours;
        QTest::newRow("48") << "48" << BackupInterval::fortyEightHours;
        QTest::newRow("49") << "49" << BackupInterval::weekly;
        QTest::newRow("100") << "100" << BackupInterval::weekly;
        QTest::newRow("168") << "168" << BackupInterval::weekly;
        QTest::newRow("not a number") << "weekly" << BackupInterval::twentyFourHours;
        QTest::newRow("missing") << "" << BackupInterval::twentyFourHours;
    }
    void intervalSetting() {
        QFETCH(QString, stored);
        QFETCH(BackupInterval, interval);
        openLibrary(0);
        if (!stored.isEmpty()) setInterval(stored);
        QCOMPARE(loadBackupInterval(), interval);
    }

    // No library is opened here, so the default has to come back without a database to ask.
    void intervalWithoutADatabaseIsADay() { QCOMPARE(loadBackupInterval(), BackupInterval::twentyFourHours); }

    void backupNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("emergency");
        QTest::addColumn<bool>("regularShape");
        QTest::newRow("regular") << "backup_2026-12-26T09-05-07.123456.backup" << false << true << false << true;
        QTest::newRow("emergency") << "emergency_2024-05-01T10-00-00.000.backup" << false << true << true << false;
        // What makes an emergency backup is the start of the name, not the word somewhere in it.
        // This one is a backup, but without a time it lacks the regular shape too.
        QTest::newRow("emergency word inside") << "backup_emergency_x.backup" << false << true << false << false;
        QTest::newRow("a writer's file") << "notes.backup" << false << true << false << false;
        QTest::newRow("another extension") << "notes.backup.txt" << false << false << false << false;
        QTest::newRow("partial write") << "backup_2026-12-26T09-05-07.123456.backup.tmp" << false << false << false
                                       << false;
        QTest::newRow("a folder") << "old.backup" << true << false << false << false;
    }
    void backupNames() {
        QFETCH(QString, name);
        QFETCH(bool, isFolder);
        QFETCH(bool, backup);
        QFETCH(bool, emergency);
        QFETCH(bool, regularShape);
        const QString path = m_root->path() + '/' + name;
        // The entry has to exist on disk, since a folder and a file of the same name get different
        // answers.
        if (isFolder) QDir().mkpath(path);
        else writeTestFile(path, "x");
        QCOMPARE(isBackupFile(QFileInfo(path)), backup);
        // The && means isEmergencyBackup is asked only about entries that already passed
        // isBackupFile.
        QCOMPARE(backup && isEmergencyBackup(QFileInfo(path)), emergency);
        QCOMPARE(isRegularBackupName(name), regularShape);
    }

    void namesOfNewBackupsHaveTheirShape() {
        const LocalStamp s = LocalStamp::now();
        QVERIFY(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}$)").match(s.iso).hasMatch());
        QVERIFY(isRegularBackupName(backupFileName(false, s)));
        // Nothing is written under this name, so the answer has to come from the name alone.
        QVERIFY(isEmergencyBackup(QFileInfo(backupFileName(true, s))));
        // Compared in whole seconds, because the text carries microseconds while QDateTime stops
        // at milliseconds.
        QCOMPARE(QDateTime::fromString(s.iso, Qt::ISODateWithMs).toSecsSinceEpoch(), s.time.toSecsSinceEpoch());
    }

    // Regular backups compete for five places. Emergency backups, here older than all others, and
    // files with other names take no place and are never removed for age.
    void retentionKeepsFiveRegularAndEveryOtherFile() {
        openLibrary(1);
        const QString folder = backupsFolder();
        writeTestFile(folder + "/emergency_2020-01-01T00-00-00.000000.backup", "e1");
        writeTestFile(folder + "/emergency_2020-01-02T00-00-00.000000.backup", "e2");
        writeTestFile(folder + "/notes.backup", "the writer's own file");
        // Ends like a leftover but has no backup name in front of the .tmp, so the clean-up must
        // pass it by.
        writeTestFile(folder + "/notes.backup.tmp", "the writer's own file");
        QDir().mkpath(folder + "/old.backup");
        // What interrupted backups left behind goes with the next backup.
        const QStringList leftovers = {"backup_2019-01-01T00-00-00.000000.backup.tmp",
                                       "backup_2019-01-01T00-00-00.000000.backup.db.tmp",
                                       "backup_2019-01-01T00-00-00.000000.backup.db.tmp-journal",
                                       "emergency_2019-01-02T00-00-00.000000.backup.tmp"};
        for (const QString& name : leftovers) writeTestFile(folder + '/' + name, QByteArray(4096, 'x'));
        QStringList made;
        for (int i = 0; i < 7; ++i) {
            const auto path = createUnifiedBackup(false);
            QVERIFY(path);
            made << QFileInfo(*path).fileName();
        }
        const QStringList left = fileNames(folder);
        // Seven were made in order and five are kept, so made[0] and made[1] are gone and made[2]
        // to made[6] stay.
        for (int i = 0; i < 2; ++i) QVERIFY2(!left.contains(made[i]), qPrintable(made[i]));
        for (int i = 2; i < 7; ++i) QVERIFY2(left.contains(made[i]), qPrintable(made[i]));
        for (const char* kept : {"emergency_2020-01-01T00-00-00.000000.backup",
                                    "emergency_2020-01-02T00-00-00.000000.backup", "notes.backup",
                                    "notes.backup.tmp", "old.backup"})
            QVERIFY2(left.contains(kept), qPrintable(kept));
        for (const QString& name : leftovers) QVERIFY2(!left.contains(name), qPrintable(name));
        // Also covers the temporary files of the seven backups just made: the writer's own file is
        // the only .tmp allowed.
        for (const QString& name : left) QVERIFY2(!name.contains(".tmp") || name == "notes.backup.tmp", qPrintable(name));
    }

    // A library that fails integrity_check takes none of the five places,
    // and regular backups stop for the run; emergency backups go on.
    void aDamagedLibraryTakesNoKeptPlace() {
        openLibrary(200);
        QStringList kept;
        // All the places are filled first, so a sixth backup made by mistake would show by pushing
        // out the oldest.
        for (int i = 0; i < kRegularBackupsKept; ++i) kept << QFileInfo(*createUnifiedBackup(false)).fileName();
        const QString marker = readText(lastBackupMarkerPath());
        AppDatabase::resetInstance();
        {
            // The first page of the content table's tree, zeroed.
            AppDatabase db(databaseFilePath());
            // SQLite numbers pages from 1, so page n starts at (n - 1) * pageSize: root page 5
            // with 4096-byte pages starts at 16384. Page 1, with the file header and schema, stays
            // intact, so the file still opens and only the check finds the damage.
            const qint64 root = std::get<qint64>(
                *db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'content_metadatas'"));
            const qint64 pageSize = std::get<qint64>(*db.scalar("PRAGMA page_size"));
            db.close();
            QFile f(databaseFilePath());
            QVERIFY(f.open(QIODevice::ReadWrite) && f.seek((root - 1) * pageSize));
            // The write is buffered. The end of this block destroys the QFile, which flushes and
            // closes it before the backup reads the library.
            f.write(QByteArray(int(pageSize), '\0'));
        }
        QVERIFY(!createUnifiedBackup(false));
        QCOMPARE(count("backup_integrity_check_failed"), 1);
        // Damage is not retried as a failed write would be, since another snapshot would carry the
        // same damage.
        QCOMPARE(count("unified_backup_attempt_failed"), 0);
        QCOMPARE(fileNames(backupsFolder()), QStringList{".last_backup_timestamp"} + kept);
        // An unchanged marker means the failed run did not count as a backup.
        QCOMPARE(readText(lastBackupMarkerPath()), marker);
        QVERIFY(regularBackupsHeld());

        runScheduledBackup();
        QCOMPARE(count("unified_backup_skipped"), 0); // not due yet
        // Now a backup is due, so the hold is what stops it, and the skip is logged. Before this
        // the run ended at the due check and logged nothing.
        writeMarker("2000-01-01T00:00:00.000");
        runScheduledBackup();
        QCOMPARE(count("unified_backup_skipped"), 1);
        QCOMPARE(listBackups().size(), kRegularBackupsKept);
        // An emergency backup passes the hold and adds to the five regular ones instead of
        // replacing one.
        QVERIFY(createUnifiedBackup(true));
        QCOMPARE(listBackups().size(), kRegularBackupsKept + 1);
    }

    void aLibraryThatFailedTheStartupChecksIsNotBackedUp() {
        QDir().mkpath(dataFolder());
        writeTestFile(databaseFilePath(), QByteArray("not a database at all ").repeated(100));
        const recovery::StartupCheckOutcome outcome = recovery::runStartupHealthChecks(databaseFilePath());
        QVERIFY(outcome.recovery);
        // The recovery makes at least one emergency backup of its own, so its count is the
        // baseline for what follows.
        const int emergency = listBackups().size();
        QVERIFY(emergency >= 1);
        QVERIFY(!createUnifiedBackup(false));
        QCOMPARE(count("unified_backup_skipped"), 1);
        QCOMPARE(listBackups().size(), emergency);
        // Neither init nor cleanup resets this state, so the test clears it before the next one
        // starts.
        recovery::clearLastRecoveryResult();
        recovery::forgetDatabaseChecks();
    }

    void regularBackupNeedsTheDatabaseAndEmergencyDoesNot() {
        QDir().mkpath(dataFolder());
        QVERIFY(!createUnifiedBackup(false));
        QVERIFY(listBackups().isEmpty());
        QVERIFY(!QFileInfo::exists(lastBackupMarkerPath()));

        const auto emergency = createUnifiedBackup(true);
        QVERIFY(emergency);
        const BackupContents c = readBackupContents(*emergency);
        QCOMPARE(c.entries.size(), 0);
        QCOMPARE(c.manifest.value("is_emergency").toBool(), true);
        // An emergency backup leaves no marker, so it doesn't put off the next regular one.
        QVERIFY(!QFileInfo::exists(lastBackupMarkerPath()));
    }

    void emergencyBackupKeepsTheFileAsItLies() {
        QDir().mkpath(dataFolder());
        // 2200 bytes that lack SQLite's header string. Only a byte-for-byte copy can store them,
        // as a database snapshot has nothing to open.
        const QByteArray junk = QByteArray("not a database at all ").repeated(100);
        writeTestFile(databaseFilePath(), junk);
        const auto path = createUnifiedBackup(true);
        QVERIFY(path);
        const BackupContents c = readBackupContents(*path);
        extractBackupEntry(*path, *c.databaseEntry(), m_root->path() + "/out");
        // The text is plain ASCII, so the way through QString and back changes no byte.
        QCOMPARE(readText(m_root->path() + "/out").toUtf8(), junk);
        QVERIFY(!createUnifiedBackup(false)); // no snapshot of a file that is no database
    }

    void unwritableFolderFailsAfterThreeAttempts() {
        openLibrary(1);
        // A file at this path stops the folder from being created on every platform, with no need
        // to change permissions.
        writeTestFile(backupsFolder(), "a file where the folder should be");
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!createUnifiedBackup(false));
        QVERIFY(clock.elapsed() >= 300);
        // Three attempts leave three entries: the first two are logged as failed attempts, the
        // last as the failure of the whole backup.
        QCOMPARE(count("unified_backup_attempt_failed"), 2);
        QCOMPARE(count("unified_backup_failed"), 1);
    }

    void legacyBackupsAreRemovedAfterABackup() {
        openLibrary(1);
        writeTestFile(dataFolder() + "/backups/penmark_old.db", "legacy");
        writeTestFile(dataFolder() + "/settings_backups/a.json", "legacy");
        writeTestFile(dataFolder() + "/content_backups/b/c.json", "legacy");
        // There is no marker yet, so this run is due and makes a backup. The nested c.json shows
        // that the old folders are removed with all they hold.
        runScheduledBackup();
        QCOMPARE(listBackups().size(), 1);
        QVERIFY(!QFileInfo::exists(dataFolder() + "/backups/penmark_old.db"));
        QVERIFY(!QFileInfo::exists(dataFolder() + "/settings_backups"));
        QVERIFY(!QFileInfo::exists(dataFolder() + "/content_backups"));
    }
};

QTEST_GUILESS_MAIN(TestBackupService)
#include "tst_service.moc"
