/*
 * Asks the pending hook for the start-up recovery's outcome and, when it is worth telling, opens a
 * modal notice after a delay. Window and outcome are checked again when the timer fires, as either
 * may be gone by then. The clear hook runs only after the notice has closed.
 */
#include "app/startup/StartupNotices.h"

#include "app/shell/LibraryRepairNotice.h"

#include <QTimer>

namespace penmark {

StartupNotices::StartupNotices(QWidget* window, Hooks hooks, QObject* parent)
    : QObject(parent), m_window(window), m_hooks(std::move(hooks)) {}

bool StartupNotices::shouldTell(const RecoveryResult& result) {
    return !result.isSuccess() || result.method() != RecoveryMethod::none;
}

void StartupNotices::afterFirstFrame() {
    if (m_started) return;
    m_started = true;
    if (!m_window || !m_window->isVisible() || !m_hooks.pending) return;
    const auto outcome = m_hooks.pending();
    if (!outcome || !shouldTell(*outcome)) return;
    m_scheduled = true;
    QTimer::singleShot(kNoticeDelayMs, this, &StartupNotices::showPendingNotice);
}

void StartupNotices::showPendingNotice() {
    m_scheduled = false;
    if (!m_window || !m_window->isVisible()) return;
    const auto outcome = m_hooks.pending ? m_hooks.pending() : std::nullopt;
    if (!outcome || !shouldTell(*outcome)) return;
    shell::LibraryRepairNotice notice(*outcome, m_hooks.restart, m_window);
    ++m_shown;
    // exec() blocks until the notice closes, so the signal is queued first for the event loop
    // inside exec() to deliver.
    QTimer::singleShot(0, this, [this, n = &notice] { emit noticeOpened(n); });
    notice.exec();
    if (m_hooks.clear) m_hooks.clear();
    emit noticeClosed();
}

} // namespace penmark
