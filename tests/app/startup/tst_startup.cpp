/*
 * Runs the real start sequence on a temporary data root and checks its order, its outcome and what
 * it leaves behind. Tests steer it through StartupSteps, setting only the functions they need in
 * order to record, fail or interfere at a chosen point. Database, instance lock, theme and logger
 * are shared by the whole process, so each test sets up its TempDataRoot before Startup runs and
 * ends the run with shutdown(). Work that follows the first frame, such as the maintenance notice
 * and the backup, needs a turning event loop, which the QTRY macros and spies provide.
 */
#include "app/shell/AlreadyRunningScreen.h"
#include "app/shell/AppRoot.h"
#include "app/shell/LibraryRepairNotice.h"
#include "app/startup/ErrorHandlers.h"
#include "app/startup/InstanceLock.h"
#include "app/startup/Startup.h"
#include "app/hub/HubProviders.h"
#include "data/backup/BackupFiles.h"
#include "data/backup/BackupService.h"
#include "data/db/AppDatabase.h"
#include "data/folders/DataFolders.h"
#include "ui/ThemeManager.h"
#include "data/log/Log.h"
#include "data/recovery/StartupChecks.h"
#include "data/recovery/StartupRecovery.h"
#include "data/settings/Settings.h"
#include "LibraryFiles.h"
#include "support/TestSupport.h"
#include "NextModal.h"
#include "LockHolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <iostream>
#include <string>

using namespace penmark;
using testlock::LockHolder;
using testlock::readText;

namespace {

// Steps that note what they saw of the lock and the database file.
struct Watch {
    QStringList order;
    // Turns false at the first step that runs without the lock and stays false, so one check at
    // the end speaks for all noted steps.
    bool lockHeldThroughout = true;
    // Latched in the same way. It covers the database step too, because that step is noted before
    // it opens anything.
    bool databaseMissingBeforeOpen = true;

