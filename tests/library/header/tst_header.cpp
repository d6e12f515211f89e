// The library header over a real library: search tags, the results and the
// all-books views, the sort panel, the view options and the card sizes.

#include "../bookhub/BookHubRig.h"
#include "app/hub/LibrarySearch.h"
#include "app/hub/SortFilterRules.h"
#include "app/state/DisplayPreferences.h"
#include "data/settings/Settings.h"
#include "hub/HubPanels.h"
#include "hub/jump/JumpListModel.h"
#include "hub/jump/JumpToSectionMenu.h"
#include "hub/viewoptions/CardSizeControl.h"
#include "hub/viewoptions/ViewOptionsButton.h"
#include "hub/viewoptions/ViewOptionsMenu.h"
#include "import/sortfilter/SortFilterPanel.h"
#include "library/grid/SelectionBar.h"
#include "library/allbooks/AllBooksView.h"
#include "library/grid/ContentGrid.h"
#include "library/grid/GridSelection.h"
#include "library/header/LibraryHeaderBar.h"
#include "library/results/SearchResultsView.h"
#include "library/lightbox/BookLightbox.h"
#include "app/shell/OverlayHost.h"
#include "library/search/LibrarySearchBar.h"
#include "library/search/SuggestionPopup.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/ClickableSurface.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/MenuRow.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QSlider>
#include <QTest>

using namespace penmark;
using namespace penmark::test;

