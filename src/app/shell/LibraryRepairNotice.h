#pragma once

#include "data/records/ResultRecords.h"
#include "ui/Theme.h"

#include <QDialog>
#include <QFrame>
#include <QList>
#include <QPair>
#include <functional>

class QLabel;
class QPushButton;

namespace penmark::shell {

// The card inside the maintenance notice that names the diagnostic package;
// a click on the path copies it.
class DiagnosticPackageNotice : public QFrame {
    Q_OBJECT
public:
    explicit DiagnosticPackageNotice(const QString& packagePath, QWidget* parent = nullptr);
    QString packagePath() const { return m_path; }
    // Puts the path on the clipboard and confirms it.
    void copyPath();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitPath();
    QString m_path;
    QWidget* m_pathBox;
    QLabel* m_pathLabel = nullptr;
};

// "Library Maintenance": what the start-up check and repair did, its
// details, the diagnostic package when one was written, and "Restart App".
class LibraryRepairNotice : public QDialog {
    Q_OBJECT
public:
    // onRestart runs when "Restart App" is chosen, after the notice closed.
    LibraryRepairNotice(const RecoveryResult& result, std::function<void()> onRestart, QWidget* parent = nullptr);

    // The colour and text of the status message for an outcome.
    // The status's colour role, and its colour in the theme in force.
    static ui::ColorRole statusRole(const RecoveryResult& result);
    static QColor statusColor(const RecoveryResult& result);
    static QString statusMessage(const RecoveryResult& result);
    // The rows of "Maintenance Details": label and value.
    static QList<QPair<QString, QString>> detailRows(const RecoveryResult& result);

    QPushButton* restartButton() const { return m_restart; }
    QPushButton* openFolderButton() const { return m_openFolder; }
    DiagnosticPackageNotice* packageCard() const { return m_package; }
    const RecoveryResult& result() const { return m_result; }

private:
    RecoveryResult m_result;
    std::function<void()> m_onRestart;
    QPushButton* m_restart = nullptr;
    QPushButton* m_openFolder = nullptr;
    DiagnosticPackageNotice* m_package = nullptr;
};

} // namespace penmark::shell
