// The hub loader on real library files: what it builds, and what it repairs.
#include "HubFixture.h"
#include "data/hub/ContentHubLoader.h"

#include <QtTest>
#include <functional>

using namespace penmark;
using namespace penmark::test;

using Setup = std::function<void(HubLibrary&)>;
// Columns of test data travel in a QVariant, so the std::function alias has to be a registered
// metatype before addColumn and QFETCH can use it. The macro must stand at namespace scope.
Q_DECLARE_METATYPE(Setup)

class LoaderTest : public QObject {
    Q_OBJECT

    static HubLoad loadFrom(HubLibrary& lib) {
        // Both stores and the loader are made anew for each call, so a second load of the same
        // library is built from what the database holds, not from members left by the first.
        ContentHubLoader loader{ContentMetadataStore(lib.db()), SectionStore(lib.db())};
        return loader.load();
    }

private slots:
    // An expected string reads title@page=book ids, one string per section and both in the order
    // shown to the user. The setup runs on a fresh library, so a row lists everything that exists
    // before the load.
    void buildsTheHub_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("expected");

        // Not even a page row exists here, and the default page with its empty Ungrouped section
        // must still come out.
        QTest::newRow("empty library") << Setup([](HubLibrary&) {}) << QStringList{"Ungrouped@default-page="};

        // The title is the name of the folder holding the file, so a and c share Novels. For d
        // that folder is Old.scriv, and the section takes the folder above it, lib. x has no
        // folder and falls to Ungrouped; gone is soft-deleted (last argument) and appears nowhere.
        QTest::newRow("content without sections: one section per folder, Ungrouped last")
            << Setup([](HubLibrary& l) {
                   l.page(kDefaultPageId, 0);
                   l.book("a", "/lib/Novels/a.docx", 100, "idea");
                   l.book("x", "loose.docx", 5);
                   l.book("b", "/lib/Poems/b.docx", 10);
                   l.book("c", "/lib/Novels/c.docx", 1, "idea");
                   l.book("d", "/lib/Old.scriv/d.rtf");
                   l.book("gone", "/lib/Novels/gone.docx", 7, "empty", true);
               })
            << QStringList{"Novels@default-page=a,c", "Poems@default-page=b", "lib@default-page=d",
                           "Ungrouped@default-page=x"};

        // The title matches in any case. Books are taken from the default section first, then s1,
        // then s2, and a repeated id keeps its first place: a, then b from s1, then c from s2. The
        // merged section comes before Poems here, not last.
        QTest::newRow("ungrouped-titled sections merged into the default ungrouped section")
            << Setup([](HubLibrary& l) {
                   l.page(kDefaultPageId, 0);
                   for (const char* id : {"a", "b", "c", "d"}) l.book(id);
                   l.link(kDefaultUngroupedId, "a", 0);
                   l.section("s1", "Ungrouped", 0);
                   l.link("s1", "a", 0);
                   l.link("s1", "b", 1);
                   l.section("s2", "UNGROUPED", 1);
                   l.link("s2", "b", 0);
                   l.link("s2", "c", 1);
                   l.section("s3", "Poems", 2);
                   l.link("s3", "d", 0);
               })
            << QStringList{"Ungrouped@default-page=a,b,c", "Poems@default-page=d"};

        // The link to Poems takes a out of Ungrouped, so both pages end with an empty one; p2 gets
        // its own although nothing in the library refers to it.
        QTest::newRow("a second page gets its own empty ungrouped section")
            << Setup([](HubLibrary& l) {
                   l.page(kDefaultPageId, 0);
                   l.page("p2", 1);
                   l.book("a");
                   l.section("s", "Poems", 0);
                   l.link("s", "a", 0);
               })
            << QStringList{"Poems@default-page=a", "Ungrouped@default-page=", "Ungrouped@p2="};

        // No section row exists, only links under the ids derived from the pages. They are enough
        // to stop grouping by folder, and p2 lists b before a because positions decide, not the
        // order in which the books were added.
        QTest::newRow("stored ungrouped links of every page are read back")
            << Setup([](HubLibrary& l) {
                   l.page(kDefaultPageId, 0);
                   l.page("p2", 1);
                   for (const char* id : {"a", "b", "c"}) l.book(id);
                   l.link(ungroupedSectionId("p2"), "b", 0);
                   l.link(ungroupedSectionId("p2"), "a", 1);
                   l.link(kDefaultUngroupedId, "c", 0);
               })
            << QStringList{"Ungrouped@default-page=c", "Ungrouped@p2=b,a"};

