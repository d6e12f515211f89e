// A card dragged through the content grid with the pointer, in Qt's own drag
// loop: the other cards make room where it would land, a drop settles it in
// its new place, a drag given up slides everything back; every move takes
// 200 ms, read off the frames the view paints on a clock the test steps.
#include "GridRig.h"

#include <QAnimationDriver>
#include <QStyledItemDelegate>
#include <QVariantAnimation>
#include <QtTest>

using namespace penmark;
using namespace penmark::grid;
using namespace penmark::test;

namespace {

// The animations' time, stepped by the test alone. An animation that never
// ends keeps the clock running between the cards' moves: a clock stopped and
// started again would hand the next moves the real time in between.
class StepClock : public QAnimationDriver {
public:
    StepClock() {
        install();
        m_keepRunning.setDuration(1000);
        m_keepRunning.setLoopCount(-1);
        m_keepRunning.setStartValue(0.0);
        m_keepRunning.setEndValue(1.0);
        m_keepRunning.start();
        step(0);
    }
    qint64 elapsed() const override { return m_now; }
    void step(int ms) {
        // Animations started since the last step join in first.
        QCoreApplication::processEvents();
        m_now += ms;
        advanceAnimation();
    }

private:
    qint64 m_now = 0;
    QVariantAnimation m_keepRunning;
};

// Paints with the grid's own delegate and notes where each row was drawn.
class PaintLog : public QStyledItemDelegate {
public:
    PaintLog(QAbstractItemDelegate* inner, QObject* parent) : QStyledItemDelegate(parent), m_inner(inner) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        m_drawn[index.row()] = option.rect.topLeft();
        m_inner->paint(p, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return m_inner->sizeHint(option, index);
    }
    mutable QHash<int, QPoint> m_drawn;

private:
    QAbstractItemDelegate* m_inner;
};

// Three cards a line at 800 by 560: the first two lines are in view.
constexpr int kInView = 6;

// A drag's steps, taken one after the other inside the drag's event loop,
// which runs until the drag is over.
void duringDrag(QList<std::function<void()>> steps) {
    if (steps.isEmpty()) return;
    QTimer::singleShot(0, qApp, [steps]() mutable {
        const std::function<void()> step = steps.takeFirst();
        step();
        duringDrag(steps);
    });
}

// How far a row's drawn place has come from `from` to `to`: 0 there, 1 here.
double progress(const QPoint& drawn, const QPoint& from, const QPoint& to) {
    const QPointF way = to - from;
    const double length2 = QPointF::dotProduct(way, way);
    if (length2 == 0) return 1;
    const QPointF off = drawn - from;
    // Off the straight way between the two places is no progress at all.
    const double along = QPointF::dotProduct(off, way) / length2;
    const QPointF rest = off - way * along;
    return rest.manhattanLength() > 2 ? -1 : along;
}

} // namespace

class DragTest : public QObject {
    Q_OBJECT

    StepClock* m_clock = nullptr;

    struct Drag {
        GridRig rig{8, {}, QSize(800, 560)};
        PaintLog* log = nullptr;
        QList<std::pair<int, int>> moves;
        int started = 0, ended = 0;
        bool hostTakesOrder = true;
        Drag() {
            log = new PaintLog(rig.grid->view()->itemDelegate(), rig.grid);
            rig.grid->view()->setItemDelegate(log);
            // A host that keeps the order a drop gives, or keeps its own.
            rig.grid->onReorder = [this](int from, int to) {
                moves << std::pair{from, to};
                if (!hostTakesOrder) return;
                QList<ContentItem> items = rig.grid->inputs().items;
                items.move(from, to);
                rig.grid->updateContentGrid(rig.inputs(items));
            };
            rig.grid->onReorderStarted = [this](int) { ++started; };
            rig.grid->onReorderEnded = [this] { ++ended; };
        }
        // The layout's place of a slot, and where a row is drawn in a frame
        // painted now.
        QPoint slot(int s) const { return rig.grid->view()->visualRect(rig.grid->model()->index(s)).topLeft(); }
        QPoint drawn(int row) {
            log->m_drawn.clear();
            (void)rig.viewport()->grab();
            return log->m_drawn.value(row, QPoint(-10000, -10000));
        }
        // A point halfway down the cover of the card in a slot, x of the way
        // across it.
        QPoint over(int s, double x = 0.5) {
            const QRectF card = rig.grid->cardRect(s);
            return QPointF(card.left() + card.width() * x, card.top() + card.width() / 0.75 / 2).toPoint();
        }
        // Presses on the card of row 0 and pulls it out of its place; the
        // steps run while it is held.
        void drag(const QList<std::function<void()>>& steps) {
            const QPoint at = over(0);
            QTest::mousePress(rig.viewport(), Qt::LeftButton, {}, at);
            // The view takes the first move for the start of a drag and the
            // next one past the drag distance for the drag itself.
            QTest::mouseMove(rig.viewport(), at + QPoint(2, 0));
            duringDrag(steps);
            QTest::mouseMove(rig.viewport(), at + QPoint(QApplication::startDragDistance() + 4, 0));
        }
    };

private slots:
    void initTestCase() {
        m_clock = new StepClock;
    }

