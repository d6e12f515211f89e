#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

// Long work on the main thread, cut into steps that return to the event loop
// between them, so the window keeps painting.
namespace penmark {

// Runs step(0), step(1), ... step(count - 1), each in its own turn of the
// event loop, then finish(). A step that returns false ends the run early;
// finish() runs all the same. Nothing runs once context is gone.
inline void runSteps(QObject* context, int count, std::function<bool(int)> step, std::function<void()> finish) {
    struct Run {
        QPointer<QObject> context;
        int next = 0;
        int count = 0;
        std::function<bool(int)> step;
        std::function<void()> finish;
    };
    auto run = std::make_shared<Run>(Run{context, 0, count, std::move(step), std::move(finish)});
    auto turn = std::make_shared<std::function<void()>>();
    // The turn holds itself only through the timer's copy, so it is freed
    // when the run ends.
    std::weak_ptr<std::function<void()>> self = turn;
    *turn = [run, self] {
        if (run->next < run->count && run->step(run->next++) && run->next < run->count) {
            if (auto again = self.lock()) QTimer::singleShot(0, run->context, [again] { (*again)(); });
            return;
        }
        run->finish();
    };
    QTimer::singleShot(0, context, [turn] { (*turn)(); });
}

// Runs then(future) on context's thread once the future has finished, in a
// later turn of the event loop even when it has finished already. A
// continuation by the watcher's signal: nothing waits. Nothing runs once
// context is gone.
template <class T>
void whenFinished(QObject* context, const QFuture<T>& future, std::function<void(const QFuture<T>&)> then) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, then = std::move(then)] {
        watcher->deleteLater();
        then(watcher->future());
    });
    watcher->setFuture(future);
}

// A future that is finished already, with no value.
inline QFuture<void> finishedFuture() {
    QPromise<void> p;
    p.start();
    p.finish();
    return p.future();
}

// A future that is finished already, with the value.
template <class T> QFuture<T> readyFuture(T value) {
    QPromise<T> p;
    p.start();
    p.addResult(std::move(value));
    p.finish();
    return p.future();
}

// A future that is finished already, with a failure.
template <class T = void> QFuture<T> failedFuture(std::exception_ptr error) {
    QPromise<T> p;
    p.start();
    p.setException(error);
    p.finish();
    return p.future();
}

} // namespace penmark