        // The old section's own title, Loose ends, is dropped: its books keep their order but
        // appear under the default page's Ungrouped, after Poems.
        QTest::newRow("legacy __ungrouped__ migrated to the default page")
            << Setup([](HubLibrary& l) {
                   l.page(kDefaultPageId, 0);
                   l.book("a");
                   l.book("b");
                   l.book("c");
                   l.section(kLegacyUngroupedId, "Loose ends", 0);
                   l.link(kLegacyUngroupedId, "a", 0);
                   l.link(kLegacyUngroupedId, "b", 1);
                   l.section("s", "Poems", 1);
                   l.link("s", "c", 0);
               })
            << QStringList{"Poems@default-page=c", "Ungrouped@default-page=a,b"};

        // Two links point nowhere, one at a missing book and one at a missing section. a stays in
        // Poems alone in spite of its second link. loose has no link and must not vanish from the
        // hub, while binned is soft-deleted and is not filed.
        QTest::newRow("orphan links removed, unlinked live rows filed under Ungrouped")
            << Setup([](HubLibrary& l) {
                   l.page(kDefaultPageId, 0);
                   l.book("a", {}, 3);
                   l.book("loose", {}, 4, "editing");
                   l.book("binned", {}, 4, "editing", true);
                   l.section("s", "Poems", 0);
                   l.link("s", "gone", 0);
                   l.link("s", "a", 1);
                   l.link("deleted-section", "a", 0);
               })
            << QStringList{"Poems@default-page=a", "Ungrouped@default-page=loose"};

