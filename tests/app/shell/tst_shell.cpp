/*
 * Exercises the shell from its bare layout up to the bound application window: sidebar sizes,
 * choice and lifetime of pages, navigation, keyboard and focus. Navigation runs two ways. A
 * request through setRequested, or a changed holder behind a bound AppRoot, moves the page after a
 * turn of the event loop, while a click in the sidebar moves it at once and then emits a signal
 * for the holder. Tests therefore call settle() after requests but not after clicks. Fades and
 * deletions take longer still and are waited for with the QTRY macros. Theme state is shared by
 * the tests, so a test that changes it puts it back.
 */
#include "KeyboardReach.h"
#include "app/shell/AppRoot.h"
#include "app/shell/FullWindowPages.h"
#include "app/shell/BusyOverlay.h"
#include "app/startup/MainThreadWatchdog.h"
#include "app/shell/HomeEntries.h"
#include "app/state/Providers.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "app/shell/PageRegistry.h"
#include "app/shell/ShellLayout.h"
#include "app/state/Container.h"
#include <QScrollBar>
#include "ui/ThemeManager.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QtTest>

using namespace penmark::shell;
using namespace penmark::ui;
using penmark::Destination;
using penmark::ThemeMode;

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it supplies the rows for the slot of the same name, which runs once for each row.
class ShellTest : public QObject {
    Q_OBJECT

