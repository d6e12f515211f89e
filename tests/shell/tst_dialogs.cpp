/*
 * Checks the shell's message boxes, adaptive dialogs and sheets, library maintenance notice and
 * already-running screen by building them and reading their child widgets. Opening a modal dialog
 * or a presentation does not return until it has closed, so the tests queue their checks and
 * clicks first, through onNextModal or a zero timer, and open it afterwards. Flags and captured
 * values then prove that the queued code really ran. The light theme is applied once, before any
 * test reads a colour from it.
 */
#include "NextModal.h"
#include "app/shell/AdaptiveDialogPresenter.h"
#include "app/shell/AlreadyRunningScreen.h"
#include "app/shell/AppInfo.h"
#include "app/shell/Icons.h"
#include "app/shell/LibraryRepairNotice.h"
#include "app/shell/MessageDialog.h"
#include "app/shell/ThemeManager.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using namespace penmark;
using namespace penmark::shell;

namespace {

// The search is recursive, so labels nested at any depth are included.
QStringList labelTexts(const QWidget* w) {
    QStringList out;
    for (auto* l : w->findChildren<QLabel*>()) out << l->text();
    return out;
}

QString support() { return QString::fromLatin1(kSupportEmail); }

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The data functions read currentTheme() while building their rows, so the theme has to be set
    // before the first of them runs.
    void initTestCase() { ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    // Info and error take their colours from the current theme, while success and warning are
    // expected in fixed colours whatever the theme.
    void messageDialogShowsTheTypesIconAndColour_data() {
        QTest::addColumn<MessageType>("type");
        QTest::addColumn<uint>("glyph");
        QTest::addColumn<QColor>("colour");
        const ColorScheme& c = currentTheme().colors;
        QTest::newRow("info") << MessageType::info << uint(icons::info) << c.primary;
        QTest::newRow("success") << MessageType::success << uint(icons::checkCircle) << QColor("#4CAF50");
        QTest::newRow("error") << MessageType::error << uint(icons::error) << c.error;
        QTest::newRow("warning") << MessageType::warning << uint(icons::warning) << QColor("#FF9800");
    }
    void messageDialogShowsTheTypesIconAndColour() {
        QFETCH(MessageType, type);
        QFETCH(uint, glyph);
        QFETCH(QColor, colour);
        // Five characters repeated 200 times give a single line of 1000 characters, far wider than
        // the 560 pixels allowed below.
        const QString longText = QStringLiteral("word ").repeated(200);
        MessageDialog dialog(QStringLiteral("Success"), longText, type);
        QCOMPARE(uint(dialog.iconCodePoint()), glyph);
        QCOMPARE(dialog.iconColor(), colour);
        auto* icon = dialog.findChild<icons::IconLabel*>();
        QVERIFY(icon);
        // The dialog's own value was compared above; this makes sure the icon label inside it
        // really shows the same glyph.
        QCOMPARE(uint(icon->codePoint()), glyph);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("message_title"))->text(), QStringLiteral("Success"));
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
        // A long message wraps inside the dialog.
        dialog.show();
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("message_text"))->wordWrap());
        QVERIFY(dialog.width() <= 560);
        // click() runs the connected slots before it returns, so result and visibility can be
        // checked on the next lines.
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    void aNoticeForAScreenNoLongerShownIsDropped() {
        auto* screen = new QWidget();
        screen->show();
        bool opened = false;
        // Must be set up before showMessageDialog, since the flag is checked as soon as that call
        // returns.
        onNextModal([&](QWidget* w) {
            opened = true;
            // A failing check in here leaves only the lambda, not the test. The flag is set before
            // it, so a wrong text is not also reported as a dialog that never opened.
            QCOMPARE(static_cast<MessageDialog*>(w)->message(), QStringLiteral("Path copied to clipboard"));
        });
        showMessageDialog(screen, QStringLiteral("Success"), QStringLiteral("Path copied to clipboard"),
                          MessageType::success);
        QVERIFY(opened);

        screen->hide();
        // Returns at once: nothing is shown for a hidden screen.
        showMessageDialog(screen, QStringLiteral("Success"), QStringLiteral("late"), MessageType::success);
        delete screen;
        // The screen is deleted by now, so null stands for it; its old pointer must not be used
        // again.
        showMessageDialog(nullptr, QStringLiteral("Success"), QStringLiteral("gone"), MessageType::success);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The rows sit on both sides of each limit. Below 600 the dialog takes the full width. From
    // 600 to 899 it takes 80 percent, rounded down: 600 gives 480, and 899 gives 719.2, so 719.
    // From 900 on it stays at 500.
    void widthClasses_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("medium");
        QTest::addColumn<int>("dialogWidth");
        QTest::newRow("599") << 599 << false << false << 599;
        QTest::newRow("600") << 600 << false << true << 480;
        QTest::newRow("899") << 899 << false << true << 719;
        QTest::newRow("900") << 900 << true << false << 500;
        QTest::newRow("2000") << 2000 << true << false << 500;
    }
    void widthClasses() {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(bool, medium);
        QFETCH(int, dialogWidth);
        // Wide and medium exclude each other, and a narrow window such as 599 is neither.
        QCOMPARE(isWideLayout(width), wide);
        QCOMPARE(isMediumLayout(width), medium);
        QCOMPARE(adaptiveDialogWidth(width), dialogWidth);
    }

    // The change from sheet to dialog falls at 900, the same limit as isWideLayout, so a medium
    // window still gets a sheet.
    void presenterPicksDialogOrSheetByWindowWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("899 sheet") << 899 << true;
        QTest::newRow("900 dialog") << 900 << false;
        QTest::newRow("1600 dialog") << 1600 << false;
    }
    void presenterPicksDialogOrSheetByWindowWidth() {
        QFETCH(int, width);
        QFETCH(bool, sheet);
        QWidget window;
        window.resize(width, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* content = new QLabel(QStringLiteral("All Tags"));
        auto* ok = new QPushButton(QStringLiteral("OK"));
        // The value given to closeFrom is what present() returns, so the 7 checked at the end
        // shows that the answer travelled from the button to the caller.
        QObject::connect(ok, &QPushButton::clicked, ok, [ok] { AdaptiveDialogPresenter::closeFrom(ok, 7); });
        bool checked = false;
        // The timer fires inside the event loop that present() runs, the only time the surface
        // exists. All checks come before the click, because the click ends the presentation.
        QTimer::singleShot(0, [&] {
            QCOMPARE(AdaptiveDialogPresenter::currentIsSheet(), sheet);
            QWidget* surface = AdaptiveDialogPresenter::current();
            QVERIFY(surface);
            if (sheet) {
                QWidget* panel = surface->findChild<QWidget*>(QStringLiteral("adaptive_sheet"));
                // With the window 800 high the sheet is 720, and it spans the full window width,
                // unlike the dialog.
                QCOMPARE(panel->height(), static_cast<int>(800 * 0.9));
                QCOMPARE(panel->width(), width);
            } else {
                // The content stays 500 wide in a 1600 window too, matching adaptiveDialogWidth.
                QCOMPARE(surface->findChild<QWidget*>(QStringLiteral("dialog_content"))->width(), 500);
            }
            checked = true;
            ok->click();
        });
        const auto result = AdaptiveDialogPresenter::present(QStringLiteral("All Tags"), &window, content, {ok});
        QVERIFY(checked);
        QVERIFY(result.has_value());
        QCOMPARE(result->toInt(), 7);
    }

    void aSheetWithoutActionsHasNoActionRowAndClosesWithoutAValue() {
        QWidget window;
        window.resize(700, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QWidget* surface = AdaptiveDialogPresenter::current();
            QVERIFY(surface);
            QWidget* panel = surface->findChild<QWidget*>(QStringLiteral("adaptive_sheet"));
            // No push button in the panel means no action row. The close button is looked up
            // separately, by name and as the more general QAbstractButton.
            QVERIFY(panel->findChildren<QPushButton*>().isEmpty());
            surface->findChild<QAbstractButton*>(QStringLiteral("sheet_close"))->click();
            checked = true;
        });
        const auto result =
            AdaptiveDialogPresenter::present(QStringLiteral("All Tags"), &window, new QLabel(QStringLiteral("x")));
        QVERIFY(checked);
        // Closing without an answer gives an empty optional, which callers can tell apart from a
        // value such as false.
        QVERIFY(!result.has_value());
    }

    // A sheet is no modal dialog: a test waiting for one fails in time, and
    // the presentation is closed so that nothing waits for ever.
    void waitingForADialogThatNeverComesFailsInTime() {
        QWidget window;
        window.resize(700, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QElapsedTimer clock;
        clock.start();
        // Applies to the next check that runs, which has to be the one failing inside onNextModal.
        // A passing check in between would be reported as an unexpected pass. Continue lets the
        // rest of this test run after the expected failure.
        QEXPECT_FAIL("", "no modal dialog opens", Continue);
        onNextModal([](QWidget*) {}, 5, 300);
        const auto result =
            AdaptiveDialogPresenter::present(QStringLiteral("All Tags"), &window, new QLabel(QStringLiteral("x")));
        QVERIFY(!result.has_value());
        QVERIFY(clock.elapsed() < kModalTimeoutMs);
        // Nothing may stay open, or the next test would find this sheet as the current
        // presentation.
        QVERIFY(!AdaptiveDialogPresenter::current());
    }

    // The library's yes/no dialogs close with the answer of the button.
    void confirmDialogResultClosesWithTheAnswer_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("answer");
        QTest::newRow("dialog, confirm") << 1200 << true;
        QTest::newRow("sheet, cancel") << 700 << false;
    }
    void confirmDialogResultClosesWithTheAnswer() {
        QFETCH(int, width);
        QFETCH(bool, answer);
        QWidget window;
        window.resize(width, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* yes = new QPushButton(QStringLiteral("Delete"));
        auto* no = new QPushButton(QStringLiteral("Cancel"));
        // The button passed in tells confirmDialogResult which presentation to close, and the bool
        // becomes the result of present().
        QObject::connect(yes, &QPushButton::clicked, yes, [yes] { confirmDialogResult(yes, true); });
        QObject::connect(no, &QPushButton::clicked, no, [no] { confirmDialogResult(no, false); });
        QTimer::singleShot(0, [&] { (answer ? yes : no)->click(); });
        const auto result = AdaptiveDialogPresenter::present(QStringLiteral("Delete section?"), &window,
                                                             new QLabel(QStringLiteral("x")), {no, yes});
        // Cancel must come back as a value holding false, not as an empty optional, so presence is
        // checked before the answer.
        QVERIFY(result.has_value());
        QCOMPARE(result->toBool(), answer);
        // Outside any presentation it closes the one on screen.
        QTimer::singleShot(0, [&] { QVERIFY(confirmDialogResult(&window, true)); });
        // Here the window that owns the presentation is passed instead of a widget inside it, and
        // the presentation has no buttons at all.
        const auto again = AdaptiveDialogPresenter::present(QStringLiteral("Again?"), &window,
                                                            new QLabel(QStringLiteral("y")));
        QCOMPARE(again, std::optional<QVariant>(true));
        // With no presentation left there is nothing to close, and the call says so by returning
        // false.
        QVERIFY(!confirmDialogResult(&window, true));
    }

    // Each successful method has its own colour, message and detail rows. A failure carries no
    // method, so its action row reads like the healthy one, followed by an error row. The backup
    // row shows only the file name: everything up to the last backslash of the Windows path is
    // dropped.
    void maintenanceNoticeTellsWhatHappened_data() {
        QTest::addColumn<RecoveryResult>("result");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("healthy") << RecoveryResult::success(RecoveryMethod::none) << QColor("#4CAF50")
                                 << "Your database is healthy. No recovery was needed."
                                 << QStringList{"Action Taken=No maintenance needed"};
        QTest::newRow("repair") << RecoveryResult::success(RecoveryMethod::repair) << QColor("#2196F3")
                                << "We detected an issue with your library and successfully repaired it. Your data "
                                   "has been restored and everything is working normally."
                                << QStringList{"Action Taken=Automatic repair"};
        QTest::newRow("backup")
            << RecoveryResult::success(RecoveryMethod::backup,
                                       QStringLiteral("C:\\Users\\ann\\Penmark\\Data\\backups\\backup_2024.backup"))
            << QColor("#FF9800")
            << "We detected an issue with your library data. Your library has been restored from a recent backup to "
               "ensure everything works properly."
            << QStringList{"Action Taken=Restored from backup", "Restored From=backup_2024.backup"};
        QTest::newRow("fresh") << RecoveryResult::success(RecoveryMethod::fresh) << QColor("#F44336")
                               << "We encountered an issue with your library data. A fresh library has been created "
                                  "for you. Your previous data has been safely preserved and our support team can "
                                  "help recover it if needed."
                               << QStringList{"Action Taken=Fresh library created"};
        QTest::newRow("failure") << RecoveryResult::failure(QStringLiteral("disk full")) << QColor("#F44336")
                                 << "We encountered an issue with your library. Please contact our support team at " +
                                        support() + " for assistance."
                                 << QStringList{"Action Taken=No maintenance needed", "Error=disk full"};
    }
    void maintenanceNoticeTellsWhatHappened() {
        QFETCH(RecoveryResult, result);
        QFETCH(QColor, colour);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        QCOMPARE(LibraryRepairNotice::statusColor(result), colour);
        QCOMPARE(LibraryRepairNotice::statusMessage(result), message);
        QStringList got;
        // Joining label and value as "label=value" lets one list comparison check the texts, their
        // order and their number.
        for (const auto& [label, value] : LibraryRepairNotice::detailRows(result)) got << label + '=' + value;
        QCOMPARE(got, rows);

        LibraryRepairNotice notice(result, {});
        QCOMPARE(notice.windowTitle(), QStringLiteral("Library Maintenance"));
        const QStringList texts = labelTexts(&notice);
        QVERIFY(texts.contains(QStringLiteral("Library Maintenance")));
        QVERIFY(texts.contains(message));
        QVERIFY(texts.contains(QStringLiteral("Maintenance Details")));
        // The notice adds the colon itself; detailRows gives the label without it.
        QVERIFY(texts.contains(QStringLiteral("Action Taken:")));
        // Without a package: no card and no folder button.
        QVERIFY(!notice.packageCard());
        QVERIFY(!notice.openFolderButton());
        QCOMPARE(notice.restartButton()->text(), QStringLiteral("Restart App"));
        // Relies on the title icon being the first icon label among the children. Its colour
        // depends only on success or failure: a fresh library has a red status colour but still a
        // green title icon.
        auto* titleIcon = notice.findChildren<icons::IconLabel*>().first();
        QCOMPARE(titleIcon->color(), result.isSuccess() ? QColor("#4CAF50") : QColor("#F44336"));
    }

    void theDiagnosticPackageCardCopiesItsPath() {
        const QString path = QStringLiteral("/data/Recovery/Packages/support_package_2024.zip");
        // The package path is the third argument; the second, the backup path, is left out because
        // a fresh library was not restored from one.
        LibraryRepairNotice notice(RecoveryResult::success(RecoveryMethod::fresh, std::nullopt, path), {});
        notice.show();
        QVERIFY(notice.packageCard());
        QVERIFY(notice.openFolderButton());
        QCOMPARE(notice.openFolderButton()->text(), QStringLiteral("Open Diagnostics Folder"));
        const QStringList texts = labelTexts(&notice);
        QVERIFY(texts.contains(QStringLiteral("Diagnostic Package Available")));
        QVERIFY(texts.contains(QStringLiteral("A diagnostic package has been created to help us investigate this "
                                              "issue. If you need assistance, please email this package to ") +
                               support() + QStringLiteral(" and we'll be happy to help recover your data.")));
        QString confirmed;
        // Registered before the mouse click, because the click copies the path and opens the
        // confirmation, whose text is compared right after the click returns.
        onNextModal([&](QWidget* w) { confirmed = static_cast<MessageDialog*>(w)->message(); });
        // The path box is found as a plain QWidget, which has no click() of its own, so a real
        // mouse event is sent.
        QTest::mouseClick(notice.packageCard()->findChild<QWidget*>(QStringLiteral("package_path_box")),
                          Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), path);
        QCOMPARE(confirmed, QStringLiteral("Path copied to clipboard"));
    }

    void restartClosesTheNoticeThenRestarts() {
        // Starts as true, so the final check passes only if the callback ran and found the notice
        // already hidden.
        bool visibleAtRestart = true;
        int restarts = 0;
        // The callback is written before the notice exists, so it reaches it through this pointer,
        // which must be set before the button is clicked.
        LibraryRepairNotice* self = nullptr;
        LibraryRepairNotice notice(RecoveryResult::success(RecoveryMethod::repair), [&] {
            ++restarts;
            visibleAtRestart = self->isVisible();
        });
        self = &notice;
        notice.show();
        notice.restartButton()->click();
        QCOMPARE(restarts, 1);
        QVERIFY(!visibleAtRestart);
    }

    void alreadyRunningScreenTextsAndExit() {
        AlreadyRunningScreen screen;
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("already_running_title"))->text(),
                 QStringLiteral("Penmark is Already Running"));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("already_running_text"))->text(),
                 QStringLiteral("Another instance of Penmark is already open.\n\nRunning multiple instances "
                                "simultaneously can corrupt your database.\n\nPlease close the other instance "
                                "first, or check your system tray."));
        auto* icon = screen.findChild<icons::IconLabel*>(QStringLiteral("already_running_icon"));
        QCOMPARE(icon->pixelSize(), 64);
        QCOMPARE(icon->color(), QColor("#FF9800"));
        QCOMPARE(screen.exitButton()->text(), QStringLiteral("Exit"));
        // The spy has to be connected before the click, as it counts only signals sent after its
        // creation. The screen need not be shown for click() to work.
        QSignalSpy exit(&screen, &AlreadyRunningScreen::exitRequested);
        screen.exitButton()->click();
        QCOMPARE(exit.count(), 1);
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
