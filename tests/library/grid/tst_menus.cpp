// A book's two menus: what they list, how they look, and what their entries
// do to the library.
#include "GridRig.h"
#include "Presented.h"
#include "import/dialogs/MoveToSectionDialog.h"
#include "ui/widgets/ListEntry.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/ThemeManager.h"
#include "app/notices/Notices.h"
#include "app/state/LongJobs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

using namespace penmark;
using namespace penmark::grid;
using namespace penmark::test;

namespace {

// Stands in for the program's message boxes so that a test runs without anyone to press a button.
// Notices are kept as "title: body" in told, and a question gets its answer before confirm
// returns, so code that asks through it runs straight on.
struct Answers : NoticePresenter {
    bool answer = true;
    QStringList asked, told;
    void notice(QWidget*, const QString& message, const QString& title, NoticeKind) override {
        told << title + ": " + message;
    }
    void confirm(QWidget*, const QString& title, const QString& body, const QString& label,
                 std::function<void(bool)> answered) override {
        asked << title + " | " + body + " | " + label;
        answered(answer);
    }
};

// The callbacks are filled in by position, so this list has to keep the order of the fields of
// BookActions. With no calls list they still count as set, which is enough for tests that only
// look at which entries exist. A list that is passed must outlive the actions, as they keep its
// pointer.
BookActions allActions(QStringList* calls = nullptr) {
    const auto record = [calls](const QString& name) {
        return [calls, name](const ContentItem& b) {
            if (calls) *calls << name + ":" + b.id;
        };
    };
    return {record("edit"), record("addCover"), record("removeCover"), record("move"), record("changeStatus"),
            record("delete")};
}

// Flattens entries into comparable text: a divider becomes "-", and a dangerous entry gets a "!"
// at its end, so "Delete!" checks both the label and the flag.
QStringList labels(const QList<MenuEntry>& entries) {
    QStringList out;
    for (const MenuEntry& e : entries) out << (e.divider ? QStringLiteral("-") : e.label + (e.danger ? "!" : ""));
    return out;
}

// The same flattening for a built menu. An action's text carries no danger flag, so Delete appears
// here without the "!".
QStringList texts(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Runs check on the next popup menu, then closes it unless check did.
void onNextMenu(std::function<void(QMenu*)> check) {
    // Looks every 20 ms until a popup is up, so it is armed before the click that opens the menu.
    // Whatever check captures by reference has to live until then, which the callers ensure by
    // waiting on a value that check sets.
    QTimer::singleShot(20, [check = std::move(check)] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            // The lambda is not mutable, so check is const here and the next try gets a copy.
            onNextMenu(check);
            return;
        }
        check(menu);
        // An entry chosen inside check has already closed the menu.
        if (menu->isVisible()) menu->close();
    });
}

// Goes through the keyboard as a user would: Return on the active entry both triggers it and
// closes the menu, while QAction::trigger would leave the popup open. The text must match exactly,
// so "Edit" does not find "Edit…".
void choose(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) {
            menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
    // QFAIL marks the test as failed but returns from this helper alone, so the calling test runs
    // on to its next check.
    QFAIL(qPrintable("no entry " + text));
}

// Once the move dialog shows, checks that the book's section is marked and
// cannot be chosen again, then picks the target and moves.
void pickInMoveDialog(const QString& current, const QString& target) {
    // Tries again every 10 ms until a presented dialog holds the move view. It is armed before the
    // move action runs, and the checks inside it run from the event loop while the test waits for
    // the library to change.
    QTimer::singleShot(10, [current, target] {
        QWidget* shown = presented();
        auto* view = shown ? shown->findChild<import::MoveToSectionView*>() : nullptr;
        if (!view) {
            pickInMoveDialog(current, target);
            return;
        }
        QVERIFY2(view->rowLabels().contains(current + " (current)"), qPrintable(view->rowLabels().join("|")));
        QAbstractButton* move = presentedButton("Move");
        QVERIFY(move);
        // The dialog opens with the book's own section as its choice, so Move starts disabled and
        // its tooltip gives the reason. Picking another row has to enable it.
        QVERIFY(!move->isEnabled());
        QCOMPARE(move->toolTip(), QString("Already in this section"));
        for (QRadioButton* r : view->rows())
            if (r->text() == target) r->click();
        QVERIFY(move->isEnabled());
        move->click();
    });
}

