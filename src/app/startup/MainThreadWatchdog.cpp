/*
 * Measures the gaps between ticks of an event-loop timer: a tick can only run when the loop is
 * free, so a late one shows that the main thread was blocked. install() and openWatchWindow() may
 * come in either order; the second one starts the timer, provided the window is still open.
 */
#include "app/startup/MainThreadWatchdog.h"

#include <QCoreApplication>

namespace penmark {

namespace {
qint64 monotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
} // namespace

MainThreadWatchdog& MainThreadWatchdog::instance() {
    static MainThreadWatchdog* watchdog = new MainThreadWatchdog();
    return *watchdog;
}

MainThreadWatchdog::MainThreadWatchdog(Clock clock, QObject* parent)
    : QObject(parent), m_clock(clock ? std::move(clock) : Clock(monotonicMs)) {
    m_heartbeat.setInterval(kHeartbeatMs);
    m_heartbeat.setTimerType(Qt::CoarseTimer);
    connect(&m_heartbeat, &QTimer::timeout, this, &MainThreadWatchdog::beat);
}

void MainThreadWatchdog::install() {
    if (m_started) return;
    m_started = true;
    if (isWatching()) {
        m_lastBeat = now();
        m_heartbeat.start();
    }
}

void MainThreadWatchdog::openWatchWindow() {
    m_watchUntil = now() + kWatchWindowMs;
    if (!m_started) return;
    if (!m_heartbeat.isActive()) {
        // Seeds the gap, so that a stall before the very first tick is measured too.
        m_lastBeat = now();
        m_heartbeat.start();
    }
}

bool MainThreadWatchdog::isWatching() const { return m_watchUntil && now() < *m_watchUntil; }

void MainThreadWatchdog::recordStall() {
    if (!isWatching()) return;
    m_lastStall = now();
    emit lastStallChanged(*m_lastStall);
}

bool MainThreadWatchdog::stalledWithin(qint64 ms) const {
    return isWatching() && m_lastStall && now() - *m_lastStall <= ms;
}

void MainThreadWatchdog::beat() {
    const qint64 t = now();
    // Ticks at 0, 100 and 900 ms give a last gap of 800, which counts; exactly 750 does not.
    if (m_lastBeat && t - *m_lastBeat > kStallGapMs) recordStall();
    m_lastBeat = t;
    if (!isWatching()) {
        m_heartbeat.stop();
        m_lastBeat.reset();
    }
}

} // namespace penmark
