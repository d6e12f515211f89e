/*
 * Checks the library repair notice, the shared notices in the kit's dialogs, and the screen shown
 * when the program is already running. A recovery result is turned into a colour, a message and
 * detail rows by static functions, which are tested first without a widget; the built notice is
 * then searched for the same texts. Widgets are found by type and object name, so renaming one
 * breaks these tests. The theme, the notice presenter and the desktop opener are shared by the
 * whole process, and tests that install a presenter or an opener take it off at their end.
 */
#include "NextModal.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "app/shell/AlreadyRunningScreen.h"
#include "app/shell/AppInfo.h"
#include "ui/Icons.h"
#include "app/shell/KitNotices.h"
#include "app/shell/LibraryRepairNotice.h"
#include "ui/MessageDialog.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QPointer>
#include <QtTest>
#include <functional>

using namespace penmark;
using namespace penmark::shell;
using namespace penmark::ui;

namespace {

QStringList labelTexts(const QWidget* w) {
    QStringList out;
    // The search covers the whole tree below the widget and includes hidden labels, so the notice
    // need not be shown first.
    for (auto* l : w->findChildren<QLabel*>()) out << l->text();
    return out;
}

// Built from the program's constant, so the expected texts follow a change of the address.
QString support() { return QString::fromLatin1(kSupportEmail); }

} // namespace

