// Sorting and narrowing the library's books, where each scope keeps its
// state, the panel's rules, and the header's and all-books view's rules.
#include "Awaited.h"
#include "HubFixture.h"
#include "app/hub/HubProviders.h"
#include "app/hub/LibraryCatalog.h"
#include "app/hub/LibraryViewRules.h"
#include "app/hub/SortFilterRules.h"
#include "app/state/Providers.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::state;
using namespace penmark::test;

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, which is why both types
// are declared here. The macro belongs at global scope, with the full type name.
Q_DECLARE_METATYPE(penmark::FilterRules)
Q_DECLARE_METATYPE(penmark::SortFilterState)

namespace {

// No date is set, so books made here tie under the default sort by date added and keep the order
// they were given in. Absent tags or words stay nullopt, which the filters treat differently from
// a value.
ContentItem book(const QString& id, std::optional<QStringList> tags, std::optional<qint64> words,
                 WritingStatus status = WritingStatus::empty) {
    ContentItem item;
    item.id = id;
    item.title = "Book " + id;
    item.tags = std::move(tags);
    item.wordCount = words;
    item.status = status;
    return item;
}

QStringList idsOf(const QList<ContentItem>& items) { return shownIds(items); }

// The pointers lead into the caller's list, so that list has to outlive the result and must not be
// changed while it is in use.
QList<const ContentItem*> pointersTo(const QList<ContentItem>& items) {
    QList<const ContentItem*> out;
    for (const ContentItem& item : items) out << &item;
    return out;
}

SortFilterState tagged(QSet<QString> tags) {
    SortFilterState s;
    s.selectedTags = std::move(tags);
    return s;
}
// An empty optional leaves that side open. Zero is a real bound, not a missing one.
SortFilterState bounded(std::optional<qint64> min, std::optional<qint64> max) {
    SortFilterState s;
    s.minWordCount = min;
    s.maxWordCount = max;
    return s;
}

} // namespace

class SortFilterTest : public QObject {
    Q_OBJECT
private slots:
    // The section view and the all-books view narrow by tags and word counts
    // differently; statuses alike.
    void filters_data() {
        QTest::addColumn<SortFilterState>("state");
        QTest::addColumn<FilterRules>("rules");
        QTest::addColumn<QStringList>("kept");
        const auto S = FilterRules::sectionView;
        const auto A = FilterRules::allBooks;
        SortFilterState editing;
        editing.selectedStatuses = {WritingStatus::editing, WritingStatus::idea};
        // A filter that is not set does not look at the book at all, so "none", without tags or a
        // word count, stays even under the stricter section rules.
        QTest::newRow("none set keeps all") << SortFilterState{} << S << QStringList{"ab", "a", "abc", "none", "big"};
        // Both tags are asked for, so "a", which has only A, drops out. Under the all-books rules
        // in the next row one match is enough and "a" stays.
        QTest::newRow("section: every tag") << tagged({"A", "B"}) << S << QStringList{"ab", "abc"};
        QTest::newRow("all books: one of the tags") << tagged({"A", "B"}) << A << QStringList{"ab", "a", "abc"};
        // One match would be enough under these rules, so the empty result comes from case alone:
        // the books carry "A", not "a".
        QTest::newRow("tags compare exactly") << tagged({"a"}) << A << QStringList{};
        // A book without a count fails any word bound in the section view, even a minimum of 0, so
        // "none" goes while the four counted books stay.
        QTest::newRow("section: minimum 0 drops books without a count") << bounded(0, {}) << S
                                                                        << QStringList{"ab", "a", "abc", "big"};
        // Here the missing count is read as 0, which is under 1000, so "none" stays and only "big"
        // with 90000 goes.
        QTest::newRow("all books: no count counts as 0") << bounded({}, 1000) << A
                                                         << QStringList{"ab", "a", "abc", "none"};
        // The bounds sit exactly on the counts of "ab" (100) and "a" (500), so an exclusive
        // comparison on either side would lose one of them.
        QTest::newRow("section: bounds inclusive") << bounded(100, 500) << S << QStringList{"ab", "a"};
        // Chosen statuses are alternatives: "a" is editing, "none" is an idea, and the other three
        // have the empty status.
        QTest::newRow("statuses, one of them") << editing << S << QStringList{"a", "none"};
        QTest::newRow("statuses, all books alike") << editing << A << QStringList{"a", "none"};
    }
    void filters() {
        QFETCH(SortFilterState, state);
        QFETCH(FilterRules, rules);
        QFETCH(QStringList, kept);
        const QList<ContentItem> items = {
            book("ab", QStringList{"A", "B"}, 100),
            book("a", QStringList{"A"}, 500, WritingStatus::editing),
            book("abc", QStringList{"A", "B", "C"}, 700),
            book("none", std::nullopt, std::nullopt, WritingStatus::idea),
            book("big", QStringList{"C"}, 90000),
        };
        QCOMPARE(idsOf(filterContentItems(items, state, rules)), kept);
        // Over the books where they are held: the same books, in their order
        // (none has a date, and the sort by date added is stable).
        QCOMPARE(idsOf(filterAndSortContentItems(pointersTo(items), state, rules)), kept);
        // This equality holds because the rows differ from the default only in their filters. A
        // changed sort or direction also makes the state unequal to the default, but is no active
        // filter; panelRules checks that.
        QCOMPARE(hasActiveFilters(state), !(state == SortFilterState{}));
    }

