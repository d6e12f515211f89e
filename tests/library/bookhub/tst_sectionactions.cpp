// The Book Hub with its section actions bound: "Page Options" opens the
// page menu, a rename in place is written, and a refused one warns.
#include "HubFixture.h"
#include "Presented.h"
#include "app/hub/HubProviders.h"
#include "app/notices/Notices.h"
#include "app/state/Providers.h"
#include "hub/PageNavigationBar.h"
#include "library/bookhub/BookHubScreen.h"
#include "library/bookhub/PageOverview.h"
#include "library/bookhub/SectionActions.h"
#include "library/grid/SelectionBar.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/ListEntry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace penmark;
using namespace penmark::test;

namespace {
// Keeps notices in the order they came, as "title: message", so a test can compare whole lines;
// the kind is dropped. Questions put to the presenter are answered yes at once. The "Delete"
// question in the first test is a presented dialog with its own buttons, so this answer does not
// touch it.
struct Recorded : NoticePresenter {
    QStringList lines;
    void notice(QWidget*, const QString& message, const QString& title, NoticeKind) override {
        lines << title + ": " + message;
    }
    void confirm(QWidget*, const QString&, const QString&, const QString&, std::function<void(bool)> a) override {
        a(true);
    }
};
// The Book Hub over the library in a shown window, its hub and pages loaded
// and the section actions bound.
struct HubWindow {
    // Declared before the window, so it is destroyed after it: the screen, a child of the window,
    // is gone before the container it was built on. The library passed in must outlive the whole
    // struct, because the container is set up with its database.
    std::unique_ptr<state::Container> c;
    QWidget window;
    library::BookHubScreen* screen = nullptr;
    explicit HubWindow(HubLibrary& lib) : c(std::make_unique<state::Container>(QList<state::Override>{state::overrideDatabase(lib.db())})) {}
    // Must return true before a test uses screen, which stays null when the wait times out. Both
    // conditions are read through the container on each poll, and the screen is built only once
    // the hub and its pages have arrived.
    bool ready() {
        if (!QTest::qWaitFor([&] {
                return c->read(state::contentHubProvider).loadStatus() == ContentHubNotifier::LoadStatus::loaded &&
                       c->value(state::hubPagesProvider).hasData();
            }))
            return false;
        // The hooks are one table shared by the whole program, not part of this window. They are
        // bound before the screen exists, and cleanup() empties them again.
        library::bindSectionActions(library::bookHubHooks(), *c);
        window.resize(1280, 800);
        auto* column = new QVBoxLayout(&window);
        screen = new library::BookHubScreen(*c, &window);
        column->addWidget(screen);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

class SectionActionsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }
    // QtTest runs this after each test function, a failed one included, so neither bound hooks nor
    // the pointer to a function's local recorder carries over into the next test.
    void cleanup() {
        library::bookHubHooks() = {};
        setNoticePresenter(nullptr);
    }

