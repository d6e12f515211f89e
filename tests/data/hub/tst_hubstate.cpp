// The pure hub state operations: moves, removals, consolidation, recounts.
#include "data/hub/CrudManager.h"
#include "data/hub/HubState.h"

#include <QtTest>

using namespace penmark;

namespace {

// Runs hub state operations on small states built from text specs and compares the results as text
// again. The fixture turns "s=a,eb" into order lists, titles, tallies and, for loaded sections,
// items; helper functions turn a result state back into the same notation. A section that is not
// loaded has an order list and counts but no items, and many cases turn on that difference. After
// moves and removals the stored counts are checked against a fresh recount.
ContentItem item(const QString& id, const QString& section, qint64 words = 0,
                 ContentStatus status = ContentStatus::empty) {
    ContentItem i;
    i.id = id;
    i.title = "Title " + id;
    i.series = section;
    i.wordCount = words;
    i.status = status;
    return i;
}

// Sections "id=a,b" in order; the loaded ones get items for their ids. Each
// id's tally: its words are its length times 10, "e*" ids are editing.
struct Fixture {
    ContentHubState state;
    ContentTallies tallies;

    // Tallies are filled for all sections, but items are made only for those named in loaded.
    Fixture(const QStringList& sections, const QStringList& loaded) {
        for (const QString& spec : sections) {
            const QString id = spec.section('=', 0, 0);
            // Skipping empty parts lets "u=" stand for a section with no members instead of one
            // with an empty id.
            const QStringList ids = spec.section('=', 1).split(',', Qt::SkipEmptyParts);
            state.orderedSections << id;
            state.sectionOrder.insert(id, ids);
            state.sectionTitles.insert(id, id);
            // For example "a" counts 10 words with status empty, and "eb" counts 20 with status
            // editing. An id listed in two sections gets the same tally both times.
            for (const QString& c : ids)
                tallies.insert(c, {c.size() * 10, c.startsWith('e') ? ContentStatus::editing : ContentStatus::empty});
            if (loaded.contains(id)) {
                QList<ContentItem> items;
                for (const QString& c : ids) items << item(c, id, tallies[c].wordCount, tallies[c].status);
                // The item list and the loaded id set are filled together, so the state agrees on
                // which sections are loaded.
                state.loadedSections.insert(id, items);
                state.loadedSectionIds.insert(id);
            }
        }
        // The recount comes after the loop, because it needs the order lists and tallies of every
        // section.
        state = recountSectionTallies(state, QSet<QString>(state.orderedSections.begin(), state.orderedSections.end()),
                                      tallies);
        state.isLoaded = true;
    }
};

QStringList orderOf(const ContentHubState& s) {
    QStringList out;
    for (const QString& id : s.orderedSections) out << id + '=' + s.sectionOrder.value(id).join(',');
    return out;
}

QStringList loadedOf(const ContentHubState& s) {
    QStringList out;
    for (const QString& id : loadedSectionOrder(s)) {
        QStringList ids;
        // The series is added after a colon, so "c:t" shows that an item was not just moved to
        // section t but also refiled under it.
        for (const ContentItem& i : s.loadedSections[id]) ids << i.id + (i.series ? ':' + *i.series : QString());
        out << id + '=' + ids.join(',');
    }
    return out;
}

// The counts of every section equal a recount of its members.
QString countsDiffer(const ContentHubState& s, const ContentTallies& t) {
    for (const QString& id : s.orderedSections) {
        const SectionTally expected = tallySection(s.sectionOrder.value(id), t);
        // The default of -1 makes a missing count differ from a true zero, so an empty section
        // must still have its entries.
        if (s.sectionBookCounts.value(id, -1) != expected.books || s.sectionWordCounts.value(id, -1) != expected.words ||
            s.sectionStatusCounts.value(id) != expected.statuses)
            return id;
    }
    return {};
}

} // namespace

