/*
 * Drives the logs dialog over files that each test writes itself, and checks the file list, the
 * text, the search marks and clearing. init() closes the logger and removes the log folder, then
 * openLogs() shows the dialog over the rig's window. The helpers look its parts up again in
 * whatever dialog is presented, so no pointer is kept from one dialog to the next. cleanup()
 * closes a dialog that is still open before the rig with its window goes. The last test works on
 * LogsDialogState alone, with no dialog.
 */
#include "support/Presented.h"
#include "support/SettingsRig.h"
#include "support/SnackBarRecorder.h"

#include "app/notices/Notices.h"
#include "hub/logs/LogsDialog.h"
#include "hub/logs/LogsDialogState.h"
#include "hub/logs/LogsView.h"
#include "ui/widgets/SearchField.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::hub;

namespace {

// Gives null when no dialog is presented. text() and view() below go through presented() directly,
// so they may be called only while one is open.
QComboBox* files() {
    return presented() ? presented()->findChild<QComboBox*>("log_files") : nullptr;
}
QPlainTextEdit* text() {
    return presented()->findChild<QPlainTextEdit*>("log_text");
}
LogsView* view() {
    return presented()->findChild<LogsView*>();
}

// Search marks are extra selections laid over the text, not changes to it, so this returns each
// match as the file spells it.
QStringList highlighted() {
    QStringList out;
    for (const QTextEdit::ExtraSelection& s : text()->extraSelections())
        out << s.cursor.selectedText();
    return out;
}

// Answers every question with the next scripted answer and writes down its
// title and text.
struct ScriptedQuestions : NoticePresenter {
    QList<bool> answers;
    QStringList asked;
    // Registers itself for its own lifetime, so it has to exist before the click that raises a
    // question.
    ScriptedQuestions() { setNoticePresenter(this); }
    ~ScriptedQuestions() override { setNoticePresenter(nullptr); }
    void notice(QWidget*, const QString&, const QString&, NoticeKind) override {}
    void confirm(QWidget*, const QString& title, const QString& body, const QString& confirmLabel,
                 std::function<void(bool)> answered) override {
        asked << title + " | " + body + " | " + confirmLabel;
        // With no answers left it says no, so a question too many changes nothing and still shows
        // up in asked.
        answered(answers.isEmpty() ? false : answers.takeFirst());
    }
};

} // namespace

class TestLogsDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsRig> m_rig;
    QString m_logs;

    void openLogs() {
        showLogsDialogFlow(&m_rig->window);
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Logs"));
    }
    void closeDialog() {
        if (QAbstractButton* b = presentedButton("Close")) b->click();
        // Waits until the dialog is really gone; the helpers would otherwise still find the old
        // one.
        QTRY_VERIFY(!presented());
    }

