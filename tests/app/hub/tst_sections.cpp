// The hub's writes behind the Book Hub screen on a real library file: a
// section's status and the order of the sections survive a restart, and the
// books whose document files are gone are found, kept or removed.
#include "HubFixture.h"
#include "app/hub/ContentHubNotifier.h"

#include <QTemporaryDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace penmark;
using namespace penmark::test;

namespace {

bool finish(const QFuture<void>& f) {
    QElapsedTimer t;
    t.start();
    while (!f.isFinished() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return f.isFinished();
}

void loaded(ContentHubNotifier& hub) { QVERIFY(finish(hub.load(true))); }

// Novels, Poems and Essays on the default page, and its ungrouped section.
void threeSections(HubLibrary& l) {
    l.page(kDefaultPageId, 0);
    l.section("novels", "Novels", 0);
    l.section("poems", "Poems", 1);
    l.section("essays", "Essays", 2);
    l.book("a");
    l.link("novels", "a", 0);
}

QString describeOrder(const ContentHubState& s) { return s.orderedSections.join(','); }

bool waitForCheck(ContentHubNotifier& hub, QSignalSpy& spy, int count) {
    QElapsedTimer t;
    t.start();
    while (spy.count() < count && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Q_UNUSED(hub);
    return spy.count() >= count;
}

} // namespace

class HubSectionsTest : public QObject {
    Q_OBJECT
private slots:
    void statusAndOrderSurviveARestart() {
        HubLibrary lib;
        threeSections(lib);
        {
            ContentHubNotifier hub(lib.db());
            loaded(hub);
            QCOMPARE(describeOrder(hub.state()), QString("novels,poems,essays,__ungrouped__default-page"));
            QVERIFY(hub.state().sectionCreatedAt.contains("poems"));
            QVERIFY(!hub.state().sectionCreatedAt.contains(kDefaultUngroupedId));

            hub.setSectionStatus("poems", "completed");
            QCOMPARE(hub.state().sectionStatuses.value("poems"), std::optional<QString>("completed"));
            // Novels taken out and put where Essays stood; then the last
            // section before the first one.
            hub.reorderSections(0, 2);
            QCOMPARE(describeOrder(hub.state()), QString("poems,essays,novels,__ungrouped__default-page"));
            hub.reorderSections(2, 0);
            QCOMPARE(describeOrder(hub.state()), QString("novels,poems,essays,__ungrouped__default-page"));
            hub.reorderSections(1, 9); // to the end at most
            QCOMPARE(describeOrder(hub.state()), QString("novels,essays,__ungrouped__default-page,poems"));
            const ContentHubState before = hub.state();
            hub.reorderSections(-1, 0);
            hub.reorderSections(4, 0);
            QCOMPARE(hub.state(), before);
        }
        lib.reopen();
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        QCOMPARE(hub.state().sectionStatuses.value("poems"), std::optional<QString>("completed"));
        // Ungrouped sections have no row to hold a place: theirs comes after
        // the page's sections again.
        QCOMPARE(describeOrder(hub.state()), QString("novels,essays,poems,__ungrouped__default-page"));
    }

    void aFailedWriteKeepsTheState() {
        HubLibrary lib;
        threeSections(lib);
        ContentHubNotifier hub(lib.db());
        loaded(hub);
        const ContentHubState before = hub.state();
        lib.db().execute("DROP TABLE sections");
        QVERIFY_THROWS_EXCEPTION(PenmarkError, hub.setSectionStatus("poems", "editing"));
        QVERIFY_THROWS_EXCEPTION(PenmarkError, hub.reorderSections(0, 1));
        QCOMPARE(hub.state(), before);
    }

    void missingFilesAreFoundKeptAndRemoved() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.section("s", "Drafts", 0);
        QTemporaryDir files;
        const QString dir = files.path();
        for (const char* id : {"a", "b", "c"}) {
            const QString path = dir + '/' + id + ".md";
            writeTestFile(path);
            lib.book(id, path);
        }
        lib.book("nofile"); // never had a file: not missing
        lib.book("gone", dir + "/gone.md", 0, "empty", true); // soft-deleted: not checked
        for (const char* id : {"a", "b", "c", "nofile", "gone"}) lib.link("s", id, 0);
        QFile::remove(dir + "/a.md");
        QFile::remove(dir + "/b.md");

        ContentHubNotifier hub(lib.db());
        loaded(hub);
        QSignalSpy checked(&hub, &ContentHubNotifier::missingFilesChecked);
        hub.loadSection("s");
        QVERIFY(waitForCheck(hub, checked, 1));
        QCOMPARE(hub.state().missingFileIds, QSet<QString>({"a", "b"}));

        // A file that comes back leaves the set at the next check.
        writeTestFile(dir + "/a.md");
        hub.checkMissingFiles("s");
        QVERIFY(waitForCheck(hub, checked, 2));
        QCOMPARE(hub.state().missingFileIds, QSet<QString>({"b"}));

        // Opening an item whose file went meanwhile adds it.
        QFile::remove(dir + "/c.md");
        QVERIFY(hub.noteIfFileMissing(*hub.findContentById("c")));
        QVERIFY(!hub.noteIfFileMissing(*hub.findContentById("a")));
        QCOMPARE(hub.state().missingFileIds, QSet<QString>({"b", "c"}));

        // "Keep" forgets them; the books stay.
        hub.dismissMissingFiles();
        QVERIFY(hub.state().missingFileIds.isEmpty());
        QCOMPARE(sectionItems(hub.state(), "s").size(), 5);

        // Closing the section takes its ids out of the set.
        hub.checkMissingFiles("s");
        QVERIFY(waitForCheck(hub, checked, 3));
        QCOMPARE(hub.state().missingFileIds, QSet<QString>({"b", "c"}));
        hub.unloadSection("s");
        QVERIFY(hub.state().missingFileIds.isEmpty());

        // "Remove" deletes the rows and their links for good.
        hub.loadSection("s");
        QVERIFY(waitForCheck(hub, checked, 4));
        QCOMPARE(hub.state().missingFileIds, QSet<QString>({"b", "c"}));
        QCOMPARE(hub.removeMissingFiles(), 2);
        QVERIFY(hub.state().missingFileIds.isEmpty());
        QCOMPARE(hub.state().sectionOrder.value("s"), QStringList({"a", "nofile", "gone"}));
        QCOMPARE(hub.state().sectionBookCounts.value("s"), 3);
        lib.reopen();
        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas WHERE id IN ('b', 'c')"), 0);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM section_items WHERE content_id IN ('b', 'c')"), 0);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas"), 3);
    }

    // Every section at once, more rows than one step reads: each list in its
    // section's order (a book two sections list in both, a soft-deleted one
    // too), and one check that finds the gone files of all of them.
    void allSectionsLoadInOnePassAndOneCheck() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.section("s1", "One", 0);
        lib.section("s2", "Two", 1);
        QTemporaryDir files;
        const QString dir = files.path();
        for (const char* id : {"a", "b", "c", "d"}) {
            writeTestFile(dir + '/' + id + ".md");
            lib.book(id, dir + '/' + id + ".md");
        }
        lib.book("gone", dir + "/gone.md", 0, "empty", true);
        lib.link("s1", "c", 0);
        lib.link("s1", "a", 1);
        lib.link("s1", "b", 2);
        lib.link("s2", "d", 0);
        lib.link("s2", "a", 1);
        lib.link("s2", "gone", 2);
        // Unlisted rows: the load files them under the ungrouped section.
        const int extra = ContentHubNotifier::kRowsPerStep + 3;
        lib.db().transaction([&] {
            for (int i = 0; i < extra; ++i) lib.book(QStringLiteral("x%1").arg(i));
        });
        QFile::remove(dir + "/a.md");
        QFile::remove(dir + "/d.md");

        ContentHubNotifier hub(lib.db());
        loaded(hub);
        QSignalSpy checked(&hub, &ContentHubNotifier::missingFilesChecked);
        // A link gone since the load: the section still shows the book, read by its id.
        lib.db().execute("DELETE FROM section_items WHERE section_id = 's1' AND content_id = 'b'");
        hub.loadSection("s1");
        QStringList first;
        for (const ContentItem& item : sectionItems(hub.state(), "s1")) first << item.id;
        QCOMPARE(first, QStringList({"c", "a", "b"}));
        QVERIFY(waitForCheck(hub, checked, 1));
        QCOMPARE(hub.state().missingFileIds, QSet<QString>({"a"}));

        QVERIFY(finish(hub.loadAllSections()));
        for (const QString& section : hub.state().orderedSections) {
            QVERIFY(isSectionLoaded(hub.state(), section));
            QStringList ids;
            for (const ContentItem& item : sectionItems(hub.state(), section)) ids << item.id;
            QCOMPARE(ids, hub.state().sectionOrder.value(section));
        }
        QCOMPARE(sectionItems(hub.state(), kDefaultUngroupedId).size(), extra);
        QCOMPARE(hub.findContentById("b")->docPath, dir + "/b.md");
        QVERIFY(hub.findContentById("gone")->deletedAt.has_value());
        QCOMPARE(hub.itemIndex().size(), extra + 5);
        QVERIFY(waitForCheck(hub, checked, 2));
        QCoreApplication::processEvents();
        QCOMPARE(checked.count(), 2);
        QCOMPARE(hub.state().missingFileIds, QSet<QString>({"a", "d"}));
    }
};

QTEST_MAIN(HubSectionsTest)
#include "tst_sections.moc"
