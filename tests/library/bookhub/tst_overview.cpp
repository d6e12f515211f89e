// The Book Hub's overview on real widgets over a real library: the empty
// library, the cards of a page and their order, the section grid's columns,
// paging and selection, a card dragged and a status saved (both still so
// after a restart), and the page bar.
#include "BookHubRig.h"
#include "Presented.h"
#include "hub/EmptyLibraryPanel.h"
#include "hub/PageNavigationBar.h"
#include "hub/SectionOptionsMenu.h"
#include "hub/SectionStatusDialog.h"
#include "library/bookhub/BookHubHooks.h"
#include "library/bookhub/OverviewRules.h"
#include "hub/SectionTitleEditor.h"
#include "app/shell/BusyOverlay.h"
#include "app/startup/MainThreadWatchdog.h"
#include "ui/ThemeManager.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QtTest>

using namespace penmark;
using namespace penmark::library;
using namespace penmark::test;

namespace {

// Reduces cards to their ids in the order given, so a failed comparison prints a readable list.
QStringList ids(const QList<SectionData>& cards) {
    QStringList out;
    for (const SectionData& s : cards) out << s.id;
    return out;
}

// A card with just the fields sorting looks at; the others keep their defaults.
SectionData card(const QString& id, const QString& title, qint64 words = 0) {
    SectionData s;
    s.id = id;
    s.title = title;
    s.totalWordCount = words;
    return s;
}

} // namespace

class OverviewTest : public QObject {
    Q_OBJECT
private slots:
    // Colours and sizes are the styled ones.
    void initTestCase() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    void aFreshLibraryIsEmptyUntilASectionExists() {
        BookHubRig rig;
        rig.start();
        // No page, section or book has been added to the library file, and that is what brings up
        // the empty panel.
        QCOMPARE(rig.screen->shows(), BookHubScreen::Shows::emptyLibrary);
        hub::EmptyLibraryPanel* panel = rig.screen->emptyLibraryPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->findChild<QLabel*>("empty_state_heading")->text(), QString("Your Library is Empty"));
        QCOMPARE(panel->importCards()[0]->title(), QString("Import Documents"));
        QCOMPARE(panel->importCards()[1]->title(), QString("Import Folder"));