class HubStateTest : public QObject {
    Q_OBJECT
private slots:
    void move_data() {
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("loadedAfter");

        // Section s has no item for "eb" to hand over, so t's order list gains the id while its
        // loaded list stays at "d". The two may differ after a move.
        QTest::newRow("from a section that is not loaded: order lists and counts only")
            << QStringList{"s=a,eb,c", "t=d"} << QStringList{"t"} << QStringList{"eb"} << "t"
            << QStringList{"s=a,c", "t=d,eb"} << QStringList{"t=d:t"};
        // The ids are given as c, a, and they land in that order, not in the a, c order of their
        // old section.
        QTest::newRow("to a loaded target: appended in the order of the ids, filed under it")
            << QStringList{"s=a,eb,c", "t=d"} << QStringList{"s", "t"} << QStringList{"c", "a"} << "t"
            << QStringList{"s=eb", "t=d,c,a"} << QStringList{"s=eb:s", "t=d:t,c:t,a:t"};
        // With no loaded list at the target, the item leaves the loaded items altogether; only the
        // order list and counts of t record it.
        QTest::newRow("to a target that is not loaded: leaves the loaded list")
            << QStringList{"s=a,eb", "t=d"} << QStringList{"s"} << QStringList{"a"} << "t"
            << QStringList{"s=eb", "t=d,a"} << QStringList{"s=eb:s"};
        QTest::newRow("within its own section: to the end")
            << QStringList{"s=a,eb,c"} << QStringList{"s"} << QStringList{"a"} << "s"
            << QStringList{"s=eb,c,a"} << QStringList{"s=eb:s,c:s,a:s"};
        QTest::newRow("already last in the target: unchanged")
            << QStringList{"s=a,eb"} << QStringList{} << QStringList{"eb"} << "s" << QStringList{"s=a,eb"}
            << QStringList{};
        // The id is passed twice along with an empty one, yet it reaches u once and the empty id
        // is ignored.
        QTest::newRow("listed in two sections: leaves both")
            << QStringList{"s=a,eb", "t=eb", "u="} << QStringList{} << QStringList{"eb", "eb", ""} << "u"
            << QStringList{"s=a", "t=", "u=eb"} << QStringList{};
    }

    void move() {
        QFETCH(QStringList, sections);
        QFETCH(QStringList, loaded);
        QFETCH(QStringList, ids);
        QFETCH(QString, target);
        QFETCH(QStringList, order);
        QFETCH(QStringList, loadedAfter);
        Fixture f(sections, loaded);
        const HubStateChange change = CrudManager::moveContents(f.state, ids, target, f.tallies);
        QCOMPARE(orderOf(change.state), order);
        QCOMPARE(loadedOf(change.state), loadedAfter);
        // Word and status counts follow the books, loaded or not.
        QCOMPARE(countsDiffer(change.state, f.tallies), QString());
    }

    void removalLeavesEveryListAndRecounts() {
        // "eb" sits both in the loaded s and in the unloaded t, so its removal has to reach every
        // section and not only those with items.
        Fixture f({"s=a,eb,c", "t=eb,d", "u=x"}, {"s"});
        const auto [state, ids] = removeItemsFromState(f.state, {"eb", "d"}, f.tallies);
        QCOMPARE(ids, QStringList({"eb", "d"}));
        // A section that loses its last member stays in the hub with an empty order list.
        QCOMPARE(orderOf(state), QStringList({"s=a,c", "t=", "u=x"}));
        QCOMPARE(loadedOf(state), QStringList({"s=a:s,c:s"}));
        QCOMPARE(countsDiffer(state, f.tallies), QString());
        QCOMPARE(state.sectionStatusCounts.value("t"), StatusCounts());

        // Removing nothing has to give back an equal state, counts included.
        QCOMPARE(removeItemsFromState(f.state, {}, f.tallies).first, f.state);
    }

    void replaceItemTakesTheFirstSectionInHubOrder() {
        Fixture f({"s=a", "t=a"}, {"s", "t"});
        ContentItem edited = item("a", "s");
        edited.title = "New";
        const ContentHubState n = CrudManager::replaceItem(f.state, edited);
        // Both loaded sections hold "a", but only the copy in s, which comes first, takes the new
        // title; t keeps the old one.
        QCOMPARE(n.loadedSections["s"].first().title, QString("New"));
        QCOMPARE(n.loadedSections["t"].first().title, QString("Title a"));
    }

    void consolidate_data() {
        QTest::addColumn<QStringList>("ordered");
        QTest::addColumn<QStringList>("titles"); // "id:title"
        QTest::addColumn<QStringList>("members"); // "id=a,b"
        QTest::addColumn<QStringList>("expectedOrdered");
        QTest::addColumn<QString>("expectedTarget");

        const QString K = kDefaultUngroupedId;
        // Titles match whatever their case. The members a / a,b / b,,c join to a,b,c: repeats and
        // the empty id drop out, the first appearance sets the order, and s0 stays in front.
        QTest::newRow("merged into the target, which keeps its place")
            << QStringList{"s0", K, "s1", "s2"}
            << QStringList{"s0:Poems", K + ":Ungrouped", "s1:Ungrouped", "s2:UNGROUPED"}
            << QStringList{"s0=x", K + "=a", "s1=a,b", "s2=b,,c"} << QStringList{"s0", K} << "a,b,c";
        // Here the section id alone makes it a candidate; the merged section takes its place in
        // the order under the default id and loses the title "Misc".
        QTest::newRow("a section keyed ungrouped, whatever its title")
            << QStringList{"ungrouped", "s0"} << QStringList{"ungrouped:Misc", "s0:Poems"}
            << QStringList{"ungrouped=a", "s0=x"} << QStringList{K, "s0"} << "a";
        // The space inside the title spoils the match, so a near miss is left alone.
        QTest::newRow("no candidate: unchanged")
            << QStringList{"s0"} << QStringList{"s0:Ungroupe d"} << QStringList{"s0=x"} << QStringList{"s0"}
            << QString();
    }