    void sorting_data() {
        QTest::addColumn<SortField>("by");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order");
        // Lower-cased, the titles run alpha, beta, gamma, zeta. Compared as written, "Gamma" would
        // come before "beta" and the result would be 3, 2, 1, 4.
        QTest::newRow("title, lower-cased") << SortField::title << true << QStringList{"3", "1", "2", "4"};
        QTest::newRow("title descending") << SortField::title << false << QStringList{"4", "2", "1", "3"};
        // A missing series and an empty one rank alike and come first, so "Alpha" and "zeta" go by
        // title. "Saga" and "saga" are one series too, which puts "beta" before "Gamma".
        QTest::newRow("series, then titles") << SortField::series << true << QStringList{"3", "4", "1", "2"};
        // Book 2 has no count and book 4 has 0, so they tie and keep their input order, ahead of
        // 50 and 80.
        QTest::newRow("word count, none as 0, stable") << SortField::wordCount << true << QStringList{"2", "4", "1", "3"};
        // Descending is not the ascending list read backwards: that would give 3, 1, 4, 2. The
        // tied books 2 and 4 stay in input order in both directions.
        QTest::newRow("word count descending keeps ties") << SortField::wordCount << false
                                                          << QStringList{"3", "1", "2", "4"};
        // Book 4 has no date and is ranked as the oldest; the others follow at one, two and three
        // days after the base date.
        QTest::newRow("date added, none as 1970") << SortField::dateAdded << true << QStringList{"4", "2", "3", "1"};
        // A single book has no book count to compare, so this field falls back to the order by
        // title.
        QTest::newRow("book count by title") << SortField::bookCount << true << QStringList{"3", "1", "2", "4"};
    }
    void sorting() {
        QFETCH(SortField, by);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        const auto item = [](QString id, QString title, std::optional<QString> series, std::optional<qint64> words,
                             std::optional<QDateTime> added) {
            ContentItem i;
            i.id = id;
            i.title = title;
            i.series = series;
            i.wordCount = words;
            i.addedAt = added;
            return i;
        };
        const QDateTime t0(QDate(2024, 1, 1), QTime(0, 0));
        const QList<ContentItem> items = {
            item("1", "beta", QString("Saga"), 50, t0.addDays(3)),
            item("2", "Gamma", QString("saga"), std::nullopt, t0.addDays(1)),
            item("3", "Alpha", std::nullopt, 80, t0.addDays(2)),
            item("4", "zeta", QString(""), 0, std::nullopt),
        };
        SortFilterState s;
        s.sortBy = by;
        s.ascending = ascending;
        QCOMPARE(idsOf(sortContentItems(items, s)), order);
        // The default state filters nothing out, so the version working on pointers has to give
        // the same order as the plain sort.
        QCOMPARE(idsOf(filterAndSortContentItems(pointersTo(items), s, FilterRules::allBooks)), order);
    }