// Once the status dialog for one book shows, picks the status.
void pickStatus(const QString& label) {
    QTimer::singleShot(10, [label] {
        QWidget* shown = presented();
        // The title is compared too, so a move dialog that is still closing is passed over instead
        // of being searched for a status.
        if (!shown || presentedTitle() != "Change Status (1 book)") {
            pickStatus(label);
            return;
        }
        for (auto* e : shown->findChildren<ui::ListEntry*>())
            if (e->title() == label) e->click();
    });
}

} // namespace

// The first tests call the list and option functions directly with a bare ContentItem. The later
// ones open real menus and dialogs on a GridRig and read the result back from the library's
// tables.
class MenusTest : public QObject {
    Q_OBJECT
private slots:
    // The program's look, whose fonts and padding size the lists.
    void initTestCase() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    // Cover and cover actions vary separately because "Remove Cover" needs both: a book with a
    // cover path and a callback to run. "Add Cover" needs its callback alone.
    void bookOptionsList_data() {
        QTest::addColumn<bool>("cover");
        QTest::addColumn<bool>("coverActions");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("with a cover") << true << true
                                      << QStringList{"Select", "Edit", "Add Cover", "Remove Cover", "Move to Section",
                                                     "Change Status", "Delete!", "Cancel"};
        QTest::newRow("without a cover") << false << true
                                         << QStringList{"Select", "Edit", "Add Cover", "Move to Section",
                                                        "Change Status", "Delete!", "Cancel"};
        QTest::newRow("before the cover actions exist")
            << true << false << QStringList{"Select", "Edit", "Move to Section", "Change Status", "Delete!", "Cancel"};
    }
    void bookOptionsList() {
        QFETCH(bool, cover);
        QFETCH(bool, coverActions);
        QFETCH(QStringList, entries);
        ContentItem book;
        book.id = "b";
        if (cover) book.coverPath = "/covers/b.png";
        BookActions actions = allActions();
        // An unset callback takes its entry out of the list, and no disabled entry is left in its
        // place.
        if (!coverActions) actions.addCover = actions.removeCover = nullptr;
        QCOMPARE(labels(bookOptionEntries(book, actions)), entries);
    }

    void contextMenuList() {
        ContentItem book;
        book.id = "b";
        book.coverPath = "/covers/b.png";
        // Unlike the options list, this one offers "Open", groups its entries with dividers, marks
        // those that ask for more with an ellipsis, and has no "Cancel".
        QCOMPARE(labels(bookContextMenuEntries(book, allActions())),
                 QStringList({"Select", "-", "Open", "Edit…", "Add cover…", "Remove cover", "-", "Move to section…", "-",
                              "Change status…", "-", "Delete!"}));
        book.coverPath.reset();
        QVERIFY(!labels(bookContextMenuEntries(book, allActions())).contains("Remove cover"));
    }

