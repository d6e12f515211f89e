#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

// Long work on the main thread hands the event loop a turn between its
// chunks, so the window keeps painting and queued work (a registry save, a
// scan's messages) runs.
namespace penmark {

inline void yieldToEventLoop() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// Waits while the event loop runs.
inline void waitWithEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace penmark
