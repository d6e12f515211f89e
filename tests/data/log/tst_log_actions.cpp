/*
 * Checks the actions of a log viewer: saving a copy, clearing, copying to the clipboard and
 * listing the files. Saving, clearing and copying take a LogViewerState, which carries the folder,
 * the selected name, the loaded text and callbacks for messages, reloading and confirmation.
 * state() builds one whose callbacks record into members of the test class, so a test runs one
 * action and then compares files, messages and the reload count. init() resets those records
 * before every test and data row.
 */
#include "support/TestSupport.h"

#include "data/log/Log.h"
#include "data/log/LogActions.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtTest>
#include <memory>

using namespace penmark;

namespace {

// The marker text tells a missing file from an emptied one, a difference the clear test depends
// on.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QString kThreeLines = "first\n{\"a\":1,\"b\":[1]}\r\n  last  ";
// Only the line that is a JSON object is spread out, with two spaces per level and a blank line on
// either side. The other lines keep their spaces, and the carriage return after the object is
// gone.
const QString kThreeLinesPretty = "first\n\n{\n  \"a\": 1,\n  \"b\": [\n    1\n  ]\n}\n\n  last  ";

} // namespace

class TestLogActions : public QObject {
    Q_OBJECT

private slots:
    void init() {
        closeLogger();
        m_root = std::make_unique<TempDataRoot>();
        m_logs = m_root->path() + "/Logs";
        QVERIFY(QDir().mkpath(m_logs));
        m_messages.clear();
        m_reloads = 0;
    }
    void cleanup() {
        closeLogger();
        m_root.reset();
    }

    void savedCopyTakesASafeName_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("pretty");
        QTest::addColumn<QString>("savedAs");
        QTest::addColumn<QString>("content");
        QTest::newRow("day file") << "log_2026-12-26.log" << false << "log_2026-12-26.log.export.log" << kThreeLines;
        // The space and the slash each become an underscore, so the name is a single path
        // component; the two dots left in it no longer lead to the parent folder.
        QTest::newRow("spaces and slashes") << "my ../log.log" << false << "my_.._log.log.export.log" << kThreeLines;
        QTest::newRow("pretty") << "log_2026-12-26.log" << true << "log_2026-12-26.log.export.log"
                                << kThreeLinesPretty;
    }
    void savedCopyTakesASafeName() {
        QFETCH(QString, selected);
        QFETCH(bool, pretty);
        QFETCH(QString, savedAs);
        QFETCH(QString, content);
        LogViewerState s = state(selected);
        s.prettyJson = pretty;
        // No file of the selected name exists in the folder, so the copy can only come from the
        // loaded text in the state.
        saveLogCopy(s);
        QCOMPARE(QString::fromUtf8(contentOf(m_logs + '/' + savedAs)), content);
        QCOMPARE(m_messages, QStringList("Log saved: " + savedAs));
    }

    void clearAsksFirst_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<QString>("message");
        // Refusing changes nothing: no reload and no message.
        QTest::newRow("cancel") << "log_2026-12-26.log" << false << QByteArray("lines") << 0 << QString();
        QTest::newRow("clear") << "log_2026-12-26.log" << true << QByteArray("") << 1 << "Log cleared";
        // The missing file is not created by the attempt, and the viewer reloads so that its view
        // matches the folder.
        QTest::newRow("file gone") << "log_2026-12-25.log" << true << QByteArray("<missing>") << 1
                                   << "Could not clear log: the file no longer exists";
        QTest::newRow("name outside the folder") << "../outside.log" << true << QByteArray("keep") << 0
                                                 << "Could not clear log: not a log file name";
    }
    void clearAsksFirst() {
        QFETCH(QString, selected);
        QFETCH(bool, answer);
        QFETCH(QByteArray, after);
        QFETCH(int, reloads);
        QFETCH(QString, message);
        writeTestFile(m_logs + "/log_2026-12-26.log", "lines");
        // This file really exists at "../outside.log" as seen from the logs folder, so it is the
        // check of the name that turns the request down, not a missing file.
        writeTestFile(m_root->path() + "/outside.log", "keep");
        LogViewerState s = state(selected);
        s.confirmClear = [answer] { return answer; };
        clearLog(s);
        QCOMPARE(contentOf(m_logs + '/' + selected), after);
        QCOMPARE(m_reloads, reloads);
        QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList(message));
        QCOMPARE(contentOf(m_root->path() + "/outside.log"), QByteArray("keep"));
    }

    void copyPutsTheShownTextOnTheClipboard() {
        LogViewerState s = state("log_2026-12-26.log");
        s.prettyJson = true;
        copyLogToClipboard(s);
        QCOMPARE(QGuiApplication::clipboard()->text(), kThreeLinesPretty);
        QCOMPARE(m_messages, QStringList("Log copied to clipboard"));
    }

    void listsDayFilesNewestFirst() {
        // Created out of order, so the sorting has to come from the listing itself. The saved copy
        // and locations.json must be left out.
        for (const char* name : {"log_2026-12-24.log", "log_2026-12-26.log", "log_2026-12-26.log.export.log",
                                 "locations.json", "log_2026-12-25.log"})
            writeTestFile(m_logs + '/' + name, "x");
        QCOMPARE(listLogFiles(m_logs),
                 QStringList({"log_2026-12-26.log", "log_2026-12-25.log", "log_2026-12-24.log"}));
    }

private:
    // The callbacks capture this, so the state must not outlive the test object. confirmClear is
    // not set here; the clear test adds its own.
    LogViewerState state(const QString& selected) {
        LogViewerState s;
        s.logsFolder = m_logs;
        s.selectedFileName = selected;
        s.loadedText = kThreeLines;
        s.showShortMessage = [this](const QString& m) { m_messages << m; };
        s.reload = [this] { ++m_reloads; };
        return s;
    }

    std::unique_ptr<TempDataRoot> m_root;
    QString m_logs;
    QStringList m_messages;
    int m_reloads = 0;
};

// The clipboard needs a QGuiApplication, which the guiless variant of this macro does not create.
QTEST_MAIN(TestLogActions)
#include "tst_log_actions.moc"