    // The sections view's selection moves its sections to a page in one
    // go and leaves selection mode; its "Delete" asks first.
    void theSelectedSectionsMoveAndDelete() {
        // The first local, so the last to be destroyed: the presenter can still be reached while
        // the window and its screen are taken down.
        Recorded recorded;
        setNoticePresenter(&recorded);
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.page("p2", 1);
        lib.section("s", "drafts", 0);
        lib.section("t", "ideas", 1);
        lib.section("u", "notes", 2);
        HubWindow w(lib);
        QVERIFY(w.ready());
        library::BookHubScreen* screen = w.screen;
        grid::SelectionHolder& holder = screen->overviewSelection();
        grid::SelectionBar* bar = screen->overview()->selectionBar();
        // Writes the selection straight into the holder instead of clicking cards. Mode, ids and
        // count are three separate values there, and all of them are set to agree before the bar
        // is awaited.
        const auto select = [&](const QStringList& ids) {
            holder.setSelectionMode(true);
            holder.setSelectedIds(grid::IdSet(ids));
            holder.setSelectedCount(int(ids.size()));
            QTRY_VERIFY(bar->isShown());
        };

        // Takes two of the three sections; "u" stays on the default page for the "Delete" half
        // below.
        select({"s", "t"});
        QCOMPARE(bar->panel()->buttonTexts(), QStringList({"Select All", "Move", "Delete", "Confirm", "Cancel"}));
        bar->panel()->button("Move")->click();
        QTRY_COMPARE(presentedTitle(), QString("Move Sections to Page"));
        // The page is picked by its title. If no entry matched, nothing would be clicked and the
        // wait for the notice would fail.
        for (auto* e : presented()->findChildren<ui::ListEntry*>())
            if (e->title() == "p2") e->click();
        QTRY_COMPARE(recorded.lines.last(), QString("Success: Moved 2 sections to \"p2\""));
        // Counts rows in the database, so the move has to be stored and not just shown.
        QCOMPARE(lib.count("SELECT COUNT(*) FROM sections WHERE page_id = 'p2'"), qint64(2));
        // Also needed by the next select(): with the old selection still up, its wait for the bar
        // would pass at once.
        QTRY_VERIFY(!holder.selectionMode());

        select({"u"});
        bar->panel()->button("Delete")->click();
        QTRY_VERIFY(presented());
        QVERIFY(presentedButton("Cancel"));
        presentedButton("Cancel")->click();
        QTRY_VERIFY(!presented());
        // Cancelling costs nothing: the row is still there and the selection stays open, so the
        // test has to leave the mode itself.
        QCOMPARE(lib.count("SELECT COUNT(*) FROM sections WHERE id = 'u'"), qint64(1));
        QVERIFY(holder.selectionMode());
        holder.leaveSelectionMode();
    }

    // Creates a page by way of the dialogs, then calls the rename hook directly, first with a
    // title that is taken and then with a free one.
    void pageOptionsAndRename() {
        Recorded recorded;
        setNoticePresenter(&recorded);
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.section("s", "drafts", 0);
        lib.section("t", "ideas", 1);
        HubWindow w(lib);
        QVERIFY(w.ready());
        state::Container& c = *w.c;
        library::BookHubScreen* screen = w.screen;

        hub::PageNavigationBar* bar = screen->overview()->pageBar();
        QTRY_VERIFY(bar->hasPages());
        bar->pageOptionsButton()->click();
        QTRY_VERIFY(presented());
        for (auto* e : presented()->findChildren<ui::ListEntry*>())
            if (e->title() == "Create New Page") e->click();
        QTRY_COMPARE(presentedTitle(), QString("Create New Page"));
        presented()->findChild<QLineEdit*>("page_name_field")->setText("Drafts");
        presentedButton("Create")->click();
        // Compares the whole list, so the page's creation gives exactly one notice. The warning
        // checked further down must therefore be a new line.
        QTRY_COMPARE(recorded.lines, QStringList{"Success: Page \"Drafts\" created"});
        QTRY_COMPARE(bar->dots().size(), 2);
        // The new page adds a second dot but is not switched to; the first page stays current.
        QVERIFY(bar->dots().first()->isCurrent());

        // A reference into the shared table, so the hooks must not be reset while it is in use.
        const auto& rename = library::bookHubHooks().renameSection;
        QVERIFY(rename);
        // Section "t" is titled "ideas", so "IDEAS" collides only because case is ignored. The
        // results are compared without polling: the warning must be out, and the old title still
        // in the state, when the call returns.
        rename(screen, c, "s", "IDEAS");
        QCOMPARE(recorded.lines.last(),
                 QString("Warning: A section with that name already exists.\nSection names must be unique "
                         "(case-insensitive)."));
        QCOMPARE(c.read(state::contentHubProvider).state().sectionTitles.value("s"), QString("drafts"));
        // The title is stored exactly as typed, capitals included, and is read from the database
        // right after the call, so the write has to be finished by then.
        rename(screen, c, "s", "my first BOOK");
        QCOMPARE(lib.text("SELECT title FROM sections WHERE id = 's'"), QString("my first BOOK"));
        QVERIFY(library::bookHubHooks().moveSectionToPage && library::bookHubHooks().deleteSection);
    }
};

QTEST_MAIN(SectionActionsTest)
#include "tst_sectionactions.moc"
