#pragma once

#include "data/log/Log.h"

#include <QApplication>
#include <QString>
#include <functional>

namespace penmark {

// The handlers of errors that nothing else caught. A framework error is one
// thrown while the toolkit delivered an event to a widget (building,
// painting, input); an asynchronous one was thrown by a queued call or a
// timer; the guarded-scope error escaped start-up itself or ended the
// process. All three write to the console and to the log; an error raised
// while one of them is at work is only printed.
class ErrorHandlers {
public:
    using LogSink = std::function<void(const QString& event, const LogFields& fields, const LogSource& source)>;
    using ConsoleSink = std::function<void(const QString& line)>;

    // Where entries and console lines go (the application log and the
    // console unless replaced).
    static void setLogSink(LogSink sink);
    static void setConsoleSink(ConsoleSink sink);
    static void resetSinks();

    static void onFrameworkError(const QString& error, const QString& stack);
    // Always true: the error counts as handled.
    static bool onUncaughtAsyncError(const QString& error, const QString& stack);
    static void onGuardedScopeError(const QString& error, const QString& stack);

    // Whether a handler is at work now.
    static bool isHandling();

    // Installs the console hook (qInstallMessageHandler, once per process)
    // and the terminate handler, and sets up the stall monitor.
    static void install();

    // True when the text (any case) names a failure to post to the main
    // thread; such errors and console lines count as stalls.
    static bool mentionsMainThreadStall(const QString& text);
};

// The application object: every event goes through notify, which turns an
// exception thrown while delivering it into a logged error instead of the
// end of the program.
class PenmarkApplication : public QApplication {
    Q_OBJECT
public:
    PenmarkApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace penmark
