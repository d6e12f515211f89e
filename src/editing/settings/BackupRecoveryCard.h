#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QStackedWidget;

namespace penmark::state {
class Container;
}

namespace penmark::editing {

// "Backup & Recovery": the automatic backup interval, and the buttons that
// back up now, export the library and restore a package. The buttons leave
// as signals; the page runs their flows.
class BackupRecoveryCard : public QWidget {
    Q_OBJECT
public:
    explicit BackupRecoveryCard(state::Container& c, QWidget* parent = nullptr);

signals:
    void manualBackupRequested();
    void exportRequested();
    void recoverRequested();

private:
    void showInterval();

    state::Container& m_c;
    QStackedWidget* m_intervalRow;
    QComboBox* m_interval;
};

} // namespace penmark::editing