    void panelRules() {
        // The text has to be a number as a whole: "12a" gives no bound rather than 12.
        QCOMPARE(wordCountBound("12a"), std::nullopt);
        QCOMPARE(wordCountBound(""), std::nullopt);
        QCOMPARE(wordCountBound("500"), std::optional<qint64>(500));
        SortFilterState s = withMinWordCountText(SortFilterState{}, "500");
        QCOMPARE(s.minWordCount, std::optional<qint64>(500));
        // Text that is no number clears the earlier bound of 500 instead of leaving it in force.
        QCOMPARE(withMinWordCountText(s, "12a").minWordCount, std::nullopt);

        // Only the direction differs from the default: "Clear All" shows and
        // resets the sort to date added, descending.
        SortFilterState flipped = withDirectionFlipped(SortFilterState{});
        QCOMPARE(directionLabel(SortFilterState{}), QString("Descending"));
        QCOMPARE(directionLabel(flipped), QString("Ascending"));
        QVERIFY(!panelShowsClearAll(SortFilterState{}) && panelShowsClearAll(flipped));
        // The two questions differ: a flipped direction is enough to offer "Clear All", but it
        // hides no book and so is not an active filter.
        QVERIFY(!hasActiveFilters(flipped));
        const SortFilterState cleared = clearedSortFilter();
        QCOMPARE(cleared.sortBy, SortField::dateAdded);
        QVERIFY(!cleared.ascending && cleared.isDefault());

        // Toggling adds and removes; the state held elsewhere is not touched.
        const SortFilterState one = withTagToggled(SortFilterState{}, "x");
        // Each helper returns a changed copy. Toggling "x" a second time gives the default state
        // again, while "one" still holds the tag, as the next check shows.
        QCOMPARE(withTagToggled(one, "x"), SortFilterState{});
        QCOMPARE(one.selectedTags, QSet<QString>{"x"});
        QVERIFY(withStatusToggled(one, WritingStatus::onHold).selectedStatuses.contains(WritingStatus::onHold));
        // Choosing another field keeps the direction, here the ascending one set by the flip.
        QCOMPARE(withSortBy(flipped, SortField::title).ascending, true);

        // Tags sort by character code, so upper-case ones come before lower-case ones, and "Apple"
        // and "apple" remain two tags.
        QCOMPARE(sortedTags({"apple", "Zebra", "Apple", "banana"}), QStringList({"Apple", "Zebra", "apple", "banana"}));
        QCOMPARE(sortFilterTooltip(true), QString("Sort and Filter"));
        QCOMPARE(sortFilterTooltip(false), QString("Sort"));
    }

    // Each scope keeps its own state for the run: a section's sort survives
    // leaving and reopening it and leaves the overview's alone.
    void scopesKeepTheirOwnState() {
        HubLibrary lib;
        lib.section("s1", "Novels", 0);
        lib.book("a");
        lib.link("s1", "a", 0);
        // Tags are stored as a JSON array in a text column. They are written before the container
        // exists, so the hub's first read already sees them.
        lib.db().execute("UPDATE content_metadatas SET tags = '[\"zebra\",\"Apple\"]' WHERE id = 'a'");
        // The container works on the test's library through the override. Declared after the
        // library, it is destroyed before it.
        Container c({overrideDatabase(lib.db())});
        ContentHubNotifier& hub = c.read(contentHubProvider);
        // No load is called here: reading the provider sets it going, and QTRY_VERIFY runs the
        // event loop until the state says it is loaded.
        QTRY_VERIFY(hub.state().isLoaded);
        hub.loadSection("s1");

        SortFilterPanelInputs section = sortFilterPanelInputs(c, QString("s1"));
        QCOMPARE(section.key, QString("s1"));
        QVERIFY(section.showFilters);
        QCOMPARE(section.tags, QStringList({"Apple", "zebra"}));
        // onChanged takes the complete new state, not just the changed field. The inputs are a
        // snapshot, which is why the later checks read the state anew.
        section.onChanged(withSortBy(section.state, SortField::title));

        const SortFilterPanelInputs overview = sortFilterPanelInputs(c, std::nullopt);
        // The overview has no section id, so it uses a reserved key in the same keyed provider
        // that holds the sections' states.
        QCOMPARE(overview.key, kOverviewSortKey);
        QVERIFY(!overview.showFilters);
        QCOMPARE(overview.state, SortFilterState{});

        hub.unloadSection("s1"); // the section is left ...
        // The sort state is held by the provider under the section's id and not by the hub, so
        // unloading the section's books leaves it alone.
        QCOMPARE(c.read(sectionSortFilterStateProvider, "s1").value().sortBy, SortField::title);
        hub.loadSection("s1"); // ... and opened again
        QCOMPARE(sortFilterPanelInputs(c, QString("s1")).state.sortBy, SortField::title);
        QCOMPARE(c.read(sectionSortFilterStateProvider, kOverviewSortKey).value(), SortFilterState{});
    }

