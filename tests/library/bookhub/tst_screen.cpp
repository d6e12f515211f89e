// The Book Hub screen on real widgets over a real library: a section opened,
// paged and closed again, its empty and no-match texts, the screen's keys,
// the return to the overview, the missing-files banner and a failed load.
#include "BookHubRig.h"
#include "Presented.h"
#include "import/dialogs/MoveToSectionDialog.h"
#include "ui/widgets/ListEntry.h"
#include "ScriptedPicker.h"
#include "app/import/ImportProviders.h"
#include "app/import/ImportFlow.h"
#include "hub/EmptyLibraryPanel.h"
#include "hub/HubPanels.h"
#include "app/state/LongJobs.h"
#include "import/actions/LibraryActions.h"
#include "hub/MissingFilesBanner.h"
#include "library/grid/ContentGrid.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/EmptyState.h"

#include <QStackedWidget>
#include <QPushButton>
#include <QToolButton>

#include <QFile>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace penmark;
using namespace penmark::library;
using namespace penmark::test;

namespace {

// Fills a section with count books whose ids join the section id and a zero-padded index:
// books(lib, "s", 4) gives s-000 to s-003, linked at positions 0 to 3. The tests below spell these
// ids out, so the pattern must not change on its own. With a dir, each book also gets a real file
// named after its id; without one, its path stays empty.
void books(HubLibrary& lib, const QString& section, int count, const QString& dir = {}) {
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("%1-%2").arg(section).arg(i, 3, 10, QChar('0'));
        QString path;
        if (!dir.isEmpty()) {
            path = dir + '/' + id + ".md";
            writeTestFile(path);
        }
        lib.book(id, path);
        lib.link(section, id, i);
    }
}

// Records what the import flows ask of the screens.
struct RecordingUi : ImportUi {
    QList<QStringList> reviews;
    QStringList notices;
    bool isMounted() override { return true; }
    void showNotice(const QString& text) override { notices << text; }
    void openScanProgress(const QString&, bool) override {}
    void updateScanProgress(int, std::optional<int>) override {}
    void closeScanProgress() override {}
    // Both questions are answered no at once, so a flow that asks them goes on without waiting for
    // a user.
    QFuture<bool> confirmReorganize() override { return readyFuture(false); }
    QFuture<bool> confirmLargeImport(int) override { return readyFuture(false); }
    // Keeps the offered paths and returns a finished future. The import function is never called,
    // so a review recorded here imports nothing.
    QFuture<void> openImportReview(const QStringList& paths, const ImportFunction&) override {
        reviews << paths;
        return finishedFuture();
    }
};

} // namespace

// Each private slot is one test that Qt Test calls by itself, with a rig and library of its own.
// Rows the first load should find go into rig.lib before rig.start(); whatever is written after
// that reaches the hub only through another load.
class ScreenTest : public QObject {
    Q_OBJECT
private slots:
    void aSectionLoadsAfterItsFirstFramePagesAndUnloads() {
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "Novels", 0);
        rig.lib.section("e", "Empty", 1);
        books(rig.lib, "s", 130);
        rig.start({1280, 800});

        // From here to the title check nothing returns to the event loop. That is how the loading
        // state can be seen at all: openSection() has to build the view at once and leave reading
        // the books for later.
        rig.screen->openSection("s");
        SectionDetailView* view = rig.screen->detailView();
        QVERIFY(view);
        QCOMPARE(view->objectName(), QString("detail_s"));
        QCOMPARE(rig.screen->hubSlots()->currentWidget(), view);
        QCOMPARE(view->shows(), SectionDetailView::Shows::loading);
        QCOMPARE(view->loadingText()->text(), QString("Loading books..."));
        QVERIFY(!rig.hub().state().loadedSectionIds.contains("s"));
        QCOMPARE(view->titleLabel()->text(), QString("Novels"));

