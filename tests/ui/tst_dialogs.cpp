/*
 * Checks message boxes, the presenter that lays content over a window as a dialog or a sheet, and
 * the helpers that open or close such presentations. Most cases show a real window of a chosen
 * width, open something over it, act on it as a user would and look at what the callback received.
 * The answer is an optional: it holds a value when a button closed with one and is empty after a
 * dismissal. The presenter is reached through static calls and knows one current presentation for
 * the whole program, so a case has to leave none open for the next.
 */
#include "NextModal.h"
#include "hub/pages/PageActionsSheet.h"
#include "import/actions/LibraryActions.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/MessageDialog.h"
#include "ui/ThemeManager.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

using namespace penmark;
using namespace penmark::ui;

namespace {

// What a request was closed with, once it was.
struct Answer {
    // Kept apart from the value, because an empty value is an answer too: the one a dismissal
    // gives.
    bool closed = false;
    std::optional<QVariant> value;
};

// Opens a presentation and returns at once with a record that the callback fills in later. The
// callback holds its own share of the record, so it stays valid even if the presentation outlives
// the test function that opened it.
std::shared_ptr<Answer> openRequest(const QString& title, QWidget* context, QWidget* content,
                                    const QList<QAbstractButton*>& actions = {}) {
    auto answer = std::make_shared<Answer>();
    AdaptiveDialogPresenter::open(title, context, content, actions, [answer](const std::optional<QVariant>& v) {
        answer->closed = true;
        answer->value = v;
    });
    return answer;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and runs a slot once for each row
// of the function of the same name ending in _data.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The theme must be set before anything else runs: the first data function already reads its
    // expected colours from the current theme.
    void initTestCase() { ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    // Info and error take their colour from the theme, so their rows follow a change of it.
    // Success and warning have fixed colours, the same under any theme.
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
    // The title is "Success" for every type, so the icon can only come from the type. The text is
    // 1000 characters long, far more than one line of the dialog holds.
    void messageDialogShowsTheTypesIconAndColour() {
        QFETCH(MessageType, type);
        QFETCH(uint, glyph);
        QFETCH(QColor, colour);
        const QString longText = QStringLiteral("word ").repeated(200);
        MessageDialog dialog(QStringLiteral("Success"), longText, type);
        QCOMPARE(uint(dialog.iconCodePoint()), glyph);
        QCOMPARE(dialog.iconColor(), colour);
        // The label inside the dialog is checked as well as the accessor, since the two could
        // disagree and the label is what the user sees.
        auto* icon = dialog.findChild<icons::IconLabel*>();
        QVERIFY(icon);
        QCOMPARE(uint(icon->codePoint()), glyph);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("message_title"))->text(), QStringLiteral("Success"));
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
        // A long message wraps inside the dialog.
        dialog.show();
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("message_text"))->wordWrap());
        QVERIFY(dialog.width() <= 560);
        // The dialog was shown without exec(), so the click returns here and the result can be
        // read at once.
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    // Follows a notice through four cases: closed by its button, its screen deleted while it is
    // up, its screen hidden beforehand, and no screen at all. The one counter runs through them
    // all, so each later expectation builds on the earlier ones.
    void aNoticeForAScreenNoLongerShownIsDropped() {
        auto* screen = new QWidget();
        screen->show();
        // Returns at once with the notice on screen; done runs once it is closed.
        int done = 0;
        // The notice deletes itself, so it is held by a QPointer, which turns null at that moment
        // instead of dangling.
        QPointer<MessageDialog> shown = showMessageDialog(screen, QStringLiteral("Success"),
                                                          QStringLiteral("Path copied to clipboard"),
                                                          MessageType::success, [&] { ++done; });
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->message(), QStringLiteral("Path copied to clipboard"));
        QCOMPARE(done, 0);
        // The callback runs within the click, so the count is compared directly. The deletion
        // comes later, from the event loop, and has to be waited for.
        shown->okButton()->click();
        QCOMPARE(done, 1);
        QTRY_VERIFY(!shown); // it deletes itself

        // The screen goes while its notice is up: done is not called.
        shown = showMessageDialog(screen, QStringLiteral("Success"), QStringLiteral("again"), MessageType::success,
                                  [&] { ++done; });
        QVERIFY(shown);
        // A second notice is opened for a child widget, so one screen can go while the other
        // stays.
        auto* inner = new QWidget(screen);
        inner->show();
        QPointer<MessageDialog> orphan = showMessageDialog(inner, QStringLiteral("Success"), QStringLiteral("inner"),
                                                           MessageType::success, [&] { ++done; });
        QVERIFY(orphan);
        // The notice outlives the widget it was opened for and its button still works, but its
        // callback is dropped: the count stays at 1. The notice of the outer screen, which is
        // still there, brings it to 2.
        delete inner;
        orphan->okButton()->click();
        QCOMPARE(done, 1);
        shown->okButton()->click();
        QCOMPARE(done, 2);

        screen->hide();
        // Nothing is shown for a hidden screen, nor for none.
        QVERIFY(!showMessageDialog(screen, QStringLiteral("Success"), QStringLiteral("late"), MessageType::success,
                                   [&] { ++done; }));
        delete screen;
        QVERIFY(!showMessageDialog(nullptr, QStringLiteral("Success"), QStringLiteral("gone"), MessageType::success));
        QCOMPARE(done, 2);
        // Waits until no modal dialog is left, or one still closing could take the input of the
        // next test.
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // The rows sit on both sides of each limit: medium is 600 to 899, wide starts at 900, and a
    // narrower window is neither.
    void widthClasses_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("medium");
        QTest::addColumn<int>("dialogWidth");
        // The dialog width is the full window below 600, four fifths of it when medium (600 gives
        // 480, 899 gives 719.2 and so 719), and a fixed 500 from 900 up.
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
        QCOMPARE(isWideLayout(width), wide);
        QCOMPARE(isMediumLayout(width), medium);
        QCOMPARE(adaptiveDialogWidth(width), dialogWidth);
    }

    // With no form asked for, the same limit of 900 decides: one pixel less gives a sheet.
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
        // closeFrom finds the presentation from a widget inside it, so the button needs no pointer
        // to the surface. The button is also the context of the connection, which therefore ends
        // with it.
        QObject::connect(ok, &QPushButton::clicked, ok, [ok] { AdaptiveDialogPresenter::closeFrom(ok, 7); });
        const auto result = openRequest(QStringLiteral("All Tags"), &window, content, {ok});
        QCOMPARE(AdaptiveDialogPresenter::currentIsSheet(), sheet);
        QWidget* surface = AdaptiveDialogPresenter::current();
        QVERIFY(surface);
        if (sheet) {
            QWidget* panel = surface->findChild<QWidget*>(QStringLiteral("adaptive_sheet"));
            // A sheet chosen because of the width takes nine tenths of the window's height, 720 of
            // 800, however little it holds, and the full width.
            QCOMPARE(panel->height(), static_cast<int>(800 * 0.9));
            QCOMPARE(panel->width(), width);
        } else {
            QCOMPARE(surface->findChild<QWidget*>(QStringLiteral("dialog_content"))->width(), 500);
        }
        // Shows that opening did not wait for an answer; only the click below brings one.
        QVERIFY(!result->closed);
        ok->click();
        QTRY_VERIFY(result->closed);
        QVERIFY(result->value.has_value());
        QCOMPARE(result->value->toInt(), 7);
    }

    // The search for push buttons covers the panel, while the close button is looked up as a
    // QAbstractButton. The check therefore holds only as long as the close button is not a
    // QPushButton inside the panel.
    void aSheetWithoutActionsHasNoActionRowAndClosesWithoutAValue() {
        QWidget window;
        window.resize(700, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto result = openRequest(QStringLiteral("All Tags"), &window, new QLabel(QStringLiteral("x")));
        QWidget* surface = AdaptiveDialogPresenter::current();
        QVERIFY(surface);
        QWidget* panel = surface->findChild<QWidget*>(QStringLiteral("adaptive_sheet"));
        QVERIFY(panel->findChildren<QPushButton*>().isEmpty());
        surface->findChild<QAbstractButton*>(QStringLiteral("sheet_close"))->click();
        QTRY_VERIFY(result->closed);
        QVERIFY(!result->value.has_value());
    }

    // A sheet that is asked for stays one even at 1280 and 2000 pixels, where the presenter would
    // otherwise pick a dialog.
    void aSheetIsASheetAtEveryWidth_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("700") << 700;
        QTest::newRow("1280") << 1280;
        QTest::newRow("2000") << 2000;
    }
    void aSheetIsASheetAtEveryWidth() {
        QFETCH(int, width);
        QWidget window;
        window.resize(width, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* entries = new QWidget();
        auto* column = new QVBoxLayout(entries);
        auto* create = new QPushButton(QStringLiteral("Create New Page"));
        column->addWidget(create);
        column->addWidget(new QPushButton(QStringLiteral("Rename Page")));
        QObject::connect(create, &QPushButton::clicked, create,
                         [create] { AdaptiveDialogPresenter::closeFrom(create, QStringLiteral("create")); });
        std::optional<QVariant> answer;
        // Counted, not just flagged, so that a callback running twice would be noticed.
        int calls = 0;
        PresentOptions options;
        options.form = PresentOptions::Form::sheet;
        QWidget* layer = AdaptiveDialogPresenter::open(
            QString(), &window, entries, {}, [&](const std::optional<QVariant>& v) {
                answer = v;
                ++calls;
            },
            options);
        QVERIFY(layer);
        QVERIFY(AdaptiveDialogPresenter::currentIsSheet());
        QWidget* panel = layer->findChild<QWidget*>(QStringLiteral("adaptive_sheet"));
        // All three widths are above the cap, so the panel is 640 wide in every row.
        QCOMPARE(panel->width(), std::min(width, 640));
        // One pixel of play is needed because QRect rounds its centre down: at 1280 the panel
        // spans 320 to 959, whose centre is 639 and not 640.
        QVERIFY(std::abs(panel->geometry().center().x() - width / 2) <= 1);
        // QRect::bottom() is the last row inside, so 799 means flush with the lower edge of an 800
        // pixel window.
        QCOMPARE(panel->geometry().bottom(), 799);
        // Only as tall as its entries, and without a header when untitled.
        QVERIFY(panel->height() < 200);
        QVERIFY(!panel->findChild<QWidget*>(QStringLiteral("sheet_title")));
        // The callback runs within the click and the presentation is no longer current afterwards,
        // so neither check waits.
        create->click();
        QCOMPARE(calls, 1);
        QCOMPARE(answer->toString(), QStringLiteral("create"));
        QVERIFY(!AdaptiveDialogPresenter::current());
    }

    // Opens a second presentation from the callback of the first. That works only if the first has
    // stopped being the current one before its callback runs.
    void openReturnsAtOnceAndAnswersWhenClosed() {
        QWidget window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* field = new QLineEdit();
        auto* ok = new QPushButton(QStringLiteral("Create"));
        // The text is read at the click, not when the connection is made, so the answer is what
        // was typed in between.
        QObject::connect(ok, &QPushButton::clicked, ok,
                         [ok, field] { AdaptiveDialogPresenter::closeFrom(ok, field->text()); });
        std::optional<QVariant> answer;
        int calls = 0;
        // A QPointer, because the layer is deleted some time after it closes and the test waits
        // for that below.
        QPointer<QWidget> layer = AdaptiveDialogPresenter::open(
            QStringLiteral("Create New Page"), &window, field, {ok}, [&](const std::optional<QVariant>& v) {
                answer = v;
                ++calls;
                // A flow may go straight on to the next presentation.
                auto* close = new QPushButton(QStringLiteral("Close"));
                QObject::connect(close, &QPushButton::clicked, close,
                                 [close] { AdaptiveDialogPresenter::closeFrom(close); });
                AdaptiveDialogPresenter::open(QStringLiteral("Page created"), &window, new QLabel(), {close},
                                              [](const std::optional<QVariant>&) {});
            });
        QVERIFY(layer);
        QCOMPARE(calls, 0);
        QVERIFY(!AdaptiveDialogPresenter::currentIsSheet());
        // The field has the focus as the dialog opens.
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("Drafts"));
        ok->click();
        QCOMPARE(calls, 1);
        QCOMPARE(answer->toString(), QStringLiteral("Drafts"));
        QWidget* next = AdaptiveDialogPresenter::current();
        // The follow-up is current already while the old layer may still await deletion, so the
        // two are told apart by address before the old one is waited for.
        QVERIFY(next && next != layer);
        QTRY_VERIFY(!layer);
        // Any widget inside will do to close it; the button is simply easy to find.
        AdaptiveDialogPresenter::closeFrom(next->findChild<QPushButton*>());
        QVERIFY(!AdaptiveDialogPresenter::current());
    }

    // Each row tries one way to dismiss, a click outside or Escape, with that way allowed or
    // refused. The sheet is tried only with refusals.
    void dismissalFollowsTheOptions_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("dialog, click, allowed") << 1280 << true << true;
        QTest::newRow("dialog, click, refused") << 1280 << true << false;
        QTest::newRow("dialog, Escape, allowed") << 1280 << false << true;
        QTest::newRow("dialog, Escape, refused") << 1280 << false << false;
        QTest::newRow("sheet, click, refused") << 700 << true << false;
        QTest::newRow("sheet, Escape, refused") << 700 << false << false;
    }
    void dismissalFollowsTheOptions() {
        QFETCH(int, width);
        QFETCH(bool, byClick);
        QFETCH(bool, allowed);
        QWidget window;
        window.resize(width, 800);
        window.show();
        // Active and not merely exposed, since the focus and the keys below need the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        PresentOptions options;
        // Only the way under test is ever switched off. For "click, refused" the click option is
        // false and Escape stays true; for "Escape, refused" it is the reverse. An option wired to
        // the wrong input would thus be caught.
        options.dismissOnClickOutside = !byClick || allowed;
        options.dismissOnEscape = byClick || allowed;
        int calls = 0;
        // Starts with a value, so finding it empty later proves that the callback wrote to it.
        std::optional<QVariant> answer = 1;
        auto* field = new QLineEdit();
        QWidget* layer = AdaptiveDialogPresenter::open(
            QStringLiteral("Create New Section"), &window, field, {}, [&](const std::optional<QVariant>& v) {
                answer = v;
                ++calls;
            },
            options);
        QTRY_VERIFY(field->hasFocus());
        // The point (3, 3) of the layer lies outside the panel in both forms: a sheet in an 800
        // pixel window starts 80 pixels down, and the dialog stands away from the corner.
        if (byClick)
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(3, 3));
        else
            QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(calls, allowed ? 1 : 0);
        QCOMPARE(AdaptiveDialogPresenter::current() == nullptr, allowed);
        if (allowed) QVERIFY(!answer.has_value());
        // A click on the panel itself never closes it.
        if (!allowed) {
            // The panel has a different name in each form, so the second is tried when the first
            // is not found.
            QWidget* panel = layer->findChild<QWidget*>(QStringLiteral("dialog_frame"));
            if (!panel) panel = layer->findChild<QWidget*>(QStringLiteral("adaptive_sheet"));
            // This says most in the rows that refuse Escape: clicks outside are allowed there, so
            // a click wrongly taken as outside would close it.
            QTest::mouseClick(layer, Qt::LeftButton, {}, panel->geometry().topLeft() + QPoint(30, 30));
            QCOMPARE(calls, 0);
            // Closing from code works whatever the options refuse, and clears the presentation
            // away before the window goes.
            AdaptiveDialogPresenter::closeFrom(field);
            QCOMPARE(calls, 1);
        }
    }

    // While something is presented, the keys and shortcuts of the window below must stay quiet,
    // and afterwards both must work again.
    void theWindowBehindGetsNoKeys() {
        QWidget window;
        window.resize(1280, 800);
        auto* behind = new QLineEdit(&window);
        int fired = 0;
        auto* find = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), &window);
        QObject::connect(find, &QShortcut::activated, &window, [&] { ++fired; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        behind->setFocus();
        QTest::keyClick(behind, Qt::Key_F, Qt::ControlModifier);
        // The shortcut has to fire once beforehand, or its silence later would prove nothing.
        QCOMPARE(fired, 1);

        auto* field = new QLineEdit();
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { AdaptiveDialogPresenter::closeFrom(cancel); });
        int calls = 0;
        AdaptiveDialogPresenter::open(QStringLiteral("Rename Page"), &window, field, {cancel},
                                      [&](const std::optional<QVariant>&) { ++calls; });
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(fired, 1);
        // Tab goes round inside the panel, never to the field behind it.
        for (int i = 0; i < 4; ++i) {
            // Each Tab goes to whatever has the focus at that moment, so the test follows the
            // chain. Four presses are more than the field and the button need to come round.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            QVERIFY(QApplication::focusWidget() != behind);
        }
        // Enter presses the button that has the focus.
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        QCOMPARE(calls, 1);
        // The focus goes back where it was.
        QTRY_VERIFY(behind->hasFocus());
        // The count goes to 2, so the shortcut was only held back and not lost.
        QTest::keyClick(behind, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(fired, 2);
    }

    // With no window nothing can be shown, yet the caller still gets its one empty answer, as if
    // the user had dismissed it.
    void aRequestWithoutAWindowAnswersLater() {
        QPointer<QLabel> content = new QLabel(QStringLiteral("x"));
        int calls = 0;
        std::optional<QVariant> answer = 1;
        QWidget* layer = AdaptiveDialogPresenter::open(QStringLiteral("All Tags"), nullptr, content, {},
                                                       [&](const std::optional<QVariant>& v) {
                                                           answer = v;
                                                           ++calls;
                                                       });
        QVERIFY(!layer);
        // The content is deleted even though it was never shown, so a caller hands it over in
        // every case and must not use it after the call.
        QVERIFY(!content);
        // The answer waits for the event loop, so a callback never runs before open has returned
        // to its caller.
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QVERIFY(!answer.has_value());
    }

    // Unlike a request that had no window to begin with, one whose window is destroyed gets no
    // answer at all. A flow must not count on its callback for clean-up.
    void aWindowClosedUnderAPresentationNeverAnswers() {
        auto* window = new QWidget();
        window->resize(1280, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const auto result = openRequest(QStringLiteral("All Tags"), window, new QLabel());
        QPointer<QWidget> layer = AdaptiveDialogPresenter::current();
        QVERIFY(layer);
        // Deleted from the event loop, which the wait below keeps running; the layer goes with its
        // window.
        window->deleteLater();
        QTRY_VERIFY(!layer);
        QVERIFY(!result->closed);
        QVERIFY(!AdaptiveDialogPresenter::current());
    }
    // A sheet is no modal dialog: a test waiting for one fails in time, and
    // the presentation is closed.
    void waitingForADialogThatNeverComesFailsInTime() {
        QWidget window;
        window.resize(700, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QElapsedTimer clock;
        clock.start();
        // The expected failure applies to the next check that fails or passes in this test, so it
        // has to be set before the waiter starts.
        QEXPECT_FAIL("", "no modal dialog opens", Continue);
        onNextModal([](QWidget*) {}, 5, 300);
        // Nothing in this test closes the sheet, so the wait below can end well only if the waiter
        // closes it when its time is up.
        const auto result = openRequest(QStringLiteral("All Tags"), &window, new QLabel(QStringLiteral("x")));
        QTRY_VERIFY(result->closed);
        QVERIFY(!result->value.has_value());
        QVERIFY(clock.elapsed() < kModalTimeoutMs);
        QVERIFY(!AdaptiveDialogPresenter::current());
    }

    // Every sheet of entries starts its entries' icons and titles at one
    // indent, whichever area built it.
    void sheetsIndentTheirEntriesAlike() {
        QWidget window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Where the first entry's icon (its middle) and title are, from the
        // sheet's left edge.
        auto firstEntryAt = [](const QString& entryName, const QString& titleText) -> std::pair<int, int> {
            QWidget* panel = AdaptiveDialogPresenter::current()->findChild<QWidget*>(QStringLiteral("adaptive_sheet"));
            auto* entry = panel->findChild<QWidget*>(entryName);
            if (!entry) return {-1, -1};
            // The entries lay themselves out on the next turn.
            QCoreApplication::processEvents();
            QLabel* title = nullptr;
            QLabel* icon = nullptr;
            // An entry is taken to hold two labels: the one with the expected text is the title
            // and the other is the icon. With a further label in the entry, the last one found
            // would pass for the icon.
            for (QLabel* l : entry->findChildren<QLabel*>())
                (l->text() == titleText ? title : icon) = l;
            if (!title || !icon) return {-1, -1};
            // The middle of the icon is compared, so a wider or narrower box around the same glyph
            // position does not matter.
            const int iconX = icon->mapTo(panel, icon->rect().center()).x();
            const int titleX = title->mapTo(panel, QPoint(0, 0)).x();
            // Closes the sheet after measuring, so the next call finds the newly opened one as
            // current.
            AdaptiveDialogPresenter::closeFrom(panel);
            return {iconX, titleX};
        };
        penmark::hub::askPageAction(&window, penmark::HubPageModel{QStringLiteral("p2"), QStringLiteral("Drafts")},
                                    {});
        const auto pageSheet = firstEntryAt(QStringLiteral("page_action_create"), QStringLiteral("Create New Page"));
        penmark::import::openLibraryActionsSheet(&window, true, true, {});
        const auto actionsSheet =
            firstEntryAt(QStringLiteral("library_action_create_section"), QStringLiteral("Create a Section"));
        penmark::import::openLibraryActionsSheet(&window, false, false, {});
        const auto choiceSheet = firstEntryAt(QStringLiteral("library_action_docs"), QStringLiteral("Import Documents"));
        // Needed besides the comparisons: if no entry were found, all three would be (-1, -1) and
        // count as equal.
        QVERIFY(pageSheet.first > 0);
        QCOMPARE(actionsSheet, pageSheet);
        QCOMPARE(choiceSheet, pageSheet);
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
        QObject::connect(yes, &QPushButton::clicked, yes, [yes] { confirmDialogResult(yes, true); });
        QObject::connect(no, &QPushButton::clicked, no, [no] { confirmDialogResult(no, false); });
        const auto result =
            openRequest(QStringLiteral("Delete section?"), &window, new QLabel(QStringLiteral("x")), {no, yes});
        (answer ? yes : no)->click();
        QTRY_VERIFY(result->closed);
        // Compares the whole optional, so that "no" is a value of false and not the empty answer
        // of a dismissal.
        QCOMPARE(result->value, std::optional<QVariant>(answer));
        // Outside any presentation it closes the one on screen.
        const auto again = openRequest(QStringLiteral("Again?"), &window, new QLabel(QStringLiteral("y")));
        // The window is not inside a presentation, so the call falls back on the current one and
        // returns true for having closed it.
        QVERIFY(confirmDialogResult(&window, true));
        QTRY_VERIFY(again->closed);
        QCOMPARE(again->value, std::optional<QVariant>(true));
        // With nothing left on screen there is nothing to close, and it returns false.
        QVERIFY(!confirmDialogResult(&window, true));
    }
};

// Supplies main() with an application object. The class is defined in a .cpp file, so its
// generated meta-object code has to be included below for the slots to be found.
QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
