#pragma once

#include "app/hub/Steps.h"
#include "app/import/ImportUi.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

// An import flow that goes on in later turns of the event loop, stage after
// stage, without waiting in a loop of its own: a stage ends by naming the
// next one (after a delay, or when a future has finished). Each stage runs
// guarded: what it throws fails the flow's future.
namespace penmark {

// The object the flows of a context run on: a holder of its container, so
// that they stop when the container goes.
QObject* flowContext(ImportContext& ctx);

template <class R> class Flow : public std::enable_shared_from_this<Flow<R>> {
public:
    explicit Flow(QObject* context) : m_context(context) { m_promise.start(); }

    QFuture<R> future() { return m_promise.future(); }
    QObject* context() const { return m_context; }
    bool ended() const { return m_ended; }

    // Runs the stage now.
    void run(const std::function<void()>& stage) {
        if (m_ended) return;
        try {
            stage();
        } catch (...) {
            fail(std::current_exception());
        }
    }
    // Runs the stage after ms milliseconds; 0 is the next turn of the event loop.
    void after(int ms, std::function<void()> stage) {
        QTimer::singleShot(ms, m_context, [self = this->shared_from_this(), stage = std::move(stage)] {
            self->run(stage);
        });
    }
    // Runs the stage with the future once it has finished.
    template <class T> void when(const QFuture<T>& future, std::function<void(const QFuture<T>&)> stage) {
        whenFinished<T>(m_context, future,
                        [self = this->shared_from_this(), stage = std::move(stage)](const QFuture<T>& done) {
                            self->run([&] { stage(done); });
                        });
    }

    // A callback that runs f with its arguments guarded, keeping the flow
    // alive until it has run.
    template <class F> auto callback(F f) {
        return [self = this->shared_from_this(), f = std::move(f)](auto&&... args) mutable {
            self->run([&] { f(args...); });
        };
    }

    void succeed()
        requires std::is_void_v<R>
    {
        if (m_ended) return;
        m_ended = true;
        m_promise.finish();
    }
    template <class V>
    void succeed(V&& value)
        requires(!std::is_void_v<R>)
    {
        if (m_ended) return;
        m_ended = true;
        m_promise.addResult(std::forward<V>(value));
        m_promise.finish();
    }
    void fail(std::exception_ptr error) {
        if (m_ended) return;
        m_ended = true;
        m_promise.setException(error);
        m_promise.finish();
    }

private:
    QObject* m_context;
    QPromise<R> m_promise;
    bool m_ended = false;
};

// The answer of a finished question: no for a question that closed without
// one or failed.
inline bool answeredYes(const QFuture<bool>& f) {
    try {
        return f.isFinished() && f.resultCount() > 0 && f.result();
    } catch (...) {
        return false;
    }
}

// Rethrows what the finished future failed with; nothing for a success.
template <class T> void rethrowFailure(const QFuture<T>& f) {
    Q_ASSERT(f.isFinished());
    QFuture<T> copy = f;
    copy.waitForFinished(); // finished already: only rethrows
}

} // namespace penmark
