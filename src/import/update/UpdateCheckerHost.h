#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace penmark::state {
class Container;
}

namespace penmark::import {

// The start-up update check: once, a while after the first frame and while
// the window is still shown, it checks (unless a check of this run is less
// than 6 hours old) and announces a newly found version with the update
// notice. A failed check shows nothing.
class UpdateCheckerHost : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 3000;
    static constexpr int kSettleMs = 100;

    // Lives as long as the window.
    UpdateCheckerHost(state::Container& c, QWidget* window, int startDelayMs = kStartDelayMs);

    const QString& announcedVersion() const { return m_announced; }

signals:
    // The check ended, with or without a notice.
    void checked();

private:
    void run();
    void announce();

    state::Container& m_c;
    QPointer<QWidget> m_window;
    QString m_announced;
};

// Starts the host over the window once its first frame is drawn.
void startUpdateCheckerHost(state::Container& c, QWidget* window);

} // namespace penmark::import
