/*
 * Polls with single-shot timers, so the check runs from the event loop, including the nested one a
 * blocking dialog spins. Each tick handles the modal it finds, arms the next tick, or fails the
 * test at the deadline.
 */
#include "NextModal.h"

#include "ui/AdaptiveDialogPresenter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTest>
#include <QTimer>

namespace {

void closeEverythingOpen() {
    // Closing one surface can reveal another, so passes repeat until one finds nothing; 16 bounds
    // the loop if something refuses to close.
    for (int guard = 0; guard < 16; ++guard) {
        if (QWidget* surface = penmark::ui::AdaptiveDialogPresenter::current()) {
            penmark::ui::AdaptiveDialogPresenter::closeFrom(surface);
            continue;
        }
        bool closed = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                d->reject();
                closed = true;
            }
        if (!closed) return;
    }
}

void lookFor(std::function<void(QWidget*)> check, int pollMs, QDeadlineTimer deadline) {
    QTimer::singleShot(pollMs, [check = std::move(check), pollMs, deadline]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (deadline.hasExpired()) {
                QTest::qFail("No modal dialog opened in time", __FILE__, __LINE__);
                closeEverythingOpen();
                return;
            }
            lookFor(std::move(check), pollMs, deadline);
            return;
        }
        check(modal);
        // The check may have closed or deleted the modal, so the old pointer is only compared,
        // never dereferenced.
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d == modal) d->reject();
    });
}

} // namespace

void onNextModal(std::function<void(QWidget*)> check, int pollMs, int timeoutMs) {
    lookFor(std::move(check), pollMs, QDeadlineTimer(timeoutMs));
}