        QTRY_COMPARE(view->shows(), SectionDetailView::Shows::grid);
        grid::ContentGrid* grid = view->contentGrid();
        QCOMPARE(grid->objectName(), QString("section_s_grid"));
        QCOMPARE(view->books().size(), 130);
        // The view knows all 130 books, but the grid's model starts with one page of 80 rows. The
        // remaining 50 come when the grid is scrolled to its end.
        QCOMPARE(grid->model()->rowCount(), 80);
        // Until the grid is laid out the bar's maximum is 0, and setting the bar to its maximum
        // would then move nothing and ask for no further page.
        QTRY_VERIFY(grid->view()->verticalScrollBar()->maximum() > 0);
        QScrollBar* bar = grid->view()->verticalScrollBar();
        // The scroll is made with no page load under way, so the rows that follow are its own
        // doing.
        QTRY_VERIFY(!grid->model()->loadingMore());
        bar->setValue(bar->maximum());
        QTRY_COMPARE(grid->model()->rowCount(), 130);

        // Closed again: none of its items stay in the hub's state.
        rig.screen->closeSection();
        // Checked without waiting: closeSection() has to drop the view, show the overview and
        // clear the hub's state before it returns.
        QVERIFY(!rig.screen->detailView());
        QCOMPARE(rig.screen->hubSlots()->currentWidget(), rig.overview());
        QVERIFY(!rig.hub().state().loadedSectionIds.contains("s"));
        QVERIFY(!rig.hub().state().loadedSections.contains("s"));