    void note(const QString& name) {
        order << name;
        lockHeldThroughout = lockHeldThroughout && InstanceLock::instance().isHeld();
        databaseMissingBeforeOpen = databaseMissingBeforeOpen && !QFile::exists(databaseFilePath());
    }
};

// The steps keep a reference to w, so the Watch must outlive the Startup that owns them. The
// defaults are captured by value because the lambdas are called after this function has returned.
// Only the legacy layout and the database steps go on to the real work; the other three just leave
// their name.
StartupSteps watchedSteps(Watch& w) {
    StartupSteps s;
    const StartupSteps d = StartupSteps::defaults();
    s.moveLegacyLayout = [&w, d] {
        w.note("legacy_layout");
        d.moveLegacyLayout();
    };
    s.preloadSecurePaths = [&w] { w.note("secure_paths"); };
    s.migrateImportRegistry = [&w] { w.note("import_registry"); };
    s.runHealthChecks = [&w] { w.note("health_checks"); };
    // The return type must be spelled out: a deduced one would drop the reference and return an
    // AppDatabase by value.
    s.startDatabase = [&w, d]() -> AppDatabase& {
        w.note("database");
        return d.startDatabase();
    };
    return s;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

    const QRegularExpression m_lockContent{QStringLiteral(R"(^(\d+)\n\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}$)")};

private slots:
    // A failed check returns from the test before its shutdown(), so whatever is still open is
    // closed here. The database goes before the lock, because once the lock is free another
    // process may open the library.
    void cleanup() {
        closeLogger();
        if (AppDatabase::isInitialized()) AppDatabase::resetInstance();
        InstanceLock::instance().release();
    }

    void theLibraryIsOpenedOnlyWithTheLockHeld() {
        TempDataRoot root;
        Watch watch;
        Startup startup(watchedSteps(watch));
        QCOMPARE(startup.run(), Startup::Outcome::running);
        QCOMPARE(watch.order, (QStringList{"legacy_layout", "secure_paths", "import_registry", "health_checks",
                                           "database"}));
        QVERIFY(watch.lockHeldThroughout);
        QVERIFY(watch.databaseMissingBeforeOpen);
        // The trace also shows the stages around the steps. Handlers and log come before the lock,
        // so a refused start can already be logged; theme, root and window come after the
        // database.
        QCOMPARE(startup.trace(), (QStringList{"handlers", "log", "lock", "legacy_layout", "secure_paths",
                                               "import_registry", "health_checks", "database", "theme", "root",
                                               "window", "first_frame"}));

        // The database exists now, created at the current schema version.
        QVERIFY(QFile::exists(databaseFilePath()));
        QCOMPARE(AppDatabase::instance().userVersion(), 17);

        const QString lockFile = InstanceLock::lockFilePath();
        const auto match = m_lockContent.match(readText(lockFile));
        QVERIFY(match.hasMatch());
        QCOMPARE(match.captured(1).toLongLong(), QCoreApplication::applicationPid());

        QVERIFY(startup.root());
        QCOMPARE(startup.root()->windowTitle(), QStringLiteral("Penmark"));
        QVERIFY(startup.root()->isVisible());
        QTRY_VERIFY(startup.firstFrameShown());
        // After the first frame the pages load: an empty library gets its
        // default page.
        QTRY_COMPARE(AppDatabase::instance().query(QStringLiteral("SELECT id FROM hub_pages")).size(), 1);
        QCOMPARE(std::get<QString>(
                     AppDatabase::instance().query(QStringLiteral("SELECT id FROM hub_pages")).first().at(0)),
                 QStringLiteral("default-page"));

        // After shutdown() both must be gone, the lock file and the open database, or the next
        // start in this process would meet remains of this one.
        startup.shutdown();
        QVERIFY(!QFile::exists(lockFile));
        QVERIFY(!AppDatabase::isInitialized());
    }

    void aSecondStartShowsOnlyTheAlreadyRunningScreen() {
        TempDataRoot root;
        LockHolder running;
        QVERIFY(running.waitLocked());
        const QString lockFile = InstanceLock::lockFilePath();
        // Kept to prove that the refused start changes nothing in the holder's file, neither while
        // it runs nor when it shuts down.
        const QString before = readText(lockFile);

        Watch watch;
        Startup startup(watchedSteps(watch));
        QCOMPARE(startup.run(), Startup::Outcome::secondInstance);
        // No step may have run: without the lock even the move of the old layout would touch files
        // the other process is using.
        QVERIFY(watch.order.isEmpty());
        QVERIFY(!startup.root());
        QVERIFY(!AppDatabase::isInitialized());
        QVERIFY(!QFile::exists(databaseFilePath()));
        // Not even the data folder is created by a refused start.
        QVERIFY(!QDir(dataFolder()).exists());
        QCOMPARE(readText(lockFile), before);

        shell::AlreadyRunningScreen* screen = startup.alreadyRunningScreen();
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("already_running_title"))->text(),
                 QStringLiteral("Penmark is Already Running"));
        // "Exit" ends the run with exit code 0.
        QTimer::singleShot(0, screen->exitButton(), &QPushButton::click);
        QCOMPARE(QCoreApplication::exec(), 0);
        startup.shutdown();
        // shutdown() must leave the lock file alone here, since this process never held the lock.
        QCOMPARE(readText(lockFile), before);
    }

    void theMaintenanceNoticeFollowsTheFirstFrameOnce_data() {
        QTest::addColumn<RecoveryResult>("outcome");
        QTest::addColumn<bool>("told");
        QTest::newRow("healthy") << RecoveryResult::success(RecoveryMethod::none) << false;
        QTest::newRow("repaired") << RecoveryResult::success(RecoveryMethod::repair) << true;
        QTest::newRow("fresh") << RecoveryResult::success(RecoveryMethod::fresh) << true;
        // A recovery that failed is told too, with its message.
        QTest::newRow("failed") << RecoveryResult::failure(QStringLiteral("copy failed")) << true;
    }
    void theMaintenanceNoticeFollowsTheFirstFrameOnce() {
        QFETCH(RecoveryResult, outcome);
        QFETCH(bool, told);
        TempDataRoot root;
        // Stands in for the stored outcome. The healthy row has a value as well, so the notice
        // must depend on what the outcome says and not on there being one.
        std::optional<RecoveryResult> pending = outcome;
        int clears = 0;
        StartupSteps steps;
        // Both functions work on the local variable. Once it is cleared, a second question finds
        // nothing left to tell.
        steps.pendingRecovery = [&] { return pending; };
        steps.clearPendingRecovery = [&] {
            ++clears;
            pending.reset();
        };
        Startup startup(steps);
        QElapsedTimer sinceFirstFrame;
        connect(&startup, &Startup::firstFrame, this, [&] { sinceFirstFrame.start(); });
        // Starts below the accepted range, so a delay that was never measured fails the check as
        // well.
        qint64 delay = -1;
        QString shownMessage;
        QCOMPARE(startup.run(), Startup::Outcome::running);
        // Connecting after run() is early enough, because the notice is due only some time after
        // the first frame and needs the event loop to open.
        connect(startup.notices(), &StartupNotices::noticeOpened, this, [&](QWidget* notice) {
            delay = sinceFirstFrame.elapsed();
            shownMessage = notice->findChild<QLabel*>(QStringLiteral("status_message"))->text();
            static_cast<QDialog*>(notice)->reject();
        });
        QTRY_VERIFY(startup.firstFrameShown());
        if (told) {
            QTRY_COMPARE_WITH_TIMEOUT(startup.notices()->noticesShown(), 1, 3000);
            // A delay of 450 ms passes, 449 fails for coming too soon after the first frame, and
            // 1500 fails for coming too late.
            QVERIFY2(delay >= 450 && delay < 1500, qPrintable(QString::number(delay)));
            QCOMPARE(shownMessage, shell::LibraryRepairNotice::statusMessage(outcome));
            // Polled, because the outcome may be cleared on a later turn of the loop than the one
            // that counted the notice.
            QTRY_COMPARE(clears, 1);
            // Asked again (the window's parts rebuilt): not told again, as
            // nothing is scheduled that could tell it.
            startup.notices()->afterFirstFrame();
            QVERIFY(!startup.notices()->noticeScheduled());
            QCOMPARE(startup.notices()->noticesShown(), 1);
        } else {
            // The first frame decided it: no notice is on its way.
            QVERIFY(!startup.notices()->noticeScheduled());
            QCOMPARE(startup.notices()->noticesShown(), 0);
            QCOMPARE(clears, 0);
        }
        startup.shutdown();
    }

    void aDamagedLibraryIsRepairedAndTheWriterToldOnce() {
        TempDataRoot root;
        // The library is written before Startup has run, so its folder has to be made here.
        ensureDataFolders();
        const QString path = databaseFilePath();
        testlib::makeLibrary(path, 400);
        const qint64 size = QFileInfo(path).size();
        // Zeroes 16384 bytes from the middle on. In a file of 400000 bytes these would be bytes
        // 200000 to 216383. The SQLite header at the start stays intact, so the file still looks
        // like a database and the damage has to be found by checking its content.
        testlib::overwrite(path, size / 2, QByteArray(16384, '\0'));

        Startup startup;
        QElapsedTimer sinceFirstFrame;
        connect(&startup, &Startup::firstFrame, this, [&] { sinceFirstFrame.start(); });
        QCOMPARE(startup.run(), Startup::Outcome::running);
        qint64 delay = -1;
        QString title;
        connect(startup.notices(), &StartupNotices::noticeOpened, this, [&](QWidget* notice) {
            delay = sinceFirstFrame.elapsed();
            title = notice->windowTitle();
            static_cast<QDialog*>(notice)->reject();
        });
        QTRY_COMPARE_WITH_TIMEOUT(startup.notices()->noticesShown(), 1, 5000);
        QCOMPARE(title, QStringLiteral("Library Maintenance"));
        QVERIFY2(delay >= 450 && delay < 1500, qPrintable(QString::number(delay)));
        // The repair must keep the damaged file: a copy lies in the folder for corrupted libraries
        // while the path itself holds a sound one.
        QVERIFY(!testlib::filesIn(recovery::corruptedFolder()).isEmpty());
        QCOMPARE(testlib::rawValue(path, "PRAGMA integrity_check"), QStringLiteral("ok"));
        // Told once: the outcome is gone after the notice.
        QTRY_VERIFY(!recovery::pendingRecoveryOutcome());
        startup.notices()->afterFirstFrame();
        QVERIFY(!startup.notices()->noticeScheduled());
        QCOMPARE(startup.notices()->noticesShown(), 1);
        startup.shutdown();
        // The theme manager outlives this test, so the theme is put back for the tests that
        // follow.
        ui::ThemeManager::instance().apply(ThemeMode::light, 1.0);
    }

    void aLibraryThatCannotBeCheckedStopsStartUpUntouched() {
        TempDataRoot root;
        ensureDataFolders();
        const QString path = databaseFilePath();
        testlib::makeLibrary(path, 50);
        // Taken before the other connection locks the file, as the measure for "untouched".
        const QByteArray digest = testlib::digestOf(path);
        // Another program holds the file locked for writing.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        // A busy file must not be mistaken for a damaged one. If it were, the start would go on to
        // repair or replace a healthy library that another program is writing.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        Startup startup;
        QString told;
        // Registered before run(), because the failure dialog opens inside that call. The texts of
        // its labels are collected for the checks below.
        onNextModal([&](QWidget* w) {
            for (auto* l : w->findChildren<QLabel*>()) told += l->text() + '\n';
        }, 10);
        QCOMPARE(startup.run(), Startup::Outcome::failed);
        QVERIFY(!startup.root());
        QVERIFY2(told.contains(QStringLiteral("penmark.db")), qPrintable(told));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // Compared only after the other connection has rolled back and closed, so nothing stands
        // in the way of reading the file.
        QCOMPARE(testlib::digestOf(path), digest);
        QVERIFY(testlib::filesIn(recovery::corruptedFolder()).isEmpty());
        startup.shutdown();
    }

    void aLibraryLockedAfterTheChecksStopsStartUpWithTheLockedMessage() {
        TempDataRoot root;
        ensureDataFolders();
        const QString path = databaseFilePath();
        testlib::makeLibrary(path, 20);
        const QByteArray digest = testlib::digestOf(path);
        // The checks pass; then another program starts writing.
        sqlite3* other = nullptr;
        StartupSteps steps;
        // The real checks run first and the lock is taken right after them, which places it
        // exactly between the checks and the opening of the database. The connection stays open
        // until run() has returned.
        steps.runHealthChecks = [&] {
            StartupSteps::defaults().runHealthChecks();
            sqlite3_open(path.toUtf8().constData(), &other);
            sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        };
        Startup startup(steps);
        QString told;
        onNextModal([&](QWidget* w) {
            for (auto* l : w->findChildren<QLabel*>()) told += l->text() + '\n';
        }, 10);
        QCOMPARE(startup.run(), Startup::Outcome::failed);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QVERIFY(!startup.root());
        QVERIFY(!AppDatabase::isInitialized());
        QVERIFY2(told.contains(QStringLiteral("is locked by another program")), qPrintable(told));
        QVERIFY2(told.contains(QDir::toNativeSeparators(path)), qPrintable(told));
        // The writer must be told the cause. The message about a missing database would only
        // describe what follows from it.
        QVERIFY2(!told.contains(QStringLiteral("Database not initialized")), qPrintable(told));
        QCOMPARE(testlib::digestOf(path), digest);
        startup.shutdown();
    }

    void restartReleasesTheLibraryBeforeTheNewStart() {
        TempDataRoot root;
        Startup startup;
        QCOMPARE(startup.run(), Startup::Outcome::running);
        QVERIFY(InstanceLock::instance().isHeld());
        // "Restart App" leaves the event loop; nothing is started yet.
        QTimer::singleShot(0, [] {
            // The new process is this test program again. With --hold-lock its main() goes to
            // holdLockMain() instead of running all the tests a second time.
            restartApplication(QStringList{QStringLiteral("--hold-lock"), QStringLiteral("--restarted")});
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(isRestartRequested());
        // Leaving the event loop closes nothing yet; that is left to shutdown(), which has to do
        // it in the right order.
        QVERIFY(AppDatabase::isInitialized());
        // The way out closes the library, lets the lock go, then starts the
        // new process, which takes the lock only because it is free.
        startup.shutdown();
        QVERIFY(!AppDatabase::isInitialized());
        QVERIFY(!InstanceLock::instance().isHeld());
        QVERIFY(!isRestartRequested());
        // The file next to the lock is the sign that the new process got through. The long limit
        // allows for a whole program start.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(InstanceLock::lockFilePath() + QStringLiteral(".restarted")), 10000);
    }

    void aBackupDueAfterALoadIsDroppedWhenTheLibraryCloses() {
        TempDataRoot root;
        ensureDataFolders();
        testlib::makeLibrary(databaseFilePath(), 20);
        Startup startup;
        QCOMPARE(startup.run(), Startup::Outcome::running);
        // No backup marker yet, so a backup is due once the hub has loaded.
        QTRY_COMPARE(startup.container()->read(state::contentHubProvider).loadStatus(),
                     ContentHubNotifier::LoadStatus::loaded);
        // The hub asks for the backup on the next turn of the loop after the
        // load; a timer started after that one runs after it.
        QTimer afterLoad;
        afterLoad.setSingleShot(true);
        QSignalSpy turned(&afterLoad, &QTimer::timeout);
        afterLoad.start(0);
        QVERIFY(turned.wait());
        // Comes while the backup is still waiting for its delay to pass.
        startup.shutdown();
        QVERIFY(!InstanceLock::instance().isHeld());
        // The library is closed and free for the next start: nothing may
        // write a backup of it from this run any more. A backup still due
        // would run before a timer of the same delay started now.
        QTimer due;
        due.setSingleShot(true);
        // Qt's default coarse timer may be off by 5 percent, so for a delay of 1000 ms it could
        // fire 50 ms early, before a backup that was still due. A precise timer rules that out.
        due.setTimerType(Qt::PreciseTimer);
        QSignalSpy passed(&due, &QTimer::timeout);
        due.start(backup::kBackupDelayAfterLoadMs);
        // The limit lies 5 seconds above the delay, so the wait ends by the timer's signal and not
        // by running out.
        QVERIFY(passed.wait(backup::kBackupDelayAfterLoadMs + 5000));
        QVERIFY(backup::listBackups().isEmpty());
    }

    void noLibraryMeansNoWindow() {
        TempDataRoot root;
        StartupSteps steps;
        // Fails in place of opening the library. The return type is needed because a lambda that
        // only throws would otherwise be deduced to return void.
        steps.startDatabase = []() -> AppDatabase& {
            throw StateError(QStringLiteral("Database not initialized. Call AppDatabase.initialize() first."));
        };
        Startup startup(steps);
        QString told;
        onNextModal([&](QWidget* w) {
            for (auto* l : w->findChildren<QLabel*>()) told += l->text() + '\n';
        }, 10);
        QCOMPARE(startup.run(), Startup::Outcome::failed);
        QVERIFY(!startup.root());
        QVERIFY(told.contains(QStringLiteral("Database not initialized. Call AppDatabase.initialize() first.")));
        const QString log = readText(currentLogFile());
        // The exception is logged under the name used by the handler for the guarded scope, so it
        // has left the step and ended the start there.
        QVERIFY2(log.contains(QStringLiteral("uncaught_zone_error")), qPrintable(log));
        startup.shutdown();
        // The lock was taken before the database step failed, so shutdown() has to release it
        // after a failed start too.
        QVERIFY(!QFile::exists(InstanceLock::lockFilePath()));
    }

    void theWindowTakesTheStoredThemeMode() {
        TempDataRoot root;
        ensureDataFolders();
        {
            // Writes the setting through a short session of its own. It must be fully closed
            // before Startup opens the same library, as there is one AppDatabase per process.
            // Settings was given a pointer to the database and is therefore closed first.
            AppDatabase& db = AppDatabase::initialize(databaseFilePath());
            Settings::init(&db);
            // The stored number 2 must come back as ThemeMode::dark below.
            QVERIFY(Settings::write(QStringLiteral("theme_mode_v1"), qint64(2)));
            Settings::close();
            AppDatabase::resetInstance();
        }
        Startup startup;
        QCOMPARE(startup.run(), Startup::Outcome::running);
        QCOMPARE(startup.root()->themeMode(), ThemeMode::dark);
        // The mode has to arrive in three places: the root's own value, the shared theme and the
        // palette the window is painted with.
        QCOMPARE(ui::ThemeManager::instance().theme().brightness, ui::Brightness::dark);
        QCOMPARE(startup.root()->palette().color(QPalette::Window), ui::windowBackgroundFor(ThemeMode::dark));
        startup.shutdown();
        ui::ThemeManager::instance().apply(ThemeMode::light, 1.0);
    }

    void failingBestEffortStepsAreLoggedAndStartUpGoesOn() {
        TempDataRoot root;
        StartupSteps steps;
        // These three steps may fail without ending the start, unlike the database step, whose
        // exception leads to Outcome::failed. Each failure has to leave its own entry in the log.
        steps.preloadSecurePaths = [] { throw PenmarkError(QStringLiteral("keyring gone")); };
        steps.migrateImportRegistry = [] { throw PenmarkError(QStringLiteral("bad json")); };
        steps.loadThemeMode = []() -> ThemeMode { throw PenmarkError(QStringLiteral("no settings")); };
        Startup startup(steps);
        QCOMPARE(startup.run(), Startup::Outcome::running);
        const QString log = readText(currentLogFile());
        QVERIFY(log.contains(QStringLiteral("secure_path_preload_failed")));
        QVERIFY(log.contains(QStringLiteral("import_registry_migration_failed")));
        QVERIFY(log.contains(QStringLiteral("theme_load_failed")));
        // With no stored mode to read, the start falls back to the system's theme.
        QCOMPARE(startup.root()->themeMode(), ThemeMode::system);
        startup.shutdown();
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PenmarkApplication app(argc, argv);
    // Handled before any test runs, because the restart test and the lock holders need a process
    // that only takes the lock.
    if (app.arguments().contains(QStringLiteral("--hold-lock"))) return testlock::holdLockMain();
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
