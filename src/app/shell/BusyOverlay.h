#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace penmark {
class MainThreadWatchdog;
}
namespace penmark::ui {
class Spinner;
}

namespace penmark::shell {

// The dimming layer laid over a view while stalls keep coming during long
// library work: black at 25 % with a spinner and "Please wait. Your
// sections and books are loading". Raised by a stall, re-checked every
// 2 seconds while a stall was seen within 3 seconds, and never drawn more
// than 8 seconds after the last one.
class BusyOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kText = "Please wait. Your sections and books are loading";
    static constexpr int kRecheckMs = 2000;
    static constexpr qint64 kKeepWithinMs = 3000;
    static constexpr qint64 kDrawWithinMs = 8000;

    BusyOverlay(QWidget* covered, MainThreadWatchdog& watchdog);

    bool isRequested() const { return m_shown; }
    std::optional<qint64> stallTime() const { return m_stallTime; }
    // The overlay rule of a build: requested, a stall within 8 s, a time known.
    bool shouldShow() const;
    bool recheckPending() const { return m_timer.isActive(); }

    // The two steps, public so the timing can be driven by a test clock.
    void onStall(qint64 at);
    void recheck();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    QPointer<QWidget> m_covered;
    MainThreadWatchdog& m_watchdog;
    bool m_shown = false;
    std::optional<qint64> m_stallTime;
    QTimer m_timer;
    ui::Spinner* m_spinner;
};

} // namespace penmark::shell