    void headerRules() {
        QCOMPARE(headerBackButton(false, false, {}), HeaderBack::none);
        QCOMPARE(headerBackButton(false, false, {"x"}), HeaderBack::toSections);
        // The third argument alone gives a way back to the sections; with both flags set as well,
        // the way back to the overview wins.
        QCOMPARE(headerBackButton(true, true, {"x"}), HeaderBack::toOverview);
        QCOMPARE(headerBackTooltip(HeaderBack::toSections), QString("Back to Sections"));
        QCOMPARE(headerBackTooltip(HeaderBack::toOverview), QString("Back to Overview"));

        // Only the current page's sections, one "Ungrouped" among them; a
        // section without a title under its id; the empty ones while hidden.
        ContentHubState s;
        s.orderedSections = {"a", "b", "__ungrouped__p1", "c", "__ungrouped__p2"};
        s.sectionPageMapping = {{"a", "p1"}, {"b", "p1"}, {"__ungrouped__p1", "p1"}, {"c", "p2"},
                                {"__ungrouped__p2", "p2"}};
        s.sectionTitles = {{"a", "Novels"}, {"__ungrouped__p1", "Ungrouped"}, {"c", "Poems"},
                           {"__ungrouped__p2", "Ungrouped"}};
        s.sectionBookCounts = {{"a", 3}, {"__ungrouped__p1", 1}};
        // "c" and the second ungrouped section belong to p2 and are left out. "b" has no title and
        // appears under its id.
        QCOMPARE(jumpToSectionEntries(s, "p1", false),
                 QList<JumpEntry>({{"a", "Novels"}, {"b", "b"}, {"__ungrouped__p1", "Ungrouped"}}));
        // "b" has no entry among the counts, which is taken as no books, so it is hidden. An
        // explicit 0, set for "a" below, does the same.
        QCOMPARE(jumpToSectionEntries(s, "p1", true), QList<JumpEntry>({{"a", "Novels"}, {"__ungrouped__p1", "Ungrouped"}}));
        s.sectionBookCounts["a"] = 0;
        QCOMPARE(jumpToSectionEntries(s, "p1", true), QList<JumpEntry>({{"__ungrouped__p1", "Ungrouped"}}));
    }

    // The all-books view shows every book of every section, narrowed and
    // sorted; select all, move and delete act on the books shown.
    void allBooksListsWhatTheFiltersLeave() {
        HubLibrary lib;
        lib.section("s1", "Novels", 0);
        lib.section("s2", "Poems", 1);
        int position = 0;
        // The books go in as c, a, b, so the expected order by title cannot come from insertion
        // order. The position keeps counting across sections, which does no harm here.
        for (const auto& [id, section] : QList<std::pair<QString, QString>>{{"c", "s1"}, {"a", "s1"}, {"b", "s2"}}) {
            lib.book(id);
            lib.link(section, id, position++);
        }
        lib.db().execute("UPDATE content_metadatas SET tags = '[\"poetry\"]' WHERE id IN ('a', 'b')");
        Container c({overrideDatabase(lib.db())});
        ContentHubNotifier& hub = c.read(contentHubProvider);
        QTRY_VERIFY(hub.state().isLoaded);
        LibraryCatalog& catalog = c.read(libraryCatalogProvider);
        // The hub is loaded but no section is, so the catalog is empty although the file holds
        // three books. Only after loadAllSections does it list them.
        QVERIFY(catalog.allBooks(SortFilterState{}).isEmpty());
        QCOMPARE(allBooksEmptyText(SortFilterState{}), QString("No books in library yet"));
        awaited(hub.loadAllSections());

        SortFilterState byTitle;
        byTitle.sortBy = SortField::title;
        byTitle.ascending = true;
        QCOMPARE(idsOf(catalog.allBooks(byTitle)), QStringList({"a", "b", "c"}));
        const SortFilterState poetry = withTagToggled(byTitle, "poetry");
        const QList<ContentItem> shown = catalog.allBooks(poetry);
        QCOMPARE(idsOf(shown), QStringList({"a", "b"}));
        // "c" is selected but hidden by the tag filter, so it is left out, and the rest come in
        // the order shown. The delete question therefore counts 2, not 3.
        QCOMPARE(idsOf(selectedShownBooks(shown, {"b", "c", "a"})), QStringList({"a", "b"}));
        QCOMPARE(deleteBooksQuestion(selectedShownBooks(shown, QSet<QString>{"a", "b", "c"}).size()),
                 QString("Delete 2 book(s)?"));
        QVERIFY(catalog.allBooks(withTagToggled(poetry, "epic")).size() == 2); // one of the tags
        // These books have no word count and count as 0 in this view, so a minimum of 1 drops them
        // all. The empty text then blames the filters, not the library.
        QVERIFY(catalog.allBooks(bounded(1, {})).isEmpty());
        QCOMPARE(allBooksEmptyText(bounded(1, {})), QString("No books match your filters"));
    }
};

// Nothing here needs a window, so the tests run on a plain QCoreApplication.
QTEST_GUILESS_MAIN(SortFilterTest)
#include "tst_sortfilter.moc"
