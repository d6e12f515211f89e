#include "NextModal.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

void onNextModal(std::function<void(QWidget*)> check, int pollMs) {
    QTimer::singleShot(pollMs, [check = std::move(check), pollMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            onNextModal(check, pollMs);
            return;
        }
        check(modal);
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d == modal) d->reject();
    });
}
