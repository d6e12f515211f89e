// The writer's own sections and the relink of a moved document, on a real
// library file: what is written, what the hub shows, what survives a restart.
#include "HubFixture.h"
#include "ScriptedPicker.h"
#include "SnackBarRecorder.h"
#include "app/hub/ContentHubNotifier.h"
#include "app/import/Relink.h"

#include "Awaited.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::test;

namespace {

bool loaded(ContentHubNotifier& hub) { return finishes(hub.load()); }

// The titles are chosen for the name checks: "ideas" is lower-case so that "Ideas" can count as a
// new name, while "Novels" is there to be taken. Page "drafts" starts with no section of its own.
// Book "a" gets a path that no test here writes a file to.
void twoSections(HubLibrary& l) {
    l.page(kDefaultPageId, 0);
    l.page("drafts", 1);
    l.section("ideas", "ideas", 0);
    l.section("novels", "Novels", 1);
    l.book("a", "/old/place/a.md");
    l.link("novels", "a", 0);
}

QStringList titlesInOrder(const ContentHubState& s) {
    QStringList out;
    for (const QString& id : s.orderedSections) out << s.sectionTitles.value(id);
    return out;
}

} // namespace

// Each test function opens its own HubLibrary, so none depends on the rows or the order of
// another.
class SectionsRelinkTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void createSection_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("title");
        QTest::newRow("trimmed") << "  Notes  " << true << "Notes";
        QTest::newRow("blank") << "   " << false << "";
        QTest::newRow("taken, same case") << "Novels" << false << "";
        // Names are compared with their case: "Ideas" is added beside the stored "ideas". The next
        // row shows that trimming comes before the comparison, since " Novels " is refused as
        // "Novels".
        QTest::newRow("taken, other case") << "Ideas" << true << "Ideas";
        QTest::newRow("taken once trimmed") << " Novels " << false << "";
    }

    void createSection() {
        QFETCH(QString, name);
        QFETCH(bool, added);
        QFETCH(QString, title);
        HubLibrary lib;
        twoSections(lib);
        {
            ContentHubNotifier hub(lib.db());
            QVERIFY(loaded(hub));
            const ContentHubState before = hub.state();
            const std::optional<QString> id = hub.createSection(name, "drafts");
            QCOMPARE(id.has_value(), added);
            if (!added) {
                // A refused name must leave both sides alone: the whole state compares equal, and
                // the table still has the two rows from the setup.
                QCOMPARE(hub.state(), before);
                QCOMPARE(lib.count("SELECT COUNT(*) FROM sections"), qint64(2));
                return;
            }
            // Before the first ungrouped section, on the page asked for.
            const QStringList order = hub.state().orderedSections;
            // The section belongs to "drafts", yet it goes in right before the default page's
            // ungrouped section. Its place in the list does not follow its page; only the page
            // mapping and the page_id column say where it belongs.
            QCOMPARE(order.indexOf(*id), order.indexOf(kDefaultUngroupedId) - 1);
            QCOMPARE(hub.state().sectionPageMapping.value(*id), QStringLiteral("drafts"));
            QCOMPARE(hub.state().sectionBookCounts.value(*id), 0);
            QCOMPARE(lib.text("SELECT page_id FROM sections WHERE id = ?", {*id}), QStringLiteral("drafts"));
        }
        // The first hub has gone out of scope, so no notifier lives across the reopen, and the
        // title looked for below has to come from the file.
        lib.reopen();
        ContentHubNotifier again(lib.db());
        QVERIFY(loaded(again));
        QVERIFY(titlesInOrder(again.state()).contains(title));
    }

    void createSectionOnTheDefaultPageStandsBeforeUngrouped() {
        HubLibrary lib;
        twoSections(lib);
        {
            ContentHubNotifier hub(lib.db());
            QVERIFY(loaded(hub));
            // A null page id stands for the default page, so the new section takes the third
            // place, behind the two already there.
            QVERIFY(hub.createSection("Notes", QString()));
            QCOMPARE(titlesInOrder(hub.state()).mid(0, 4),
                     (QStringList{"ideas", "Novels", "Notes", "Ungrouped"}));
        }
        lib.reopen();
        ContentHubNotifier again(lib.db());
        QVERIFY(loaded(again));
        const QStringList titles = titlesInOrder(again.state());
        // This check has to come first: indexOf gives -1 for a title that is absent, and -1 would
        // pass the "stands before" comparison below.
        QVERIFY(titles.indexOf("Notes") >= 0);
        QVERIFY(titles.indexOf("Notes") < titles.indexOf("Ungrouped"));
    }

    void aTitleTheSchemaRefusesChangesNothing() {
        HubLibrary lib;
        twoSections(lib);
        ContentHubNotifier hub(lib.db());
        QVERIFY(loaded(hub));
        const ContentHubState before = hub.state();
        QVERIFY_THROWS_EXCEPTION(PenmarkError, hub.createSection(QString(256, 'x'), QString()));
        // The write throws before any new state is published, so hub and file still agree.
        QCOMPARE(hub.state(), before);
        QCOMPARE(lib.count("SELECT COUNT(*) FROM sections"), qint64(2));
        // 255 characters are accepted, so the limit is inclusive, and the hub still takes writes
        // after the refusal.
        QVERIFY(hub.createSection(QString(255, 'x'), QString()));
    }

    void relinkStoresThePathAndClearsTheMissingMark() {
        HubLibrary lib;
        twoSections(lib);
        ContentHubNotifier hub(lib.db());
        QVERIFY(loaded(hub));
        hub.loadSection("novels");
        // The mark is set by hand, by copying the state, changing the copy and publishing it
        // whole. That way the test needs no file that really went missing.
        ContentHubState missing = hub.state();
        missing.missingFileIds = {"a"};
        hub.publishHubState(missing);
        SnackBarRecorder bars;
        ScriptedPicker picker;

        // Cancelled: nothing changes, and the caller hears so.
        QVERIFY(!relinkItem(hub, picker, "a"));
        QCOMPARE(picker.lastTitle, QStringLiteral("Select document file for \"Title a\""));
        QVERIFY(hub.state().missingFileIds.contains("a"));

        // A cancelled choice is silent, unlike the unknown id below, which puts up a message.
        QVERIFY(bars.shown.isEmpty());
        QVERIFY(!relinkItem(hub, picker, "nobody"));
        QCOMPARE(bars.texts(), QStringList{"Content not found."});

        // The test never creates this file: the path is stored as picked.
        picker.file = QStringLiteral("/new/place/a.md");
        QVERIFY(relinkItem(hub, picker, "a"));
        // A relink has to reach three places: the missing mark, the item held in memory and the
        // row in the library file.
        QVERIFY(!hub.state().missingFileIds.contains("a"));
        QCOMPARE(hub.findContentById("a")->docPath, QStringLiteral("/new/place/a.md"));
        QCOMPARE(lib.text("SELECT doc_path FROM content_metadatas WHERE id = 'a'"), QStringLiteral("/new/place/a.md"));
        QCOMPARE(bars.shown.last().text, QStringLiteral("File location updated for \"Title a\""));
        QCOMPARE(bars.shown.last().durationMs, 2000);
    }

    void aRelinkThatCannotBeWrittenKeepsTheItemMissing() {
        HubLibrary lib;
        twoSections(lib);
        ContentHubNotifier hub(lib.db());
        QVERIFY(loaded(hub));
        hub.loadSection("novels");
        ContentHubState missing = hub.state();
        missing.missingFileIds = {"a"};
        hub.publishHubState(missing);
        // The trigger aborts updates of this table but leaves reads alone, so the item is found
        // and the picker answers before the write fails.
        lib.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON content_metadatas "
                         "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        SnackBarRecorder bars;
        ScriptedPicker picker;
        picker.file = QStringLiteral("/new/place/a.md");
        QVERIFY(!relinkItem(hub, picker, "a"));
        // One bar only: the failure must not be followed by the success message.
        QCOMPARE(bars.shown.size(), 1);
        QVERIFY(bars.texts().first().startsWith("Failed to update file location: "));
        QVERIFY(hub.state().missingFileIds.contains("a"));
        // The item in memory keeps the old path, because it may not run ahead of the row that
        // could not be written.
        QCOMPARE(hub.findContentById("a")->docPath, QStringLiteral("/old/place/a.md"));
    }
};

QTEST_MAIN(SectionsRelinkTest)
#include "tst_sections_relink.moc"
