#pragma once

#include "app/hub/SectionPageTexts.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;

// "Deleting items...": the bar and line shown while books are deleted, and
// the runner that keeps it up for exactly as long as the deletion runs.
namespace penmark::hub {

// The dialog's content: a thin bar and the status line under it. Reports
// replace the shown progress; a 250 ms timer creeps the bar on while no
// report comes, so that a slow step never looks frozen.
class DeleteProgressView : public QWidget {
    Q_OBJECT
public:
    explicit DeleteProgressView(qint64 total, QWidget* parent = nullptr);

    void report(qint64 done, qint64 total);
    const hubtexts::DeleteProgress& progress() const { return m_progress; }
    QString line() const;
    // The bar runs without a value while finalizing.
    bool isIndeterminate() const;
    QProgressBar* bar() const { return m_bar; }
    void stop() { m_creep.stop(); }

signals:
    void progressChanged(const QString& line);

private:
    void creep();
    void display(const hubtexts::DeleteProgress& p);

    hubtexts::DeleteProgress m_progress;
    QElapsedTimer m_lastReport;
    QTimer m_creep;
    QProgressBar* m_bar;
    QLabel* m_line;
};

using DeleteProgressSink = std::function<void(qint64 done, qint64 total)>;
using DeleteWork = std::function<QFuture<qint64>(DeleteProgressSink)>;

// Opens the dialog over the context's window (neither Escape nor a click
// outside closes it), starts the work on the next turn of the event loop
// so the dialog paints first, and closes the dialog once the work is over,
// whether it succeeded or failed. The returned future follows the work's
// result or failure, 100 ms after the dialog has gone on success.
QFuture<qint64> runWithDeleteProgress(QWidget* context, qint64 total, DeleteWork work);

} // namespace penmark::hub
