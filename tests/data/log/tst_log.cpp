/*
 * Checks the log from the call to the finished file: which events are written, how a line is laid
 * out, what is masked, and which old files are deleted. Tests of the file itself go through
 * logWarn and its siblings and read the result back from disk, while formatLogLine, redactText and
 * the naming functions are called directly. The logger is shared by the process and opens its file
 * on first use, so it is closed before and after each test, around the change of the temporary
 * root. Masking depends on environment variables, which EnvValue sets for one scope.
 */
#include "support/TestSupport.h"

#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "data/log/LogFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <memory>

using namespace penmark;
using namespace penmark::logformat;

// Makes the type known to Qt's meta-type system so that the lineFormat table can hold it in a
// column. The macro must stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(penmark::LogFields)
Q_DECLARE_METATYPE(std::optional<penmark::LogSource>)

namespace {

// Returns an empty string if the file cannot be opened, so a missing file shows up as a failed
// comparison later.
QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Sets an environment variable for one scope.
class EnvValue {
public:
    // The old value is read before the new one is set. The name is kept as a bare pointer, so it
    // must outlive the object, as a string literal does.
    EnvValue(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvValue() {
        // A null value means the variable was not set before, and it is unset again; a variable
        // that was set but empty is put back as empty.
        if (m_old.isNull()) qunsetenv(m_name);
        else qputenv(m_name, m_old);
    }

private:
    const char* m_name;
    QByteArray m_old;
};

// A fixed time, so that the expected lines can be spelled out: it appears as [2026-12-26]
// [09:05:07].
const QDateTime kAt(QDate(2026, 12, 26), QTime(9, 5, 7));

} // namespace

class TestLog : public QObject {
    Q_OBJECT

private slots:
    void init() {
        closeLogger();
        m_root = std::make_unique<TempDataRoot>();
    }
    void cleanup() {
        closeLogger();
        m_root.reset();
    }

    void firstLineOpensTodaysFileWithHeader() {
        // Written without initLogger, so the first line has to open the file and put the header in
        // by itself.
        logWarn("backup_delete_failed", {{"error", "disk full"}});
        const QString file = logsFolder() + '/' + logFileNameForToday();
        QCOMPARE(currentLogFile(), file);
        const QStringList lines = readAll(file).split('\n');
        const QString rule(80, QChar(0x2550));
        // Stops the test here if the file is too short, since the indexes below are not checked.
        QVERIFY(lines.size() >= 6);
        QCOMPARE(lines[0], QString());
        QCOMPARE(lines[1], rule);
        QVERIFY(QRegularExpression("^NEW SESSION: \\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}$")
                    .match(lines[2]).hasMatch());
        QCOMPARE(lines[3], rule);
        QCOMPARE(lines[4], QString());
        QVERIFY(lines[5].startsWith("[WARN] [App] ["));
        QVERIFY(lines[5].endsWith("'backup_delete_failed' | error: 'disk full'"));
    }

    void shippedLevelWritesOnlyWarnAndError() {
        QVERIFY(initLogger());
        logDebugEvent("debug_event");
        logInfo("info_event", {{"n", 1}});
        logWarn("warn_event");
        logError("error_event");
        const QString text = readAll(currentLogFile());
        QVERIFY(!text.contains("debug_event"));
        QVERIFY(!text.contains("info_event"));
        QVERIFY(text.contains("[WARN] [App]"));
        QVERIFY(text.contains("'error_event'"));
    }

    void laterRunContinuesTheDayFile() {
        logError("first_run");
        // Closing the logger stands for the end of a run; the next event opens the same day file
        // and appends a second header.
        closeLogger();
        logError("second_run");
        const QString text = readAll(logsFolder() + '/' + logFileNameForToday());
        QCOMPARE(text.count("NEW SESSION: "), 2);
        QVERIFY(text.indexOf("first_run") < text.indexOf("second_run"));
    }

    void locationsFileIsOrderedAndMasked() {
        const QString local = m_root->path() + "/Users/jane/AppData/Local";
        QVERIFY(QDir().mkpath(local));
        // Set before initLogger, which writes locations.json below this folder. The user name is
        // set as well, so that "jane" in the path is masked.
        EnvValue localAppData("LOCALAPPDATA", local.toLocal8Bit());
        EnvValue user("USER", "jane");
        EnvValue userName("USERNAME", "jane");
        QVERIFY(initLogger());
        const QString text = readAll(local + "/Quirewood/Penmark/Logs/locations.json");
        // Each key must be found after the one before it. A missing key gives -1, which is not
        // greater than the starting value either, so it fails too.
        qsizetype at = -1;
        for (const char* key : {"ts", "appDocumentsDir", "contentDir", "coversDir", "bundlesDir"}) {
            const qsizetype next = text.indexOf(QStringLiteral("  \"%1\": ").arg(key));
            QVERIFY2(next > at, key);
            at = next;
        }
        const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
        QVERIFY(o.value("coversDir").toString().endsWith("/Users/[user]/AppData/Local/Quirewood/Penmark/Data/covers"));
        QVERIFY(!text.contains("jane"));
    }

