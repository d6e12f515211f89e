#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace penmark::ui {
class Spinner;
}

namespace penmark::state {
class Container;
}

namespace penmark::editing {

// "Backup & Recovery": the automatic backup interval, and the buttons that
// back up now, export the library and restore a package. The buttons leave
// as signals; the page runs their flows. While an export is being written,
// "Export Data" is disabled with a spinner beside it.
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
    void showExportRunning(bool running);

    state::Container& m_c;
    QStackedWidget* m_intervalRow;
    QComboBox* m_interval;
    QPushButton* m_export = nullptr;
    QWidget* m_exportingRow = nullptr;
    ui::Spinner* m_exporting = nullptr;
};

} // namespace penmark::editing
