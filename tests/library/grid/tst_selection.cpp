// The selection of a grid's cards: the click rule, the holder actions, the
// publication into the view's holder, and its upkeep when the items change.
#include "library/grid/GridSelection.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace penmark::grid;

namespace {

// An id is its own index as text, which lets a test name a card by one number as long as the order
// is unchanged.
QStringList ids(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << QString::number(i);
    return out;
}

// The order in which the selection lists its ids is not under test, so both sides are compared in
// numeric order.
QStringList sorted(QStringList l) {
    std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return l;
}

// Runs "long 2; tap 5; shift 8; tick 3 off; all; none; leave" on a selection.
void script(GridSelection& s, const QString& steps) {
    for (const QString& step : steps.split(';', Qt::SkipEmptyParts)) {
        const QStringList w = step.trimmed().split(' ');
        const QString op = w[0];
        // The number serves as index and as id, which holds for the unreordered list from ids().
        // Steps without a number get -1, and their actions do not use it.
        const int i = w.size() > 1 ? w[1].toInt() : -1;
        const QString id = QString::number(i);
        if (op == "long") s.longPress(id);
        else if (op == "tap") s.tapInSelectionMode(i, id, false);
        else if (op == "shift") s.tapInSelectionMode(i, id, true);
        else if (op == "tick") s.checkboxChanged(i, id, w[2] == "on", false);
        else if (op == "all") s.selectAll();
        else if (op == "none") s.deselectAll();
        else if (op == "leave") s.leaveSelectionMode();
        else QFAIL(qPrintable("unknown step " + op));
    }
}

} // namespace