    void consolidate() {
        QFETCH(QStringList, ordered);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, members);
        QFETCH(QStringList, expectedOrdered);
        QFETCH(QString, expectedTarget);
        TextMap t;
        for (const QString& e : titles) t.insert(e.section(':', 0, 0), e.section(':', 1));
        IdListMap m;
        // Empty parts are kept here, unlike in the fixture, so that "b,,c" really passes an empty
        // id in.
        for (const QString& e : members) m.insert(e.section('=', 0, 0), e.section('=', 1).split(','));
        const ConsolidationResult r = consolidateUngroupedSections(ordered, m, t);
        QCOMPARE(r.orderedSections, expectedOrdered);
        QCOMPARE(r.sectionOrder.value(kDefaultUngroupedId).join(','), expectedTarget);
        // Equal sizes show that merged sections also left the order and title maps, not just the
        // ordered list.
        QCOMPARE(r.sectionOrder.size(), expectedOrdered.size());
        QCOMPARE(r.sectionTitles.size(), expectedOrdered.size());
        if (!expectedTarget.isEmpty()) QCOMPARE(r.sectionTitles.value(kDefaultUngroupedId), kUngroupedTitle);
    }

    void recountSectionsDropsDeletedAndCountsNew() {
        const QHash<QString, qint64> old{{"a", 5}, {"gone", 2}, {"kept", 9}};
        // "a" is named for a recount and goes from 5 to 1. "kept" is not named and holds its 9
        // despite two members, "new" is counted because it had no count, and "gone" goes because
        // it has no order list.
        const IdListMap order{{"a", {"1"}}, {"kept", {"1", "2"}}, {"new", {"1", "2", "3"}}};
        const QHash<QString, qint64> expected{{"a", 1}, {"kept", 9}, {"new", 3}};
        QCOMPARE(recountSections(old, order, {"a", "gone"}), expected);
    }

    void reorderInSection_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("expected");
        // The target is the index after the item has been taken out, so moving a to 2 puts it
        // last.
        QTest::newRow("forward") << 0 << 2 << "b,c,a";
        QTest::newRow("back") << 2 << 0 << "c,a,b";
        QTest::newRow("from past the end") << 3 << 0 << "a,b,c";
        // Index 3 is one past the last of three items; it is refused and does not mean "append".
        QTest::newRow("to past the end") << 0 << 3 << "a,b,c";
        QTest::newRow("negative") << -1 << 0 << "a,b,c";
    }

    void reorderInSection() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, expected);
        IdListMap order{{"s", {"a", "b", "c"}}};
        // The qualifier is needed: inside the class, the slot of the same name hides the free
        // function.
        penmark::reorderInSection(order, "s", from, to);
        QCOMPARE(order.value("s").join(','), expected);
    }

    void sectionIdForCategory() {
        Fixture f({"s=a", "u=b"}, {});
        // Titled in lower case, u shows that the lookup is exact: "ungrouped" finds it, while
        // "Ungrouped" gives the default id.
        f.state.sectionTitles.insert("u", "ungrouped");
        QCOMPARE(penmark::sectionIdForCategory(f.state, ""), kDefaultUngroupedId);
        QCOMPARE(penmark::sectionIdForCategory(f.state, "Ungrouped"), kDefaultUngroupedId);
        QCOMPARE(penmark::sectionIdForCategory(f.state, "ungrouped"), QString("u"));
        QCOMPARE(penmark::sectionIdForCategory(f.state, "s"), QString("s"));
        const QString fresh = penmark::sectionIdForCategory(f.state, "Novels");
        QCOMPARE(fresh.size(), 36);
        // An unknown category gets a different id on each call, so a caller with several items for
        // it must look it up once and reuse the result.
        QVERIFY(fresh != penmark::sectionIdForCategory(f.state, "Novels"));
        // The repeated "s" shares one entry and the empty category has its own, which leaves two.
        QCOMPARE(sectionIdsForCategories(f.state, {"s", "", "s"}).size(), 2);
    }
};

QTEST_GUILESS_MAIN(HubStateTest)
#include "tst_hubstate.moc"