private slots:
    void init() {
        m_rig = std::make_unique<SettingsRig>();
        // The rig's own logger writes today's file; these tests lay out their own.
        closeLogger();
        m_logs = logsFolder();
        // The folder itself goes, not just its files: the "no folder" case depends on that, and
        // the other tests have it made again by writing a file.
        QDir(m_logs).removeRecursively();
    }
    void cleanup() {
        if (presented()) closeDialog();
        m_rig.reset();
    }

    void noFolderOrNoDayFileGivesANotice_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no folder") << false << "No logs folder found.";
        QTest::newRow("no day file") << true << "No log files found.";
    }
    void noFolderOrNoDayFileGivesANotice() {
        QFETCH(bool, folder);
        QFETCH(QString, notice);
        // app.log makes the folder exist without holding a day file, so the second notice is due
        // and not the first.
        if (folder) writeTestFile(m_logs + "/app.log", "x");
        openLogs();
        QCOMPARE(presented()->findChild<QLabel*>("logs_notice")->text(), notice);
    }

    void listsOnlyDayFilesNewestFirst() {
        // Two proper day names among near misses: no date, a month and day of one digit, and extra
        // text after the ending. Each file holds its own name, so the text shown tells which file
        // was read.
        for (const char* name :
             {"log_2024-03-08.log", "log_2024-03-09.log", "app.log", "log_2024-1-5.log",
              "log_2024-03-09.log.export.log", "log_2024-03-09.logx"})
            writeTestFile(m_logs + '/' + name, QByteArray("in ") + name);
        // Newer than the others by its name, so it would head the list if subfolders were
        // searched.
        writeTestFile(m_logs + "/old/log_2024-03-10.log", "sub");
        openLogs();
        QStringList offered;
        for (int i = 0; i < files()->count(); ++i)
            offered << files()->itemText(i);
        QCOMPARE(offered, (QStringList{"log_2024-03-09.log", "log_2024-03-08.log"}));
        QCOMPARE(files()->currentText(), QStringLiteral("log_2024-03-09.log"));
        QTRY_COMPARE(text()->toPlainText(), QStringLiteral("in log_2024-03-09.log"));

        files()->setCurrentIndex(1);
        // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the test emits it after moving the index.
        emit files()->activated(1);
        QTRY_COMPARE(text()->toPlainText(), QStringLiteral("in log_2024-03-08.log"));
    }

    void prettyAndSearchChangeWhatIsShown() {
        writeTestFile(m_logs + "/log_2024-03-09.log", "{\"a\":1}\nERROR one\nan Error two\n");
        openLogs();
        QTRY_VERIFY(!view()->showsEmpty());

        presented()->findChild<QToolButton*>("log_pretty")->click();
        // The JSON line is spread out with an indent of two and a blank line after it; "ERROR one"
        // is not JSON and stays as it is. The second click has to bring back the text as it is in
        // the file.
        QVERIFY(text()->toPlainText().startsWith("{\n  \"a\": 1\n}\n\nERROR one"));
        presented()->findChild<QToolButton*>("log_pretty")->click();
        QVERIFY(text()->toPlainText().startsWith("{\"a\":1}\nERROR one"));

        presented()->findChild<ui::SearchField*>("log_search")->setText("error");
        // The search ignores case: "error" finds both spellings, in the order of the text.
        QCOMPARE(highlighted(), (QStringList{"ERROR", "Error"}));
        presented()->findChild<ui::SearchField*>("log_search")->setText("");
        QVERIFY(highlighted().isEmpty());
    }

    void aLargeLogMarksTheMatchesInView() {
        QByteArray log;
        for (int i = 0; i < 20000; ++i)
            log += "line " + QByteArray::number(i) + " Error here\n";
        writeTestFile(m_logs + "/log_2024-03-09.log", log);
        openLogs();
        QTRY_VERIFY(!view()->showsEmpty());
        presented()->findChild<ui::SearchField*>("log_search")->setText("error");
        // Each of the 20000 lines holds one match, so fewer marks than that show that not the
        // whole text is marked at once.
        const qsizetype marked = text()->extraSelections().size();
        QVERIFY(marked > 0);
        QVERIFY(marked < 20000);
        QCOMPARE(highlighted().value(0), QStringLiteral("Error"));
        text()->verticalScrollBar()->setValue(text()->verticalScrollBar()->maximum());
        const QTextEdit::ExtraSelection lastMark = text()->extraSelections().last();
        QCOMPARE(lastMark.cursor.block().text(), QStringLiteral("line 19999 Error here"));
    }

    void clearEmptiesTheFileAfterTheQuestion() {
        SnackBarRecorder messages;
        const QString path = m_logs + "/log_2024-03-09.log";
        writeTestFile(path, "line\n");
        openLogs();
        QTRY_VERIFY(!view()->showsEmpty());
        ScriptedQuestions questions;
        // The first click on Clear is declined and the second confirmed, so one test covers both
        // ways out.
        questions.answers = {false, true};

        presented()->findChild<QPushButton*>("log_clear")->click();
        QCOMPARE(questions.asked.value(0),
                 QStringLiteral("Clear log | This will erase the contents of the selected log "
                                "file. Are you sure? | Clear"));
        // "line\n" is 5 bytes, so the file is untouched after the refusal.
        QCOMPARE(QFileInfo(path).size(), qint64(5));
        QVERIFY(!view()->showsEmpty());

        presented()->findChild<QPushButton*>("log_clear")->click();
        QTRY_VERIFY(view()->showsEmpty());
        QCOMPARE(QFileInfo(path).size(), qint64(0));
        QCOMPARE(messages.texts().value(0), QStringLiteral("Log cleared"));
    }

    void stateReadsOnlyWhenAsked() {
        const QString path = m_logs + "/log_2024-03-09.log";
        writeTestFile(path, "first");
        // Creating the state already reads the selected file; the test waits for "first" before it
        // changes the file underneath.
        LogsDialogState state(m_logs, {"log_2024-03-09.log"}, "log_2024-03-09.log");
        QTRY_COMPARE(state.content(), QStringLiteral("first"));
        writeTestFile(path, "second");
        state.togglePretty();
        state.setSearchText("s");
        // Leaves time for a read that the two calls above might have started. Without it the old
        // content would still be there simply because nothing had arrived yet.
        QTest::qWait(20);
        QCOMPARE(state.content(), QStringLiteral("first"));
        state.refresh();
        QTRY_COMPARE(state.content(), QStringLiteral("second"));
        // Selecting a file that doesn't exist must end the reading and leave empty content, not
        // the text of the file before.
        state.select("log_gone.log");
        QTRY_VERIFY(!state.isReading());
        QVERIFY(state.content().isEmpty());
    }
};

QTEST_MAIN(TestLogsDialog)
#include "tst_logs_dialog.moc"