// A GridSelection holds the state that clicks change at once; the SelectionHolder gets a copy, for
// clicks at a later turn of the event loop. Hence the plain comparisons on the first and the
// waiting ones on the second. The holder is declared first in each test because the selection
// works through a pointer to it.
class SelectionTest : public QObject {
    Q_OBJECT
private slots:
    void clicks_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("mode");
        QTest::newRow("long press") << "long 2" << QStringList{"2"} << true;
        QTest::newRow("plain click adds") << "long 2; tap 5" << QStringList{"2", "5"} << true;
        QTest::newRow("deselecting the last keeps the mode") << "long 2; tap 2" << QStringList{} << true;
        QTest::newRow("shift range from the anchor") << "long 2; shift 5" << QStringList{"2", "3", "4", "5"} << true;
        QTest::newRow("shift range backwards") << "long 5; shift 2" << QStringList{"2", "3", "4", "5"} << true;
        QTest::newRow("shift never removes") << "long 2; shift 5; shift 3"
                                             << QStringList{"2", "3", "4", "5"} << true;
        // Deselecting all on a fresh selection enters the mode and leaves no anchor, so the
        // Shift-click has nowhere to start a range from.
        QTest::newRow("shift without an anchor is a click") << "none; shift 3" << QStringList{"3"} << true;
        // Ticking off the anchor's card drops the anchor as well. Had it stayed at 2, the
        // Shift-click would have selected 2, 3 and 4 instead of 4 alone.
        QTest::newRow("tick off") << "long 2; tick 2 off; shift 4" << QStringList{"4"} << true;
        QTest::newRow("select all takes unshown items too") << "long 1; all" << ids(10) << true;
        QTest::newRow("deselect all stays in the mode") << "all; none" << QStringList{} << true;
        QTest::newRow("leave") << "long 1; tap 3; leave" << QStringList{} << false;
    }
    void clicks() {
        QFETCH(QString, steps);
        QFETCH(QStringList, selected);
        QFETCH(bool, mode);
        SelectionHolder holder;
        GridSelection s(&holder);
        s.setItemIds(ids(10));
        script(s, steps);
        QCOMPARE(sorted(s.selectedIds().ids()), selected);
        QCOMPARE(s.selectionMode(), mode);
        QTRY_COMPARE(holder.selectionMode(), mode);
        QTRY_COMPARE(sorted(holder.selectedIds().ids()), selected);
        QCOMPARE(holder.selectedCount(), int(selected.size()));
    }

    void clicksInABurstPublishOnce() {
        SelectionHolder holder;
        GridSelection s(&holder);
        s.setItemIds(ids(10));
        // Enters selection mode first. This publishes at once, so the spy is made afterwards and
        // counts the clicks alone.
        s.deselectAll();
        QSignalSpy spy(&holder, &SelectionHolder::selectedIdsChanged);
        s.tapInSelectionMode(1, "1", false);
        s.tapInSelectionMode(2, "2", false);
        s.tapInSelectionMode(1, "1", false);
        // The three clicks leave only "2" selected, since the third takes back the first, and the
        // holder has heard of none of them yet.
        QCOMPARE(spy.count(), 0);
        // True says that something was waiting. The publication is done by this call, so the one
        // already scheduled must find nothing left to do.
        QVERIFY(s.publishPending());
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(holder.selectedIds().ids(), QStringList{"2"});
        // Nothing is left waiting to follow.
        QVERIFY(!s.publishPending());
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
        // The actions publish at once.
        s.selectAll();
        // No events run between the action and this check, so a delayed publication would fail
        // here.
        QCOMPARE(holder.selectedCount(), 10);
    }

    void newItemsPruneTheSelection_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("mode");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("two of five removed") << QStringList{"0", "2", "4", "5", "6", "7"}
                                             << QStringList{"0", "2", "4"} << true << false;
        QTest::newRow("all selected removed") << QStringList{"5", "6"} << QStringList{} << false << false;
        // An empty list is the one row that expects the holder to leave the mode within the call
        // itself; the others may take a turn of the event loop.
        QTest::newRow("no items left") << QStringList{} << QStringList{} << false << true;
        QTest::newRow("reordered only") << QStringList{"4", "3", "2", "1", "0"} << ids(5) << true << false;
    }
    void newItemsPruneTheSelection() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, selected);
        QFETCH(bool, mode);
        QFETCH(bool, atOnce);
        SelectionHolder holder;
        GridSelection s(&holder);
        s.setItemIds(ids(10));
        script(s, "long 0; tap 1; tap 2; tap 3; tap 4");
        // Waits until the five clicks have reached the holder, so that what follows is the work of
        // setItems and not of a publication still under way.
        QTRY_COMPARE(holder.selectedCount(), 5);
        s.setItems(items);
        QCOMPARE(sorted(s.selectedIds().ids()), selected);
        if (atOnce) QCOMPARE(holder.selectionMode(), mode);
        QTRY_COMPARE(holder.selectedCount(), int(selected.size()));
        QTRY_COMPARE(holder.selectionMode(), mode);
    }

    void outsideSelectionModeNewItemsChangeNothing() {
        SelectionHolder holder;
        GridSelection s(&holder);
        s.setItemIds(ids(5));
        QSignalSpy spy(&holder, &SelectionHolder::selectedIdsChanged);
        s.setItems({});
        s.setItems(ids(2));
        // Neither the empty list nor the refill may even schedule a publication while the mode is
        // off.
        QVERIFY(!s.publishPending());
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 0);
        QVERIFY(!holder.selectionMode());
    }

    void theAnchorFollowsItsBook() {
        SelectionHolder holder;
        GridSelection s(&holder);
        s.setItemIds(ids(10));
        s.longPress("8");
        // The anchor's book is gone: a Shift-click is a plain click, never a
        // range past the end.
        s.setItems(ids(6));
        QVERIFY(!s.anchorId());
        s.tapInSelectionMode(5, "5", true);
        // The pruning took "8" out, so the clicked book is all there is, and the click has become
        // the new anchor.
        QCOMPARE(s.selectedIds().ids(), QStringList{"5"});
        QCOMPARE(*s.anchorIndex(), 5);
        // Reordered: the range starts at the anchor's book where it now is.
        s.setItems({"5", "4", "3", "2", "1", "0"});
        // The anchor is kept by id and its index looked up in the new order: book 5 moved from row
        // 5 to row 0. The click on row 2 thus covers rows 0 to 2, books 5, 4 and 3. From the old
        // index it would have run over rows 2 to 5 and taken 3, 2, 1 and 0.
        QCOMPARE(*s.anchorIndex(), 0);
        s.tapInSelectionMode(2, "3", true);
        QCOMPARE(sorted(s.selectedIds().ids()), QStringList({"3", "4", "5"}));
    }

    void followsTheHolderFlag() {
        SelectionHolder holder;
        GridSelection s(&holder);
        s.setItemIds(ids(4));
        holder.setSelectionMode(true);
        // True means the flag differed and was taken over; once both agree the call returns false,
        // as the last line checks. Following the holder out of the mode also empties the
        // selection, though the click before it was never waited for.
        QVERIFY(s.followHolder());
        QVERIFY(s.selectionMode());
        s.tapInSelectionMode(1, "1", false);
        holder.setSelectionMode(false);
        QVERIFY(s.followHolder());
        QVERIFY(!s.selectionMode());
        QVERIFY(s.selectedIds().isEmpty());
        QVERIFY(!s.followHolder());
    }

    void actionsAreInstalledAndTakenOut() {
        SelectionHolder holder;
        // Held by pointer so that it can be destroyed in the middle of the test.
        auto first = std::make_unique<GridSelection>(&holder);
        first->setItemIds(ids(3));
        first->install();
        holder.selectAll();
        QCOMPARE(holder.selectedCount(), 3);
        holder.deselectAll();
        QVERIFY(holder.selectionMode());
        holder.leaveSelectionMode();
        QVERIFY(!holder.selectionMode());

        // A grid that came later keeps its actions when the first goes.
        GridSelection second(&holder);
        second.setItemIds(ids(7));
        second.install();
        // Going away, the first grid may take out its own actions but not those installed over
        // them. Otherwise the holder would have no actions while the second grid is still there.
        // The count of 7 rather than 3 shows whose action runs.
        first.reset();
        QVERIFY(holder.selectAll);
        holder.selectAll();
        QCOMPARE(holder.selectedCount(), 7);
        second.uninstall();
        // An action taken out is left empty, so callers can test it before calling.
        QVERIFY(!holder.selectAll && !holder.deselectAll && !holder.leaveSelectionMode);
    }
};

QTEST_MAIN(SelectionTest)
#include "tst_selection.moc"
