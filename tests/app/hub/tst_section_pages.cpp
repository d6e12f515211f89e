// The structural writes of the hub on a real library file: renaming,
// deleting and moving sections, and creating, switching and deleting pages.
// After each change the published state must be what a restart reads back.
#include "HubFixture.h"
#include "app/hub/ContentHubNotifier.h"
#include "app/hub/HubPageService.h"
#include "app/hub/HubProviders.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace penmark;
using namespace penmark::test;

namespace {

// Runs the event loop for up to 20 seconds, because a plain wait would block any step that is
// queued on this same thread. A timeout gives false instead of a hang, so callers wrap the call in
// QVERIFY.
template <class T> bool finish(const QFuture<T>& f) {
    QElapsedTimer t;
    t.start();
    while (!f.isFinished() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return f.isFinished();
}

// A failed future rethrows its stored exception when it is waited for or read, and this turns it
// into its message. An empty string means the work succeeded. The wait here runs no events, so
// call finish() first. Anything other than a PenmarkError passes through to the caller.
QString failureOf(QFuture<qint64> f) {
    try {
        f.waitForFinished();
        (void)f.result();
    } catch (const PenmarkError& e) {
        return e.message();
    }
    return {};
}

// Sorted, so that a state and its reload compare whatever the order of
// sections that carry no stored place (ungrouped ones).
QStringList sortedView(const ContentHubState& s) {
    // Only the lines are sorted. The order of the books inside one line stays as it is, so
    // "S1@P=a,b" and "S1@P=b,a" still differ.
    QStringList lines = describe(s);
    lines.sort();
    return lines;
}

// Reads the library through a new notifier after reopening it, so nothing held in memory can hide
// a write that never reached the file. Callers end the block of their own notifier or container
// before they come here.
ContentHubState reloaded(HubLibrary& lib) {
    lib.reopen();
    ContentHubNotifier hub(lib.db());
    finish(hub.load(true));
    return hub.state();
}

// "Target" on the default page lists b1..b5: b1 and b2 are also in "Same"
// (same page), b3 in "Other" on the page "drafts"; b4 and b5 only there.
// Every book has its document file in files.
void fiveBooks(HubLibrary& l, const QString& files) {
    l.page(kDefaultPageId, 0);
    l.page("drafts", 1);
    l.section("target", "Target", 0);
    l.section("same", "Same", 1);
    l.section("other", "Other", 0, "drafts");
    for (const char* id : {"b1", "b2", "b3", "b4", "b5", "u1"}) {
        writeTestFile(files + '/' + id + ".md");
        l.book(id, files + '/' + id + ".md");
    }
    // Place i holds book i + 1, so "Target" runs from b1 at place 0 to b5 at place 4.
    for (int i = 0; i < 5; ++i) l.link("target", QStringLiteral("b%1").arg(i + 1), i);
    l.link("same", "b1", 0);
    l.link("same", "b2", 1);
    l.link("other", "b3", 0);
    // u1 gives the ungrouped section a book of its own, which shows that books gained later are
    // added behind it.
    l.link(kDefaultUngroupedId, "u1", 0);
}

} // namespace

// Each test function builds its own HubLibrary, so the tests share no state and can run alone or
// in any order. A slot ending in _data supplies the rows for the function of the same name.
class SectionPagesTest : public QObject {
    Q_OBJECT
private slots:
    void renameIsStoredAndTitlesStayUniqueInAnyCase() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.section("a", "Novels", 0);
        lib.section("b", "Poems", 1);
        {
            ContentHubNotifier hub(lib.db());
            QVERIFY(finish(hub.load(true)));
            const ContentHubState before = hub.state();
            try {
                // Trimmed and compared without case, this is "Poems", the title of section b. The
                // rename must throw before it touches the state, which is compared as a whole
                // below.
                hub.renameSection("a", "  pOEMS ");
                QFAIL("a taken title was accepted");
            } catch (const SectionNameTaken& e) {
                QCOMPARE(e.message(), QString("A section with that name already exists.\n"
                                              "Section names must be unique (case-insensitive)."));
            }
            QCOMPARE(hub.state(), before);
            // A blank title and an unchanged one are not errors: they return false and change
            // nothing. Exceptions are kept for requests that are refused, such as the ungrouped
            // section or the 256 characters below.
            QVERIFY(!hub.renameSection("a", "   "));
            QVERIFY(!hub.renameSection("a", "Novels"));
            QVERIFY_THROWS_EXCEPTION(PenmarkError, hub.renameSection(kDefaultUngroupedId, "Loose"));
            QVERIFY_THROWS_EXCEPTION(PenmarkError, hub.renameSection("a", QString(256, 'x')));
            // Its own title in another case is no clash.
            QVERIFY(hub.renameSection("a", "NOVELS"));
            // Only the outer blanks are removed. The letters are stored as typed, and the capitals
            // a reader sees are made when the title is displayed.
            QVERIFY(hub.renameSection("b", " my first BOOK "));
            QCOMPARE(hub.state().sectionTitles.value("b"), QString("my first BOOK"));

            // With the table gone the next write has to fail. The state must then still equal the
            // one taken just before, so a rename may be published only once its write has
            // succeeded.
            lib.db().execute("DROP TABLE sections");
            const ContentHubState written = hub.state();
            QVERIFY_THROWS_EXCEPTION(PenmarkError, hub.renameSection("a", "Lost"));
            QCOMPARE(hub.state(), written);
        }
    }