    // The shell shows its page one turn of the event loop after a request.
    static void settle() {
        // It takes two passes so that work queued while the first one runs is handled as well.
        // This is no wait for a fade or a deletion. The helper stands outside the private slots,
        // otherwise Qt Test would run it as a test.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

private slots:
    // Icon and label sizes are compared with exact numbers below, so the text scale has to be 1.0
    // from the start.
    void initTestCase() { ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    void sidebarFollowsTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("sidebar");
        QTest::addColumn<int>("icon");
        QTest::addColumn<double>("label");
        // The rows sit on both sides of three limits. At 900 the icons grow from 22 to 24 and the
        // labels from 12 to 13, at 1100 the sidebar widens from 80 to 240, and at 1400 the icons
        // reach 28 and the labels 15. Each limit belongs to the wider range: 1099 is still
        // collapsed, 1100 is expanded.
        QTest::newRow("899") << 899 << 80 << 22 << 12.0;
        QTest::newRow("900") << 900 << 80 << 24 << 13.0;
        QTest::newRow("1099") << 1099 << 80 << 24 << 13.0;
        QTest::newRow("1100") << 1100 << 240 << 24 << 13.0;
        QTest::newRow("1399") << 1399 << 240 << 24 << 13.0;
        QTest::newRow("1400") << 1400 << 240 << 28 << 15.0;
    }
    void sidebarFollowsTheWidth() {
        QFETCH(int, width);
        QFETCH(int, sidebar);
        QFETCH(int, icon);
        QFETCH(double, label);
        ShellLayout shell;
        shell.resize(width, 700);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        // The width the layout reports and the width the widget really has are compared
        // separately, so the two cannot drift apart.
        QCOMPARE(shell.sidebarWidth(), sidebar);
        QCOMPARE(shell.sidebar()->width(), sidebar);
        QCOMPARE(shell.iconSize(), icon);
        QCOMPARE(shell.labelStyle().size, label);
        QCOMPARE(shell.labelStyle().weight, 600);
        // The two widths stand for the two states, so the expanded flag is derived from the
        // expected width and needs no column. Sidebar, rows and header must all agree with it.
        const bool expanded = sidebar == 240;
        QCOMPARE(shell.sidebar()->isExpanded(), expanded);
        for (SidebarNavItem* item : shell.sidebar()->items()) {
            QCOMPARE(item->isExpanded(), expanded);
            QCOMPARE(item->iconSize(), icon);
        }
        // Collapsed, the header keeps its icon and button but not the name.
        QCOMPARE(shell.sidebar()->header()->titleText(), expanded ? QStringLiteral("Penmark") : QString());
    }

    void aToggleOverridesTheWidthForTheLifeOfTheShell() {
        ShellLayout shell;
        shell.resize(1200, 700);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QCOMPARE(shell.sidebarWidth(), 240);
        // At 1200 the sidebar starts expanded, so the first toggle collapses it and stores false
        // as the override. The width alone would give 240 again at 1600, and the 80 seen there
        // comes from the override.
        shell.sidebar()->header()->toggleButton()->click();
        QCOMPARE(shell.sidebarWidth(), 80);
        QCOMPARE(shell.expandedOverride(), std::optional<bool>(false));
        shell.resize(1600, 700);
        settle();
        QCOMPARE(shell.sidebarWidth(), 80);
        // Sizes still follow the width.
        QCOMPARE(shell.iconSize(), 28);
        // The second toggle turns the override to expanded instead of clearing it: at 900 the
        // width alone would give 80, yet the sidebar stays at 240.
        shell.toggleSidebar();
        QCOMPARE(shell.sidebarWidth(), 240);
        shell.resize(900, 700);
        settle();
        QCOMPARE(shell.sidebarWidth(), 240);
    }

    void requestedIndexPicksThePageByKey_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("home") << 0 << "home-page" << "Home";
        QTest::newRow("book hub") << 1 << "book-hub-page" << "Book Hub";
        // An empty title marks a page checked by the texts of its labels instead of by a label
        // named page_title.
        QTest::newRow("character hub") << 2 << "character-hub-page" << "";
        // Indexes 3 and 4 have no page of their own and show the home page.
        QTest::newRow("3 is home") << 3 << "home-page" << "Home";
        QTest::newRow("4 is home") << 4 << "home-page" << "Home";
        QTest::newRow("settings") << 5 << "settings-page" << "Settings";
    }
    void requestedIndexPicksThePageByKey() {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, title);
        ShellLayout shell;
        shell.resize(1280, 800);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        shell.setRequested(Destination(index));
        settle();
        // The shell keeps the requested index even where the page falls back: for 3 the page is
        // home-page, but shown() still gives 3.
        QCOMPARE(penmark::destinationIndex(shell.shown()), index);
        QVERIFY(shell.currentPage());
        QCOMPARE(shell.currentPage()->objectName(), key);
        if (!title.isEmpty()) {
            auto* heading = shell.currentPage()->findChild<QLabel*>(QStringLiteral("page_title"));
            QVERIFY(heading);
            QCOMPARE(heading->text(), title);
        } else {
            // The two texts may stand in any label of the page, in any order, so all labels are
            // collected first.
            const auto labels = shell.currentPage()->findChildren<QLabel*>();
            QStringList texts;
            for (auto* l : labels) texts << l->text();
            QVERIFY(texts.contains(QStringLiteral("Character Hub")));
            QVERIFY(texts.contains(QStringLiteral("Coming Soon")));
        }
    }

    void registeredPagesAreBuiltAndOnlyKeptPagesSurviveASwitch() {
        penmark::state::Container c;
        PageRegistry registry;
        QHash<Destination, int> builds;
        // Wraps a page factory so that each call adds one to the count of its destination. The
        // wrapper holds builds by reference, so builds must outlive any call the shell makes to
        // it; the shell is declared later and is therefore destroyed first.
        auto counted = [&builds](Destination d, std::function<QWidget*(QWidget*)> make) {
            return [&builds, d, make](penmark::state::Container&, QWidget* parent) {
                ++builds[d];
                return make(parent);
            };
        };
        registry.registerPage(Destination::home, counted(Destination::home, [](QWidget* p) { return new QLabel(p); }));
        registry.registerPage(Destination::settings,
                              counted(Destination::settings, [](QWidget* p) { return new QLabel(p); }));
        registry.registerPage(Destination::bookHub, counted(Destination::bookHub, [](QWidget* p) {
                                  auto* area = new QScrollArea(p);
                                  auto* tall = new QWidget;
                                  // The content is far taller than the window of 800, which gives
                                  // the scroll bar a range beyond 1234. With shorter content
                                  // setValue() would clamp the value and the later comparison
                                  // would fail.
                                  tall->setMinimumHeight(5000);
                                  area->setWidget(tall);
                                  area->setWidgetResizable(true);
                                  return area;
                              }),
                              PageLifetime::kept);

        ShellLayout shell;
        shell.resize(1280, 800);
        // The pages are set before the shell is shown, so the first home page already comes from
        // the registry and is counted as build 1. The shell gets only the addresses of the
        // container and the registry, both of which outlive it here.
        shell.setPages(&c, &registry);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        settle();
        QCOMPARE(builds.value(Destination::home), 1);
        QPointer<QWidget> home = shell.currentPage();

        shell.setRequested(Destination::bookHub);
        settle();
        QPointer<QWidget> hub = shell.currentPage();
        // The factory gives its scroll area no name, so the key must be put on the page when it is
        // taken in.
        QCOMPARE(hub->objectName(), QStringLiteral("book-hub-page"));
        auto* scroll = qobject_cast<QScrollArea*>(hub.data());
        QVERIFY(scroll);
        // The scroll position serves as a mark: a page built anew would start at 0.
        scroll->verticalScrollBar()->setValue(1234);
        // Home was registered without a lifetime, and such a page is deleted once another has
        // replaced it.
        QTRY_VERIFY(home.isNull());

        shell.setRequested(Destination::settings);
        settle();
        QCOMPARE(builds.value(Destination::settings), 1);
        // The outgoing page takes part in the fade, so whether it is hidden is checked only after
        // the fade has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!shell.pageSwitcher()->isFading(), 1000);
        QVERIFY(!hub.isNull());
        QVERIFY(hub->isHidden());

        shell.setRequested(Destination::bookHub);
        settle();
        // Same object, still one build and the same scroll value: the kept page was hidden and
        // brought back, not rebuilt.
        QCOMPARE(shell.currentPage(), hub.data());
        QCOMPARE(builds.value(Destination::bookHub), 1);
        QCOMPARE(scroll->verticalScrollBar()->value(), 1234);

        // Home and settings are built again each time they are shown.
        shell.setRequested(Destination::home);
        settle();
        QCOMPARE(builds.value(Destination::home), 2);
        shell.setRequested(Destination::settings);
        settle();
        QCOMPARE(builds.value(Destination::settings), 2);

        // A destination nobody registered keeps its title page.
        registry.unregisterPage(Destination::settings);
        // Settings is the page on show at this point. Going home first drops it, so the next
        // request has to make a settings page without the registration.
        shell.setRequested(Destination::home);
        settle();
        shell.setRequested(Destination::settings);
        settle();
        QVERIFY(shell.currentPage()->findChild<QLabel*>(QStringLiteral("page_title")));
    }

    void aChangeOfPageFadesAndDropsTheOldPage() {
        ShellLayout shell;
        shell.resize(1280, 800);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        // A QPointer can tell that the old page was deleted; a plain pointer would be left
        // dangling.
        QPointer<QWidget> home = shell.currentPage();
        shell.setRequested(Destination::settings);
        settle();
        // The fade must outlast settle() for this check to hold, and the new page is already the
        // current one while it runs.
        QVERIFY(shell.pageSwitcher()->isFading());
        QTRY_VERIFY(home.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!shell.pageSwitcher()->isFading(), 1000);
        QCOMPARE(shell.currentPage()->objectName(), QStringLiteral("settings-page"));
    }

    void theCurrentDestinationShowsItsSelectedIcon() {
        ShellLayout shell;
        shell.resize(1280, 800);
        shell.show();
        shell.setRequested(Destination::settings);
        settle();
        NavigationSidebar* bar = shell.sidebar();
        // The selected row swaps to a second icon, while the other rows keep their plain ones.
        QCOMPARE(bar->itemFor(Destination::settings)->icon(), icons::settingsSelected);
        QVERIFY(bar->itemFor(Destination::settings)->isSelected());
        QCOMPARE(bar->itemFor(Destination::home)->icon(), icons::home);
        QCOMPARE(bar->itemFor(Destination::bookHub)->icon(), icons::bookHub);
        QVERIFY(!bar->itemFor(Destination::home)->isSelected() && !bar->itemFor(Destination::bookHub)->isSelected());
        QCOMPARE(bar->itemFor(Destination::settings)->label(), QStringLiteral("Settings"));
        QCOMPARE(bar->objectName(), QStringLiteral("app_sidebar"));
    }

    void navigatingFromTheSidebar() {
        ShellLayout shell;
        shell.resize(1280, 800);
        shell.show();
        // Both signals are watched together because a click must lead to the right one and leave
        // the other's count alone. The counts run on through the whole test.
        QSignalSpy requested(&shell, &ShellLayout::navigationRequested);
        QSignalSpy reset(&shell, &ShellLayout::hubResetRequested);
        NavigationSidebar* bar = shell.sidebar();

        // The page changes at once, then the holder is told.
        QTest::mouseClick(bar->itemFor(Destination::bookHub), Qt::LeftButton);
        // There is no settle() before these checks: a click has to change the page before
        // mouseClick() returns, unlike setRequested().
        QCOMPARE(shell.shown(), Destination::bookHub);
        QCOMPARE(shell.currentPage()->objectName(), QStringLiteral("book-hub-page"));
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.at(0).at(0).value<Destination>(), Destination::bookHub);

        // Book Hub again asks the hub to go back to its start, nothing else.
        QPointer<QWidget> hubPage = shell.currentPage();
        // The destination is already shown, so only the reset count rises, from 0 to 1. The
        // navigation count stays at 1 and the page object stays the same.
        QTest::mouseClick(bar->itemFor(Destination::bookHub), Qt::LeftButton);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(shell.currentPage(), hubPage.data());

        QTest::mouseClick(bar->itemFor(Destination::home), Qt::LeftButton);
        QCOMPARE(requested.last().at(0).value<Destination>(), Destination(0));
        QPointer<QWidget> homePage = shell.currentPage();
        // Home while home is shown: told again, the page stays.
        QTest::mouseClick(bar->itemFor(Destination::home), Qt::LeftButton);
        // One click on Book Hub and two on Home make 3. Only a repeated Book Hub turns into a
        // reset; a repeated Home is sent as a navigation again.
        QCOMPARE(requested.count(), 3);
        QCOMPARE(requested.last().at(0).value<Destination>(), Destination(0));
        QCOMPARE(shell.currentPage(), homePage.data());
        QCOMPARE(reset.count(), 1);
    }

    void theSidebarAnswersTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void theSidebarAnswersTheKeyboard() {
        QFETCH(int, key);
        ShellLayout shell;
        shell.resize(1280, 800);
        // Key presses and focus need an active window, not merely a visible one.
        QVERIFY(penmark::test::activate(&shell));
        NavigationSidebar* bar = shell.sidebar();
        const QList<QWidget*> chain = penmark::test::tabChain(&shell);
        for (SidebarNavItem* item : bar->items()) {
            // A row must be reachable with Tab and carry its label as its accessible name. The
            // label is printed on failure to tell which row is missing.
            QVERIFY2(chain.contains(item), qPrintable(item->label()));
            QCOMPARE(penmark::test::accessibleName(item), item->label());
        }
        // The shell starts on home, so home comes last: every step is then a real change of
        // destination, and none can pass with the key ignored.
        for (Destination d : {Destination::bookHub, Destination::settings, Destination::home}) {
            SidebarNavItem* item = bar->itemFor(d);
            item->setFocus(Qt::TabFocusReason);
            QTest::keyClick(item, Qt::Key(key));
            QCOMPARE(shell.shown(), d);
        }
    }

    void theLastDestinationIsPinned() {
        NavigationSidebar bar;
        bar.resize(240, 600);
        // With a single destination the last one is also the first, so it goes to the pinned place
        // and the scrolling list stays empty.
        bar.setDestinations({{icons::settings, icons::settingsSelected, QStringLiteral("Settings"), Destination::settings}});
        QCOMPARE(bar.items().size(), 1);
        auto* list = bar.findChild<QScrollArea*>(QStringLiteral("sidebar_list"));
        QVERIFY(list);
        QVERIFY(list->widget()->findChildren<SidebarNavItem*>().isEmpty());

        bar.setDestinations(shellDestinations());
        const auto inList = list->widget()->findChildren<SidebarNavItem*>();
        QCOMPARE(inList.size(), 2);
        // The full set leaves two rows in the list and keeps settings outside it, so settings does
        // not scroll away with the others.
        QVERIFY(!list->widget()->isAncestorOf(bar.itemFor(Destination::settings)));
    }

    void hoverTintsOnlyUnselectedRows() {
        ShellLayout shell;
        shell.resize(1280, 800);
        shell.show();
        SidebarNavItem* selected = shell.sidebar()->itemFor(Destination::home);
        SidebarNavItem* other = shell.sidebar()->itemFor(Destination::bookHub);
        const QPointF at(10, 10);
        // The enter and leave events are sent straight to the row, so the result does not hang on
        // where the real pointer is.
        QEnterEvent enter(at, at, other->mapToGlobal(at));
        QCoreApplication::sendEvent(other, &enter);
        QVERIFY(other->isHovering());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(other, &leave);
        QVERIFY(!other->isHovering());
        QEnterEvent enterSelected(at, at, selected->mapToGlobal(at));
        QCoreApplication::sendEvent(selected, &enterSelected);
        // The selected row gets the same kind of enter event and must ignore it, so that its
        // selected look is not mixed with the hover tint.
        QVERIFY(!selected->isHovering());
    }

    void theShortcutsStripComesAndGoesWithoutChangingThePage() {
        ShellLayout shell;
        shell.resize(1280, 800);
        shell.show();
        auto* bar = new QWidget();
        // The fixed width makes the change in layout exact: hiding the strip must give precisely
        // 64 back to the pages.
        bar->setFixedWidth(64);
        shell.setShortcutsBar(bar);
        shell.setShortcutsBarVisible(true);
        settle();
        QVERIFY(shell.isShortcutsBarShown());
        // The page is remembered while the strip is shown. Finding the same object afterwards
        // proves that the page was only resized, not rebuilt.
        QPointer<QWidget> page = shell.currentPage();
        const int pageWidth = shell.pageSwitcher()->width();
        shell.setShortcutsBarVisible(false);
        settle();
        QVERIFY(!shell.isShortcutsBarShown());
        QCOMPARE(shell.currentPage(), page.data());
        QTRY_COMPARE(shell.pageSwitcher()->width(), pageWidth + 64);
    }

    void theRootFollowsTheNavigationHolders() {
        // The container is declared before the root bound to it, so it is destroyed after the
        // root.
        penmark::state::Container c;
        AppRoot root;
        root.resize(1280, 800);
        root.bind(c);
        root.show();
        auto& nav = c.read(penmark::state::navigationControllerProvider);
        auto& reset = c.read(penmark::state::hubResetSignalProvider);

        // A home entry's action moves the shell one turn later.
        QVERIFY(runHomeAction(c, QStringLiteral("settings")));
        // The holder has its new value as soon as the action returns; the page follows only after
        // settle().
        QCOMPARE(nav.value(), Destination::settings);
        settle();
        QCOMPARE(root.shell()->currentPage()->objectName(), QStringLiteral("settings-page"));

        // The sidebar tells the holder; Book Hub twice bumps the reset signal.
        NavigationSidebar* bar = root.shell()->sidebar();
        QTest::mouseClick(bar->itemFor(Destination::bookHub), Qt::LeftButton);
        QCOMPARE(nav.value(), Destination::bookHub);
        QTest::mouseClick(bar->itemFor(Destination::bookHub), Qt::LeftButton);
        // The repeated click reaches the container as a count, here from 0 to 1, while the
        // destination in the holder stays as it was.
        QCOMPARE(reset.value(), 1);
        QCOMPARE(nav.value(), Destination::bookHub);
        // The result tells whether the id was known; an unknown one is refused with false.
        QVERIFY(!runHomeAction(c, QStringLiteral("unknown")));
    }

    void aStallLaysNoBusyLayerOfTheWindowsOwn() {
        // The Book Hub's views dim themselves; a layer here too stacked a
        // second spinner and text over theirs.
        AppRoot root;
        root.resize(1280, 800);
        root.show();
        penmark::MainThreadWatchdog& watchdog = penmark::MainThreadWatchdog::instance();
        watchdog.install();
        // A stall is reported by hand inside an open watch window, so the test need not block the
        // main thread. The search then covers the root's whole tree, not just its direct children.
        watchdog.openWatchWindow();
        watchdog.recordStall();
        QVERIFY(root.findChildren<BusyOverlay*>().isEmpty());
    }

    void focusGoesBackWhereItWasWhenSomethingOverTheWindowCloses_data() {
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("field");
        // A full-window page has no answer: it is only taken away.
        for (const char* over : {"dialog", "sheet", "full-window page"})
            for (const char* field : {"kept", "deleted", "hidden", "deleted by the answer"})
                if (qstrcmp(over, "full-window page") != 0 || qstrcmp(field, "deleted by the answer") != 0)
                    QTest::addRow("%s, field %s", over, field) << QString::fromLatin1(over) << QString::fromLatin1(field);
    }
    void focusGoesBackWhereItWasWhenSomethingOverTheWindowCloses() {
        QFETCH(QString, over);
        QFETCH(QString, field);
        ShellLayout shell;
        shell.resize(1280, 800);
        shell.show();
        // Focus is given only inside an active window, so being exposed would not be enough here.
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        settle();
        QPointer<QLineEdit> name = new QLineEdit(shell.currentPage());
        // A child added to a parent that is already visible stays hidden until it is shown, and a
        // hidden field cannot take focus.
        name->show();
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());

        // Called at each moment when the field might vanish, it acts only if the row names that
        // moment. Deleting through the QPointer also clears it, so nothing later holds a dead
        // pointer.
        auto takeAway = [&](const QString& when) {
            if (field != when) return;
            if (field == QLatin1String("hidden"))
                name->hide();
            else
                delete name;
        };
        QPointer<QWidget> fullPage;
        bool answered = false;
        if (over == QLatin1String("full-window page")) {
            // The page is itself a line edit, so it can take the focus away from the field below.
            fullPage = new QLineEdit();
            QVERIFY(pushFullWindowPage(&shell, fullPage));
        } else {
            auto* content = new QLineEdit();
            PresentOptions options;
            if (over == QLatin1String("sheet")) options.form = PresentOptions::Form::sheet;
            AdaptiveDialogPresenter::open(QStringLiteral("Rename Page"), &shell, content, {},
                                          [&](const std::optional<QVariant>&) {
                                              answered = true;
                                              // Here the field dies inside the answer, while the
                                              // dialog or sheet is closing, which is later than
                                              // the deleted row and tests a target lost at the
                                              // last moment.
                                              takeAway(QStringLiteral("deleted by the answer"));
                                          },
                                          options);
            // The focus must have left the field before the field is taken away; otherwise the row
            // would not test a return of focus.
            QTRY_VERIFY(content->hasFocus());
        }
        takeAway(QStringLiteral("deleted"));
        takeAway(QStringLiteral("hidden"));
        if (fullPage) {
            popFullWindowPage(fullPage);
        } else {
            // Escape goes to whatever holds the focus inside the dialog or sheet, and the answer
            // must have been called by the time the key press returns.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(answered);
        }
        settle();

        QWidget* now = QApplication::focusWidget();
        QVERIFY(now);
        // If the place to return to is gone, the focus must not land in the sidebar, neither on it
        // nor on one of its rows.
        QVERIFY2(now != shell.sidebar() && !shell.sidebar()->isAncestorOf(now), qPrintable(now->objectName()));
        // A field that survived gets its focus back exactly. Otherwise the page switcher or
        // something within it takes over.
        if (field == QLatin1String("kept"))
            QCOMPARE(now, name.data());
        else
            QVERIFY(now == shell.pageSwitcher() || shell.pageSwitcher()->isAncestorOf(now));
        // The keyboard goes on from the page, into the page.
        if (field != QLatin1String("kept")) {
            // The new field gives Tab a place to go. Reaching it shows that the fallback holder is
            // a working starting point for the keyboard, not merely a widget that reports focus.
            auto* next = new QLineEdit(shell.currentPage());
            next->show();
            QTest::keyClick(now, Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), next);
        }
    }

    void theRootIsTitledAndKeyedByTheScale() {
        AppRoot root;
        QCOMPARE(root.windowTitle(), QStringLiteral("Penmark"));
        // The key carries the scale with one decimal, so a new scale gives a new key: app_1.0
        // becomes app_1.2.
        QCOMPARE(root.frameKey(), QStringLiteral("app_1.0"));
        root.setFontScale(1.2);
        QCOMPARE(root.frameKey(), QStringLiteral("app_1.2"));
        // The body text has a base size of 14, so a scale of 1.2 gives 16.8. The root writes to
        // the shared theme manager, which is where the result is read.
        QCOMPARE(ThemeManager::instance().theme().text.bodyMedium.size, 14 * 1.2);
        root.setThemeMode(ThemeMode::dark);
        QCOMPARE(ThemeManager::instance().theme().brightness, Brightness::dark);
        // Light mode and scale 1.0 are restored because the theme manager outlives this root.
        root.setThemeMode(ThemeMode::light);
        root.setFontScale(1.0);
        QCOMPARE(ThemeManager::instance().theme().brightness, Brightness::light);
    }
};

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
