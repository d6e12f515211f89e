#pragma once

#include "data/records/ResultRecords.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace penmark {

// What happens once the main window has drawn its first frame: the
// "Library Maintenance" notice about half a second later when the start-up
// recovery repaired, restored or replaced the library, or failed. Told once
// per run; when no window is shown then, the outcome stays pending.
class StartupNotices : public QObject {
    Q_OBJECT
public:
    static constexpr int kNoticeDelayMs = 500;

    struct Hooks {
        std::function<std::optional<RecoveryResult>()> pending;
        std::function<void()> clear;
        std::function<void()> restart;
    };

    StartupNotices(QWidget* window, Hooks hooks, QObject* parent = nullptr);

    // Runs the steps after the first frame; later calls do nothing.
    void afterFirstFrame();

    // Whether an outcome is worth telling: any failure, and a success that
    // changed the library.
    static bool shouldTell(const RecoveryResult& result);

    bool noticeScheduled() const { return m_scheduled; }
    int noticesShown() const { return m_shown; }

signals:
    void noticeOpened(QWidget* notice);
    void noticeClosed();

private:
    void showPendingNotice();
    QPointer<QWidget> m_window;
    Hooks m_hooks;
    bool m_started = false;
    bool m_scheduled = false;
    int m_shown = 0;
};

} // namespace penmark