        // With no row for old-page, b would have no page to appear on. It is added after the
        // default section's own books.
        QTest::newRow("the ungrouped section of a deleted page joins the default one")
            << Setup([](HubLibrary& l) {
                   l.page(kDefaultPageId, 0);
                   l.book("a");
                   l.book("b");
                   l.link(kDefaultUngroupedId, "a", 0);
                   l.link(ungroupedSectionId("old-page"), "b", 0);
               })
            << QStringList{"Ungrouped@default-page=a,b"};
    }

    // Runs each row twice, before and after reopening the library, since a repair that shows up
    // only in the returned state would pass the first comparison and be lost at the next start.
    void buildsTheHub() {
        QFETCH(Setup, setup);
        QFETCH(QStringList, expected);
        HubLibrary lib;
        setup(lib);
        const HubLoad first = loadFrom(lib);
        QCOMPARE(describe(first.state), expected);
        QVERIFY(first.state.isLoaded);
        // The hub as a whole is loaded, yet no single section may be marked as loaded at this
        // point.
        QVERIFY(first.state.loadedSections.isEmpty());
        // Both helpers return a text that is empty when nothing is wrong, so a failing row prints
        // what they found.
        QCOMPARE(countsDifferFromDatabase(lib.db(), first.state), QString());
        QCOMPARE(bookMissingFromView(lib.db(), first.state), QString());
        // What the load wrote (sections, links, repairs) gives the same hub
        // after a restart, and no orphan link is left.
        lib.reopen();
        QCOMPARE(describe(loadFrom(lib).state), expected);
        // Soft-deleted books still have a row, so links to them are not counted as orphans here.
        QCOMPARE(lib.count("SELECT COUNT(*) FROM section_items WHERE content_id NOT IN "
                           "(SELECT id FROM content_metadatas)"),
                 qint64(0));
    }

    // Books of a page without a row are shown on the default page; no link
    // or row is rewritten, so the page, once back, has its books again.
    void aMissingPageRowMovesNobody_data() {
        // With an empty table even the default page is missing; in the other case only p2 is.
        QTest::addColumn<bool>("keepDefaultPage");
        QTest::newRow("pages table empty") << false;
        QTest::newRow("the second page's row gone") << true;
    }

    void aMissingPageRowMovesNobody() {
        QFETCH(bool, keepDefaultPage);
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.page("p2", 1);
        for (const char* id : {"a", "b", "c"}) lib.book(id);
        // Gives p2 a real section besides its Ungrouped links, so both ways of belonging to a page
        // are covered: the page id in a section row and the page id within a section id.
        lib.section("poems", "Poems", 0, "p2");
        lib.link(kDefaultUngroupedId, "a", 0);
        lib.link(ungroupedSectionId("p2"), "b", 0);
        lib.link("poems", "c", 0);
        if (!keepDefaultPage) {
            // A group of the oldest libraries, which only the default page's row takes over.
            lib.book("d");
            lib.link(kLegacyUngroupedId, "d", 0);
        }
        // Sorted by book id so that the text does not depend on row order. It is taken after the
        // whole setup and before the page rows go.
        const QString linksBefore = lib.text("SELECT group_concat(section_id || ':' || content_id, ' ') FROM "
                                             "(SELECT * FROM section_items ORDER BY content_id)");
        // Only page rows are removed; the sections and links that name those pages stay as they
        // were.
        lib.db().execute(keepDefaultPage ? "DELETE FROM hub_pages WHERE id = 'p2'" : "DELETE FROM hub_pages");

        const HubLoad missing = loadFrom(lib);
        // Poems belongs to p2 but is shown on the default page. The Ungrouped lists join in a
        // fixed order: the default section's own a, then d of the oldest group, then b of the
        // missing page.
        QCOMPARE(describe(missing.state), QStringList({"Poems@default-page=c", keepDefaultPage
                                                                                   ? "Ungrouped@default-page=a,b"
                                                                                   : "Ungrouped@default-page=a,d,b"}));
        QCOMPARE(bookMissingFromView(lib.db(), missing.state), QString());
        QCOMPARE(countsDifferFromDatabase(lib.db(), missing.state), QString());
        // Shown elsewhere must not mean moved: had the load written b's link under the default
        // section, p2 could not get it back below.
        QCOMPARE(lib.text("SELECT group_concat(section_id || ':' || content_id, ' ') FROM "
                          "(SELECT * FROM section_items ORDER BY content_id)"),
                 linksBefore);
        QCOMPARE(lib.text("SELECT page_id FROM sections WHERE id = 'poems'"), QString("p2"));
        // Filing a book in a section sets its series column, so a value here would show that the
        // load had filed one.
        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas WHERE series IS NOT NULL"), qint64(0));

        // With the second page's row gone, the default page's row is still there and must not be
        // added again.
        if (!keepDefaultPage) lib.page(kDefaultPageId, 0);
        lib.page("p2", 1);
        // Every book returns to its own page. d stays with the default page, whose row now exists
        // and takes over the oldest group.
        QCOMPARE(describe(loadFrom(lib).state),
                 QStringList({"Poems@p2=c", keepDefaultPage ? "Ungrouped@default-page=a" : "Ungrouped@default-page=a,d",
                              "Ungrouped@p2=b"}));
    }

    // A table that cannot be read is not the same as an empty one. Treating the error as no pages
    // would put a on the default page, so the load has to throw and leave the link alone.
    void aFailedPageReadFailsTheLoad() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.page("p2", 1);
        lib.book("a");
        lib.link(ungroupedSectionId("p2"), "a", 0);
        lib.db().execute("ALTER TABLE hub_pages RENAME TO hub_pages_away");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, loadFrom(lib));
        QCOMPARE(lib.text("SELECT section_id FROM section_items WHERE content_id = 'a'"), ungroupedSectionId("p2"));
    }

    void emptyLibraryIsTheFixedState() {
        HubLibrary lib;
        // Compares the complete state, not just the described sections, so a field that the loader
        // fills differently for an empty library fails here.
        QCOMPARE(loadFrom(lib).state, emptyLibraryState());
    }

    // The first load creates the sections and the second must find them again. If it grouped by
    // folder once more, there would be four rows instead of two. No page row is set up, and the
    // sections still name the default page.
    void autoCreatedSectionsAreWrittenOnceInOrder() {
        HubLibrary lib;
        lib.book("a", "/lib/Novels/a.docx");
        lib.book("b", "/lib/Poems/b.docx");
        lib.book("c", "/lib/Novels/c.docx");
        loadFrom(lib);
        loadFrom(lib);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM sections"), qint64(2));
        const auto novels = lib.text("SELECT id FROM sections WHERE title = 'Novels'");
        // Positions count within a section: c follows a as 1, although b of the other folder was
        // added between them.
        QCOMPARE(lib.text("SELECT group_concat(content_id || ':' || position) FROM "
                          "(SELECT * FROM section_items WHERE section_id = ? ORDER BY position)",
                          {novels}),
                 QString("a:0,c:1"));
        QCOMPARE(lib.text("SELECT page_id FROM sections WHERE id = ?", {novels}), kDefaultPageId);
    }

    void countsComeFromTheRows() {
        HubLibrary lib;
        lib.book("a", {}, 100, "idea");
        lib.book("b", {}, 50, "idea");
        lib.book("c", {}, 0, "bogus");
        lib.section("s", "Poems");
        // All three links share position 0, so the counts must not rely on distinct positions.
        for (const char* id : {"a", "b", "c"}) lib.link("s", id, 0);
        const ContentHubState s = loadFrom(lib).state;
        QCOMPARE(s.sectionBookCounts.value("s"), qint64(3));
        // 100 + 50 + 0 words. The status bogus is unknown and counts as empty, which gives idea 2
        // and empty 1, together the three books.
        QCOMPARE(s.sectionWordCounts.value("s"), qint64(150));
        const StatusCounts expected{{ContentStatus::idea, 2}, {ContentStatus::empty, 1}};
        QCOMPARE(s.sectionStatusCounts.value("s"), expected);
    }
};

// Runs under a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(LoaderTest)
#include "tst_loader.moc"
