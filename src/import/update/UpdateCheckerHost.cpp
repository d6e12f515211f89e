/*
 * Runs the start-up check as a chain of delayed steps: a timer calls run, the finished check
 * starts a short settling timer, and announce then reads the result from the notifier and fetches
 * the release notes before showing the notice. The window may go away between steps, so the later
 * ones test it again.
 */
#include "import/update/UpdateCheckerHost.h"

#include "app/update/UpdateService.h"
#include "import/update/UpdateDialog.h"

#include <QTimer>
#include <QWidget>

namespace penmark::import {

UpdateCheckerHost::UpdateCheckerHost(state::Container& c, QWidget* window, int startDelayMs)
    : QObject(window), m_c(c), m_window(window) {
    QTimer::singleShot(startDelayMs, this, &UpdateCheckerHost::run);
}

void UpdateCheckerHost::run() {
    // A window that is gone or hidden by now ends the chain here, without checked() being emitted.
    if (!m_window || !m_window->isVisible()) return;
    QPointer<UpdateCheckerHost> self(this);
    m_c.read(update::updateProvider).checkOnStartup([self] {
        if (!self) return;
        QTimer::singleShot(kSettleMs, self, &UpdateCheckerHost::announce);
    });
}

void UpdateCheckerHost::announce() {
    update::UpdateNotifier& notifier = m_c.read(update::updateProvider);
    const auto& result = notifier.value().lastResult;
    if (!result || !result->updateAvailable || !result->updateInfo ||
        result->updateInfo->version == m_announced) {
        emit checked();
        return;
    }
    // Set before the notes are fetched, so the same version is not announced twice.
    m_announced = result->updateInfo->version;
    // The callback keeps its own copy, as result may no longer be valid when the notes arrive.
    const update::UpdateManifest manifest = *result->updateInfo;
    QPointer<UpdateCheckerHost> self(this);
    notifier.fetchReleaseNotes([self, manifest](std::optional<QString> notes) {
        if (!self) return;
        if (self->m_window && self->m_window->isVisible())
            showUpdateNotice(self->m_window, self->m_c.read(update::updateProvider).client(),
                             manifest, notes, update::isStoreInstall());
        emit self->checked();
    });
}

void startUpdateCheckerHost(state::Container& c, QWidget* window) {
    if (window) new UpdateCheckerHost(c, window);
}

} // namespace penmark::import
