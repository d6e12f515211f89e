#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace penmark {

// Notices when the main thread stops answering while long library work runs
// (a hub reload, an import), and publishes the time of the latest stall. It
// watches only inside a window that such work opens; outside it nothing is
// recorded and no timer runs.
//
// The watch is a coarse heartbeat of the event loop: while the window is
// open a timer ticks every kHeartbeatMs, and a tick that arrives more than
// kStallGapMs after the previous one is a stall. The program never forces
// frames for it.
class MainThreadWatchdog : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kWatchWindowMs = 60'000;
    static constexpr qint64 kStallGapMs = 750;
    static constexpr int kHeartbeatMs = 100;

    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    static MainThreadWatchdog& instance();

    explicit MainThreadWatchdog(Clock clock = {}, QObject* parent = nullptr);

    // Marks the watch as set up for the run; later calls do nothing.
    void install();
    bool isInstalled() const { return m_started; }

    // Opens (or extends) the watch window: until now + 60 s.
    void openWatchWindow();
    // Notes the present time as the last stall, only inside the window.
    void recordStall();
    bool isWatching() const;
    // The end of the window, once one was opened.
    std::optional<qint64> watchUntil() const { return m_watchUntil; }
    // Inside the window, with a stall recorded at most ms ago.
    bool stalledWithin(qint64 ms) const;

    std::optional<qint64> lastStall() const { return m_lastStall; }
    qint64 now() const { return m_clock(); }
    // Whether the heartbeat timer runs (only while the window is open).
    bool heartbeatActive() const { return m_heartbeat.isActive(); }

    // One heartbeat: measures the gap since the previous one. Public so the
    // gap rule can be checked without waiting for real time.
    void beat();

signals:
    void lastStallChanged(qint64 at);

private:
    Clock m_clock;
    bool m_started = false;
    std::optional<qint64> m_lastStall;
    std::optional<qint64> m_watchUntil;
    std::optional<qint64> m_lastBeat;
    QTimer m_heartbeat;
};

} // namespace penmark
