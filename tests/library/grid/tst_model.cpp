// The grid's item model: its paging, its moves and its updates, under the
// model tester.
#include "library/grid/ContentGridModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace penmark;
using namespace penmark::grid;

namespace {

// Ids are the decimal row numbers, so id "99" stands at row 99, and two lists of different length
// share the ids of their common start. A count of zero gives an empty list.
QList<ContentItem> books(int n) {
    QList<ContentItem> out;
    for (int i = 0; i < n; ++i) {
        ContentItem b;
        b.id = QString::number(i);
        b.title = "Book " + b.id;
        out << b;
    }
    return out;
}

// Kept at file level because a Qt message handler is a plain function pointer and can carry no
// state of its own.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext&, const QString& message) { captured << message; }

} // namespace

// Each test attaches the model tester before the first setItems, so the resets, inserts and moves
// that follow are checked for consistent signals as well as for their result.
class ModelTest : public QObject {
    Q_OBJECT
private slots:
    void pagingStepsOfEighty_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("80 or fewer never step") << 80 << QList<int>{80} << QStringList();
        QTest::newRow("170 in two steps") << 170 << QList<int>{80, 160, 170} << QStringList();
        QTest::newRow("500 log nothing") << 500 << QList<int>{80, 160} << QStringList();
        QTest::newRow("600 log each step")
            << 600 << QList<int>{80, 160, 240}
            << QStringList{"[Performance] Virtual scroll: Loading items 80-160 of 600",
                           "[Performance] Virtual scroll: Loading items 160-240 of 600",
                           "[Performance] Virtual scroll: Loading items 240-320 of 600"};
    }
    // The loop asks for more after the last expected count too, so the log holds one line per
    // expected count: with 600 items the counts 80, 160 and 240 go with the steps from 80, from
    // 160 and from 240. Rows that end at the full length show that a further request changes
    // nothing.
    void pagingStepsOfEighty() {
        QFETCH(int, items);
        QFETCH(QList<int>, steps);
        QFETCH(QStringList, logged);
        ContentGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems(books(items));
        captured.clear();
        const QtMessageHandler old = qInstallMessageHandler(capture);
        for (int expected : steps) {
            QCOMPARE(model.rowCount(), expected);
            model.fetchMore({});
            // One step at a time: none while the last one is being drawn.
            model.fetchMore({});
            // Ends the step and lets the next one through. Had the second fetchMore above counted,
            // the next round would find 240 rows where 160 are expected; without this call the
            // count would stay at 80.
            model.finishLoadingMore();
        }
        qInstallMessageHandler(old);
        // The handler catches whatever is logged meanwhile, so lines from elsewhere are dropped
        // before the exact comparison.
        captured.removeIf([](const QString& m) { return !m.contains("Virtual scroll"); });
        QCOMPARE(captured, logged);
    }

    void newItemsKeepTheShownCount() {
        ContentGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems(books(300));
        model.fetchMore({});
        model.finishLoadingMore();
        QCOMPARE(model.rowCount(), 160);
        // The same books with one changed: only its row is told.
        QList<ContentItem> changed = books(300);
        changed[7].title = "Renamed";
        // The spies are made after the first setItems, so that filling the model is not counted.
        QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setItems(changed);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toModelIndex().row(), 7);
        QCOMPARE(model.data(model.index(7)).toString(), QString("Renamed"));
        // Other books: a reset, the count kept within the new length.
        model.setItems(books(100));
        QCOMPARE(resets.count(), 1);
        // The 160 rows shown before are cut to the 100 that exist, not taken back to a first page
        // of 80.
        QCOMPARE(model.rowCount(), 100);
        QCOMPARE(model.rowOf("99"), 99);
        QCOMPARE(model.rowOf("gone"), -1);
    }

    void movesReportTheBooksNewPlace() {
        ContentGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems(books(6));
        QSignalSpy moved(&model, &ContentGridModel::rowMoved);
        // The destination is the row to insert before, counted before the move. Row 1 put before
        // row 4 gives 0 2 3 1 4 5, so the book ends at row 3, and rowMoved reports 3 rather than
        // 4.
        QVERIFY(model.moveRow({}, 1, {}, 4));
        QVERIFY(model.moveRow({}, 5, {}, 0));
        QVERIFY(!model.moveRow({}, 2, {}, 3)); // after itself
        QVERIFY(!model.moveRow({}, 2, {}, 7)); // past the end
        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved.at(0), (QList<QVariant>{1, 3}));
        QCOMPARE(moved.at(1), (QList<QVariant>{5, 0}));
        QCOMPARE(model.itemIds(), QStringList({"5", "0", "2", "3", "1", "4"}));
    }
};

QTEST_MAIN(ModelTest)
#include "tst_model.moc"