        // An empty section, and search terms that match nothing.
        rig.screen->openSection("e");
        QTRY_COMPARE(rig.screen->detailView()->shows(), SectionDetailView::Shows::empty);
        QCOMPARE(rig.screen->detailView()->emptyState()->heading()->text(), QString("No books in this section yet"));
        // Opened while "e" is still open, so this also covers going from one section straight to
        // another.
        rig.screen->openSection("s");
        QTRY_COMPARE(rig.screen->detailView()->shows(), SectionDetailView::Shows::grid);
        // The section still holds its 130 books; only the terms hide them. The checks that follow
        // do not wait, so the view must react to the provider within set(). The heading is what
        // tells this empty state from that of a section without books.
        rig.c->read(state::globalSearchProvider).set({"no such words"});
        QCOMPARE(rig.screen->detailView()->shows(), SectionDetailView::Shows::empty);
        QCOMPARE(rig.screen->detailView()->emptyState()->heading()->text(), QString("No books match your search"));
        QVERIFY(rig.screen->backButton()->isVisible());
        QCOMPARE(rig.screen->backButton()->toolTip(), QString("Back to Overview"));
    }

    void keysAndTheWayBack() {
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "Novels", 0);
        rig.lib.section("t", "Poems", 1);
        books(rig.lib, "s", 3);
        rig.start();
        // The field is a child of the window, not of the screen. It stands in for a search field
        // outside the screen, and for any text field that must keep its own keys.
        auto* field = new QLineEdit("some text", rig.window.get());
        field->show();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // With nothing selected beforehand, the selected text checked below can only come from the
        // key press.
        field->deselect();

        // Outside selection mode Ctrl+A reaches the focused field.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), QString("some text"));

        // Ctrl+F puts the focus in the search field from anywhere in the window.
        rig.screen->setSearchFocus(field);
        // The focus has to leave the field first, or the check after Ctrl+F would pass without the
        // shortcut doing anything.
        rig.screen->setFocus();
        QTRY_VERIFY(rig.screen->hasFocus());
        QTest::keyClick(rig.screen, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(field->hasFocus());

        // On the overview in selection mode it selects every named section,
        // and Escape ends selection mode. A text field keeps its own Ctrl+A.
        grid::SelectionHolder& overview = rig.screen->overviewSelection();
        rig.settle();
        // Starts selection mode with the first card selected. That count of one is what the Ctrl+A
        // sent to the text field must leave alone, before the same key on the screen raises it to
        // both sections.
        rig.grid()->startSelectionWith(0);
        QVERIFY(overview.selectionMode());
        field->deselect();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->selectedText(), QString("some text"));
        QCOMPARE(overview.selectedIds().size(), 1);
        rig.screen->setFocus();
        QTRY_VERIFY(rig.screen->hasFocus());
        QTest::keyClick(rig.screen, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(overview.selectedIds().ids(), QStringList({"s", "t"}));

        // A request on screen takes Escape first; the next one ends selection mode.
        ui::AdaptiveDialogPresenter::open(QStringLiteral("Delete 2 sections?"), rig.screen, new QLabel("x"), {},
                                          [](const std::optional<QVariant>&) {});
        // The QPointer turns null when the layer is destroyed, so waiting for !layer waits for the
        // dialog to be really gone and not merely hidden.
        QPointer<QWidget> layer = ui::AdaptiveDialogPresenter::current();
        QVERIFY(layer);
        // The Escape below is sent to whichever widget has the focus, so the focus must first have
        // arrived in the layer. The layer may hold it itself or through a child, hence the two
        // cases.
        QTRY_VERIFY(layer->isAncestorOf(QApplication::focusWidget()) || layer == QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!layer);
        QVERIFY(overview.selectionMode());
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // Unlike Ctrl+A, Escape is not kept by the text field: pressed there, it still ends the
        // overview's selection mode.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!overview.selectionMode());

        // In a section, Escape leaves selection mode and keeps the section.
        rig.screen->openSection("s");
        QTRY_COMPARE(rig.screen->detailView()->shows(), SectionDetailView::Shows::grid);
        // From here to the end of the test this name hides the books() helper above. The holder is
        // the section's own, separate from the overview's.
        grid::SelectionHolder& books = rig.screen->sectionSelection();
        // The holder's selectAll must be set by the time the grid shows, before Ctrl+A is tried on
        // the section.
        QVERIFY(books.selectAll);
        books.setSelectionMode(true);
        rig.screen->setFocus();
        QTRY_VERIFY(rig.screen->hasFocus());
        QTest::keyClick(rig.screen, Qt::Key_A, Qt::ControlModifier);
        // Waits for the count, as the selection need not be complete when the key press returns.
        // All three books of the section are expected.
        QTRY_COMPARE(books.selectedIds().size(), 3);
        QTest::keyClick(field, Qt::Key_Escape);
        QTRY_VERIFY(!books.selectionMode());
        QCOMPARE(rig.c->value(state::selectedSectionIdProvider), std::optional<QString>("s"));

        // "Book Hub" pressed again in the sidebar: back to the overview.
        auto& reset = rig.c->read(state::hubResetSignalProvider);
        // The signal is a number, and a press is one more than its last value, whatever that was.
        // With a section open it closes the section; the second press below, with none open,
        // clears the search terms instead.
        reset.set(reset.value() + 1);
        QCOMPARE(rig.c->value(state::selectedSectionIdProvider), std::optional<QString>());
        QCOMPARE(rig.screen->hubSlots()->currentWidget(), rig.overview());
        // Pressed again on the overview with search terms: they go.
        rig.c->read(state::globalSearchProvider).set({"x"});
        reset.set(reset.value() + 1);
        QVERIFY(rig.c->value(state::globalSearchProvider).isEmpty());
    }

    void missingFilesAreKeptOrRemoved() {
        // Declared before the rig and so destroyed after it: the documents stay on disk for as
        // long as the rig uses them.
        QTemporaryDir files;
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "Novels", 0);
        books(rig.lib, "s", 4, files.path());
        // The files go before the library is first loaded, while their rows stay and still hold
        // the old paths. Two of four books are now missing, which is the number the banner must
        // give.
        QFile::remove(files.path() + "/s-001.md");
        QFile::remove(files.path() + "/s-003.md");
        rig.start();
        hub::MissingFilesBanner* banner = rig.screen->missingFilesBanner();
        // Two files are already gone, yet the overview shows no banner; it appears once the
        // section that holds them is opened.
        QVERIFY(!banner->isVisible());

        rig.screen->openSection("s");
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(banner->message(), QString("Detected 2 missing document files. Update location or remove?"));
        // Keeping only hides the banner. All four books stay in the section, and the banner comes
        // back when the section is closed and opened again.
        banner->keepButton()->click();
        QVERIFY(!banner->isVisible());
        QCOMPARE(rig.hub().state().sectionOrder.value("s").size(), 4);

        rig.screen->closeSection();
        rig.screen->openSection("s");
        QTRY_VERIFY(banner->isVisible());
        banner->removeButton()->click();
        QVERIFY(!banner->isVisible());
        // The hub's state must have changed by the time the click returns, with the two remaining
        // books in their old order; the open view may follow a little later.
        QCOMPARE(rig.hub().state().sectionOrder.value("s"), QStringList({"s-000", "s-002"}));
        QTRY_COMPARE(rig.screen->detailView()->books().size(), 2);

        // Everything is read anew after the restart, which shows that the removal reached the
        // database and not just the hub's state: two book rows are left, and no links to the
        // removed ones.
        rig.restart();
        QCOMPARE(rig.lib.count("SELECT COUNT(*) FROM content_metadatas"), 2);
        QCOMPARE(rig.lib.count("SELECT COUNT(*) FROM section_items WHERE content_id IN ('s-001', 's-003')"), 0);
        QCOMPARE(rig.hub().state().sectionOrder.value("s"), QStringList({"s-000", "s-002"}));
    }

    void importEntriesReachTheImportScreens() {
        QTemporaryDir files;
        writeTestFile(files.path() + "/Drafts/a.md");
        writeTestFile(files.path() + "/b.txt");
        BookHubRig rig;
        // Set when the container builds the import context below, and null until then. The holder
        // owns the object; this pointer only lets the test look into it.
        RecordingUi* ui = nullptr;
        ScriptedPicker picker;
        int choices = 0;
        // QVERIFY returns from the lambda alone, not from the test. If shown() were false, the
        // call would not be counted, and the check for two choices would fail as well.
        rig.overrides = {state::overrideImportFlow([&](QWidget*, state::Container&, std::function<bool()> shown) {
                             QVERIFY(shown());
                             ++choices;
                         }),
                         state::overrideWith<state::ImportContextHolder>(state::importContextProvider,
                                                                         [&](state::Container& c) {
                                                                             auto owned = std::make_unique<RecordingUi>();
                                                                             // The address is taken before the pointer is moved
                                                                             // into the holder, since owned is null afterwards.
                                                                             ui = owned.get();
                                                                             return std::make_unique<state::ImportContextHolder>(
                                                                                 c, std::move(owned), picker);
                                                                         })};
        rig.start();
        // The empty library's two cards run the import choice.
        QCOMPARE(rig.screen->shows(), BookHubScreen::Shows::emptyLibrary);
        for (auto* card : rig.screen->emptyLibraryPanel()->importCards()) QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(choices, 2);
        // The Actions button floats over the screen's lower corner.
        QVERIFY(qobject_cast<import::ActionsButton*>(rig.screen->actionsButton()));
        QVERIFY(rig.screen->actionsButton()->isVisible());
        QVERIFY(rig.screen->rect().contains(rig.screen->actionsButton()->geometry()));

        // Files and folders dropped on the screen go to the import.
        QMimeData mime;
        // One folder and one file: the folder must be searched for documents, so the review is
        // offered Drafts/a.md and not Drafts itself.
        mime.setUrls({QUrl::fromLocalFile(files.path() + "/Drafts"), QUrl::fromLocalFile(files.path() + "/b.txt")});
        const QPoint at = rig.screen->rect().center();
        // The events are sent by hand, without a real drag. Qt drops only on a widget that
        // accepted the enter, so the test checks that acceptance itself.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(rig.screen, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(rig.screen, &drop);
        // Guards the dereference below: the drop must have caused the import context to be built
        // by now.
        QVERIFY(ui);
        QTRY_COMPARE(ui->reviews.size(), 1);
        QStringList offered = ui->reviews.first();
        // The order in which paths are offered is not part of what is tested. Sorted,
        // "/Drafts/a.md" comes before "/b.txt", as capitals sort before small letters.
        offered.sort();
        QCOMPARE(offered, QStringList({files.path() + "/Drafts/a.md", files.path() + "/b.txt"}));
    }

    void anEmptiedUngroupedSectionClosesAndOrganizingIsShown() {
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "Novels", 0);
        rig.lib.book("a");
        rig.lib.link(kDefaultUngroupedId, "a", 0);
        rig.start();
        rig.screen->openSection(kDefaultUngroupedId);
        QTRY_COMPARE(rig.screen->detailView()->shows(), SectionDetailView::Shows::grid);
        // A reload, as after an import, empties nothing: the section stays.
        const QFuture<void> reload = rig.hub().load(true);
        QTRY_VERIFY(reload.isFinished());
        // Delivers what the reload may have queued, so that a section closed by mistake would be
        // noticed by the next check.
        QCoreApplication::processEvents();
        QCOMPARE(rig.c->value(state::selectedSectionIdProvider), std::optional<QString>(kDefaultUngroupedId));
        QTRY_COMPARE(rig.screen->detailView()->shows(), SectionDetailView::Shows::grid);
        // This was the section's only book. Losing it clears the selected section, which the
        // reload above must not do.
        rig.hub().deleteContent("a");
        QTRY_COMPARE(rig.c->value(state::selectedSectionIdProvider), std::optional<QString>());

        // While the library is reorganised, the overlay says so.
        QVERIFY(!rig.screen->organizingOverlay()->isVisible());
        // The overlay follows the job itself: it must be visible as soon as start() returns and
        // hidden as soon as end() does, so neither check waits.
        state::LongJobs::Job job = rig.hub().longJobs().start(state::kReorganizeJob);
        QVERIFY(rig.screen->organizingOverlay()->isVisible());
        QCOMPARE(rig.screen->organizingOverlay()->shownMessage(), QString("Organizing content..."));
        job.end();
        QVERIFY(!rig.screen->organizingOverlay()->isVisible());
    }

    // An import reloads the hub, which drops every loaded section; the open
    // one reads its books again, the new one among them.
    void anOpenSectionShowsItsBooksAgainAfterTheHubReloads() {
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "Novels", 0);
        books(rig.lib, "s", 5);
        rig.start();
        rig.screen->openSection("s");
        QTRY_COMPARE(rig.screen->detailView()->shows(), SectionDetailView::Shows::grid);

        // Written straight to the library behind the hub's back, at position 5 after the five
        // books at 0 to 4. The open view learns of it only through the load that follows.
        rig.lib.book("late");
        rig.lib.link("s", "late", 5);
        rig.hub().load(true);
        // The view held five books before, so waiting for six cannot succeed on the old list.
        QTRY_COMPARE(rig.screen->detailView()->books().size(), 6);
        QCOMPARE(rig.screen->detailView()->shows(), SectionDetailView::Shows::grid);
        QCOMPARE(rig.screen->detailView()->contentGrid()->model()->rowCount(), 6);
        QVERIFY(rig.hub().state().loadedSectionIds.contains("s"));
    }

    // The selection bar floats along the bottom: the Actions button rises
    // above it while it shows, and comes back down after.
    void theActionsButtonRisesAboveTheSelectionBar() {
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "Novels", 0);
        books(rig.lib, "s", 5);
        rig.start();
        QWidget* actions = rig.screen->actionsButton();
        // Gives the y of a widget's lower edge in window coordinates, so widgets with different
        // parents can be compared. At rest the button ends 24 pixels above the window's bottom: at
        // 776 in a window 800 high.
        const auto bottomOf = [&](QWidget* w) { return w->mapTo(rig.window.get(), QPoint(0, w->height())).y(); };
        QCOMPARE(bottomOf(actions), rig.window->height() - 24);

        rig.screen->openSection("s");
        QTRY_COMPARE(rig.screen->detailView()->shows(), SectionDetailView::Shows::grid);
        grid::ContentGrid* grid = rig.screen->detailView()->contentGrid();
        const QPoint card = grid->cardRect(0).center().toPoint();
        // The spy has to exist before the press, or a signal sent in the meantime would be missed.
        QSignalSpy held(qobject_cast<grid::GridView*>(grid->view()), &grid::GridView::cardLongPressed);
        QTest::mousePress(grid->view()->viewport(), Qt::LeftButton, {}, card);
        // The button is held until the grid reports a long press, with four times the normal delay
        // allowed for a slow machine. Released earlier, the press would be an ordinary click and
        // start no selection.
        QVERIFY(held.wait(grid::kLongPressMs * 4));
        QTest::mouseRelease(grid->view()->viewport(), Qt::LeftButton, {}, card);
        grid::SelectionBar* bar = rig.screen->detailView()->selectionBar();
        QTRY_VERIFY(bar->isShown());
        QWidget* panel = bar->panel();
        // The button must end at least 16 pixels above the panel. The check is repeated because
        // the move need not be finished when the bar first counts as shown.
        QTRY_VERIFY(bottomOf(actions) <= panel->geometry().top() - 16);
        QVERIFY(actions->isVisible());

        rig.screen->sectionSelection().leaveSelectionMode();
        QTRY_VERIFY(!bar->isShown());
        QTRY_COMPARE(bottomOf(actions), rig.window->height() - 24);
    }

    // The selection of an open section through its bar's dialogs: the
    // status of two books, a move to another section (never to the open
    // one), and a deletion that leaves the documents on disk.
    void theSectionsSelectionActsThroughItsDialogs() {
        QTemporaryDir docs;
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "Novels", 0);
        rig.lib.section("t", "Essays", 1);
        books(rig.lib, "s", 4, docs.path());
        rig.start();
        rig.screen->openSection("s");
        QTRY_COMPARE(rig.screen->detailView()->shows(), SectionDetailView::Shows::grid);
        grid::SelectionHolder& holder = rig.screen->sectionSelection();
        grid::SelectionBar* bar = rig.screen->detailView()->selectionBar();
        // Puts the holder in the state a user's selection would leave: mode, ids and count are set
        // separately and must agree. Then it waits for the bar, whose buttons the next step
        // presses.
        const auto select = [&](const QStringList& ids) {
            holder.setSelectionMode(true);
            holder.setSelectedIds(grid::IdSet(ids));
            holder.setSelectedCount(int(ids.size()));
            QTRY_VERIFY(bar->isShown());
        };
        // Presses a button of the selection bar by its text and waits until a dialog is up, so the
        // caller can use presented() straight away. A failed check leaves only this lambda; the
        // test records the failure and runs on.
        const auto press = [&](const QString& text) {
            QPushButton* b = bar->panel()->button(text);
            QVERIFY(b);
            b->click();
            QTRY_VERIFY(presented());
        };

        select({"s-000", "s-001"});
        press("Change Status");
        QCOMPARE(presentedTitle(), QString("Change Status (2 books)"));
        QStringList entries;
        ui::ListEntry* editing = nullptr;
        for (auto* e : presented()->findChildren<ui::ListEntry*>()) {
            entries << e->title();
            if (e->title() == "Editing") editing = e;
        }
        // "Clear Status" comes first, followed by six statuses. The pointer to "Editing" is
        // checked before use, as it stays null if no entry has that title.
        QCOMPARE(entries.size(), 7);
        QCOMPARE(entries.first(), QString("Clear Status"));
        QVERIFY(editing);
        editing->click();
        // The status is read from the database, not from the screen, and polled because the write
        // may finish after the click.
        QTRY_COMPARE(rig.lib.count("SELECT COUNT(*) FROM content_metadatas WHERE status = 'editing'"), qint64(2));
        QTRY_VERIFY(!holder.selectionMode());

        select({"s-002"});
        press("Move");
        auto* view = presented()->findChild<import::MoveToSectionView*>();
        QVERIFY(view);
        // Joining the labels lets one search cover every row. The open section is called "Novels",
        // and its name may appear in none of them.
        QVERIFY(!view->rowLabels().join('|').contains("Novels"));
        view->select("t");
        presentedButton("Move")->click();
        QTRY_COMPARE(rig.lib.text("SELECT section_id FROM section_items WHERE content_id = 's-002'"), QString("t"));

        // These two are still in the open section; s-002 has moved to "t" and s-003 was never
        // selected.
        select({"s-000", "s-001"});
        press("Delete");
        QCOMPARE(presentedTitle(), QString("Delete 2 books?"));
        presentedButton("Delete")->click();
        QTRY_COMPARE(rig.lib.count("SELECT COUNT(*) FROM content_metadatas WHERE id IN ('s-000', 's-001')"), qint64(0));
        // All four files are checked: those of the two deleted books, the moved one and the
        // untouched one.
        for (const char* id : {"s-000", "s-001", "s-002", "s-003"})
            QVERIFY(QFile::exists(docs.filePath(QString(id) + ".md")));
    }

    void aFailedLoadOffersARetry() {
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "Novels", 0);
        rig.start();
        // With the table renamed, the next load fails while the rows stay intact. Renaming it back
        // is then all the retry needs to succeed.
        rig.lib.db().execute("ALTER TABLE sections RENAME TO sections_away");
        rig.hub().load();
        QTRY_COMPARE(rig.screen->shows(), BookHubScreen::Shows::loadFailed);
        QVERIFY(rig.screen->loadFailure()->isVisible());
        QVERIFY(rig.screen->loadFailure()->body()->text().contains("could not be loaded"));
        rig.lib.db().execute("ALTER TABLE sections_away RENAME TO sections");
        rig.screen->loadFailure()->action()->click();
        // Two cards are expected, one more than the single section this test creates.
        QTRY_COMPARE(rig.overview()->cards().size(), 2);
        QCOMPARE(rig.screen->shows(), BookHubScreen::Shows::sections);
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the slots. The moc include
// after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(ScreenTest)
#include "tst_screen.moc"
