/*
 * Catches errors nobody else handled and sends them to the log and the console. Exceptions thrown
 * during event delivery arrive through PenmarkApplication::notify, which sorts them into framework
 * and asynchronous errors; those that end the process arrive through the terminate handler. Qt's
 * own messages pass through a third hook, which watches for signs of a main-thread stall. One
 * shared flag keeps an error raised during handling from starting another round, and the two sinks
 * can be replaced to capture the output.
 */
#include "app/startup/ErrorHandlers.h"

#include "app/startup/MainThreadWatchdog.h"
#include "data/db/Errors.h"
#include "platform/Process.h"

#include <QEvent>
#include <cstdio>
#include <exception>

namespace penmark {

namespace {

// Shared by the framework and the asynchronous handler, so an error of either kind that arrives
// while the other is at work counts as recursive and is only printed.
bool g_handling = false;
QtMessageHandler g_previousMessageHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

// A static inside a function is built on first use, so the sink is ready however early an error
// arrives. An empty sink means the normal log.
ErrorHandlers::LogSink& logSink() {
    static ErrorHandlers::LogSink sink;
    return sink;
}
ErrorHandlers::ConsoleSink& consoleSink() {
    static ErrorHandlers::ConsoleSink sink;
    return sink;
}

void console(const QString& line) {
    if (consoleSink()) consoleSink()(line);
    else logToConsole(line);
}

void logEntry(const QString& event, const LogFields& fields, const LogSource& source) {
    if (logSink()) logSink()(event, fields, source);
    else logError(event, fields, source);
}

// Clears the flag however the handler ends.
struct HandlingScope {
    HandlingScope() { g_handling = true; }
    ~HandlingScope() { g_handling = false; }
};

QString describe(std::exception_ptr ep) {
    // std::terminate can be called with no exception in flight, for example when a joinable
    // std::thread is destroyed; the pointer is then null, and rethrowing it would be undefined.
    if (!ep) return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(ep);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

// Despite the name, no message is dropped: each one is checked for a stall and then passed on, to
// the earlier handler if there is one and to stderr otherwise.
void filterDebugOutput(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (ErrorHandlers::mentionsMainThreadStall(message)) MainThreadWatchdog::instance().recordStall();
    if (g_previousMessageHandler) {
        g_previousMessageHandler(type, context, message);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

[[noreturn]] void onTerminate() {
    ErrorHandlers::onGuardedScopeError(describe(std::current_exception()), platform::currentStackTrace(1));
    if (g_previousTerminate) g_previousTerminate();
    // A terminate handler must not return, so this ends the process when there is no earlier
    // handler or that one comes back.
    std::abort();
}

// Errors of queued calls and timers are the asynchronous kind; everything
// else was thrown while a widget handled an event.
bool isAsynchronousEvent(const QEvent* event) {
    // A null event counts as synchronous and so ends in onFrameworkError. A slot that throws on a
    // QTimer's timeout arrives as Timer and a queued signal as MetaCall, both asynchronous; a
    // throw from a mouse press is not.
    if (!event) return false;
    switch (event->type()) {
    case QEvent::Timer:
    case QEvent::MetaCall:
    case QEvent::DeferredDelete:
    case QEvent::SockAct:
    case QEvent::SockClose:
        return true;
    default:
        return false;
    }
}

} // namespace

void ErrorHandlers::setLogSink(LogSink sink) { logSink() = std::move(sink); }
void ErrorHandlers::setConsoleSink(ConsoleSink sink) { consoleSink() = std::move(sink); }
void ErrorHandlers::resetSinks() {
    logSink() = {};
    consoleSink() = {};
}

bool ErrorHandlers::isHandling() { return g_handling; }

bool ErrorHandlers::mentionsMainThreadStall(const QString& text) {
    // The text is lowered first, so the patterns below must be written in lower case to match at
    // all.
    const QString lower = text.toLower();
    return lower.contains(QLatin1String("task_runner_window")) ||
           lower.contains(QLatin1String("post message to main thread"));
}

void ErrorHandlers::onFrameworkError(const QString& error, const QString& stack) {
    // Must come before HandlingScope: the scope sets the flag, and its destructor would clear it
    // while the outer handler is still running.
    if (g_handling) {
        console(QStringLiteral("ERROR (recursive): ") + error);
        return;
    }
    HandlingScope scope;
    console(QStringLiteral("ERROR: ") + error);
    console(QStringLiteral("STACK: ") + stack);
    // A throw from the log or the watchdog ends as a console line here; letting it out would send
    // it through the catch block of notify, where it would escape into Qt.
    try {
        logEntry(QStringLiteral("uncaught_framework_error"), {{"error", error}, {"stack", stack}},
                 LogSource{"App", "ErrorHandler", "framework_error"});
        if (mentionsMainThreadStall(error)) MainThreadWatchdog::instance().recordStall();
    } catch (const std::exception& e) {
        console(QStringLiteral("Failed to log error: ") + errorText(e));
    } catch (...) {
        console(QStringLiteral("Failed to log error: unknown exception"));
    }
}

bool ErrorHandlers::onUncaughtAsyncError(const QString& error, const QString& stack) {
    if (g_handling) {
        console(QStringLiteral("ASYNC ERROR (recursive): ") + error);
        // The error counts as handled on both paths, even when logging it failed.
        return true;
    }
    HandlingScope scope;
    console(QStringLiteral("ASYNC ERROR: ") + error);
    try {
        logEntry(QStringLiteral("uncaught_async_error"), {{"error", error}, {"stack", stack}},
                 LogSource{"App", "ErrorHandler", "async_error"});
        if (mentionsMainThreadStall(error)) MainThreadWatchdog::instance().recordStall();
    } catch (const std::exception& e) {
        console(QStringLiteral("Failed to log async error: ") + errorText(e));
    } catch (...) {
        console(QStringLiteral("Failed to log async error: unknown exception"));
    }
    return true;
}

void ErrorHandlers::onGuardedScopeError(const QString& error, const QString& stack) {
    // This neither tests nor sets the handling flag, so an error that ends the process is still
    // logged when it strikes in the middle of another handler.
    try {
        logEntry(QStringLiteral("uncaught_zone_error"), {{"error", error}, {"stack", stack}},
                 LogSource{"App", "ErrorHandler", "zone_error"});
    } catch (...) {
        // The log itself failed while reporting an error: there is nowhere
        // left to report that, and the handler must not throw.
    }
}

void ErrorHandlers::install() {
    MainThreadWatchdog::instance().install();
    static bool hooked = false;
    // The hooks go in once. A second round would get filterDebugOutput and onTerminate back as the
    // "previous" handlers, and each would then call itself without end. The watchdog's install
    // above runs on every call.
    if (hooked) return;
    hooked = true;
    g_previousMessageHandler = qInstallMessageHandler(filterDebugOutput);
    g_previousTerminate = std::set_terminate(onTerminate);
}

PenmarkApplication::PenmarkApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Qt does not support exceptions passing through its event loop, so each delivery is wrapped here
// and the loop carries on after a throw.
bool PenmarkApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // std::current_exception is valid only inside the catch block, so the text is taken here
        // and the handlers receive plain strings.
        const QString error = describe(std::current_exception());
        const QString stack = platform::currentStackTrace(1);
        if (isAsynchronousEvent(event)) ErrorHandlers::onUncaughtAsyncError(error, stack);
        else ErrorHandlers::onFrameworkError(error, stack);
        // The receiver did not finish, so the event is reported as not handled.
        return false;
    }
}

} // namespace penmark
