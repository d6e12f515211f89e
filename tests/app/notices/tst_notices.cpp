/*
 * Drives the notice, confirm and screen action functions in two ways: through real dialogs, which
 * a hook reads and clicks, and through a recording presenter that shows nothing. The hook is set
 * before the call that opens the dialog, and its findings arrive later through the event loop.
 * Tests with the recording presenter install it themselves and choose when the question is
 * answered. Each test runs over a fresh, visible screen, and the presenter is taken off again
 * afterwards.
 */
#include "NextModal.h"
#include "support/TestSupport.h"

#include "app/notices/Notices.h"
#include "app/notices/ScreenActions.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace penmark;

namespace {

// Holds copies of the dialog's texts, because the dialog is closed before the test compares them.
struct SeenDialog {
    QString title;
    QString icon;
    QString message;
    QStringList buttons;
};

// Waits for the next modal dialog, reads it, then clicks the button with the
// given text (or rejects it, as Escape would, when the text is empty).
void answerNextDialog(SeenDialog& seen, const QString& click) {
    // The hook runs after this function has returned. So the button text is captured by value,
    // while the result is captured by reference and must outlive the dialog.
    onNextModal(
        [&seen, click](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            QVERIFY(d);
            seen.title = d->findChild<QLabel*>("noticeTitle")->text();
            // The icon label may be absent, and then the icon text stays empty.
            if (auto* icon = d->findChild<QLabel*>("noticeIcon")) seen.icon = icon->text();
            seen.message = d->findChild<QLabel*>("noticeMessage")->text();
            QPushButton* target = nullptr;
            // The loop goes on after a match so that the full row of buttons is recorded in order.
            // The click waits until the loop is over, since it may close the dialog.
            for (QPushButton* b : d->findChildren<QPushButton*>()) {
                seen.buttons << b->text();
                if (b->text() == click) target = b;
            }
            // A text that matches no button also ends in a reject, so the dialog does not stay
            // open.
            if (target) target->click();
            else d->reject();
        },
        5);
}

// Records what the services asked for, and answers questions.
class RecordingPresenter : public NoticePresenter {
public:
    void notice(QWidget*, const QString& message, const QString& title, NoticeKind kind) override {
        // The kind is kept as its number so that one string list holds the whole notice; success
        // is "0".
        notices << QStringList{title, message, QString::number(int(kind))};
    }
    void confirm(QWidget*, const QString& title, const QString& body, const QString& label,
                 std::function<void(bool)> answered) override {
        questions << QStringList{title, body, label};
        // The answer is held back rather than given at once, which lets a test destroy the screen
        // in between.
        pending = std::move(answered);
    }
    // Answers the last question, as its dialog would, later.
    void answerWith(bool yes) {
        // The callback is taken out before it is called, so a question is answered at most once
        // and a new question asked from inside the callback is not wiped. With nothing pending
        // this does nothing.
        if (auto answered = std::exchange(pending, {})) answered(yes);
    }
    QList<QStringList> notices;
    QList<QStringList> questions;
    std::function<void(bool)> pending;
};

} // namespace

