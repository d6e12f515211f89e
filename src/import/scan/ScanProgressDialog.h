#pragma once

#include <QPointer>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

// The scanning dialog of the folder import and the check for changes: a
// spinner and a line that follows the scan. The writer cannot close it; the
// flow that opened it does.
namespace penmark::import {

// "Scanning folder..." without a counter; "Scanning 12 files..." while the
// total is unknown; "Scanning 12 / 40" once it is known.
QString scanProgressText(const QString& label, std::optional<int> found, std::optional<int> total);

class ScanProgressDialog {
public:
    // Opens over the context's window with the label alone, or with the
    // counters from 0. The first count of a dialog opened without counters
    // turns it to the counter form, under counterLabel.
    ScanProgressDialog(QWidget* context, const QString& label, bool withCounters,
                       const QString& counterLabel = QStringLiteral("Scanning"));
    ~ScanProgressDialog();
    ScanProgressDialog(const ScanProgressDialog&) = delete;
    ScanProgressDialog& operator=(const ScanProgressDialog&) = delete;

    void update(int found, std::optional<int> total);
    void close();
    bool isOpen() const { return m_surface; }
    QString text() const;

private:
    QString m_label;
    QString m_counterLabel;
    QPointer<QLabel> m_text;
    QPointer<QWidget> m_surface;
};

} // namespace penmark::import