class ShellNoticesTest : public QObject {
    Q_OBJECT
private slots:
    // Set once before the first widget is built, so that layout and colours start from a known
    // theme and scale.
    void initTestCase() { ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    void maintenanceNoticeTellsWhatHappened_data() {
        QTest::addColumn<RecoveryResult>("result");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("message");
        // Each detail row is written as "label=value", which lets a plain string list hold both
        // the pairs and their order.
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("healthy") << RecoveryResult::success(RecoveryMethod::none) << QColor("#4CAF50")
                                 << "Your database is healthy. No recovery was needed."
                                 << QStringList{"Action Taken=No maintenance needed"};
        QTest::newRow("repair") << RecoveryResult::success(RecoveryMethod::repair) << QColor("#2196F3")
                                << "We detected an issue with your library and successfully repaired it. Your data "
                                   "has been restored and everything is working normally."
                                << QStringList{"Action Taken=Automatic repair"};
        // This has the same method and colour as the plain repair, but the recovered count changes
        // the message and adds a row. The source "salvage" is shown as it stands.
        QTest::newRow("salvage")
            << RecoveryResult::success(RecoveryMethod::repair, QStringLiteral("salvage")).withRecoveredBooks(284)
            << QColor("#2196F3")
            << "We detected an issue with your library and repaired it: 284 books were recovered. The damaged "
               "library has been kept safe, and our support team can help recover anything that is missing."
            << QStringList{"Action Taken=Automatic repair", "Restored From=salvage", "Books Recovered=284"};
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
        // The plus signs bind tighter than the stream operator, so the message is joined into one
        // string before it enters its column.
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
        // Label and value are joined in the form the data rows use, so one comparison covers the
        // content, the number and the order of the rows.
        for (const auto& [label, value] : LibraryRepairNotice::detailRows(result)) got << label + '=' + value;
        QCOMPARE(got, rows);

        // The restart callback is empty because this test does not press the button.
        LibraryRepairNotice notice(result, {});
        QCOMPARE(notice.windowTitle(), QStringLiteral("Library Maintenance"));
        const QStringList texts = labelTexts(&notice);
        QVERIFY(texts.contains(QStringLiteral("Library Maintenance")));
        QVERIFY(texts.contains(message));
        QVERIFY(texts.contains(QStringLiteral("Maintenance Details")));
        // The notice adds the colon itself; the detail rows carry the bare label.
        QVERIFY(texts.contains(QStringLiteral("Action Taken:")));
        // Without a package: no card and no folder button.
        QVERIFY(!notice.packageCard());
        QVERIFY(!notice.openFolderButton());
        QCOMPARE(notice.restartButton()->text(), QStringLiteral("Restart App"));
        // Relies on the title's icon being the first icon label in the tree; one placed before it
        // would be checked instead.
        auto* titleIcon = notice.findChildren<icons::IconLabel*>().first();
        // The title icon knows two colours, by success or failure, while the status colour follows
        // the method. A restored backup is orange in its status but has a green title icon.
        QCOMPARE(titleIcon->color(), result.isSuccess() ? QColor("#4CAF50") : QColor("#F44336"));
    }

    void theDiagnosticPackageCardCopiesItsPath() {
        const QString path = QStringLiteral("/data/Recovery/Packages/support_package_2024.zip");
        // There is no source to restore from here, so the second argument is empty; the third is
        // the package path, which makes the card and the folder button appear.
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
        // Set before the click, since the click is what brings up the confirmation. The text is
        // written to a local, which stays in scope until the wait below is over.
        onNextModal([&](QWidget* w) { confirmed = static_cast<MessageDialog*>(w)->message(); });
        // The box showing the path is itself the thing to click, so the event is sent to that
        // widget.
        QTest::mouseClick(notice.packageCard()->findChild<QWidget*>(QStringLiteral("package_path_box")),
                          Qt::LeftButton);
        // The path is on the clipboard as soon as the click returns, whereas the confirmation is
        // waited for.
        QCOMPARE(QGuiApplication::clipboard()->text(), path);
        QTRY_COMPARE(confirmed, QStringLiteral("Path copied to clipboard"));

        auto opener = std::make_unique<platform::RecordingDesktopOpener>();
        // The pointer is taken before ownership moves to the platform layer. It is good only while
        // this opener stays installed, so the calls are compared before it is replaced.
        auto* calls = &opener->calls;
        platform::installDesktopOpener(std::move(opener));
        notice.openFolderButton()->click();
        // The request names the package file itself, not the folder that holds it.
        QCOMPARE(*calls, QStringList{"show " + path});
        platform::installDesktopOpener(nullptr);
    }

    // Every text of the notice shows whole once laid out: the longest
    // label ("Books Recovered:") and the package text with the address.
    void theNoticeShowsItsTextsWhole() {
        const QString path = QStringLiteral("/home/ann/.local/share/Quirewood/Penmark/Recovery/Packages/"
                                            "support_package_2030-01-05T14-03-07.123456.zip");
        // The long path and the five-digit count put the layout under strain, and the recovered
        // count brings in the longest label.
        LibraryRepairNotice notice(RecoveryResult::success(RecoveryMethod::repair, QStringLiteral("salvage"), path)
                                       .withRecoveredBooks(12847),
                                   {});
        notice.show();
        // Sizes mean nothing until the window has been laid out, so the test waits for exposure
        // and then runs the events still queued.
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        QCoreApplication::processEvents();
        for (QLabel* label : notice.findChildren<QLabel*>()) {
            // The path label may be narrower than its text and is left out; empty labels have
            // nothing to cut off.
            if (label->text().isEmpty() || label->objectName() == QStringLiteral("package_path")) continue;
            const QFontMetrics fm(label->font());
            // A wrapping label is whole when it is tall enough for the width it was given; a
            // single-line label, when it is as wide as its text in its own font.
            if (label->wordWrap()) {
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
            } else {
                QVERIFY2(label->width() >= fm.horizontalAdvance(label->text()), qPrintable(label->text()));
            }
        }
        // The loop checks just the labels it finds, so this makes sure that the longest one was
        // among them.
        QVERIFY(labelTexts(&notice).contains(QStringLiteral("Books Recovered:")));
        auto* text = notice.packageCard()->findChild<QLabel*>(QStringLiteral("package_text"));
        QVERIFY(text->text().contains(support() + QStringLiteral(" and we'll be happy to help recover your data.")));
    }

    void restartClosesTheNoticeThenRestarts() {
        // Starts as true, so the check at the end fails unless the callback ran and found the
        // notice hidden.
        bool visibleAtRestart = true;
        int restarts = 0;
        // The callback needs the notice's address before the notice exists. It captures this
        // pointer by reference, and the pointer is filled in after construction and before the
        // click.
        LibraryRepairNotice* self = nullptr;
        LibraryRepairNotice notice(RecoveryResult::success(RecoveryMethod::repair), [&] {
            ++restarts;
            visibleAtRestart = self->isVisible();
        });
        self = &notice;
        notice.show();
        notice.restartButton()->click();
        // The callback has already run when the click returns, and it ran once.
        QCOMPARE(restarts, 1);
        QVERIFY(!visibleAtRestart);
    }

    // The program's notices and its question ("Delete 1 book?") come in the
    // kit's dialogs, over the window, with the filled button for the answer.
    void theSharedNoticesWearTheKit() {
        // Replaces the presenter for the whole process, so the last line of this test has to take
        // it off again.
        installKitNotices();
        QWidget window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The answer is written through a reference after this returns, so the caller's optional
        // must live until the dialog is done.
        const auto ask = [](QWidget* screen, std::optional<bool>& answer) {
            showConfirmDialog(QStringLiteral("Delete"), screen,
                              QStringLiteral("This removes the book link from Content Hub. "
                                             "(Does not touch your files.)"),
                              QStringLiteral("Delete 1 book?"), [&answer](bool yes) { answer = yes; });
        };
        // Both answers are tried, each with a dialog of its own, so the second round also shows
        // that a new question can follow an answered one.
        for (const bool yes : {true, false}) {
            std::optional<bool> answer;
            ask(&window, answer);
            // The question is already up when the call returns, although its answer is still to
            // come.
            QWidget* layer = AdaptiveDialogPresenter::current();
            QVERIFY(layer);
            QStringList seen;
            // The texts are copied now, because the click below closes the layer that owns these
            // labels.
            for (auto* l : layer->findChildren<QLabel*>()) seen << l->text();
            // Looking it up as a FilledButton checks the style along with the name: a plain button
            // called confirmYes would not be found.
            auto* confirm = layer->findChild<FilledButton*>(QStringLiteral("confirmYes"));
            auto* cancel = layer->findChild<TextButton*>(QStringLiteral("confirmCancel"));
            QVERIFY(confirm && cancel);
            seen << "filled " + confirm->text() << "text " + cancel->text();
            QVERIFY(!answer);
            (yes ? static_cast<QPushButton*>(confirm) : cancel)->click();
            // The answer may arrive after the click has returned, so it is waited for.
            QTRY_COMPARE(answer, std::optional(yes));
            QVERIFY(seen.contains("Delete 1 book?"));
            QVERIFY(seen.contains("This removes the book link from Content Hub. (Does not touch your files.)"));
            QVERIFY(seen.contains("filled Delete"));
            QVERIFY(seen.contains("text Cancel"));
        }

        QString title;
        // Starts as info, so that error at the end can only have been read from the dialog.
        MessageType type = MessageType::info;
        onNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<MessageDialog*>(w);
            QVERIFY(dialog);
            title = dialog->title();
            type = dialog->type();
            // Closes the message so that it does not lie over the window in the next step.
            dialog->okButton()->click();
        });
        showMessage(&window, QStringLiteral("Content not found."));
        // No title was given, so the message takes the default one, and its type is error.
        QTRY_COMPARE(title, QStringLiteral("Error"));
        QCOMPARE(type, MessageType::error);

        // The screen that asked goes while its question is up: the answer
        // reaches nobody and nothing breaks.
        auto* screen = new QWidget(&window);
        screen->show();
        std::optional<bool> late;
        ask(screen, late);
        // The pointer turns null when the layer is destroyed, which is how the wait below knows
        // that the dialog has gone.
        QPointer<QWidget> layer = AdaptiveDialogPresenter::current();
        QVERIFY(layer);
        delete screen;
        // The layer outlives the screen that asked, and its button still works.
        layer->findChild<FilledButton*>(QStringLiteral("confirmYes"))->click();
        // The answer is checked only after the layer has gone; checked sooner, a late call could
        // be missed.
        QTRY_VERIFY(!layer);
        QVERIFY(!late);
        setNoticePresenter(nullptr);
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
        // The spy is connected before the click, as it records only signals sent while it exists.
        QSignalSpy exit(&screen, &AlreadyRunningScreen::exitRequested);
        screen.exitButton()->click();
        QCOMPARE(exit.count(), 1);
    }
};

QTEST_MAIN(ShellNoticesTest)
#include "tst_notices.moc"
