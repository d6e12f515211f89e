// The hub's state holder on a real library file: what its operations write,
// what survives a restart, and what a failure leaves behind.
#include "HubFixture.h"
#include "app/hub/ContentHubNotifier.h"
#include "app/startup/MainThreadWatchdog.h"
#include "library/common/OpenContent.h"
#include "data/hub/SectionStore.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace penmark;
using namespace penmark::test;

using Operation = std::function<void(ContentHubNotifier&)>;
// QTest carries the cells of a data table as metatypes, so the function type must be declared
// before addColumn<Operation>() and QFETCH can use it.
Q_DECLARE_METATYPE(Operation)

namespace {

// Runs the event loop while it waits, because the hub does its work in turns on this thread and a
// blocking wait would keep those turns from coming. True means finished in any way, failure and
// cancellation included; false means 20 seconds were not enough. Callers that care about the
// outcome ask failureOf() or the hub afterwards.
template <class T> bool finish(const QFuture<T>& f) {
    QElapsedTimer t;
    t.start();
    while (!f.isFinished() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return f.isFinished();
}

// waitForFinished() rethrows the exception a future carries, and its message is the result; a
// success gives an empty string. It runs no events, so call it on a future that has already
// finished, or one whose work needs this thread would block here. The copy taken by value shares
// its state with the caller's future.
template <class T> QString failureOf(QFuture<T> f) {
    try {
        f.waitForFinished();
    } catch (const PenmarkError& e) {
        return e.message();
    }
    return {};
}

// Novels (a, b, c), Poems (d), and the default page's ungrouped section.
void smallLibrary(HubLibrary& l) {
    l.page(kDefaultPageId, 0);
    // The folder in the path differs from the section on purpose: a lies in Essays and b in Poems,
    // yet both are linked to Novels, while c and d already stand where their folder says.
    // Reorganising by folder therefore has a section to create, a book to move and books to leave.
    // The word counts add up to 600 for Novels.
    l.book("a", "/lib/Essays/a.docx", 100, "idea");
    l.book("b", "/lib/Poems/b.docx", 200, "drafting");
    l.book("c", "/lib/Novels/c.docx", 300, "idea");
    l.book("d", "/lib/Poems/d.docx", 400, "editing");
    l.section("novels", "Novels", 0);
    l.section("poems", "Poems", 1);
    l.link("novels", "a", 0);
    l.link("novels", "b", 1);
    l.link("novels", "c", 2);
    l.link("poems", "d", 0);
}

// A failing QVERIFY returns from this helper, not from the test that called it, so the test runs
// on with the failure recorded. A load that ended in an error passes too, which
// aFailedLoadAsksForARetry relies on.
void loaded(ContentHubNotifier& hub) { QVERIFY(finish(hub.load())); }

} // namespace

class NotifierTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs an operation with the lines describe() must give afterwards: the section
    // title, its page, then the book ids in their order. The same lines are compared twice,
    // against the live hub and against a new one on the reopened file.
    void membershipSurvivesRestart_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QStringList>("expected");