        rig.hub().createCategorySection("drafts");
        // Checked without waiting: the screen has to follow the hub's change at once.
        QCOMPARE(rig.screen->shows(), BookHubScreen::Shows::sections);
        // The new section's id is made by the hub, so the expectation reads it from the state. The
        // ungrouped card comes along with the first section.
        QCOMPARE(ids(rig.overview()->cards()), QStringList({rig.hub().state().orderedSections.first(),
                                                            QString(kDefaultUngroupedId)}));
        QCOMPARE(rig.overview()->cards().first().title, QString("drafts"));
        QVERIFY(rig.grid()->isVisible());
    }

    void cardOrder_data() {
        // The enum travels as an int and is cast back in the test.
        QTest::addColumn<int>("sortBy");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order");
        // b was made first, then a, then c; u is an ungrouped section.
        QTest::newRow("default keeps the stored order") << int(SortField::dateAdded) << false
                                                        << QStringList{"a", "__ungrouped__x", "b", "c"};
        // In each row the ungrouped card keeps its second place and the named cards are sorted
        // around it.
        QTest::newRow("date added, oldest first, by the rows' times")
            << int(SortField::dateAdded) << true << QStringList{"b", "__ungrouped__x", "a", "c"};
        // Case is ignored: "beta" comes before "Gamma", though a plain character comparison would
        // put the capital first.
        QTest::newRow("title ascending") << int(SortField::title) << true << QStringList{"a", "__ungrouped__x", "b", "c"};
        QTest::newRow("title descending") << int(SortField::title) << false
                                          << QStringList{"c", "__ungrouped__x", "b", "a"};
        // By words b has 300, c 20 and a 10. The ungrouped card's 999 does not bring it to the
        // front.
        QTest::newRow("most words first") << int(SortField::wordCount) << false
                                          << QStringList{"b", "__ungrouped__x", "c", "a"};
        QTest::newRow("date opened keeps the order") << int(SortField::dateOpened) << true
                                                     << QStringList{"a", "__ungrouped__x", "b", "c"};
    }
    void cardOrder() {
        QFETCH(int, sortBy);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        const QList<SectionData> cards = {card("a", "Alpha", 10), card("__ungrouped__x", "Ungrouped", 999),
                                          card("b", "beta", 300), card("c", "Gamma", 20)};
        const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1700000000);
        // One minute apart, in the order b, a, c. The ungrouped card has no time, and sorting must
        // cope with that. Newest first would give c, a, b, so the default row shows that date
        // added, descending, stands for the stored order.
        const QHash<QString, QDateTime> made = {{"b", t0}, {"a", t0.addSecs(60)}, {"c", t0.addSecs(120)}};
        SortFilterState sort;
        sort.sortBy = SortField(sortBy);
        sort.ascending = ascending;
        QCOMPARE(ids(sortSectionCards(cards, sort, made)), order);
    }

    void cardsOfThePage() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.page("p2", 1);
        lib.section("s1", "One", 0);
        // The one section on the second page; the others are expected on the default page.
        lib.section("s2", "Two", 1, "p2");
        lib.section("s3", "Three", 2);
        lib.book("a", {}, 1500, "completed");
        lib.link("s1", "a", 0);
        ContentHubNotifier hub(lib.db());
        // The load finishes later, so the state is not read before the future is done.
        auto f = hub.load(true);
        QTRY_VERIFY(f.isFinished());
        QCOMPARE(ids(buildSectionCards(hub.state(), kDefaultPageId, false)),
                 QStringList({"s1", "s3", kDefaultUngroupedId}));
        // With the flag set, cards without books are left out: s3 and the ungrouped one go, s1
        // with its single book stays.
        QCOMPARE(ids(buildSectionCards(hub.state(), kDefaultPageId, true)), QStringList({"s1"}));
        QCOMPARE(ids(buildSectionCards(hub.state(), "p2", false)), QStringList({"s2", "__ungrouped__p2"}));
        // The counts are there although the section has not been loaded; just the covers need its
        // books.
        const SectionData one = buildSectionCards(hub.state(), kDefaultPageId, false).first();
        QCOMPARE(one.bookCount, 1);
        QCOMPARE(one.totalWordCount, 1500);
        QCOMPARE(one.statusCounts.value(WritingStatus::completed), 1);
        QVERIFY(one.previewCovers.isEmpty()); // not loaded
    }

    void gridMetrics_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("cardSize");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cellWidth");
        // 48 is taken off the width for the margins: 300 - 48 = 252. One column remains even when
        // a full card does not fit.
        QTest::newRow("narrower than a card") << 300.0 << 380.0 << 1 << 252.0;
        // Columns are 20 apart: (1000 - 48 - 20) / 2 = 466. A third card would need 3 * 380 + 40 =
        // 1180 of the 952 available.
        QTest::newRow("two of 380") << 1000.0 << 380.0 << 2 << 466.0;
        // 800 remain after the margins, and three cards need 3 * 260 + 40 = 820, so it stays at
        // two: (800 - 20) / 2 = 390.
        QTest::newRow("two of 260") << 848.0 << 260.0 << 2 << 390.0;
        // 840 remain, enough for the 820 of three cards: (840 - 40) / 3 = 266.67.
        QTest::newRow("three of 260") << 888.0 << 260.0 << 3 << 266.66666666666669;
        // The width would hold far more cards, but the cap leaves six with five gaps, 100 in all:
        // 3852 / 6 = 642.
        QTest::newRow("never more than six") << 4000.0 << 260.0 << 6 << (4000.0 - 48 - 100) / 6;
    }
    void gridMetrics() {
        QFETCH(double, width);
        QFETCH(double, cardSize);
        QFETCH(int, columns);
        QFETCH(double, cellWidth);
        const SectionGridMetrics m = sectionGridMetrics(width, cardSize);
        QCOMPARE(m.columns, columns);
        QCOMPARE(m.cellWidth, cellWidth);
        // The height follows the width at a fixed ratio; a cell 252 wide is about 219 high.
        QCOMPARE(m.cellHeight, cellWidth / 1.15);
    }

    void twoHundredSectionsPageInWhileScrolling() {
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        // Padded so that the number in an id is also the card's place: s150 is looked up at index
        // 150 below.
        for (int i = 0; i < 200; ++i) rig.lib.section(QStringLiteral("s%1").arg(i, 3, 10, QChar('0')), "Section", i);
        rig.lib.book("b");
        rig.lib.link("s000", "b", 0);
        rig.start({1000, 700});
        // Watches the model for the rest of the test and fails it on an inconsistent row change,
        // so it must exist before the first paging.
        QAbstractItemModelTester tester(rig.grid()->gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        SectionGridModel* model = rig.grid()->gridModel();
        // The 200 sections and the ungrouped card. The model knows them all but gives out rows a
        // page of 72 at a time.
        QCOMPARE(model->sections().size(), 201);
        QCOMPARE(model->rowCount(), 72);
        // Before the overview has settled nothing scrolls and nothing pages.
        QVERIFY(!rig.grid()->isSettled());
        QScrollBar* bar = rig.grid()->verticalScrollBar();
        bar->setValue(bar->maximum());
        // The attempt to scroll was refused, not put off: the bar still stands at the top.
        QCOMPARE(bar->value(), 0);
        QCOMPARE(model->rowCount(), 72);
        rig.settle();
        bar->setValue(bar->maximum());
        // Reaching the end adds the second page at once, 72 + 72 = 144, while the loading line
        // stays for a moment.
        QCOMPARE(model->rowCount(), 144);
        QVERIFY(rig.grid()->isLoadingMore());
        QVERIFY(rig.grid()->loadingLine()->isVisible());
        // The loading state has to end before the end of the grid is reached again for the next
        // page.
        QTRY_VERIFY(!rig.grid()->isLoadingMore());
        bar->setValue(bar->maximum());
        // The last page is cut to what is left: 201, not 216.
        QCOMPARE(model->rowCount(), 201);
        QTRY_VERIFY(!rig.grid()->isLoadingMore());

        // A changed count or status redraws in place: the scroll position and
        // the number shown stay.
        bar->setValue(bar->maximum() / 2);
        // Somewhere in the middle, so a reset of the model would show as a jump of the scroll bar.
        const int at = bar->value();
        // Moves the book from s000, which changes the counts of two cards without changing the
        // rows.
        rig.hub().moveContent("b", "s150");
        rig.hub().setSectionStatus("s010", "editing");
        QCOMPARE(model->sections().at(150).bookCount, 1);
        QCOMPARE(model->sections().at(10).status, std::optional<QString>("editing"));
        QCOMPARE(model->rowCount(), 201);
        QCOMPARE(bar->value(), at);
    }

    void holdStartsASelectionAndDragReorders() {
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        for (const char* id : {"a", "b", "c"}) rig.lib.section(id, QString("Section ") + id, 0);
        rig.start();
        rig.settle();
        grid::SelectionHolder& holder = rig.screen->overviewSelection();
        QWidget* viewport = rig.grid()->viewport();

        // Pressed and held, released in place: selection mode with the card.
        QTest::mousePress(viewport, Qt::LeftButton, {}, rig.cardCentre(1));
        // The hold is recognised only after some time, so the test waits for the grid to say so;
        // an earlier release would be a plain click.
        QTRY_VERIFY(rig.grid()->isPressHeld());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, rig.cardCentre(1));
        QVERIFY(holder.selectionMode());
        // Row 1 is b: the rows are a, b, c and then the ungrouped card in row 3.
        QCOMPARE(holder.selectedIds().ids(), QStringList({"b"}));
        QCOMPARE(holder.selectedCount(), 1);
        QVERIFY(rig.overview()->selectionBar()->isShown());
        // The ungrouped card cannot be selected; a tap on another adds it.
        rig.grid()->onCellTap(3, false);
        // In selection mode a plain click adds a card.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rig.cardCentre(2));
        QCOMPARE(holder.selectedIds().ids(), QStringList({"b", "c"}));
        // Select all takes every named card; deselect all keeps the mode and
        // leaves no anchor for a Shift range, as in the books' grid.
        holder.selectAll();
        QCOMPARE(holder.selectedIds().ids(), QStringList({"a", "b", "c"}));
        QCOMPARE(holder.selectedCount(), 3);
        // Compared on both sides, since the holder and the grid each report a selection and must
        // agree.
        QCOMPARE(rig.grid()->selectedIds(), QStringList({"a", "b", "c"}));
        holder.deselectAll();
        QVERIFY(holder.selectionMode());
        QCOMPARE(holder.selectedCount(), 0);
        QVERIFY(rig.grid()->selectedIds().isEmpty());
        QVERIFY(!rig.grid()->anchorIndex());
        // Selection is ended before the drag below, so that the later check can show that a drag
        // does not start one.
        holder.leaveSelectionMode();
        QVERIFY(rig.grid()->selectedIds().isEmpty());
        QVERIFY(!rig.overview()->selectionBar()->isShown());

        // Held and moved: the card is picked up and dropped on another.
        QTest::mousePress(viewport, Qt::LeftButton, {}, rig.cardCentre(0));
        // The same hold as before; what follows decides between selecting and dragging.
        QTRY_VERIFY(rig.grid()->isPressHeld());
        // Far enough from the pressed point to count as a movement, which turns the hold into a
        // drag.
        QTest::mouseMove(viewport, rig.cardCentre(0) + QPoint(30, 30));
        QVERIFY(rig.grid()->isDragging());
        QVERIFY(rig.grid()->gridModel()->dragging());
        // Brings the drag over the target before the release, so the drop lands on c.
        QTest::mouseMove(viewport, rig.cardCentre(2));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, rig.cardCentre(2));
        QVERIFY(!rig.grid()->isDragging());
        // A hold that became a drag must not end as a selection.
        QVERIFY(!holder.selectionMode());
        // Dropped on c, card a takes that card's place and the others close up: a, b, c becomes b,
        // c, a. The ungrouped card stays last.
        QCOMPARE(rig.hub().state().orderedSections, QStringList({"b", "c", "a", kDefaultUngroupedId}));
        QCOMPARE(ids(rig.overview()->cards()), QStringList({"b", "c", "a", kDefaultUngroupedId}));

        // The new order must come from the file now, as the hub and the screen are built again.
        rig.restart();
        QCOMPARE(rig.hub().state().orderedSections, QStringList({"b", "c", "a", kDefaultUngroupedId}));
    }

    void aStatusSavedOnTheCardSurvivesARestart() {
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "Drafts", 0);
        rig.start();
        rig.settle();
        const QRect cell = rig.grid()->cellRect(0);
        // The card is painted, not made of child widgets, so the click position has to be worked
        // out from the card's geometry.
        const hub::SectionCardGeometry g = hub::sectionCardGeometry(cell, false);
        // The third figure is the status; a click on it opens the dialog.
        QTest::mouseClick(rig.grid()->viewport(), Qt::LeftButton, {}, g.figures[2].center().toPoint());
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Change Section Status"));
        auto* choice = presented()->findChild<hub::SectionStatusChoice*>();
        QCOMPARE(choice->chosenKey(), QString("empty")); // the row holds "active"
        // Picked by its visible text, while the hub stores the key "completed".
        choice->choices()->setCurrentIndex(choice->choices()->findText("Completed"));
        presentedButton("Save")->click();
        // Saving goes through the dialog's closing, so the state is waited for; the card's model
        // must then agree.
        QTRY_COMPARE(rig.hub().state().sectionStatuses.value("s"), std::optional<QString>("completed"));
        QCOMPARE(rig.grid()->gridModel()->sections().first().status, std::optional<QString>("completed"));

        rig.restart();
        QCOMPARE(rig.hub().state().sectionStatuses.value("s"), std::optional<QString>("completed"));
        // The header's colour is derived from the status alone here, as no colour of its own is
        // passed.
        QCOMPARE(hub::sectionHeaderColor(rig.overview()->cards().first().status, std::nullopt),
                 std::optional<QColor>(QColor("#4CAF50")));
    }

    void aTitleIsEditedInPlaceOnceRenamesExist() {
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "drafts", 0);
        QStringList renamed;
        // The hook is shared by the whole program and this lambda refers to a local list, so it
        // has to be taken out again at the end of the test.
        bookHubHooks().renameSection = [&](QWidget*, state::Container&, const QString& id, const QString& title) {
            renamed << id + '=' + title;
        };
        rig.start();
        rig.settle();
        const QRect cell = rig.grid()->cellRect(0);
        const hub::SectionCardGeometry g = hub::sectionCardGeometry(cell, false);
        // The card's own title, in dark text pixels.
        const auto titleInk = [&] {
            // Grabbing the viewport also draws its child widgets, so an open editor would be
            // counted with the card.
            const QImage image = rig.grid()->viewport()->grab(g.title.toAlignedRect()).toImage();
            int n = 0;
            // A pixel counts as ink when its brightness is below 100 of 255; the comparison adds 1
            // or 0.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y).value() < 100;
            return n;
        };
        // Shows that the measure finds the title at all; without this the later 0 would prove
        // nothing.
        QVERIFY(titleInk() > 0);
        const QPoint onTitle = g.title.topLeft().toPoint() + QPoint(20, 26);
        QTest::mouseDClick(rig.grid()->viewport(), Qt::LeftButton, {}, onTitle);
        auto* editor = rig.grid()->viewport()->findChild<hub::SectionTitleEditor*>();
        QVERIFY(editor && editor->isEditing());
        // The editor lies on the card's surface: under it the card paints
        // no title of its own, and the title is back once editing ends.
        editor->hide();
        // With the editor hidden, the grab shows what the card paints beneath it.
        QCOMPARE(titleInk(), 0);
        editor->show();
        editor->cancelButton()->click();
        // The editor is removed a little later than the click, so its absence is waited for.
        QTRY_VERIFY(!rig.grid()->viewport()->findChild<hub::SectionTitleEditor*>());
        QVERIFY(titleInk() > 0);

        QTest::mouseDClick(rig.grid()->viewport(), Qt::LeftButton, {}, onTitle);
        // Found anew, because the cancelled editor no longer exists.
        editor = rig.grid()->viewport()->findChild<hub::SectionTitleEditor*>();
        QVERIFY(editor && editor->isEditing());
        // The Return key below is meant for the field, so it must have the focus first.
        QTRY_VERIFY(editor->field()->hasFocus());
        editor->field()->setText("Sketches");
        QTest::keyClick(editor->field(), Qt::Key_Return);
        // One entry: the cancelled edit did not call the hook.
        QCOMPARE(renamed, QStringList({"s=Sketches"}));
        QTRY_VERIFY(!rig.grid()->viewport()->findChild<hub::SectionTitleEditor*>());
        bookHubHooks().renameSection = nullptr;
    }

    void sectionMenuPlace_data() {
        QTest::addColumn<int>("corner");
        QTest::addColumn<int>("left");
        // A menu 200 wide in an overview whose right edge is at 1000.
        QTest::newRow("room to the right") << 500 << 500;
        // 800 + 200 = 1000 touches the edge exactly and still counts as fitting.
        QTest::newRow("just fits") << 800 << 800;
        // One pixel too far, and the menu opens to the left of the corner by its full width: 801 -
        // 200 = 601. It is not just pushed back to 800.
        QTest::newRow("would run over the rail") << 801 << 601;
        QTest::newRow("the right-hand card") << 990 << 790;
    }
    void sectionMenuPlace() {
        QFETCH(int, corner);
        QFETCH(int, left);
        QCOMPARE(library::sectionMenuLeft(corner, 200, 1000), left);
    }

    // The card's menu button: its tooltip, its entries in order with
    // "Delete" drawn in the error colour, and "Select" starting a selection
    // with the card. Without a select callback the menu starts at "Move to
    // Page".
    void sectionOptionsButton() {
        QCOMPARE(hub::sectionOptionEntries(false).first().label, QString("Move to Page"));
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "Drafts", 0);
        rig.start();
        rig.settle();
        QWidget* viewport = rig.grid()->viewport();
        const QRect buttonRect = hub::sectionCardGeometry(rig.grid()->cellRect(0), false).menuButton.toRect();
        const QPoint button = buttonRect.center();
        // Sent directly, so the test does not have to hover until a tooltip is due.
        QHelpEvent help(QEvent::ToolTip, button, viewport->mapToGlobal(button));
        QApplication::sendEvent(viewport, &help);
        QTRY_COMPARE(QToolTip::text(), QString("Section options"));

        QTest::mouseClick(viewport, Qt::LeftButton, {}, button);
        QMenu* menu = rig.overview()->findChild<QMenu*>("section_options");
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // The bottom left of a QRect is still inside it, so one more pixel gives the first row
        // under the button.
        QCOMPARE(menu->pos(), viewport->mapToGlobal(buttonRect.bottomLeft() + QPoint(0, 1))); // below the button
        QStringList labels;
        for (const QAction* a : menu->actions()) labels << a->text();
        // The outer brackets keep the commas in the braces from being read as separate macro
        // arguments.
        QCOMPARE(labels, (QStringList{"Select", "Move to Page", "Delete", "Cancel"}));
        // The labels' colours as drawn: the error colour in "Delete" only.
        const QImage shot = menu->grab().toImage();
        const QColor error = ui::currentTheme().colors.error;
        // Looks for one pixel of exactly the error colour. The left third of the entry is skipped,
        // so a hit has to lie further right, where the label is drawn.
        const auto labelHasError = [&](int row) {
            const QRect r = menu->actionGeometry(menu->actions().at(row));
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left() + r.width() / 3; x <= r.right(); ++x)
                    if (shot.pixelColor(x, y) == error) return true;
            return false;
        };
        QVERIFY(labelHasError(2));
        // The comparison entry: without it, a menu drawn wholly in the error colour would pass.
        QVERIFY(!labelHasError(1));

        // The action is triggered directly, which does not close the menu as a click would, so it
        // is closed by hand.
        menu->actions().at(0)->trigger();
        menu->close();
        QTRY_VERIFY(rig.screen->overviewSelection().selectionMode());
        QCOMPARE(rig.screen->overviewSelection().selectedIds().ids(), QStringList{"s"});
    }

    // Scrolled to the end, the last row of cards clears the floating page
    // bar, whatever the width and however many rows there are.
    void theLastCardScrollsClearOfThePageBar_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("sections");
        QTest::newRow("900, one column") << QSize(900, 700) << 2;
        QTest::newRow("1280, one row") << QSize(1280, 800) << 2;
        // Seven sections and the ungrouped card make eight, enough for more than one row; the rows
        // above have three cards.
        QTest::newRow("1280, several rows") << QSize(1280, 800) << 7;
    }
    void theLastCardScrollsClearOfThePageBar() {
        QFETCH(QSize, window);
        QFETCH(int, sections);
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.page("p2", 1);
        for (int i = 0; i < sections; ++i) rig.lib.section(QStringLiteral("s%1").arg(i), "Section", i);
        rig.lib.book("a");
        rig.lib.link("s0", "a", 0);
        rig.start(window);
        rig.settle();
        SectionGridView* grid = rig.grid();
        QScrollBar* bar = grid->verticalScrollBar();
        bar->setValue(bar->maximum());
        // The last row given out by the model, which is the card that ends lowest.
        const int last = grid->gridModel()->rowCount() - 1;
        QVERIFY(last >= 0);
        hub::PageNavigationBar* pages = rig.overview()->pageBar();
        QVERIFY(pages->isVisible());
        // What the bar draws: its buttons and the dots' strip.
        QRect barRect;
        // The union of the visible parts, each moved into the overview's coordinates. The bar
        // widget's own rectangle is not used, as it may be larger than what is drawn.
        for (QWidget* part : pages->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (part->isVisible()) barRect |= QRect(part->mapTo(rig.overview(), QPoint(0, 0)), part->size());
        QVERIFY(!barRect.isEmpty());
        // Brought into the same coordinates as the bar, or the two edges could not be compared.
        const QRect card(grid->viewport()->mapTo(rig.overview(), grid->cellRect(last).topLeft()),
                         grid->cellRect(last).size());
        QVERIFY2(card.bottom() < barRect.top(),
                 qPrintable(QStringLiteral("card bottom %1, bar top %2").arg(card.bottom()).arg(barRect.top())));
    }

    void nextPageSwitchesAndUnloadsThePageLeft() {
        BookHubRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.page("p2", 1);
        rig.lib.section("s1", "One", 0);
        rig.lib.section("s2", "Two", 1, "p2");
        rig.lib.book("a");
        rig.lib.link("s1", "a", 0);
        rig.start();
        // Loaded on purpose, so that leaving the page has something to unload.
        rig.hub().loadSection("s1");
        QVERIFY(rig.hub().state().loadedSectionIds.contains("s1"));
        QCOMPARE(ids(rig.overview()->cards()), QStringList({"s1", kDefaultUngroupedId}));
        rig.overview()->pageBar()->nextButton()->click();
        QTRY_COMPARE(rig.c->value(state::currentPageIdProvider), QString("p2"));
        QVERIFY(!rig.hub().state().loadedSectionIds.contains("s1"));
        // The second page has its own section and its own ungrouped card, hence the two rows in
        // the grid.
        QCOMPARE(ids(rig.overview()->cards()), QStringList({"s2", "__ungrouped__p2"}));
        QCOMPARE(rig.grid()->gridModel()->rowCount(), 2);
    }
    void aStallDimsTheOverviewOnce() {
        BookHubRig rig;
        rig.lib.section("s1", "One", 0);
        rig.start();
        MainThreadWatchdog& watchdog = MainThreadWatchdog::instance();
        watchdog.install();
        // The watchdog is installed and its window opened before the stall is recorded, so that
        // the stall falls inside the watched time.
        watchdog.openWatchWindow();
        watchdog.recordStall();
        shell::BusyOverlay* overlay = rig.overview()->busyOverlay();
        QTRY_VERIFY(overlay->isVisible());
        // The overlay covers the whole overview, not just the grid.
        QCOMPARE(overlay->geometry(), rig.overview()->rect());
        // Nothing else in the window draws a second spinner and text.
        int shown = 0;
        // Adds 1 for each visible overlay anywhere in the window; hidden ones may exist.
        for (shell::BusyOverlay* o : rig.window->findChildren<shell::BusyOverlay*>()) shown += o->isVisible();
        QCOMPARE(shown, 1);
    }
};

QTEST_MAIN(OverviewTest)
#include "tst_overview.moc"