class TestNotices : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_screen = std::make_unique<QWidget>();
        m_screen->resize(400, 300);
        // The screen has to be visible, because notices for a hidden screen are dropped.
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }
    void cleanup() {
        // The presenter is a local of the test that set it, so the pointer must not stay for the
        // next test.
        setNoticePresenter(nullptr);
        m_screen.reset();
    }

    void noticesShowTheirTitleIconAndOk_data() {
        QTest::addColumn<std::function<void(QWidget*)>>("show");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        const auto add = [](const char* name, std::function<void(QWidget*)> f, const char* title, QChar icon) {
            QTest::newRow(name) << f << QString(title) << QString(icon);
        };
        add("success", [](QWidget* w) { showSuccessNotice(w, "Saved."); }, "Success", QChar(0xE86C));
        add("warning", [](QWidget* w) { showWarningDialog(w, "Saved."); }, "Warning", QChar(0xE002));
        add("message", [](QWidget* w) { showMessage(w, "Saved."); }, "Error", QChar(0xE000));
        // A title of its own replaces "Error" but leaves the error icon, so the icon follows the
        // kind and not the title.
        add("message with title", [](QWidget* w) { showMessage(w, "Saved.", "Import Failed"); }, "Import Failed",
            QChar(0xE000));
        add("given kind", [](QWidget* w) { showNoticeDialog(w, "Saved.", "Done", NoticeKind::success); }, "Done",
            QChar(0xE86C));
    }
    void noticesShowTheirTitleIconAndOk() {
        QFETCH(std::function<void(QWidget*)>, show);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        SeenDialog seen;
        answerNextDialog(seen, "OK");
        show(m_screen.get());
        // Shown over the screen, which goes on meanwhile.
        QTRY_COMPARE(seen.title, title);
        QCOMPARE(seen.icon, icon);
        QCOMPARE(seen.message, QString("Saved."));
        QCOMPARE(seen.buttons, QStringList("OK"));
    }

    void confirmAnswersOnlyForItsButton_data() {
        QTest::addColumn<QString>("click");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << "Delete" << true;
        QTest::newRow("cancel") << "Cancel" << false;
        // An empty text matches no button, so the dialog is rejected, and that counts as no.
        QTest::newRow("closed otherwise") << "" << false;
    }
    void confirmAnswersOnlyForItsButton() {
        QFETCH(QString, click);
        QFETCH(bool, answer);
        SeenDialog seen;
        answerNextDialog(seen, click);
        std::optional<bool> got;
        showConfirmDialog("Delete", m_screen.get(), "Delete 3 books?", "Delete Books", [&](bool yes) { got = yes; });
        // The call returns before the question is answered; the answer comes once the event loop
        // runs.
        QVERIFY(!got);
        QTRY_VERIFY(got);
        QCOMPARE(*got, answer);
        QCOMPARE(seen.title, QString("Delete Books"));
        QCOMPARE(seen.message, QString("Delete 3 books?"));
        QCOMPARE(seen.buttons, QStringList({"Cancel", "Delete"}));
    }

    void nothingForAScreenThatIsGone() {
        RecordingPresenter p;
        setNoticePresenter(&p);
        showSuccessNotice(nullptr, "x");
        m_screen->hide();
        showMessage(m_screen.get(), "x");
        std::optional<bool> got;
        showConfirmDialog("Clear", m_screen.get(), "b", "t", [&](bool yes) { got = yes; });
        // A question that cannot be shown is answered with no at once, so the caller is not left
        // waiting.
        QCOMPARE(got, std::optional(false));
        QVERIFY(p.notices.isEmpty());
        QVERIFY(p.questions.isEmpty());

        // Answered after the screen that asked is gone: the answer goes nowhere.
        auto screen = std::make_unique<QWidget>();
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        // Clears the false left from the hidden screen, so that an empty value at the end proves
        // the callback was not run.
        got.reset();
        showConfirmDialog("Clear", screen.get(), "b", "t", [&](bool yes) { got = yes; });
        QCOMPARE(p.questions.size(), 1);
        screen.reset();
        p.answerWith(true);
        QVERIFY(!got);
    }

    void screenActions() {
        RecordingPresenter p;
        setNoticePresenter(&p);
        copyPathToClipboard(m_screen.get(), "/data/package.zip");
        QCOMPARE(QApplication::clipboard()->text(), QString("/data/package.zip"));
        QCOMPARE(p.notices, QList<QStringList>({{"Success", "Path copied to clipboard", "0"}}));

        std::optional<bool> clear;
        confirmClearLog(m_screen.get(), [&](bool yes) { clear = yes; });
        // A no is passed on to the caller as false, not swallowed.
        p.answerWith(false);
        QCOMPARE(clear, std::optional(false));
        QCOMPARE(p.questions.first(),
                 QStringList({"Clear log", "This will erase the contents of the selected log file. Are you sure?",
                              "Clear"}));

        QStringList messages;
        const auto say = [&messages](const QString& m) { messages << m; };
        // An action without a function reports that it is coming soon, under its label.
        runQuickAction(m_screen.get(), {"stats", "", "Statistics", "", {}}, say);
        // An exception stops at the runner and becomes a message built from its text, here "Action
        // failed: boom".
        runQuickAction(m_screen.get(), {"x", "", "X", "", [](QWidget*) { throw std::runtime_error("boom"); }}, say);
        bool ran = false;
        runQuickAction(m_screen.get(), {"y", "", "Y", "", [&ran](QWidget*) { ran = true; }}, say);
        QVERIFY(ran);
        // Three actions ran but there are two messages: one that succeeds says nothing.
        QCOMPARE(messages, QStringList({"Statistics coming soon!", "Action failed: boom"}));
    }

private:
    std::unique_ptr<QWidget> m_screen;
};

QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