        // The moved book goes to the end of its new section, so b follows d.
        QTest::newRow("move to another section")
            << Operation([](ContentHubNotifier& h) { h.moveContent("b", "poems"); })
            << QStringList{"Novels@default-page=a,c", "Poems@default-page=d,b", "Ungrouped@default-page="};
        QTest::newRow("move of loaded books to Ungrouped")
            << Operation([](ContentHubNotifier& h) {
                   // Loading the section first makes the move handle books that are held in
                   // memory, not just their ids. The order of the ids passed, c before a, is the
                   // order they get in the target.
                   h.loadSection("novels");
                   h.bulkMoveContent({"c", "a"}, kDefaultUngroupedId);
               })
            << QStringList{"Novels@default-page=b", "Poems@default-page=d", "Ungrouped@default-page=c,a"};
        QTest::newRow("back out of Ungrouped")
            << Operation([](ContentHubNotifier& h) {
                   // This leaves Poems empty and Ungrouped with c, d. The second move then takes c
                   // out again, so it must cope with an empty target and a source that is the
                   // ungrouped section.
                   h.bulkMoveContent({"c", "d"}, kDefaultUngroupedId);
                   h.moveContent("c", "poems");
               })
            << QStringList{"Novels@default-page=a,b", "Poems@default-page=c", "Ungrouped@default-page=d"};
        QTest::newRow("reorganise by folder, making the missing section first")
            << Operation([](ContentHubNotifier& h) {
                   // The folder directly above each file names the target section. Essays does not
                   // exist yet and is created after Poems, b moves behind d, and c stays in
                   // Novels. The result is still 3, so a book already in the right section counts
                   // as well.
                   const QFuture<int> f =
                       h.reorganizeByPathCategories({"/lib/Essays/a.docx", "/lib/Poems/b.docx", "/lib/Novels/c.docx"});
                   QVERIFY(finish(f));
                   QCOMPARE(f.result(), 3);
               })
            << QStringList{"Novels@default-page=c", "Poems@default-page=d,b", "Essays@default-page=a",
                           "Ungrouped@default-page="};
    }

    void membershipSurvivesRestart() {
        QFETCH(Operation, operation);
        QFETCH(QStringList, expected);
        HubLibrary lib;
        smallLibrary(lib);
        {
            // This hub works on lib.db(), so the inner block ends its life before reopen()
            // replaces the connection under it.
            ContentHubNotifier hub(lib.db());
            loaded(hub);
            operation(hub);
            QCOMPARE(describe(hub.state()), expected);
            // Both helpers answer with a description of the first difference, so an empty string
            // is the passing result and a failure prints what is wrong.
            QCOMPARE(bookMissingFromView(lib.db(), hub.state()), QString());
            QCOMPARE(countsDifferFromDatabase(lib.db(), hub.state()), QString());
            // A moved row names its section; the others were never filed.
            for (const QString& section : hub.state().orderedSections)
                for (const QString& id : hub.state().sectionOrder.value(section)) {
                    // lib.text() gives the word NULL for an SQL null, which is why the comparison
                    // is with a string.
                    const QString series = lib.text("SELECT series FROM content_metadatas WHERE id = ?", {id});
                    QVERIFY2(series == section || series == "NULL", qPrintable(id + " in " + series));
                }
        }
        lib.reopen();
        // A new hub has no memory of the operation, so what it shows can come from the file alone.
        ContentHubNotifier again(lib.db());
        loaded(again);
        QCOMPARE(describe(again.state()), expected);
        QCOMPARE(countsDifferFromDatabase(lib.db(), again.state()), QString());
    }

    void reorganiseBeforeTheFirstLoadFindsTheStoredSections() {
        HubLibrary lib;
        smallLibrary(lib);
        ContentHubNotifier hub(lib.db());
        hub.load(); // queued, not yet run
        // The hub's state is still empty at this point. Were the titles looked up there, Poems and
        // Novels would seem to be missing and a second section of each name would be written; the
        // counts of 1 below rule that out.
        QVERIFY(finish(hub.reorganizeByPathCategories({"/lib/Poems/b.docx", "/lib/Novels/c.docx"})));
        QCOMPARE(lib.count("SELECT COUNT(*) FROM sections WHERE title = 'Poems'"), qint64(1));
        QCOMPARE(lib.count("SELECT COUNT(*) FROM sections WHERE title = 'Novels'"), qint64(1));
        // The link names the id from the fixture, so the stored section was reused and not
        // replaced by a new one with the same title.
        QCOMPARE(lib.text("SELECT section_id FROM section_items WHERE content_id = 'b'"), QString("poems"));
        QCOMPARE(countsDifferFromDatabase(lib.db(), hub.state()), QString());
    }

    void reorganiseNeverMovesToASectionThatDoesNotExist() {
        HubLibrary lib;
        smallLibrary(lib);
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        QVERIFY(finish(hub.reorganizeByPathCategories({"/lib/Essays/a.docx"})));
        // The id of a section made by the hub is not known beforehand, so it is looked up by
        // title.
        const QString essays = lib.text("SELECT id FROM sections WHERE title = 'Essays'");
        QCOMPARE(lib.text("SELECT section_id FROM section_items WHERE content_id = 'a'"), essays);
        // Counts links whose section has no row. Ungrouped sections are exempt because their ids,
        // which begin with __ungrouped__, need no row in sections. An underscore is a wildcard in
        // LIKE, hence the escape character; each backslash is doubled for the C++ string.
        QCOMPARE(lib.count("SELECT COUNT(*) FROM section_items WHERE section_id NOT IN (SELECT id FROM sections) "
                           "AND section_id NOT LIKE '\\_\\_ungrouped\\_\\_%' ESCAPE '\\'"),
                 qint64(0));
        // An unknown target throws before the link is touched, so b is still in Novels afterwards.
        QVERIFY_THROWS_EXCEPTION(StateError, hub.moveContent("b", "no-such-section"));
        QCOMPARE(lib.text("SELECT section_id FROM section_items WHERE content_id = 'b'"), QString("novels"));
    }

    void countsFollowDeleteMoveAndStatus() {
        HubLibrary lib;
        smallLibrary(lib);
        lib.section("third", "Third", 2);
        lib.book("e", {}, 50, "completed");
        lib.link("third", "e", 0);
        // This puts d in two sections, Poems and Third, so the counts of both must follow when it
        // moves.
        lib.link("third", "d", 1);
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        // Loading a section also starts a check for its files, which publishes a change of its own
        // once it ends. Waiting for it here keeps that change out of the published spy created
        // below, which must see exactly one signal.
        QSignalSpy checked(&hub, &ContentHubNotifier::missingFilesChecked);
        hub.loadSection("novels");
        QTRY_COMPARE(checked.count(), 1); // its files are not on this disk: published as missing
        const StatusCounts thirdBefore = hub.state().sectionStatusCounts.value("third");

        // A status change touches only the sections that hold the ids, and
        // publishes once.
        QSignalSpy published(&hub, &ContentHubNotifier::changed);
        // Both books stand in Novels alone, so the counts of Third must come out equal to the copy
        // taken before.
        QVERIFY(finish(hub.bulkUpdateStatus({"a", "b"}, ContentStatus::completed)));
        QCOMPARE(published.count(), 1);
        QCOMPARE(hub.state().sectionStatusCounts.value("third"), thirdBefore);
        QCOMPARE(countsDifferFromDatabase(lib.db(), hub.state()), QString());
        QCOMPARE(hub.findContentById("a")->status, ContentStatus::completed);

        // One call covers two cases: d comes from outside, and a is already in the target.
        hub.bulkMoveContent({"d", "a"}, "novels");
        QCOMPARE(countsDifferFromDatabase(lib.db(), hub.state()), QString());
        QCOMPARE(bookMissingFromView(lib.db(), hub.state()), QString());

        // A delete: the row goes, then the hub forgets it everywhere.
        lib.db().execute("DELETE FROM content_metadatas WHERE id = 'e'");
        // The two books take the opposite order: the row of e is gone before the hub is told,
        // while the row of c goes after. The counts are compared when both are done, since in
        // between the database still has c.
        hub.removeContentsFromHub({"e", "c"});
        lib.db().execute("DELETE FROM content_metadatas WHERE id = 'c'");
        for (const QString& section : hub.state().orderedSections) {
            QVERIFY(!hub.state().sectionOrder.value(section).contains("e"));
            QVERIFY(!hub.state().sectionOrder.value(section).contains("c"));
        }
        QCOMPARE(countsDifferFromDatabase(lib.db(), hub.state()), QString());
        QCOMPARE(bookMissingFromView(lib.db(), hub.state()), QString());
        QVERIFY(!hub.findContentById("c"));
    }

    void savedEditsUpdateTheWordCount() {
        HubLibrary lib;
        smallLibrary(lib);
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        hub.loadSection("novels");
        // The dereference makes a copy, so the edits below reach the hub through updateContent()
        // and not by changing its own item.
        ContentItem edited = *hub.findContentById("b");
        edited.title = "Renamed";
        edited.wordCount = 5;
        hub.updateContent(edited);
        QCOMPARE(hub.findContentById("b")->title, QString("Renamed"));
        QCOMPARE(lib.text("SELECT title FROM content_metadatas WHERE id = 'b'"), QString("Renamed"));
        // Novels held 100 + 200 + 300 words; with b down from 200 to 5 the sum is 100 + 5 + 300 =
        // 405.
        QCOMPARE(hub.state().sectionWordCounts.value("novels"), qint64(405));
        QCOMPARE(countsDifferFromDatabase(lib.db(), hub.state()), QString());
    }

    void failedWritesKeepTheOldState() {
        HubLibrary lib;
        smallLibrary(lib);
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        hub.loadSection("novels");
        // The trigger refuses updates of content_metadatas alone. Reads still work and so do
        // writes to section_items, so a move can get as far as its link change before it fails,
        // which is the case the rollback is for.
        lib.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON content_metadatas "
                         "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        // A full copy of the state, compared by value after each failure, shows a change to any
        // compared part, not just to the title or the order.
        const ContentHubState before = hub.state();

        ContentItem edited = *hub.findContentById("b");
        edited.title = "Renamed";
        QVERIFY_THROWS_EXCEPTION(PenmarkError, hub.updateContent(edited));
        QCOMPARE(hub.state(), before);
        QCOMPARE(lib.text("SELECT title FROM content_metadatas WHERE id = 'b'"), QString("Title b"));

        // The series write fails, so the link change is rolled back with it.
        QVERIFY_THROWS_EXCEPTION(PenmarkError, hub.bulkMoveContent({"a", "b"}, "poems"));
        QCOMPARE(hub.state(), before);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM section_items WHERE section_id = 'novels'"), qint64(3));
    }

    // 120 ids go in chunks of 50, 50 and 20; one book of the second chunk
    // fails, the chunk is written id by id and only that book is skipped.
    void aFailedStatusChunkPublishesWhatWasWritten() {
        HubLibrary lib;
        lib.section("s", "Big");
        QStringList ids;
        // One transaction around all the inserts spares SQLite a commit for every row.
        lib.db().transaction([&] {
            for (int i = 0; i < 120; ++i) {
                // Zero padding to four digits makes text order equal number order, which the
                // MIN(id) and MAX(id) check below depends on.
                const QString id = QStringLiteral("book-%1").arg(i, 4, 10, QChar('0'));
                lib.book(id, {}, 1);
                lib.link("s", id, i);
                ids << id;
            }
        });
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        // The trigger is set after the load and fires for one id. Book 70 lies in the second
        // chunk, ids 50 to 99, so there is a full chunk before it and a shorter one after it.
        lib.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON content_metadatas WHEN new.id = 'book-0070' "
                         "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        const QFuture<void> f = hub.bulkUpdateStatus(ids, ContentStatus::editing);
        QVERIFY(finish(f));
        // The future reports the failure even though 119 books were written, so a failed future
        // does not mean that nothing changed.
        QVERIFY(!failureOf(f).isEmpty());
        // The lowest id, the highest id and the count together show that the job went on past the
        // failed chunk: 120 books less one, with both ends present.
        QCOMPARE(lib.text("SELECT MIN(id) || ' ' || MAX(id) || ' ' || COUNT(*) FROM content_metadatas "
                          "WHERE status = 'editing'"),
                 QString("book-0000 book-0119 119"));
        // Only the book that failed itself keeps its status.
        QCOMPARE(lib.text("SELECT status FROM content_metadatas WHERE id = 'book-0070'"), QString("empty"));
        QCOMPARE(hub.state().sectionStatusCounts.value("s").value(ContentStatus::editing), qint64(119));
        QCOMPARE(countsDifferFromDatabase(lib.db(), hub.state()), QString());
    }

    void aSecondLongJobIsRefusedUntilTheFirstEnds() {
        HubLibrary lib;
        smallLibrary(lib);
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        // The job counts as running from the call itself; no event loop turn has passed when
        // busy() is checked.
        const QFuture<void> status = hub.bulkUpdateStatus({"a", "b", "d"}, ContentStatus::completed);
        QVERIFY(hub.longJobs().busy());
        const QString refusal = state::LongJobs::refusal(state::kStatusJob);
        try {
            // deleteContents() is refused by an exception at the call, unlike the two jobs below,
            // which return a future that has already finished with the same message. The message
            // names the job that is running, not the one refused.
            hub.deleteContents({"c"});
            QFAIL("a delete ran beside a status change");
        } catch (const PenmarkError& e) {
            QCOMPARE(e.message(), refusal);
        }
        const QFuture<int> reorganise = hub.reorganizeByPathCategories({"/lib/Essays/a.docx"});
        QVERIFY(reorganise.isFinished());
        QCOMPARE(failureOf(reorganise), refusal);
        // A second job of the same kind is refused as well; it is not queued behind the first.
        QCOMPARE(failureOf(hub.bulkUpdateStatus({"c"}, ContentStatus::idea)), refusal);

        QVERIFY(finish(status));
        QVERIFY(failureOf(status).isEmpty());
        QVERIFY(!hub.longJobs().busy());
        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas WHERE status = 'completed'"), qint64(3));
        // Still two sections: the refused reorganise was stopped before it could create Essays.
        QCOMPARE(lib.count("SELECT COUNT(*) FROM sections"), qint64(2));
        // With the first job over, a delete goes through and returns the number of books deleted.
        QCOMPARE(hub.deleteContent("c"), qint64(1));
        QCOMPARE(describe(hub.state()),
                 QStringList({"Novels@default-page=a,b", "Poems@default-page=d", "Ungrouped@default-page="}));
        QCOMPARE(countsDifferFromDatabase(lib.db(), hub.state()), QString());
    }

    void aSupersededLoadPublishesNothing() {
        HubLibrary lib;
        smallLibrary(lib);
        ContentHubNotifier hub(lib.db());
        int loadedStates = 0;
        // Adds 1 for each published state that is loaded and 0 for the others, so changes sent
        // while a load is under way do not count.
        connect(&hub, &ContentHubNotifier::changed, this, [&] { loadedStates += hub.state().isLoaded; });
        // The stall watch opens as the load starts.
        const qint64 started = MainThreadWatchdog::instance().now();
        const QFuture<void> first = hub.load();
        QVERIFY(MainThreadWatchdog::instance().watchUntil() >= started + MainThreadWatchdog::kWatchWindowMs);
        // Added between the two loads and linked to no section, so it belongs in Ungrouped. The
        // state published at the end must be that of the second load and contain it.
        lib.book("late");
        const QFuture<void> second = hub.load();
        // The superseded future has to finish too, or whoever waits for it would hang.
        QVERIFY(finish(first) && finish(second));
        QCOMPARE(loadedStates, 1);
        QVERIFY(hub.state().sectionOrder.value(kDefaultUngroupedId).contains("late"));
    }

    void aFailedLoadAsksForARetry() {
        HubLibrary lib;
        smallLibrary(lib);
        // Without its table the query for the sections fails, while the file stays intact and the
        // rename can be undone for the retry.
        lib.db().execute("ALTER TABLE sections RENAME TO sections_away");
        ContentHubNotifier hub(lib.db());
        int afterLoad = 0;
        hub.setAfterLoad([&] { ++afterLoad; }, 0);
        loaded(hub);
        QCOMPARE(hub.loadStatus(), ContentHubNotifier::LoadStatus::failed);
        QVERIFY(hub.loadError().startsWith("The library could not be loaded"));
        QVERIFY(!hub.state().isLoaded);

        lib.db().execute("ALTER TABLE sections_away RENAME TO sections");
        // The same hub loads again without being rebuilt, and the success clears the error text.
        loaded(hub);
        QCOMPARE(hub.loadStatus(), ContentHubNotifier::LoadStatus::loaded);
        QVERIFY(hub.loadError().isEmpty());
        // The callback may come on a later turn of the event loop than the end of the load, so the
        // test waits for it.
        QTRY_COMPARE(afterLoad, 1);
        QCOMPARE(describe(hub.state()).size(), 3);
    }

    void sectionsLoadWhenShown() {
        HubLibrary lib;
        smallLibrary(lib);
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        // The hub's order still names b because the row was removed behind its back. Loading the
        // section must leave out an id that has no row, instead of showing an empty book.
        lib.db().execute("DELETE FROM content_metadatas WHERE id = 'b'"); // gone since the load
        QSignalSpy published(&hub, &ContentHubNotifier::changed);

        hub.loadSection("novels");
        // No event loop turn has passed since loadSection(), so the signal was sent from within
        // the call, and a publication by the later check for missing files cannot be in this
        // count.
        QCOMPARE(published.count(), 1);
        QStringList ids;
        for (const ContentItem& i : sectionItems(hub.state(), "novels")) ids << i.id;
        QCOMPARE(ids, QStringList({"a", "c"}));
        QCOMPARE(hub.findContentById("c")->docPath, QString("/lib/Novels/c.docx"));
        hub.loadSection("novels");
        hub.loadSection(kDefaultUngroupedId); // empty: stays not loaded
        QCOMPARE(published.count(), 1);
        QVERIFY(!isSectionLoaded(hub.state(), kDefaultUngroupedId));

        // Unlike loadSection() above, this marks the empty Ungrouped section as loaded too.
        QVERIFY(finish(hub.loadAllSections()));
        for (const QString& id : hub.state().orderedSections) QVERIFY(isSectionLoaded(hub.state(), id));
        QCOMPARE(collectContentItems(hub.state()).size(), 3);

        // Unloading drops the books but not the counts, so a section that is closed can still show
        // its number.
        hub.unloadSection("poems");
        QVERIFY(!isSectionLoaded(hub.state(), "poems"));
        QCOMPARE(hub.state().sectionBookCounts.value("poems"), qint64(1));
    }

    // More books than one turn reads: the table is read in blocks, and a book
    // moved between two of them is found where it stands at the end.
    void allSectionsLoadFromBlocksOfTheTable() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.section("even", "Even", 0);
        lib.section("odd", "Odd", 1);
        // The 40 extra rows make at least two turns necessary, which leaves a gap between two
        // blocks for the move below.
        const int books = ContentHubNotifier::kRowsPerStep + 40;
        lib.db().transaction([&] {
            for (int i = 0; i < books; ++i) {
                const QString id = QStringLiteral("b%1").arg(i);
                lib.book(id, "/lib/" + id + ".docx", i);
                // The odd ones stand in the reverse of their row order.
                lib.link(i % 2 ? "odd" : "even", id, i % 2 ? books - i : i);
            }
        });
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        QFuture<void> all = hub.loadAllSections();
        // A single pass of the event loop must not be enough to finish; the move that follows is
        // meant to fall between two blocks.
        QCoreApplication::processEvents();
        QVERIFY(!all.isFinished());
        hub.moveContent("b0", "odd");
        QVERIFY(finish(all));

        for (const QString section : {"even", "odd"}) {
            QStringList ids;
            for (const ContentItem& item : sectionItems(hub.state(), section)) ids << item.id;
            QCOMPARE(ids, hub.state().sectionOrder.value(section));
        }
        QVERIFY(hub.state().sectionOrder.value("odd").contains("b0"));
        // The last book made has position 1 and so leads its section. This holds while books is
        // even, and therefore while kRowsPerStep is even; otherwise that book would be in Even.
        QCOMPARE(sectionItems(hub.state(), "odd").first().id, QString("b%1").arg(books - 1));
        QCOMPARE(hub.findContentById("b7")->docPath, QString("/lib/b7.docx"));
        QCOMPARE(hub.findContentById("b7")->wordCount, std::optional<qint64>(7));
    }

    void statusFlowAsksOnlyWhileShown() {
        HubLibrary lib;
        smallLibrary(lib);
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        int asked = 0;
        // Answers on a later turn of the event loop, as a question on screen does.
        auto ask = [&](int n, const ContentHubNotifier::StatusAnswer& answer) {
            ++asked;
            askStatus(
                n,
                [](const ContentHubNotifier::StatusAnswer& answer) {
                    QTimer::singleShot(0, [answer] { answer(ContentStatus::onHold); });
                },
                answer);
        };
        // Two reasons not to ask: the page is not shown, or there are no books. Both futures
        // finish, and asked stays 0.
        QVERIFY(finish(hub.changeStatusFlow([] { return false; }, ask, {"a"})));
        QVERIFY(finish(hub.changeStatusFlow([] { return true; }, ask, {})));
        QCOMPARE(asked, 0);
        QFuture<void> applied = hub.changeStatusFlow([] { return true; }, ask, {"a", "d"});
        QVERIFY(!applied.isFinished());
        QVERIFY(finish(applied));
        QVERIFY(!applied.isCanceled());
        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas WHERE status = 'onHold'"), qint64(2));

        // Shown no more by the time of the answer: nothing is written.
        bool shown = true;
        // The condition is a function that is called again when the answer arrives, and it reads
        // shown by reference. Setting it to false after the question thus stops the write, and the
        // count stays at the 2 from a and d.
        QFuture<void> late = hub.changeStatusFlow([&] { return shown; }, ask, {"b"});
        shown = false;
        QVERIFY(finish(late));
        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas WHERE status = 'onHold'"), qint64(2));

        // A question that goes away unanswered cancels the flow.
        QFuture<void> dropped = hub.changeStatusFlow(
            [] { return true; }, [](int, const ContentHubNotifier::StatusAnswer&) {}, {"b"});
        QVERIFY(dropped.isFinished() && dropped.isCanceled());

        // The outer optional tells whether the callback was called at all, the inner one carries
        // the status. For 0 books it must be called with no status, although the question would
        // have answered idea.
        std::optional<std::optional<ContentStatus>> none;
        askStatus(0, [](const ContentHubNotifier::StatusAnswer& a) { a(ContentStatus::idea); },
                  [&](const std::optional<ContentStatus>& s) { none.emplace(s); });
        QVERIFY(none.has_value() && !none->has_value());
    }

    void lightboxSteps() {
        HubLibrary lib;
        smallLibrary(lib);
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        hub.loadSection("novels");
        const QList<ContentItem> list = sectionItems(hub.state(), "novels");
        // The book passed is the one to show: c is last in Novels, so b comes before it and
        // nothing after.
        const auto last = hub.stepLightbox(true, list, list.last());
        QVERIFY(last);
        QCOMPARE(last->previous->id, QString("b"));
        QVERIFY(!last->next);
        QVERIFY(!hub.stepLightbox(false, list, list.first()));
        ContentItem poem;
        poem.id = "d"; // its section is not loaded
        QVERIFY(!hub.stepLightbox(true, list, poem));
        // The list is empty but the book is in a loaded section, so it is still shown, just
        // without neighbours.
        const auto alone = hub.stepLightbox(true, {}, list.first());
        QVERIFY(alone && !alone->previous && !alone->next);
    }
};

// Gives the tests a QCoreApplication, which is enough for timers and finish() and needs no
// display. The moc include below is needed because the Q_OBJECT class is defined in this source.
QTEST_GUILESS_MAIN(NotifierTest)
#include "tst_notifier.moc"
