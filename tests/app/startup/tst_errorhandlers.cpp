/*
 * Checks how errors that escape event handlers, queued calls and guarded start-up code reach the
 * log and the console. Both sinks of ErrorHandlers are replaced before each test by lambdas that
 * append to m_entries and m_console, so the assertions read those lists instead of a log file. The
 * handlers and sinks are static and thus shared by the whole run: install() is called once, while
 * the sinks are set before and reset after each test. Errors come from a throwing widget, a zero
 * timer or a direct call to a handler.
 */
#include "app/startup/ErrorHandlers.h"
#include "app/startup/MainThreadWatchdog.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <stdexcept>

using namespace penmark;

namespace {

struct Entry {
    QString event;
    LogFields fields;
    LogSource source;
};

// A widget whose paint or custom event handling throws.
class Thrower : public QWidget {
public:
    std::function<void()> onCustom;

protected:
    // Qt delivers events of type QEvent::User and above here, so sending a bare
    // QEvent(QEvent::User) is enough to raise the exception in the middle of event delivery.
    void customEvent(QEvent*) override {
        if (onCustom) onCustom();
        throw std::runtime_error("boom in an event handler");
    }
};

} // namespace

class ErrorHandlersTest : public QObject {
    Q_OBJECT

    QList<Entry> m_entries;
    QStringList m_console;

private slots:
    void initTestCase() { ErrorHandlers::install(); }

    void init() {
        m_entries.clear();
        m_console.clear();
        ErrorHandlers::setLogSink([this](const QString& e, const LogFields& f, const LogSource& s) {
            m_entries.append({e, f, s});
        });
        ErrorHandlers::setConsoleSink([this](const QString& line) { m_console << line; });
    }
    // The sinks point at this object, and one test's sink also captures a local widget by
    // reference. Without the reset, an error raised after that test would call into a destroyed
    // widget.
    void cleanup() { ErrorHandlers::resetSinks(); }

    void anExceptionInAnEventHandlerIsLoggedOnce() {
        Thrower w;
        QEvent e(QEvent::User);
        // The exception must not reach this caller: sendEvent() returns normally, with false for
        // the event that failed.
        QVERIFY(!QCoreApplication::sendEvent(&w, &e));
        QCOMPARE(m_entries.size(), 1);
        QCOMPARE(m_entries[0].event, QStringLiteral("uncaught_framework_error"));
        QCOMPARE(m_entries[0].fields.value("error").toString(), QStringLiteral("boom in an event handler"));
        QVERIFY(m_entries[0].fields.contains("stack"));
        // The parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(m_entries[0].source, (LogSource{"App", "ErrorHandler", "framework_error"}));
        QCOMPARE(m_console.value(0), QStringLiteral("ERROR: boom in an event handler"));
        QVERIFY(m_console.value(1).startsWith(QStringLiteral("STACK: ")));
        QVERIFY(!ErrorHandlers::isHandling());

        // The flag is clear again: the next error is handled normally.
        QCoreApplication::sendEvent(&w, &e);
        QCOMPARE(m_entries.size(), 2);
    }

    void anErrorRaisedWhileLoggingIsOnlyPrinted() {
        Thrower second;
        // The first error calls this sink, which sends an event that throws while the first is
        // still being handled. That second error may only go to the console: if it were logged
        // too, it would call this sink again and never end. The append after sendEvent() then
        // gives exactly one entry.
        ErrorHandlers::setLogSink([&](const QString& e, const LogFields& f, const LogSource& s) {
            // Logging the first error delivers an event that throws again.
            QEvent again(QEvent::User);
            QCoreApplication::sendEvent(&second, &again);
            m_entries.append({e, f, s});
        });
        Thrower first;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&first, &e);
        QCOMPARE(m_entries.size(), 1);
        QVERIFY(m_console.contains(QStringLiteral("ERROR (recursive): boom in an event handler")));
        QVERIFY(!ErrorHandlers::isHandling());
    }

    void aLoggerThatFailsIsReportedOnTheConsole() {
        ErrorHandlers::setLogSink([](const QString&, const LogFields&, const LogSource&) {
            throw std::runtime_error("log file gone");
        });
        ErrorHandlers::onFrameworkError(QStringLiteral("first"), QStringLiteral("trace"));
        QVERIFY(m_console.contains(QStringLiteral("Failed to log error: log file gone")));
        QVERIFY(!ErrorHandlers::isHandling());
        // The asynchronous handler still returns true when logging itself has failed.
        QVERIFY(ErrorHandlers::onUncaughtAsyncError(QStringLiteral("second"), QString()));
        QVERIFY(m_console.contains(QStringLiteral("Failed to log async error: log file gone")));
    }

    void queuedCallsAndTimersReportAsynchronousErrors() {
        QTimer::singleShot(0, this, [] { throw std::runtime_error("late failure"); });
        // singleShot() only queues the lambda. QTRY_COMPARE turns the event loop until it has run
        // and thrown.
        QTRY_COMPARE(m_entries.size(), 1);
        QCOMPARE(m_entries[0].event, QStringLiteral("uncaught_async_error"));
        QCOMPARE(m_entries[0].source, (LogSource{"App", "ErrorHandler", "async_error"}));
        QCOMPARE(m_console.value(0), QStringLiteral("ASYNC ERROR: late failure"));
    }

    // The first two rows differ in letter case and in the final full stop, so the match has to
    // ignore case and accept a part of the text.
    void mainThreadPostingFailuresCountAsStalls_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stall");
        QTest::newRow("lower") << "Failed to post message to main thread." << true;
        QTest::newRow("capitals") << "FAILED TO POST MESSAGE TO MAIN THREAD" << true;
        QTest::newRow("runner window") << "Task_Runner_Window gone" << true;
        QTest::newRow("other") << "something else" << false;
    }
    void mainThreadPostingFailuresCountAsStalls() {
        QFETCH(QString, text);
        QFETCH(bool, stall);
        MainThreadWatchdog& w = MainThreadWatchdog::instance();
        w.openWatchWindow();
        QSignalSpy stalls(&w, &MainThreadWatchdog::lastStallChanged);
        // Through the asynchronous handler ...
        ErrorHandlers::onUncaughtAsyncError(text, QString());
        QCOMPARE(stalls.count(), stall ? 1 : 0);
        // ... and through the console hook.
        qDebug().noquote() << text;
        // The spy is not cleared in between, so a stall text counts 1 from the handler plus 1 from
        // qDebug(), while any other text stays at 0.
        QCOMPARE(stalls.count(), stall ? 2 : 0);
    }

    void theGuardedScopeLogsTheZoneError() {
        ErrorHandlers::onGuardedScopeError(QStringLiteral("Database not initialized."), QStringLiteral("frames"));
        QCOMPARE(m_entries.size(), 1);
        QCOMPARE(m_entries[0].event, QStringLiteral("uncaught_zone_error"));
        QCOMPARE(m_entries[0].fields.value("stack").toString(), QStringLiteral("frames"));
        QCOMPARE(m_entries[0].source, (LogSource{"App", "ErrorHandler", "zone_error"}));
    }
};

int main(int argc, char** argv) {
    // Has to be set before the application object is built, because Qt chooses its platform plugin
    // there. Widgets then work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PenmarkApplication app(argc, argv);
    ErrorHandlersTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_errorhandlers.moc"
