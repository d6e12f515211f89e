#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFuture>
#include <stdexcept>
#include <type_traits>

// Runs the event loop until the future has finished (30 s at most) and gives
// its result; rethrows what it failed with.
template <class T> T awaited(QFuture<T> f, int timeoutMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!f.isFinished() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!f.isFinished()) throw std::runtime_error("the future did not finish in time");
    if constexpr (std::is_void_v<T>) f.waitForFinished();
    else return f.result();
}

// Whether the future finishes within the time, the event loop running meanwhile.
template <class T> bool finishes(QFuture<T> f, int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!f.isFinished() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return f.isFinished();
}
