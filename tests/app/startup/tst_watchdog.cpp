#include "app/shell/BusyOverlay.h"
#include "ui/ThemeManager.h"
#include "app/startup/MainThreadWatchdog.h"

#include <QSignalSpy>
#include <QtTest>

using namespace penmark;

// The stall monitor and the busy overlay on a clock the test moves.
class WatchdogTest : public QObject {
    Q_OBJECT

    qint64 m_now = 1'000'000;
    MainThreadWatchdog::Clock clock() {
        return [this] { return m_now; };
    }

private slots:
    void init() { m_now = 1'000'000; }

    void stallsCountOnlyInsideTheWatchWindow() {
        MainThreadWatchdog w(clock());
        w.install();
        QSignalSpy changed(&w, &MainThreadWatchdog::lastStallChanged);
        w.recordStall();
        QVERIFY(!w.lastStall());
        QVERIFY(!w.stalledWithin(1'000'000));
        QCOMPARE(changed.count(), 0);

        w.openWatchWindow();
        QVERIFY(!w.stalledWithin(3000)); // nothing recorded yet
        m_now += 57'000;
        w.recordStall();
        QCOMPARE(w.lastStall(), std::optional<qint64>(m_now));
        QCOMPARE(changed.count(), 1);
        m_now += 2000; // 59 s after the window opened
        QVERIFY(w.stalledWithin(3000));
        QVERIFY(!w.stalledWithin(1000));
        w.recordStall();
        QCOMPARE(changed.count(), 2);
        // 61 s after the window opened, with no new call: closed.
        m_now += 2000;
        QVERIFY(!w.stalledWithin(100'000));
        w.recordStall();
        QCOMPARE(changed.count(), 2);
        // A later call reopens it.
        w.openWatchWindow();
        w.recordStall();
        QCOMPARE(changed.count(), 3);
    }

    void aHeartbeatGapAbove750msIsAStall() {
        MainThreadWatchdog w(clock());
        QVERIFY(!w.heartbeatActive());
        w.install();
        QVERIFY(!w.heartbeatActive()); // no window, no timer
        w.openWatchWindow();
        QVERIFY(w.heartbeatActive());
        m_now += 750;
        w.beat();
        QVERIFY(!w.lastStall());
        m_now += 751;
        w.beat();
        QCOMPARE(w.lastStall(), std::optional<qint64>(m_now));
        // Once the window has closed, the heartbeat stops by itself.
        m_now += 61'000;
        w.beat();
        QVERIFY(!w.heartbeatActive());
    }

    void theRealHeartbeatSeesABlockedLoop() {
        MainThreadWatchdog w;
        w.install();
        w.openWatchWindow();
        // A free loop for a few heartbeats: no event tells that a stall was
        // not seen, so this one waits on the clock, the shortest time that
        // lets the timer tick three times.
        QTest::qWait(3 * MainThreadWatchdog::kHeartbeatMs);
        QVERIFY(!w.lastStall());
        // The stall itself: the main thread blocked past the gap.
        QThread::msleep(900);
        QTRY_VERIFY(w.lastStall().has_value());
    }

    void oneStallShowsTheOverlayForAboutFourSeconds() {
        ui::ThemeManager::instance().apply(ThemeMode::light, 1.0);
        MainThreadWatchdog w(clock());
        w.install();
        QWidget overview;
        overview.resize(800, 600);
        overview.show();
        shell::BusyOverlay overlay(&overview, w);

        w.openWatchWindow();
        w.recordStall();
        QVERIFY(overlay.isRequested());
        QVERIFY(overlay.shouldShow());
        QVERIFY(overlay.isVisible());
        QCOMPARE(overlay.geometry(), overview.rect());
        QVERIFY(overlay.recheckPending());

        m_now += 2000; // first re-check: the stall is 2 s old, keep it
        overlay.recheck();
        QVERIFY(overlay.isVisible());
        QVERIFY(overlay.recheckPending());
        m_now += 2000; // second re-check: 4 s old, gone
        overlay.recheck();
        QVERIFY(!overlay.isRequested());
        QVERIFY(!overlay.isVisible());
    }

    void stallsEverySecondKeepTheOverlay() {
        ui::ThemeManager::instance().apply(ThemeMode::light, 1.0);
        MainThreadWatchdog w(clock());
        w.install();
        QWidget overview;
        overview.show();
        shell::BusyOverlay overlay(&overview, w);
        w.openWatchWindow();
        for (int second = 0; second < 10; ++second) {
            w.recordStall();
            m_now += 1000;
            if (second % 2 == 1) overlay.recheck();
            QVERIFY(overlay.isVisible());
        }
    }

    void noOverlayWithoutAWindowOrForAHiddenView() {
        MainThreadWatchdog w(clock());
        w.install();
        QWidget overview;
        overview.show();
        shell::BusyOverlay overlay(&overview, w);
        w.recordStall(); // outside a window: ignored
        QVERIFY(!overlay.isRequested());

        w.openWatchWindow();
        overview.hide();
        w.recordStall();
        QVERIFY(!overlay.isRequested());
        QVERIFY(!overlay.isVisible());
    }

    void theOverlayIsNotDrawnLongAfterTheLastStall() {
        MainThreadWatchdog w(clock());
        w.install();
        QWidget overview;
        overview.show();
        shell::BusyOverlay overlay(&overview, w);
        w.openWatchWindow();
        w.recordStall();
        m_now += 8001;
        QVERIFY(overlay.isRequested());
        QVERIFY(!overlay.shouldShow());
    }
};

QTEST_MAIN(WatchdogTest)
#include "tst_watchdog.moc"