namespace {
// Two sections of two books each; one title carries "Dragon".
void fill(HubLibrary& lib) {
    // The tests below lean on these values. Word counts of 100, 5000, 200 and 0 decide what a
    // limit lets through, "c" with the searched title lies in the second section, and "b" alone
    // has a status given. Titles and tags are written by SQL after the books exist; the tags
    // column holds a JSON array as text.
    lib.page(kDefaultPageId, 0);
    lib.section("s1", "First", 0);
    lib.section("s2", "Second", 1);
    lib.book("a", {}, 100);
    lib.book("b", {}, 5000, "onHold");
    lib.book("c", {}, 200);
    lib.book("d", {}, 0);
    lib.db().execute("UPDATE content_metadatas SET title = 'The Dragon Keep' WHERE id = 'c'");
    lib.db().execute("UPDATE content_metadatas SET tags = '[\"poetry\"]' WHERE id = 'a'");
    lib.link("s1", "a", 0);
    lib.link("s1", "b", 1);
    lib.link("s2", "c", 0);
    lib.link("s2", "d", 1);
}
// The preferences kept through Settings go to the rig's library file.
struct SettingsOnLibrary {
    // Settings is shared by the whole process, so whatever it was open on is closed before it is
    // pointed at this database.
    explicit SettingsOnLibrary(AppDatabase& db) {
        Settings::close();
        Settings::init(&db);
    }
    // Lets go of the database before the rig closes it. That takes an object declared after the
    // rig, since locals are destroyed in reverse order.
    ~SettingsOnLibrary() { Settings::close(); }
};
library::LibraryHeaderBar* header(BookHubRig& rig) { return rig.screen->header(); }
// Lays out what a change of shown widgets asked for, however deep.
void settleLayouts() {
    // Delivers the waiting layout requests at once and leaves other events queued. A widget laid
    // out anew may change its size hint and make its parent ask in turn, hence the repeated
    // passes.
    for (int i = 0; i < 8; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
// Return turns the text into a search tag and empties the field, so a second call adds a second
// tag instead of lengthening the first.
void type(BookHubRig& rig, const QString& text) {
    QLineEdit* edit = header(rig)->searchBar()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
} // namespace

// The tests drive the real screen through its widgets and then read the state, the database or the
// other widgets. State set by a click is compared directly; whatever is rebuilt, shown or
// published afterwards is waited for with the QTRY macros.
class TstHeader : public QObject {
    Q_OBJECT
private slots:
    // Sizes are the styled ones.
    void initTestCase() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    void searchMakesChipsAndFindsUnopenedSections() {
        BookHubRig rig;
        fill(rig.lib);
        rig.start();
        // No section has been opened at this point, so the match in "s2" has to come from the
        // library and not from books already loaded.
        type(rig, "dragon");
        library::LibrarySearchBar* bar = header(rig)->searchBar();
        // The tag is in the shared state as soon as Return is handled, while the overview changes
        // to the results later and is waited for below.
        QCOMPARE(rig.c->value(state::globalSearchProvider), QStringList{"dragon"});
        QVERIFY(bar->lineEdit()->text().isEmpty());
        QVERIFY(bar->firstTagChip()->isVisible());
        // A short tag shows whole.
        QTRY_VERIFY(!static_cast<ui::ElidedLabel*>(bar->firstTagLabel())->isElided());
        QVERIFY(!bar->moreTagsChip()->isVisible());
        QTRY_COMPARE(rig.overview()->shows(), library::PageOverview::Shows::searchResults);
        library::SearchResultsView* results = rig.overview()->searchResults();
        QTRY_VERIFY(results->showsGrid());
        QCOMPARE(results->countLabel()->text(), QString("1 book found"));
        QCOMPARE(results->contentGrid()->inputs().items.size(), 1);
        QCOMPARE(results->contentGrid()->inputs().items.first().id, QString("c"));
        QCOMPARE(header(rig)->backButton()->toolTip(), QString("Back to Sections"));
        // A found book opens in the lightbox, as it does in its section.
        {
            shell::OverlayHost* host = shell::OverlayHost::of(results);
            // The lightbox shows in an overlay host on the window. If there is none yet, one is
            // made with the window as its parent, which then owns it.
            if (!host) host = new shell::OverlayHost(results->window());
            grid::ContentGrid* g = results->contentGrid();
            const QRectF card = g->cardRect(0);
            // A card is its cover of width / 0.75 and a strip of 48 below. Half the cover's height
            // from the top therefore hits the cover at any card size: for a width of 260, about
            // 173 down.
            const QPoint onCover(int(card.center().x()), int(card.top() + card.width() / 0.75 / 2));
            // Item views take mouse events on their viewport, so the click is sent there and not
            // to the view.
            QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, onCover);
            QTRY_VERIFY(qobject_cast<lightbox::BookLightbox*>(host->current()));
            QCOMPARE(qobject_cast<lightbox::BookLightbox*>(host->current())->current().id, QString("c"));
            // Takes the lightbox away again, as the rest of the test works with the header.
            host->hide();
        }

        type(rig, "keep");
        QTRY_VERIFY(bar->moreTagsChip()->isVisible());
        // The first tag keeps its chip and the rest are counted on one more, so two tags read as
        // the first and "+1".
        QCOMPARE(bar->moreTagsChip()->accessibleName(), QString("+1"));

        QTest::mouseClick(header(rig)->backButton(), Qt::LeftButton);
        // Going back drops both tags at once, not just the last one typed.
        QVERIFY(rig.c->value(state::globalSearchProvider).isEmpty());
        QTRY_COMPARE(rig.overview()->shows(), library::PageOverview::Shows::sections);
    }

    // Beside the wide sidebar (984) and the narrow rail (764) the hint shows
    // whole, or not at all where two tags leave no room for it, never as a
    // stub; the controls stay inside the bar, a long first tag giving way;
    // the "+N" chip is a rounded chip of the first chip's height.
    void searchBarFitsItsHint_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("hintShown");
        QTest::addColumn<bool>("tagWhole");
        QTest::addColumn<bool>("inSection");
        // The two lists differ only in the length of the first tag, which is what gets shortened
        // when room is short. At 764 the short pair loses the hint and keeps its tag whole; the
        // long one loses both.
        const QStringList two{"lighthouse", "winter"};
        const QStringList longFirst{"lighthouse keepers", "winter"};
        QTest::newRow("wide, no tag") << 984 << QStringList{} << true << true << false;
        QTest::newRow("wide, two tags") << 984 << two << true << true << false;
        QTest::newRow("wide, a long tag") << 984 << longFirst << true << true << false;
        QTest::newRow("narrow, no tag") << 764 << QStringList{} << true << true << false;
        QTest::newRow("narrow, in a section") << 764 << QStringList{} << true << true << true;
        QTest::newRow("narrow, two tags") << 764 << two << false << true << false;
        QTest::newRow("narrow, a long tag") << 764 << longFirst << false << false << false;
    }
    void searchBarFitsItsHint() {
        QFETCH(int, width);
        QFETCH(QStringList, tags);
        QFETCH(bool, hintShown);
        QFETCH(bool, tagWhole);
        QFETCH(bool, inSection);
        BookHubRig rig;
        fill(rig.lib);
        rig.start({width, 800});
        if (inSection) rig.screen->openSection("s1");
        // The tags are set in the state rather than typed, so the bar is measured without a
        // suggestion list or text in the field. The new chips have then only asked for a layout,
        // which the next line carries out.
        rig.c->read(state::globalSearchProvider).set(tags);
        settleLayouts();
        library::LibrarySearchBar* bar = header(rig)->searchBar();
        QLineEdit* edit = bar->lineEdit();
        const QString hint = edit->placeholderText();
        // The hint's wording depends on the tags, so it is compared with the rule's own text.
        // Nothing between that text and an empty one will do.
        QCOMPARE(hint, hintShown ? searchHint(tags) : QString());
        // Whole: the text and the field's 2 px on either side.
        QVERIFY(edit->fontMetrics().horizontalAdvance(hint) + 4 <= edit->contentsRect().width());
        // The last control ends inside the window.
        const QWidget* options = header(rig)->viewOptionsButton();
        // The mapped point lies one pixel past the button's right edge, so being equal to the
        // window's width still means inside.
        QVERIFY(options->mapTo(rig.window.get(), QPoint(options->width(), 0)).x() <= width);
        // The checks from here on concern the chips, which a search without tags does not show.
        if (tags.isEmpty()) return;
        QCOMPARE(static_cast<ui::ElidedLabel*>(bar->firstTagLabel())->isElided(), !tagWhole);
        // The tooltip gives the first tag in full, so a shortened chip can still be read.
        QCOMPARE(bar->firstTagChip()->toolTip(), tags.first());
        ui::ClickableSurface* more = bar->moreTagsChip();
        QCOMPARE(more->height(), bar->firstTagChip()->height());
        QVERIFY(more->height() < edit->parentWidget()->height());
        // Rounded: in the field, the chip's corner shows the field under it
        // and its top edge the chip's own fill.
        QWidget* field = edit->parentWidget();
        // The picture takes in the field with the chips drawn over it, so the chip's position must
        // be mapped into the field as well.
        const QImage shot = field->grab().toImage();
        const QPoint corner = more->mapTo(field, QPoint(0, 0));
        // Two pixels above the chip's corner is bare field. A square chip would paint its own fill
        // into the corner pixel, which would then differ from this colour.
        const QColor under = shot.pixelColor(corner + QPoint(0, -2));
        QCOMPARE(shot.pixelColor(corner), under);
        // The middle of the top edge lies clear of the rounding. This guards against the corner
        // check passing merely because the chip was not painted.
        QVERIFY(shot.pixelColor(corner + QPoint(more->width() / 2, 1)) != under);
    }

    void suggestionsFollowTheField() {
        BookHubRig rig;
        fill(rig.lib);
        rig.start();
        // On the overview no section is loaded: the list waits for them all.
        library::LibrarySearchBar* bar = header(rig)->searchBar();
        bar->lineEdit()->setFocus();
        QTest::keyClicks(bar->lineEdit(), "Dra");
        // The text is matched inside a title as well as at its start, or "Dra" would not find "The
        // Dragon Keep".
        QTRY_COMPARE(bar->suggestions()->texts(), (QStringList{"The Dragon Keep", "Drafting"}));
        QVERIFY(bar->addTagButton()->isVisible());
        // Down marks the first suggestion and Return takes it, so the whole title becomes one tag
        // in place of the three letters typed.
        QTest::keyClick(bar->lineEdit(), Qt::Key_Down);
        QTest::keyClick(bar->lineEdit(), Qt::Key_Return);
        QCOMPARE(rig.c->value(state::globalSearchProvider), QStringList{"The Dragon Keep"});
        clearGlobalSearch(*rig.c);
        // With the search limited to summaries, the same letters that gave two suggestions above
        // must give none.
        rig.c->read(state::searchFieldProvider).set(SearchField::summary);
        QTest::keyClicks(bar->lineEdit(), "Dra");
        QVERIFY(!bar->suggestions()->isVisible());
    }

    // The panel is built on its own here, without a library. Its callback writes the latest state
    // into a local, which is declared first because the panel refers to it.
    void sortPanelRules() {
        SortFilterState reported;
        SortFilterState start;
        start.ascending = false;
        import::SortFilterPanel panel(start, [&](const SortFilterState& s) { reported = s; },
                                      {"apple", "Zebra"}, true);
        // Capitals come before small letters: the tags are sorted by character code, not as a
        // dictionary would.
        QCOMPARE(panel.tagsShown(), (QStringList{"Zebra", "apple"}));
        QVERIFY(panel.clearAllRow()->isHidden());
        QCOMPARE(panel.directionRow()->text(), QString("Descending"));
        QTest::mouseClick(panel.directionRow(), Qt::LeftButton);
        QCOMPARE(panel.directionRow()->text(), QString("Ascending"));
        QVERIFY(reported.ascending);
        // With ascending off there was nothing to clear, so the direction alone is enough to count
        // as a change from the default.
        QVERIFY(!panel.clearAllRow()->isHidden());
        QTest::keyClicks(panel.minField(), "500");
        QCOMPARE(reported.minWordCount, std::optional<qint64>(500));
        QTest::keyClicks(panel.minField(), "a");
        // The field now reads "500a", which is no number. The limit is dropped rather than kept at
        // the last valid value of 500.
        QCOMPARE(reported.minWordCount, std::nullopt);
        QTest::mouseClick(panel.clearAllRow(), Qt::LeftButton);
        QVERIFY(reported.isDefault());

        import::SortFilterPanel noTags({}, {}, {}, true);
        QVERIFY(noTags.noTagsLabel());
        QCOMPARE(noTags.noTagsLabel()->text(), QString("No tags available"));
        import::SortFilterPanel overview({}, {}, {"x"}, false);
        // The last argument says whether the panel is for a section. Without it the status rows
        // and word count fields are not built at all, and their accessors return null.
        QVERIFY(!overview.statusRow(WritingStatus::idea));
        QVERIFY(!overview.minField());
    }

    void sectionSortSurvivesLeaving() {
        BookHubRig rig;
        fill(rig.lib);
        rig.start();
        rig.screen->openSection("s1");
        hub::SortFilterButton* sort = header(rig)->sortButton();
        QTRY_VERIFY(sort->isVisible());
        // Inside a section the button offers filters; after closeSection below it must offer none,
        // though it is the same header.
        QVERIFY(sort->filtersOffered());
        QTest::mouseClick(sort, Qt::LeftButton);
        QTRY_VERIFY(sort->popup());
        auto* panel = sort->popup()->findChild<import::SortFilterPanel*>();
        QVERIFY(panel);
        QTest::mouseClick(panel->sortRow(SortField::title), Qt::LeftButton);
        QVERIFY(sort->popup() && sort->popup()->isVisible()); // stays open
        sort->popup()->close();
        rig.screen->closeSection();
        QVERIFY(!header(rig)->sortButton()->filtersOffered());
        rig.screen->openSection("s1");
        // Sort states are stored per key, the section's id or a key of the overview's own. The
        // choice made in "s1" is found again on returning, and the overview still sorts by date
        // added.
        QCOMPARE(rig.c->read(state::sectionSortFilterStateProvider, QString("s1")).value().sortBy, SortField::title);
        QCOMPARE(rig.c->read(state::sectionSortFilterStateProvider, kOverviewSortKey).value().sortBy,
                 SortField::dateAdded);
    }

    // Every header, row text and field hint of the panel shows whole, the
    // columns all one width, whichever row is marked; a window too narrow
    // for the columns scrolls the panel sideways instead of squeezing it.
    void sortPanelTextsWhole_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("section");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("section, 1280") << QSize(1280, 800) << true << false;
        QTest::newRow("section, 900") << QSize(900, 700) << true << false;
        QTest::newRow("section, 560") << QSize(560, 700) << true << true;
        QTest::newRow("overview, 900") << QSize(900, 700) << false << false;
    }
    void sortPanelTextsWhole() {
        QFETCH(QSize, window);
        QFETCH(bool, section);
        QFETCH(bool, scrolls);
        BookHubRig rig;
        fill(rig.lib);
        // Gives the section a tag much longer than "poetry", so the tag texts too are put to the
        // test when the columns share one width.
        rig.lib.db().execute("UPDATE content_metadatas SET tags = '[\"worldbuilding notes\"]' WHERE id = 'b'");
        rig.start(window);
        if (section) rig.screen->openSection("s1");
        hub::SortFilterButton* sort = header(rig)->sortButton();
        QTRY_VERIFY(sort->isVisible());
        QTest::mouseClick(sort, Qt::LeftButton);
        QTRY_VERIFY(sort->popup() && sort->popup()->isVisible());
        auto* panel = sort->popup()->findChild<import::SortFilterPanel*>();
        QVERIFY(panel);
        // The widest marks: a long sort row chosen and a status ticked.
        QTest::mouseClick(panel->sortRow(SortField::wordCount), Qt::LeftButton);
        // The overview's panel has no status rows, so there is none to click there.
        if (section) QTest::mouseClick(panel->statusRow(WritingStatus::publishing), Qt::LeftButton);
        settleLayouts();

        QVERIFY(sort->popup()->width() <= window.width());
        const QList<QWidget*> columns = panel->columns();
        // A section's panel has four columns and the overview's just one.
        QCOMPARE(columns.size(), section ? 4 : 1);
        for (QWidget* column : columns) QCOMPARE(column->width(), columns.first()->width());
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            // Hidden labels are passed over, as they take no part in the layout and their width
            // says nothing.
            if (!label->isVisibleTo(panel) || label->text().isEmpty()) continue;
            // A row's icons are glyphs in boxes of their own size.
            auto* row = qobject_cast<ui::MenuRow*>(label->parentWidget());
            if (row && label != row->label()) continue;
            QVERIFY2(label->width() >= label->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 %2: %3 < %4")
                                    .arg(label->metaObject()->className(), label->text())
                                    .arg(label->width())
                                    .arg(label->sizeHint().width())));
        }
        for (QLineEdit* field : {panel->minField(), panel->maxField()}) {
            // The overview's panel has no word count fields, so both pointers are null there.
            if (!field) continue;
            QStyleOptionFrame option;
            option.initFrom(field);
            // The style works out the text area from the frame's width, which initFrom does not
            // fill in. It has to be set before the area is asked for.
            option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
            const QRect box = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field)
                                  .marginsRemoved(field->textMargins());
            // A line edit keeps 2 pixels free on either side of its text within that area, hence
            // the 4. The hint has to fit what remains.
            QVERIFY2(field->fontMetrics().horizontalAdvance(field->placeholderText()) <= box.width() - 4,
                     qPrintable(QStringLiteral("%1: %2 > %3")
                                    .arg(field->placeholderText())
                                    .arg(field->fontMetrics().horizontalAdvance(field->placeholderText()))
                                    .arg(box.width() - 4)));
        }
        auto* scroll = sort->popup()->findChild<QScrollArea*>(QStringLiteral("sort_filter_scroll"));
        QVERIFY(scroll);

        QCOMPARE(scroll->horizontalScrollBar()->isVisible(), scrolls);
        // Without a sideways scroll bar the panel must fit the viewport, or its right edge would
        // be cut off with no way to reach it.
        if (!scrolls) QVERIFY(panel->width() <= scroll->viewport()->width());
        sort->popup()->close();
    }

    void allBooksViewActsOnWhatItShows() {
        BookHubRig rig;
        fill(rig.lib);
        // Made before the start, so the running screen finds Settings on the library's file and
        // the switch's choice can be read back from it by SQL.
        const SettingsOnLibrary settings(rig.lib.db());
        rig.start();
        QToolButton* sw = header(rig)->viewSwitch();
        QCOMPARE(sw->toolTip(), QString("Show all books"));
        QTest::mouseClick(sw, Qt::LeftButton);
        // The tooltip names the view a click leads to, not the one now shown.
        QCOMPARE(sw->toolTip(), QString("Show sections"));
        QCOMPARE(rig.lib.text("SELECT value FROM app_settings WHERE key = 'library_view_mode'"), QString("flatBooks"));
        QTRY_COMPARE(rig.overview()->shows(), library::PageOverview::Shows::allBooks);
        library::AllBooksView* all = rig.overview()->allBooks();
        QTRY_COMPARE(all->books().size(), 4);

        // A filter on: select all takes the books shown only.
        SortFilterState s;
        // Books "b" with 5000 words and "c" with 200 drop out, which leaves two of the four.
        s.maxWordCount = 150;
        // The view sorts and filters by the overview's key, so storing a state there is enough to
        // change what it shows.
        storeSectionSortFilterState(*rig.c, kOverviewSortKey, s);
        QTRY_COMPARE(all->books().size(), 2); // a (100) and d (0)
        // The long press enters the mode on the books' own selection. The screen's holder hears of
        // it later, and so is waited for before its actions are used.
        rig.overview()->allBooks()->contentGrid()->selection()->longPress(all->books().first().id);
        QTRY_VERIFY(rig.screen->overviewSelection().selectionMode());
        QVERIFY(rig.screen->overviewSelection().selectAll);
        rig.screen->overviewSelection().selectAll();
        // Two and not four: books hidden by the filter must not be selected, as later actions
        // would reach them unseen.
        QTRY_COMPARE(all->selectedShownIds().size(), 2);
        // The bar over the list is the books' one, not the sections' behind it.
        QTRY_COMPARE(grid::SelectionBar::active(), all->selectionBar());
        QCOMPARE(all->selectionBar()->panel()->label(), QString("2 books selected"));

        // No count is as low as -1, so even book "d" with no words is filtered out and the list
        // becomes empty while the library is not.
        s.maxWordCount = -1;
        storeSectionSortFilterState(*rig.c, kOverviewSortKey, s);
        QTRY_COMPARE(all->emptyState()->heading()->text(), QString("No books match your filters"));

        QTest::mouseClick(sw, Qt::LeftButton);
        QCOMPARE(rig.lib.text("SELECT value FROM app_settings WHERE key = 'library_view_mode'"), QString("sections"));
    }

    // Each row's text names what the next click does. The expected texts rest on the starting
    // values: the two "hide" flags begin off and are turned on, the two "show" flags begin on and
    // are turned off, and all four then read "Show".
    void viewOptionsStayOpenAndPersist_data() {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("extensions") << int(state::DisplayFlag::hideExtensions) << "hide_extensions" << "Show Extensions";
        QTest::newRow("empty") << int(state::DisplayFlag::hideEmptySections) << "hide_empty_sections"
                               << "Show Empty Sections";
        QTest::newRow("tooltips") << int(state::DisplayFlag::showTooltips) << "show_tooltips" << "Show Tooltips";
        QTest::newRow("hover") << int(state::DisplayFlag::showHoverPreview) << "show_hover_preview"
                               << "Show Hover Preview";
    }
    void viewOptionsStayOpenAndPersist() {
        QFETCH(int, flag);
        QFETCH(QString, key);
        QFETCH(QString, after);
        BookHubRig rig;
        fill(rig.lib);
        rig.start();
        hub::ViewOptionsButton* button = header(rig)->viewOptionsButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(button->menu() && button->menu()->isVisible());
        ui::MenuRow* row = button->menu()->row(state::DisplayFlag(flag));
        const bool before = state::displayFlagHolder(*rig.c, state::DisplayFlag(flag)).value();
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(row->text(), after);
        QVERIFY(button->menu() && button->menu()->isVisible());
        // The value is stored as the text "true" or "false", and by the click itself, without the
        // menu being closed first.
        QCOMPARE(rig.lib.text("SELECT value FROM app_settings WHERE key = ?", {key}),
                 before ? QString("false") : QString("true"));
        // Reads the state back from the library file. The button and the row were found before it
        // and are not used after it.
        rig.restart();
        QCOMPARE(state::displayFlagHolder(*rig.c, state::DisplayFlag(flag)).value(), !before);
    }

    void viewOptionsCloseOnEscape() {
        BookHubRig rig;
        fill(rig.lib);
        rig.start();
        hub::ViewOptionsButton* button = header(rig)->viewOptionsButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(button->menu() && button->menu()->isVisible());
        // From the slider as from the menu itself.
        QSlider* slider = button->menu()->findChild<QSlider*>();
        QVERIFY(slider);
        // The slider has the focus and gets the key first, so Escape has to close the menu from
        // there too.
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Escape);
        // The button gives up its pointer once the menu has gone, which may take a turn of the
        // event loop.
        QTRY_VERIFY(!button->menu());
    }

    void cardSizeSliders() {
        BookHubRig rig;
        fill(rig.lib);
        const SettingsOnLibrary settings(rig.lib.db());
        rig.start();
        hub::CardSizeControl book(*rig.c, state::CardKind::book);
        hub::CardSizeControl section(*rig.c, state::CardKind::section);
        // The slider counts steps and not pixels: position 0 is 200, position 1 is 220 and the
        // last is 600.
        book.slider()->setValue(book.slider()->maximum());
        QCOMPARE(book.sizeLabel()->text(), QString("600px"));
        book.slider()->setValue(0);
        QCOMPARE(book.sizeLabel()->text(), QString("200px"));
        // Moved away from its default first, so that the reset has something to undo.
        section.slider()->setValue(section.slider()->maximum());
        QTest::mouseClick(section.resetButton(), Qt::LeftButton);
        QCOMPARE(section.sizeLabel()->text(), QString("380px"));
        QTest::mouseClick(book.resetButton(), Qt::LeftButton);
        QCOMPARE(book.sizeLabel()->text(), QString("260px"));
        book.slider()->setValue(1);
        // The two kinds are stored under separate keys. The book's last step is saved as 220, and
        // the section's size stays at the 380 its reset stored.
        QCOMPARE(rig.lib.text("SELECT value FROM app_settings WHERE key = 'hub_book_card_size_v1'").toDouble(), 220.0);
        QCOMPARE(rig.lib.text("SELECT value FROM app_settings WHERE key = 'hub_card_size_v2'").toDouble(), 380.0);
    }

    void jumpListOffersThePageAndFollowsCounts() {
        BookHubRig rig;
        fill(rig.lib);
        rig.start();
        hub::JumpToSectionMenu* jump = header(rig)->jumpMenu();
        QAbstractItemModelTester tester(jump->model());
        QTest::mouseClick(jump, Qt::LeftButton);
        QTRY_VERIFY(jump->popup());
        // The page's own sections as its overview shows them, its empty
        // "Ungrouped" among them while empty sections show.
        const auto titles = [jump] {
            QStringList out;
            for (int row = 0; row < jump->model()->rowCount(); ++row)
                out << jump->model()->index(row, 0).data().toString();
            return out;
        };
        QCOMPARE(titles(), (QStringList{"First", "Second", "Ungrouped"}));
        // Sorted on the overview, the list runs as its cards do, the
        // ungrouped section in its place.
        SortFilterState byTitle;
        byTitle.sortBy = SortField::title;
        storeSectionSortFilterState(*rig.c, kOverviewSortKey, byTitle);
        // Only the field was set, so the default descending order applies and "Second" comes
        // before "First". By title "Ungrouped" would then lead, but it keeps its place at the end.
        QTRY_COMPARE(titles(), (QStringList{"Second", "First", "Ungrouped"}));
        QStringList cards;
        for (const SectionData& card : rig.overview()->cards()) cards << card.title;
        // The cards are taken from the overview itself, so menu and page cannot drift apart
        // without failing here.
        QCOMPARE(titles(), cards);
        // The open list is as high as its rows and follows them.
        const int tall = jump->listView()->height();
        // Three rows need less than this, which shows that the height comes from the rows and not
        // from a fixed size.
        QVERIFY(tall < 300);
        // Hiding empty sections takes "Ungrouped" out; deleting both books of "s2" then empties
        // that one as well. Of three rows, "First" is left, and the open list has to shrink with
        // them.
        state::toggleDisplayFlag(*rig.c, state::DisplayFlag::hideEmptySections);
        rig.hub().loadSection("s2");
        rig.hub().deleteContents({"c", "d"});
        QTRY_COMPARE(jump->model()->rowCount(), 1);
        QTRY_VERIFY(jump->listView()->height() < tall);
        // The click is aimed at the row's own rectangle in the viewport, where the list view takes
        // its mouse events. It opens the section at once, while the popup may close a little
        // later.
        QTest::mouseClick(jump->listView()->viewport(), Qt::LeftButton, {},
                          jump->listView()->visualRect(jump->model()->index(0, 0)).center());
        QCOMPARE(rig.screen->openSectionId(), std::optional<QString>("s1"));
        QTRY_VERIFY(!jump->popup());
    }
};

QTEST_MAIN(TstHeader)
#include "tst_header.moc"