    void renamedAndReorderedSectionsHoldAfterReopening() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.section("a", "Novels", 0);
        lib.section("b", "Poems", 1);
        {
            ContentHubNotifier hub(lib.db());
            QVERIFY(finish(hub.load(true)));
            QVERIFY(hub.renameSection("b", "my first BOOK"));
            // Moves the section at place 1 to place 0: "Novels, Poems" becomes the renamed b
            // followed by a.
            hub.reorderSections(1, 0);
        }
        const ContentHubState s = reloaded(lib);
        QCOMPARE(s.sectionTitles.value("b"), QString("my first BOOK"));
        // Only the first two entries are compared, because the list can also hold the page's
        // ungrouped section.
        QCOMPARE(s.orderedSections.mid(0, 2), QStringList({"b", "a"}));
    }

    void deletingASection_data() {
        // The enum travels through the data table as an int and is cast back where deleteSections
        // is called.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("rowsLeft");
        QTest::addColumn<QStringList>("ungrouped");
        // Only the books no section on any page lists go (b4, b5).
        QTest::newRow("section and books") << int(SectionDeleteMode::deleteBooks)
                                           << QStringList{"b1", "b2", "b3", "u1"} << QStringList{"u1"};
        // b4 and b5 lose their last section here, so they move to the ungrouped list behind u1.
        // b1, b2 and b3 do not, as another section still lists them.
        QTest::newRow("section only") << int(SectionDeleteMode::keepBooks)
                                      << QStringList{"b1", "b2", "b3", "b4", "b5", "u1"}
                                      << QStringList{"u1", "b4", "b5"};
    }
    void deletingASection() {
        QFETCH(int, mode);
        QFETCH(QStringList, rowsLeft);
        QFETCH(QStringList, ungrouped);
        QTemporaryDir files;
        HubLibrary lib;
        fiveBooks(lib, files.path());
        ContentHubState published;
        {
            ContentHubNotifier hub(lib.db());
            QVERIFY(finish(hub.load(true)));
            // Loaded before the deletion, so that the later check of its items covers a section
            // already in use and not one read afterwards.
            hub.loadSection(kDefaultUngroupedId);
            const SectionRemovalPlan plan = hub.sectionRemovalPlan({"target"});
            // Of b1 to b5, "Same" also lists b1 and b2, and "Other" lists b3 on another page. That
            // leaves b4 and b5 as exclusive, while listedBooks counts all five.
            QCOMPARE(plan.exclusiveBooks, QStringList({"b4", "b5"}));
            QCOMPARE(plan.listedBooks, 5);
            QList<std::pair<qint64, qint64>> reports;
            // The ungrouped section is passed along on purpose: it must survive while "target"
            // goes. The callback writes to reports by reference, so the list has to outlive the
            // future.
            const QFuture<qint64> done = hub.deleteSections({"target", kDefaultUngroupedId}, SectionDeleteMode(mode),
                                                            [&](qint64 d, qint64 t) { reports.append({d, t}); });
            QVERIFY(finish(done));
            // The result counts deleted books, not sections, so it is 0 when the books are kept.
            QCOMPARE(done.result(), mode == int(SectionDeleteMode::deleteBooks) ? 2 : 0);
            // One report comes before any book is deleted and one after both are gone. The mode
            // that keeps the books has no expectation for reports.
            if (mode == int(SectionDeleteMode::deleteBooks))
                QCOMPARE(reports, (QList<std::pair<qint64, qint64>>{{0, 2}, {2, 2}}));
            published = hub.state();
            QVERIFY(!published.orderedSections.contains("target"));
            QVERIFY(published.orderedSections.contains(kDefaultUngroupedId));
            QCOMPARE(published.sectionOrder.value(kDefaultUngroupedId), ungrouped);
            // The loaded ungrouped section shows the books it gained.
            QStringList shown;
            for (const ContentItem& i : sectionItems(published, kDefaultUngroupedId)) shown << i.id;
            QCOMPARE(shown, ungrouped);
            // The helper answers with text, and an empty string means that the counts agree.
            QCOMPARE(countsDifferFromDatabase(lib.db(), published), QString());
        }
        QStringList rows;
        for (const SqlRow& r : lib.db().query("SELECT id FROM content_metadatas ORDER BY id")) rows << sqlValueToText(r.at(0));
        // The query returns its ids sorted, so the expected list has to be sorted too.
        rowsLeft.sort();
        QCOMPARE(rows, rowsLeft);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM sections WHERE id = 'target'"), 0);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM section_items WHERE section_id = 'target'"), 0);
        // Both modes remove at most database rows. The document files of all five books must still
        // exist, even those of b4 and b5.
        for (const char* id : {"b1", "b2", "b3", "b4", "b5"}) QVERIFY(QFile::exists(files.path() + '/' + id + ".md"));
        const ContentHubState s = reloaded(lib);
        QCOMPARE(sortedView(s), sortedView(published));
        QCOMPARE(bookMissingFromView(lib.db(), s), QString());
    }

    void aLongDeletionRunsInStepsAndAFailureUndoesIt() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.section("big", "Big", 0);
        // One transaction around all the inserts keeps SQLite from committing each of the 2400
        // rows on its own, which would be slow.
        lib.db().transaction([&] {
            for (int i = 0; i < 1200; ++i) {
                // Padding to four digits makes text order equal number order, from k0000 to k1199,
                // so k1199 is last either way.
                const QString id = QStringLiteral("k%1").arg(i, 4, 10, QChar('0'));
                lib.book(id);
                lib.link("big", id, i);
            }
        });
        ContentHubNotifier hub(lib.db());
        QVERIFY(finish(hub.load(true)));
        const ContentHubState before = hub.state();
        // The last row refuses to go: everything written before it is undone.
        lib.db().execute("CREATE TRIGGER refuse BEFORE DELETE ON content_metadatas WHEN old.id = 'k1199' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QList<qint64> done;
        QFuture<qint64> f = hub.deleteSections({"big"}, SectionDeleteMode::deleteBooks, [&](qint64 d, qint64) { done << d; });
        QVERIFY(!f.isFinished()); // the window paints between the steps
        QVERIFY(finish(f));
        QVERIFY(failureOf(f).startsWith("The sections could not be deleted: "));
        // The 1200 books go in steps of 500, 500 and 200. A step reports only after it has
        // succeeded, so the refused third one leaves no 1200 here.
        QCOMPARE(done, QList<qint64>({0, 500, 1000}));
        QCOMPARE(hub.state(), before);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas"), 1200);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM section_items WHERE section_id = 'big'"), 1200);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM sections"), 1);

        lib.db().execute("DROP TRIGGER refuse");
        done.clear();
        // The same notifier is used again, so this also shows that a failed deletion does not
        // block the next one.
        f = hub.deleteSections({"big"}, SectionDeleteMode::deleteBooks, [&](qint64 d, qint64) { done << d; });
        QVERIFY(finish(f));
        QCOMPARE(f.result(), 1200);
        QCOMPARE(done, QList<qint64>({0, 500, 1000, 1200}));
        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas"), 0);
        // Deleted books must not turn up as ungrouped. A missing entry reads as an empty list too,
        // so either form passes.
        QCOMPARE(hub.state().sectionOrder.value(kDefaultUngroupedId), QStringList());
    }

    void ungroupedSectionsAreNeverDeleted() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.book("u");
        lib.link(kDefaultUngroupedId, "u", 0);
        ContentHubNotifier hub(lib.db());
        QVERIFY(finish(hub.load(true)));
        const ContentHubState before = hub.state();
        const QFuture<qint64> f = hub.deleteSections({kDefaultUngroupedId}, SectionDeleteMode::deleteBooks);
        QVERIFY(finish(f));
        // Nothing is left to delete once the ungrouped section is skipped. That counts as success
        // with 0 books, since a failure would be rethrown by result().
        QCOMPARE(f.result(), 0);
        QCOMPARE(hub.state(), before);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas"), 1);
    }

    void pagesAreCreatedSwitchedAndRefused() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.section("s", "Stories", 0);
        // The providers take their database from the override, so the hub and the page service
        // work on the same library. hub is a reference obtained from the container and is used
        // only while c lives.
        state::Container c({state::overrideDatabase(lib.db())});
        ContentHubNotifier& hub = c.read(state::contentHubProvider);
        QTRY_VERIFY(hub.state().isLoaded && c.read(state::hubPagesProvider).value().hasData());
        HubPageService pages = HubPageService::of(c);
        QCOMPARE(pages.pages().currentPageId, kDefaultPageId);
        try {
            // With a single page the last-page rule answers first. The same call further down,
            // made when a second page exists, gets the default-page message instead.
            pages.deletePage(kDefaultPageId, "delete_all");
            QFAIL("the last page was deleted");
        } catch (const PenmarkError& e) {
            QCOMPARE(e.message(), QString("Cannot delete the last page"));
        }
        const QString drafts = pages.createPage("  Drafts ");
        QCOMPARE(pages.pages().pages.last().title, QString("Drafts"));
        QCOMPARE(pages.pages().pages.last().orderIndex, 1);
        // Creating a page does not switch to it; that takes the selectPage call below.
        QCOMPARE(pages.pages().currentPageId, kDefaultPageId);
        QCOMPARE(hub.state().orderedSections.last(), ungroupedSectionId(drafts));
        try {
            pages.deletePage(kDefaultPageId, "delete_all");
            QFAIL("the default page was deleted");
        } catch (const PenmarkError& e) {
            QCOMPARE(e.message(), QString("Cannot delete the default page"));
        }
        pages.renamePage(drafts, "Later");
        pages.selectPage(drafts);
        QCOMPARE(pages.pages().currentPageId, drafts);

        // A single move and a bulk one.
        lib.section("t", "Tales", 1);
        lib.section("v", "Verse", 2);
        // t and v were written straight to the database, so the hub has to load again before it
        // can move them.
        hub.load(true);
        QTRY_VERIFY(hub.state().isLoaded);
        QVERIFY_THROWS_EXCEPTION(PenmarkError, pages.moveSectionToPage(kDefaultUngroupedId, drafts));
        QCOMPARE(hub.state().sectionPageMapping.value("s"), kDefaultPageId);
        pages.moveSectionToPage("s", drafts);
        QCOMPARE(pages.moveSectionsToPage({"t", "v"}, drafts), 2);
        // s, t and v make three. The page's ungrouped section is counted neither here nor by
        // countSections.
        QCOMPARE(lib.count("SELECT COUNT(*) FROM sections WHERE page_id = ?", {drafts}), 3);
        QCOMPARE(hub.state().sectionPageMapping.value("v"), drafts);
        QCOMPARE(pages.countSections(drafts), 3);

        // Deleting the current page makes the first other page current.
        QCOMPARE(pages.deletePage(drafts, "move_sections_and_books"), 0);
        QCOMPARE(pages.pages().currentPageId, kDefaultPageId);
        QCOMPARE(pages.pages().pages.size(), 1);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM sections WHERE page_id = ?", {kDefaultPageId}), 3);
    }

    void deletingAPage_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("rowsLeft");
        // Each expected line reads title@page=book ids. The lines must be typed in sorted order,
        // where capitals come first, so "Ungrouped@P" stands before "Ungrouped@default-page".
        QTest::addColumn<QStringList>("view");
        // On page P: S1 (a, b), S2 (c) and its ungrouped d; on the default
        // page X lists e and Y lists b.
        QTest::newRow("move_sections_and_books")
            << "move_sections_and_books" << QStringList{"a", "b", "c", "d", "e"}
            << QStringList{"S1@default-page=a,b", "S2@default-page=c", "Ungrouped@default-page=d",
                           "X@default-page=e", "Y@default-page=b"};
        // S1 and S2 disappear, and a and c join d in the default page's ungrouped section. b does
        // not, because Y still lists it.
        QTest::newRow("move_books_only") << "move_books_only" << QStringList{"a", "b", "c", "d", "e"}
                                         << QStringList{"Ungrouped@default-page=a,c,d", "X@default-page=e",
                                                        "Y@default-page=b"};
        // a, c and d have no section outside P, so their rows go. b keeps its row through Y, and e
        // was never on P.
        QTest::newRow("delete_all") << "delete_all" << QStringList{"b", "e"}
                                    << QStringList{"Ungrouped@default-page=", "X@default-page=e",
                                                   "Y@default-page=b"};
        // An answer that is none of the three choices must leave the page and its books as they
        // were.
        QTest::newRow("another answer") << "cancel" << QStringList{"a", "b", "c", "d", "e"}
                                        << QStringList{"S1@P=a,b", "S2@P=c", "Ungrouped@P=d", "Ungrouped@default-page=",
                                                       "X@default-page=e", "Y@default-page=b"};
    }
    void deletingAPage() {
        QFETCH(QString, choice);
        QFETCH(QStringList, rowsLeft);
        QFETCH(QStringList, view);
        QTemporaryDir files;
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.page("P", 1);
        lib.section("s1", "S1", 0, "P");
        lib.section("s2", "S2", 1, "P");
        lib.section("x", "X", 0);
        lib.section("y", "Y", 1);
        for (const char* id : {"a", "b", "c", "d", "e"}) {
            writeTestFile(files.path() + '/' + id + ".md");
            lib.book(id, files.path() + '/' + id + ".md");
        }
        lib.link("s1", "a", 0);
        lib.link("s1", "b", 1);
        lib.link("s2", "c", 0);
        lib.link(ungroupedSectionId("P"), "d", 0);
        lib.link("x", "e", 0);
        lib.link("y", "b", 0);
        ContentHubState published;
        {
            state::Container c({state::overrideDatabase(lib.db())});
            ContentHubNotifier& hub = c.read(state::contentHubProvider);
            QTRY_VERIFY(hub.state().isLoaded);
            HubPageService pages = HubPageService::of(c);
            // The ungrouped section is left out of the section count, but its book d is included
            // in the books a, b, c and d. Y also lists b, so three are exclusive.
            const PageDeleteCounts counts = pages.deleteCounts("P");
            QCOMPARE(counts.sections, 2);
            QCOMPARE(counts.books, 4);
            QCOMPARE(counts.exclusiveBooks, 3);
            pages.deletePage("P", choice);
            published = hub.state();
            QCOMPARE(countsDifferFromDatabase(lib.db(), published), QString());
            QCOMPARE(pages.pages().pages.size(), choice == "cancel" ? 2 : 1);
        }
        QStringList rows;
        for (const SqlRow& r : lib.db().query("SELECT id FROM content_metadatas ORDER BY id")) rows << sqlValueToText(r.at(0));
        QCOMPARE(rows, rowsLeft);
        for (const char* id : {"a", "b", "c", "d", "e"}) QVERIFY(QFile::exists(files.path() + '/' + id + ".md"));
        QCOMPARE(sortedView(published), view);
        const ContentHubState s = reloaded(lib);
        QCOMPARE(sortedView(s), view);
        QCOMPARE(bookMissingFromView(lib.db(), s), QString());
    }
};

// Supplies an event loop without a GUI, which finish() and QTRY_VERIFY need. The .moc include
// below is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(SectionPagesTest)
#include "tst_section_pages.moc"