    void cardsMakeRoomAndTheDropSettles() {
        Drag d;
        const QStringList before = d.rig.grid->model()->itemIds();
        const QPoint pressed = d.over(0);
        const QPoint dropAt = d.over(2, 0.75);
        // The card's picture is held where it was pressed.
        const QPoint letGo = dropAt - (pressed - d.slot(0));
        d.drag({
            [&] { QTest::mouseMove(d.rig.viewport(), d.over(1, 0.25)); },
            [&] {
                // Over its neighbour's left half it lands where it is: all rest.
                m_clock->step(250);
                QCOMPARE(d.drawn(1), d.slot(1));
                // Past the third card's middle the two cards before it move up.
                QTest::mouseMove(d.rig.viewport(), dropAt);
                m_clock->step(0);
                QCOMPARE(d.drawn(1), d.slot(1));
                m_clock->step(100);
                for (int row : {1, 2}) {
                    const double halfway = progress(d.drawn(row), d.slot(row), d.slot(row - 1));
                    // Eased out: more than half the way in half the time.
                    QVERIFY2(halfway > 0.5 && halfway < 0.99, qPrintable(QString::number(halfway)));
                }
                QCOMPARE(d.drawn(3), d.slot(3));
                m_clock->step(100);
                QCOMPARE(d.drawn(1), d.slot(0));
                QCOMPARE(d.drawn(2), d.slot(1));
                // The held card keeps the place it will take.
                QCOMPARE(d.drawn(0), d.slot(2));
                QCOMPARE(d.rig.grid->model()->itemIds(), before);
                QCOMPARE(d.moves.size(), 0);
            },
            [&] { QTest::mouseRelease(d.rig.viewport(), Qt::LeftButton, {}, dropAt); },
        });
        QCOMPARE(d.moves, (QList<std::pair<int, int>>{{0, 2}}));
        QCOMPARE(d.started, 1);
        QStringList after = before;
        after.move(0, 2);
        QCOMPARE(d.rig.grid->model()->itemIds(), after);
        // The dropped card starts where its picture was let go and settles
        // in its new place; the others are there already.
        m_clock->step(0);
        QVERIFY(progress(d.drawn(2), letGo, d.slot(2)) < 0.05);
        m_clock->step(100);
        const double halfway = progress(d.drawn(2), letGo, d.slot(2));
        QVERIFY2(halfway > 0.5 && halfway < 0.99, qPrintable(QString::number(halfway)));
        QCOMPARE(d.drawn(0), d.slot(0));
        QCOMPARE(d.drawn(1), d.slot(1));
        m_clock->step(150);
        QCOMPARE(d.drawn(2), d.slot(2));
        QTRY_COMPARE(d.ended, 1);
        // The host's list shown afresh changes nothing that is drawn.
        QCOMPARE(d.rig.grid->model()->itemIds(), after);
        m_clock->step(250);
        for (int row = 0; row < kInView; ++row) QCOMPARE(d.drawn(row), d.slot(row));
    }

    void theOrderStaysAndEverythingSlidesBack_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("moves");
        QTest::newRow("Escape") << "escape" << 0;
        QTest::newRow("out of the window") << "leave" << 0;
        QTest::newRow("dropped where the host keeps its list") << "drop" << 1;
    }
    void theOrderStaysAndEverythingSlidesBack() {
        QFETCH(QString, ending);
        QFETCH(int, moves);
        Drag d;
        d.hostTakesOrder = false;
        const QStringList before = d.rig.grid->model()->itemIds();
        const QPoint target = d.over(2, 0.75);
        const QPoint outside = d.rig.viewport()->mapFromGlobal(d.rig.window->mapToGlobal(QPoint(-50, -50)));
        d.drag({
            [&] { QTest::mouseMove(d.rig.viewport(), target); },
            [&] {
                m_clock->step(250);
                QCOMPARE(d.drawn(1), d.slot(0));
                if (ending == "leave") QTest::mouseMove(d.rig.viewport(), outside);
                if (ending == "escape") QTest::keyClick(d.rig.window.get(), Qt::Key_Escape);
            },
            [&] {
                if (ending == "leave") QTest::mouseRelease(d.rig.viewport(), Qt::LeftButton, {}, outside);
                if (ending == "drop") QTest::mouseRelease(d.rig.viewport(), Qt::LeftButton, {}, target);
            },
        });
        QCOMPARE(d.started, 1);
        m_clock->step(0);
        QCOMPARE(d.rig.grid->model()->itemIds(), before);
        m_clock->step(100);
        for (int row : {1, 2}) {
            const double halfway = progress(d.drawn(row), d.slot(row - 1), d.slot(row));
            QVERIFY2(halfway > 0.5 && halfway < 0.99, qPrintable(QString::number(halfway)));
        }
        m_clock->step(150);
        for (int row = 0; row < kInView; ++row) QCOMPARE(d.drawn(row), d.slot(row));
        QCOMPARE(d.moves.size(), moves);
        QTRY_COMPARE(d.ended, 1);
        QCOMPARE(d.rig.grid->reorderCounter(), moves);
    }
};

int main(int argc, char** argv) {
    // The offscreen platform ends a drag as soon as it starts; the minimal
    // one runs Qt's own drag loop over the test's pointer events.
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    QApplication app(argc, argv);
    DragTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drag.moc"