    void cleanUpDeletesOnlyOldDayFiles() {
        const QString logs = logsFolder();
        QVERIFY(QDir().mkpath(logs));
        // Eight and six days lie on either side of the age limit, with a day or more to spare for
        // the time the test takes.
        const QDateTime old = QDateTime::currentDateTime().addDays(-8);
        const QDateTime recent = QDateTime::currentDateTime().addDays(-6);
        // Age is taken from the modification time and not from the name: the file named 2020-01-07
        // is kept because it was changed recently. Old files that are not day files stay, among
        // them a saved copy whose name begins like one.
        const QList<std::tuple<QString, QDateTime, bool>> files = {
            {"log_2020-01-01.log", old, false},
            {"log_2020-01-07.log", recent, true},
            {"log_2020-01-01.log.export.log", old, true},
            {"notes.txt", old, true},
            {"locations.json", old, true},
        };
        for (const auto& [name, time, kept] : files) {
            QFile f(logs + '/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            // Data still in the buffer would be written on closing and renew the modification
            // time, so it is flushed before the time is set.
            f.flush();
            QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
        }
        cleanOldLogs(logs);
        for (const auto& [name, time, kept] : files)
            QVERIFY2(QFileInfo::exists(logs + '/' + name) == kept, qPrintable(name));
    }

    void dayFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDayFile");
        QTest::newRow("day file") << logFileNameFor(QDate(2025, 1, 1)) << true;
        QTest::newRow("saved copy") << "log_2025-01-01.log.export.log" << false;
        QTest::newRow("other text after") << "log_2025-01-01.log.bak" << false;
        QTest::newRow("short year") << "log_25-01-01.log" << false;
        QTest::newRow("locations") << "locations.json" << false;
    }
    void dayFileNames() {
        QFETCH(QString, name);
        QFETCH(bool, isDayFile);
        QCOMPARE(isDayLogFileName(name), isDayFile);
        // Month and day are padded to two digits, so names sort by date.
        QCOMPARE(logFileNameFor(QDate(2025, 3, 7)), QString("log_2025-03-07.log"));
    }

    void lineFormat_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("event");
        QTest::addColumn<LogFields>("data");
        QTest::addColumn<std::optional<LogSource>>("location");
        QTest::addColumn<QString>("expected");
        const QString head = "[2026-12-26] [09:05:07]";
        const std::optional<LogSource> none;

