/*
 * Shows deletion progress and ties the dialog's life to an asynchronous piece of work. The runner
 * opens the view, starts the work from the event loop and feeds its reports into the view; when
 * the work ends it closes the dialog and settles the future the caller holds. Reports and the
 * timer both end in display, which keeps the stored progress, the bar and the line in step.
 */
#include "hub/sections/DeleteProgressDialog.h"

#include "ui/AdaptiveDialogPresenter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPromise>
#include <QVBoxLayout>
#include <memory>

namespace penmark::hub {

using namespace hubtexts;

namespace {
// The bar's steps: a tenth of a per cent is finer than the eye can tell.
constexpr int kBarSteps = 1000;
} // namespace

DeleteProgressView::DeleteProgressView(qint64 total, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("delete_progress"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("delete_progress_bar"));
    m_bar->setProperty("variant", QStringLiteral("linear"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(4);
    m_bar->setRange(0, kBarSteps);
    column->addWidget(m_bar);
    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("delete_progress_line"));
    m_line->setProperty("textRole", QStringLiteral("secondary"));
    column->addWidget(m_line);

    m_progress.total = total;
    // Must run before the first creep, which reads the time elapsed since this start.
    m_lastReport.start();
    display(m_progress);
    m_creep.setInterval(kCreepIntervalMs);
    connect(&m_creep, &QTimer::timeout, this, &DeleteProgressView::creep);
    m_creep.start();
}

// Restarting the clock makes the next creep measure its quiet time from this report.
void DeleteProgressView::report(qint64 done, qint64 total) {
    m_lastReport.restart();
    display(reportDeleteProgress(m_progress, done, total));
}

void DeleteProgressView::creep() { display(creepDeleteProgress(m_progress, m_lastReport.elapsed())); }

QString DeleteProgressView::line() const { return m_line->text(); }

bool DeleteProgressView::isIndeterminate() const { return m_bar->maximum() == 0; }

void DeleteProgressView::display(const DeleteProgress& p) {
    m_progress = p;
    // A range of 0 to 0 is Qt's busy bar without a value. Otherwise a progress of 0.25 gives
    // int(0.25 * 1000) = 250 of the 1000 steps.
    if (p.finalizing)
        m_bar->setRange(0, 0);
    else
        m_bar->setValue(int(p.progress * kBarSteps));
    const QString text = deleteProgressLine(p);
    // The bar has already been updated here; an unchanged line only skips the repaint and the
    // signal, so progressChanged tells of new text, not of each movement.
    if (text == m_line->text()) return;
    m_line->setText(text);
    // Bar and line paint at once, together: the last turn of a deletion
    // (its commit and the new hub state) gives the event loop no chance to
    // show "Finalizing" before the dialog closes.
    if (isVisible()) repaint();
    emit progressChanged(text);
}

QFuture<qint64> runWithDeleteProgress(QWidget* context, qint64 total, DeleteWork work) {
    // Shared because a QPromise cannot be copied, and the lambdas below need the same one until
    // the result is set.
    auto promise = std::make_shared<QPromise<qint64>>();
    promise->start();
    QFuture<qint64> result = promise->future();

    auto* view = new DeleteProgressView(total);
    // If the view is destroyed while the work runs, sink and close do nothing and the work goes
    // on.
    QPointer<DeleteProgressView> shown(view);
    ui::PresentOptions options;
    options.dismissOnClickOutside = false;
    options.dismissOnEscape = false;
    options.contentWidth = 320;
    ui::AdaptiveDialogPresenter::open(kDeleteProgressTitle, context, view, {}, {}, options);

    auto sink = [shown](qint64 done, qint64 all) {
        if (shown) shown->report(done, all);
    };
    auto close = [shown] {
        if (!shown) return;
        shown->stop();
        ui::AdaptiveDialogPresenter::closeFrom(shown);
    };
    QTimer::singleShot(0, qApp, [promise, work = std::move(work), sink, close] {
        QFuture<qint64> running;
        try {
            // The work may throw before it returns a future; the catch turns that into a failure
            // of the returned future.
            running = work(sink);
        } catch (...) {
            close();
            promise->setException(std::current_exception());
            promise->finish();
            return;
        }
        // Taking the future, not its value, makes this continuation run after an exception too, so
        // the dialog closes on failure as well.
        running.then(qApp, [promise, close](QFuture<qint64> f) {
            close();
            try {
                // result() rethrows the work's exception, which leads to the catch below, where
                // the promise finishes without the delay.
                const qint64 deleted = f.result();
                QTimer::singleShot(100, qApp, [promise, deleted] {
                    promise->addResult(deleted);
                    promise->finish();
                });
            } catch (...) {
                promise->setException(std::current_exception());
                promise->finish();
            }
        });
    });
    return result;
}

} // namespace penmark::hub