    void menusHaveTallEntriesAndARedDelete() {
        ContentItem book;
        book.id = "b";
        std::unique_ptr<QMenu> menu(
            buildMenu(bookContextMenuEntries(book, allActions()), ui::ColorRole::destructive, nullptr));
        menu->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        const QImage shot = menu->grab().toImage();
        // Counts the pixels of an entry that look red. Grey text and backgrounds cannot count,
        // since their three channels are about equal and red must be over 200 while green stays
        // under 120.
        const auto reddish = [&](const QRect& r) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    // The grab may have more pixels than the menu has units, so coordinates are
                    // scaled: with a menu 200 wide and an image 400 wide, x = 50 reads pixel 100.
                    const QColor c = shot.pixelColor(x * shot.width() / menu->width(), y * shot.height() / menu->height());
                    n += c.red() > 200 && c.green() < 120 && c.blue() < 110;
                }
            return n;
        };
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            const QRect r = menu->actionGeometry(a);
            QCOMPARE(r.height(), kMenuEntryHeight);
            // More than 20 pixels are required, so one or two stray ones do not pass for red text.
            // The other entries may have none.
            if (a->text() == "Delete") QVERIFY2(reddish(r) > 20, "Delete is drawn in red");
            else QCOMPARE(reddish(r), 0);
        }
    }

    // The option travels through the table as an int and is cast back to BookOption in the test.
    void optionsRunTheirActions_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("mounted");
        QTest::addColumn<QString>("call");
        QTest::newRow("select") << int(BookOption::select) << true << "select";
        QTest::newRow("edit") << int(BookOption::edit) << true << "edit:b";
        QTest::newRow("add cover") << int(BookOption::addCover) << true << "addCover:b";
        QTest::newRow("remove cover") << int(BookOption::removeCover) << true << "removeCover:b";
        QTest::newRow("move") << int(BookOption::move) << true << "move:b";
        QTest::newRow("status") << int(BookOption::changeStatus) << true << "changeStatus:b";
        QTest::newRow("delete") << int(BookOption::deleteItem) << true << "delete:b";
        QTest::newRow("cancel") << int(BookOption::cancel) << true << "";
        QTest::newRow("screen gone") << int(BookOption::deleteItem) << false << "";
    }
    void optionsRunTheirActions() {
        QFETCH(int, option);
        QFETCH(bool, mounted);
        QFETCH(QString, call);
        QStringList calls;
        ContentItem book;
        book.id = "b";
        // The select callback writes to the same list as the book actions, so one comparison shows
        // both what ran and that nothing else did: the move row must give exactly "move:b".
        handleBookOption(BookOption(option), mounted, book, allActions(&calls), [&] { calls << "select"; });
        QCOMPARE(calls.join(','), call);
    }

    void theCardsMenusOpenFromTheGrid() {
        GridRig rig(6);
        rig.grid->setBookActions(allActions());
        QTest::mouseMove(rig.viewport(), rig.cardPoint(2));
        QToolButton* options = rig.grid->optionsButton();
        QTRY_VERIFY(options->isVisible());
        QStringList seen;
        bool below = false;
        // The check is armed before the button is clicked. It reads the entries and the position
        // first, because choosing "Select" closes the menu.
        onNextMenu([&](QMenu* menu) {
            seen = texts(menu);
            // One pixel of slack: with the button's lower edge at 300 on the screen, a menu that
            // starts at 299 still counts as below it.
            below = menu->geometry().top() >= options->mapToGlobal(QPoint(0, options->height())).y() - 1;
            choose(menu, "Select");
        });
        options->click();
        QTRY_COMPARE(seen, QStringList({"Select", "Edit", "Add Cover", "Move to Section", "Change Status", "Delete",
                                    "Cancel"}));
        QVERIFY(below);
        QTRY_VERIFY(rig.holder.selectionMode());
        // Books are numbered from b000, so the card in row 2 is b002. "Select" both enters the
        // mode and selects the card it was opened on.
        QCOMPARE(rig.holder.selectedIds().ids(), QStringList{"b002"});
        rig.grid->selection()->leaveSelectionMode();

        // The secondary click's menu opens the book.
        onNextMenu([&](QMenu* menu) {
            seen = texts(menu);
            choose(menu, "Open");
        });
        const QPoint p = rig.cardPoint(4);
        // The event is sent straight to the viewport, since a right click simulated on a widget
        // does not bring a context menu event with it. It carries the point in both viewport and
        // screen coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, p, rig.viewport()->mapToGlobal(p));
        QApplication::sendEvent(rig.viewport(), &event);
        QTRY_COMPARE(rig.opened, QStringList{"b004"});
        QCOMPARE(seen.first(), QString("Select"));
    }

    // The menus and questions return at once; one answered after its
    // screen went does nothing.
    void answersAfterTheScreenWentDoNothing() {
        GridRig rig(3);
        rig.lib.section("t", "Essays", 1);
        QStringList calls;
        rig.grid->setBookActions(allActions(&calls));
        QTest::mouseMove(rig.viewport(), rig.cardPoint(1));
        QTRY_VERIFY(rig.grid->optionsButton()->isVisible());
        rig.grid->optionsButton()->click();
        // A QPointer turns null when its object is destroyed, which is how the test sees that the
        // menu went with the grid.
        QPointer<QMenu> menu;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        // The menu is the grid's: it goes with it, its choice unmade.
        delete rig.grid;
        // The grid is deleted by hand, so the rig's pointer is cleared to keep it from being used
        // again.
        rig.grid = nullptr;
        QVERIFY(!menu);
        QVERIFY(calls.isEmpty());

        GridRig other(3);
        other.lib.section("t", "Essays", 1);
        ContentHubNotifier& hub = other.c->read(state::contentHubProvider);
        // The move dialog is built from the hub's sections, so the hub has to be loaded, and
        // section "s" in it, before the action runs.
        hub.load(true);
        QTRY_COMPARE(hub.loadStatus(), ContentHubNotifier::LoadStatus::loaded);
        hub.loadSection("s");
        // The context is a function, so sections, titles and pages are read from the hub when a
        // move starts and not when the actions are made.
        const BookActions actions = libraryBookActions(*other.c, other.grid, [&] {
            const ContentHubState& s = hub.state();
            return MoveContext{s.orderedSections, s.sectionTitles, s.sectionPageMapping, {}};
        });
        const ContentItem book = other.items().at(0);
        actions.move(book);
        // No waiting here: the dialog is already up when the move action returns.
        QPointer<QWidget> dialog = presented();
        QVERIFY(dialog);
        auto* view = dialog->findChild<import::MoveToSectionView*>();
        QVERIFY(view);
        // The target is picked before the screen goes, so that the missing screen is the one thing
        // standing between the press on Move and a real move.
        view->select("t");
        delete other.grid;
        other.grid = nullptr;
        // The dialog may go with the grid or a moment later. If it is still there, Move is
        // pressed, and the book must stay in section "s" either way.
        if (dialog) {
            if (QAbstractButton* move = presentedButton("Move")) move->click();
        }
        QTRY_VERIFY(!dialog);
        QCOMPARE(other.lib.text("SELECT section_id FROM section_items WHERE content_id = 'b000'"), QString("s"));
    }

    // The documents stay on disk whatever the answer.
    void deleteAsksThenDeletesTheBook() {
        QTemporaryDir docs;
        const QString file = docs.filePath("d001.md");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# d001\n");
        }
        // The extra book points at a real file, so the end of the test can tell removing the link
        // from removing the document. It is linked at position 1, behind b000, which makes it the
        // second item.
        GridRig rig(1, {}, {1000, 700}, [&](HubLibrary& lib) {
            lib.book("b001", file);
            lib.link("s", "b001", 1);
        });
        Answers answers;
        setNoticePresenter(&answers);
        // Asks the hub's state in memory. The counts further down ask the database, and a delete
        // has to show in both.
        const auto hubHas = [&](const QString& id) { return bool(rig.c->read(state::contentHubProvider).findContentById(id)); };
        ContentItem book = rig.items().at(1);
        QCOMPARE(book.id, QString("b001"));
        // Waits for the question, checks its wording, presses the button and waits until the
        // dialog is gone, so the next call cannot find the old one.
        const auto answer = [&](const QString& button) {
            QTRY_VERIFY(presented());
            QCOMPARE(presentedTitle(), QString("Delete 1 book?"));
            auto* message = presented()->findChild<QLabel*>("delete_books_message");
            QVERIFY(message);
            QCOMPARE(message->text(), QString("This removes the book link from Content Hub. (Does not touch your files.)"));
            QAbstractButton* b = presentedButton(button);
            QVERIFY(b);
            b->click();
            QTRY_VERIFY(!presented());
        };

        deleteBookWithConfirmation(rig.grid, *rig.c, book);
        answer("Cancel");
        QVERIFY(hubHas("b001"));

        // While another long job runs nothing is written and the writer is told.
        {
            // The job counts as running for as long as this object lives. The closing brace ends
            // it, and the same delete then goes through below.
            state::LongJobs::Job job = rig.c->read(state::longJobsProvider).start(state::kImportJob);
            deleteBookWithConfirmation(rig.grid, *rig.c, book);
            answer("Delete");
        }
        // Exactly one notice in total, so the cancelled question before it told the writer
        // nothing.
        QCOMPARE(answers.told.size(), 1);
        QCOMPARE(rig.lib.count("SELECT COUNT(*) FROM content_metadatas WHERE id = 'b001'"), qint64(1));

        deleteBookWithConfirmation(rig.grid, *rig.c, book);
        answer("Delete");
        QCOMPARE(rig.lib.count("SELECT COUNT(*) FROM content_metadatas WHERE id = 'b001'"), qint64(0));
        QCOMPARE(rig.lib.count("SELECT COUNT(*) FROM section_items WHERE content_id = 'b001'"), qint64(0));
        QVERIFY(!hubHas("b001"));
        QVERIFY(QFile::exists(file));
        // answers is a local, so it is unbound before it goes out of scope.
        setNoticePresenter(nullptr);
    }

    void theLibrarysActions() {
        QList<QString> edited;
        // Binding an editor in the container is what makes the edit action exist. This one opens
        // nothing: it notes the book's id, and adds " (gone)" if the screen is no longer there, so
        // a plain "b000" also shows that mounted() was true.
        GridRig rig(3, {state::overrideEditContent([&](QWidget*, state::Container&, const ContentMetadata& row,
                                                       const std::function<bool()>& mounted) {
                            edited << row.id + (mounted() ? "" : " (gone)");
                            // An empty future already counts as finished.
                            return QFuture<void>();
                        })});
        rig.lib.section("t", "Essays", 1);
        ContentHubNotifier& hub = rig.c->read(state::contentHubProvider);
        hub.load(true);
        QTRY_COMPARE(hub.loadStatus(), ContentHubNotifier::LoadStatus::loaded);
        hub.loadSection("s");
        const BookActions actions = libraryBookActions(*rig.c, rig.grid, [&] {
            const ContentHubState& s = hub.state();
            return MoveContext{s.orderedSections, s.sectionTitles, s.sectionPageMapping, {}};
        });
        ContentItem book = rig.items().at(0);

        actions.edit(book);
        QCOMPARE(edited, QList<QString>{"b000"});

        // Armed first, as the helper has to be waiting when the dialog shows. The section is then
        // polled for, because the move is written only after the dialog has been answered.
        pickInMoveDialog("Poems", "Essays");
        actions.move(book);
        QTRY_COMPARE(rig.lib.text("SELECT section_id FROM section_items WHERE content_id = 'b000'"), QString("t"));

        pickStatus("Drafting");
        actions.changeStatus(book);
        // The dialog shows "Drafting", while the table stores the status in lower case.
        QTRY_COMPARE(rig.lib.text("SELECT status FROM content_metadatas WHERE id = 'b000'"), QString("drafting"));

        // Without an editor bound neither menu offers "Edit".
        GridRig unbound(1);
        // No move context is given, as these actions are only listed and none of them is run.
        const BookActions without = libraryBookActions(*unbound.c, unbound.grid, {});
        QVERIFY(!without.edit);
        QVERIFY(!labels(bookOptionEntries(unbound.items().at(0), without)).contains("Edit"));
        QVERIFY(!labels(bookContextMenuEntries(unbound.items().at(0), without)).contains("Edit…"));
        QVERIFY(labels(bookContextMenuEntries(book, actions)).contains("Edit…"));
    }
};

// Makes the QApplication that the widgets need and runs the private slots as tests. The moc file
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(MenusTest)
#include "tst_menus.moc"