        // The first part of the source becomes the category, and the other two are joined by a dot
        // as the location. The event is quoted, while a value without spaces, such as boom, is
        // not.
        QTest::newRow("error with location")
            << "ERROR" << "ShortcutsManager.loadShortcuts: failed" << LogFields{{"error", "boom"}}
            << std::optional(LogSource{"UI", "ShortcutsManager", "loadShortcuts"})
            << "[ERROR] [UI] " + head +
                   " 'ShortcutsManager.loadShortcuts: failed' | location: ShortcutsManager.loadShortcuts"
                   " | error: boom";
        // Fields keep the order in which they were given, so file_name comes before error although
        // the alphabet would have it the other way round.
        QTest::newRow("caller's key order, snake keys, quoted value")
            << "WARN" << "backup_delete_failed"
            << LogFields{{"fileName", "backup_1.backup"}, {"error", "access denied"}} << none
            << "[WARN] [App] " + head + " 'backup_delete_failed' | file_name: backup_1.backup | error: 'access denied'";
        QTest::newRow("source sets the category and is not a field")
            << "WARN" << "x" << LogFields{{"source", "Settings"}, {"result", "controller_returned_false"}}
            << none << "[WARN] [Settings] " + head + " 'x' | result: controller_returned_false";
        QTest::newRow("source wins over category, which stays a field")
            << "WARN" << "x" << LogFields{{"category", "Files"}, {"source", "Db"}} << none
            << "[WARN] [Db] " + head + " 'x' | category: Files";
        // A source that is present but null still overrides the UI category of the location. With
        // no class name, the location is the operation alone.
        QTest::newRow("null source is App")
            << "WARN" << "x" << LogFields{{"source", QVariant()}} << std::optional(LogSource{"UI", "", "op"})
            << "[WARN] [App] " + head + " 'x' | location: op";
        QTest::newRow("identifying keys dropped in any case")
            << "WARN" << "x" << LogFields{{"contentId", "abc"}, {"title", "My Book"}, {"StackTrace", "s"}}
            << none << "[WARN] [App] " + head + " 'x'";
        // The package path is replaced by the stamp in its file name, and dbPath is dropped. A
        // null path is still written, as the word null.
        QTest::newRow("recovery package path gives its attempt stamp only")
            << "WARN" << "x"
            << LogFields{{"packagePath", "/r/Packages/attempt_2026-12-26T09-05-07.zip"},
                         {"dbPath", "/r/penmark.db"}, {"path", QVariant()}}
            << none << "[WARN] [App] " + head + " 'x' | recovery_attempt_id: 2026-12-26T09-05-07 | path: null";
        // A value that already has matching quotes gets no second pair; numbers and booleans are
        // written bare.
        QTest::newRow("empty value skipped, quoted value not requoted")
            << "WARN" << "x" << LogFields{{"empty", ""}, {"q", "'a b'"}, {"n", 3}, {"ok", true}} << none
            << "[WARN] [App] " + head + " 'x' | q: 'a b' | n: 3 | ok: true";
        // The JSON contains white space, so it is quoted as a whole like any other such value. Its
        // line breaks stay, and one log entry then spans several lines.
        QTest::newRow("map as JSON indented by eight")
            << "WARN" << "x" << LogFields{{"counts", QVariantMap{{"a", 1}}}} << none
            << "[WARN] [App] " + head + " 'x' | counts: '{\n        \"a\": 1\n}'";
        // A blank event leaves out even its quotes, but the data still makes a line. Without data,
        // as in the next row, the result is an empty string.
        QTest::newRow("blank event with data")
            << "INFO" << "  " << LogFields{{"n", 1}} << none << "[INFO] [App] " + head + " | n: 1";
        QTest::newRow("blank event without data") << "INFO" << " " << LogFields{} << none << QString();
    }
    void lineFormat() {
        QFETCH(QString, level);
        QFETCH(QString, event);
        QFETCH(LogFields, data);
        QFETCH(std::optional<LogSource>, location);
        QFETCH(QString, expected);
        QCOMPARE(formatLogLine(level, event, data, location, kAt), expected);
    }

    void masking_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The name is masked together with the separator before it, which comes out as a forward
        // slash. The other backslashes stay.
        QTest::newRow("windows path")
            << "C:\\Users\\jane\\Documents\\chapter1.docx" << "C:\\Users/[user]\\Documents\\[filename]";
        // "someone" is not the current user's name, so the part after Users is masked for its
        // position alone.
        QTest::newRow("users part without the name") << "/Users/someone/x" << "/Users/[user]/x";
        // The home folder set below is not under a Users folder, and is replaced as a whole.
        QTest::newRow("home folder") << "/srv/homes/h42/notes" << "[user_path]/notes";
        // Accented letters belong to the name, and the extension is matched in capitals too, so no
        // piece of the name is left behind.
        QTest::newRow("accented document name") << "saved Kapitel_für.PDF" << "saved [filename]";
        QTest::newRow("other extensions stay") << "cover.jpg" << "cover.jpg";
        QTest::newRow("empty") << "" << "";
    }
    void masking() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Both the Unix and the Windows variables are set, so the outcome does not depend on the
        // machine that runs the test.
        EnvValue user("USER", "jane");
        EnvValue userName("USERNAME", "jane");
        EnvValue home("HOME", "/srv/homes/h42");
        EnvValue profile("USERPROFILE", "/srv/homes/h42");
        QCOMPARE(redactText(text), expected);
    }

    void keyNamesAndQuoting() {
        QCOMPARE(logKeyName("filesCount"), QString("files_count"));
        // Each capital becomes an underscore and a small letter, except that none is put at the
        // start, and none is doubled after an existing underscore as in the next case.
        QCOMPARE(logKeyName("URL"), QString("u_r_l"));
        QCOMPARE(logKeyName("_Private"), QString("_private"));
        QCOMPARE(quoteLogValue(""), QString(""));
        // A single opening quote does not count as quoted, so the value is wrapped and begins with
        // two quotes.
        QCOMPARE(quoteLogValue("'a b"), QString("''a b'"));
        QCOMPARE(quoteLogValue("\"a b\""), QString("\"a b\""));
    }

private:
    std::unique_ptr<TempDataRoot> m_root;
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
