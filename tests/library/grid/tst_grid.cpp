// The content grid on real widgets: its columns, its paging, clicks and the
// selection bar, the open guard, the rows a selection change repaints, and
// reordering.
#include "GridRig.h"
#include "app/shell/OverlayHost.h"
#include "app/shell/ShellLayout.h"
#include "library/grid/LoadingMoreIndicator.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::grid;
using namespace penmark::test;

namespace {

// Sizes the grid so the cards have exactly this width to share.
void setAvailableWidth(GridRig& rig, int width) {
    rig.window->resize(rig.window->width() + width - rig.grid->availableWidth(), rig.window->height());
    QTRY_COMPARE(rig.grid->availableWidth(), width);
}

void runSteps(GridRig& rig, const QString& steps) {
    for (const QString& step : steps.split(';', Qt::SkipEmptyParts)) {
        const QStringList w = step.trimmed().split(' ');
        const int row = w.size() > 1 ? w[1].toInt() : -1;
        if (w[0] == "hold") rig.hold(row);
        else if (w[0] == "click") rig.click(row);
        else if (w[0] == "shift") rig.click(row, Qt::ShiftModifier);
        else if (w[0] == "toggle") QTest::mouseClick(rig.bar->panel()->button(rig.bar->panel()->buttonTexts().first()), Qt::LeftButton);
        else if (w[0] == "empty") {
            const QRectF last = rig.grid->cardRect(rig.grid->model()->rowCount() - 1);
            QTest::mouseClick(rig.viewport(), Qt::LeftButton, {}, QPoint(int(last.right()) + 40, int(last.center().y())));
        } else QFAIL(qPrintable("unknown step " + w[0]));
        // Clicks publish 16 ms later.
        rig.waitPublished();
    }
}

} // namespace

class GridTest : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsTheWidthAndCardSize() {
        GridRig rig(20);
        setAvailableWidth(rig, 1000);
        QTRY_COMPARE(rig.grid->gridLayout().columns, 4);
        QCOMPARE(rig.grid->gridLayout().itemWidth, 241.0);
        QVERIFY(qAbs(rig.grid->gridLayout().itemHeight - 369.333) < 0.001);
        const auto top = [&](int row) { return rig.grid->view()->visualRect(rig.grid->model()->index(row)).top(); };
        QTRY_COMPARE(top(3), top(0));
        QVERIFY(top(4) > top(0));
        QVERIFY(rig.grid->cardRect(3).right() <= 1000);
        QCOMPARE(rig.grid->cardRect(1).width(), 241.0);

        // A new card size measures again at the same width.
        rig.grid->updateContentGrid(rig.inputs(rig.items(), 200));
        QTRY_COMPARE(rig.grid->gridLayout().columns, 6);
        QTRY_COMPARE(top(5), top(0));
        QVERIFY(top(6) > top(0));

        // Narrower than one card: one column as wide as the width.
        setAvailableWidth(rig, 140);
        QTRY_COMPARE(rig.grid->gridLayout().columns, 1);
        QCOMPARE(rig.grid->gridLayout().itemWidth, 140.0);
    }

    void pagingGrowsByEightyNearTheEnd() {
        GridRig rig(170);
        ContentGridModel* model = rig.grid->model();
        QScrollBar* bar = rig.grid->view()->verticalScrollBar();
        // Each step: the rows there are now, and whether the indicator shows.
        QStringList steps;
        connect(model, &ContentGridModel::loadingMoreChanged, this, [&](bool on) {
            steps << QStringLiteral("%1 %2 %3").arg(model->rowCount()).arg(on ? "loading" : "done")
                         .arg(rig.grid->loadingIndicator()->isVisible() ? "shown" : "hidden");
        });
        // Once laid out, the first paging check finds the end far away.
        QTRY_VERIFY(bar->maximum() > 0);
        QCoreApplication::processEvents();
        QCOMPARE(model->rowCount(), 80);
        QCOMPARE(rig.grid->loadingIndicator()->message(), QString("Loading more books..."));
        for (int expected : {160, 170}) {
            QTRY_VERIFY(!model->loadingMore() && bar->maximum() > 0);
            bar->setValue(bar->maximum());
            QTRY_COMPARE(model->rowCount(), expected);
        }
        QTRY_VERIFY(!model->loadingMore());
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(steps, QStringList({"160 loading shown", "160 done hidden", "170 loading shown", "170 done hidden"}));
        QVERIFY(!model->canFetchMore({}));
    }

    void clicksAndTheSelectionBar_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("bar");
        QTest::newRow("long press") << "hold 2" << "1 book selected | Select All";
        QTest::newRow("plain click adds") << "hold 2; click 5" << "2 books selected | Select All";
        QTest::newRow("shift-click takes the range") << "hold 2; shift 6" << "5 books selected | Select All";
        QTest::newRow("deselecting the last keeps the mode") << "hold 2; click 2" << "0 books selected | Select All";
        QTest::newRow("shift-click without an anchor") << "hold 2; click 2; shift 4" << "1 book selected | Select All";
        QTest::newRow("select all") << "hold 0; toggle" << "12 books selected | Deselect All";
        QTest::newRow("deselect all") << "hold 0; toggle; toggle" << "0 books selected | Select All";
        QTest::newRow("a click beside the cards leaves") << "hold 1; empty" << "none";
        QTest::newRow("a click outside selection mode") << "click 3" << "none";
    }
    void clicksAndTheSelectionBar() {
        QFETCH(QString, steps);
        QFETCH(QString, bar);
        GridRig rig(12);
        runSteps(rig, steps);
        QCOMPARE(rig.barText(), bar);
        if (bar == "none") QVERIFY(!rig.holder.selectionMode());
        QCOMPARE(rig.opened, steps == "click 3" ? QStringList{"b003"} : QStringList());
    }

    void theBarFollowsTheItems() {
        GridRig rig(12);
        runSteps(rig, "hold 0; click 1; click 2; click 3; click 4");
        QCOMPARE(rig.barText(), QString("5 books selected | Select All"));
        QCOMPARE(rig.bar->panel()->buttonTexts(),
                 QStringList({"Select All", "Move", "Change Status", "Delete", "Confirm", "Cancel"}));

        QList<ContentItem> items = rig.items();
        items.removeAt(3);
        items.removeAt(1);
        rig.grid->updateContentGrid(rig.inputs(items));
        QTRY_COMPARE(rig.barText(), QString("3 books selected | Select All"));
        QVERIFY(rig.holder.selectionMode());

        // After books went, a Shift-click takes its range among those left
        // (from b004, now the third card).
        runSteps(rig, "shift 6");
        QCOMPARE(rig.barText(), QString("7 books selected | Select All"));
        // The anchor's book goes: a Shift-click is a plain click, never a
        // range past the end.
        items = items.mid(0, 6);
        rig.grid->updateContentGrid(rig.inputs(items));
        QTRY_COMPARE(rig.barText(), QString("6 books selected | Deselect All"));
        runSteps(rig, "shift 1");
        QCOMPARE(rig.barText(), QString("5 books selected | Select All"));
        // Every selected book goes.
        rig.grid->updateContentGrid(rig.inputs(rig.items().mid(9)));
        QTRY_COMPARE(rig.barText(), QString("none"));
        QVERIFY(!rig.holder.selectionMode());

        rig.grid->updateContentGrid(rig.inputs({}));
        QTRY_COMPARE(rig.barText(), QString("none"));
        QVERIFY(rig.grid->emptyPlaceholder()->isVisible());
        // Confirm leaves selection mode as Cancel does.
        rig.grid->updateContentGrid(rig.inputs(rig.items()));
        runSteps(rig, "hold 0");
        QTest::mouseClick(rig.bar->panel()->button("Confirm"), Qt::LeftButton);
        QTRY_COMPARE(rig.barText(), QString("none"));
    }

    void oneBarAtATimeOnTheWindowsOverlay() {
        GridRig rig(4);
        SelectionHolder other;
        SelectionBar second(&other, [&] { return rig.grid; }, [] { return 2; }, {});
        runSteps(rig, "hold 1");
        shell::OverlayHost* host = shell::OverlayHost::of(rig.window.get());
        QVERIFY(host);
        QCOMPARE(host->current(), rig.bar->panel());
        QCOMPARE(rig.bar->panel()->width(), rig.window->width() - 32);
        QCOMPARE(rig.bar->panel()->geometry().bottom(), rig.window->height() - 17);
        // Without a status action the bar has five buttons.
        QCOMPARE(second.buildContent().onChangeStatus, nullptr);
        other.setSelectionMode(true);
        QVERIFY(!rig.bar->isShown());
        QCOMPARE(SelectionBar::active(), &second);
        QCOMPARE(host->current(), second.panel());
        QCOMPARE(second.panel()->buttonTexts(), QStringList({"Select All", "Move", "Delete", "Confirm", "Cancel"}));
        other.setSelectionMode(false);
        QTRY_COMPARE(host->current(), nullptr);
    }

    // In a window with a sidebar the bar floats over the pages alone.
    void theBarKeepsOffTheSidebar() {
        QWidget window;
        window.resize(1280, 800);
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* sidebar = new QWidget(&window);
        sidebar->setFixedWidth(250);
        row->addWidget(sidebar);
        auto* pages = new shell::PageSwitcher(&window);
        row->addWidget(pages, 1);
        auto* view = new QWidget;
        pages->showPage(view);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SelectionHolder holder;
        SelectionBar bar(&holder, [&] { return view; }, [] { return 3; }, {});
        holder.setSelectionMode(true);
        QVERIFY(bar.isShown());
        QTRY_COMPARE(bar.panel()->geometry().left(), 250 + 16);
        QCOMPARE(bar.panel()->geometry().right(), 1280 - 17);
        QCOMPARE(bar.panel()->geometry().bottom(), 800 - 17);
        holder.setSelectionMode(false);
    }

    void oneOpenPerFourHundredMilliseconds() {
        GridRig rig(6);
        qint64 now = 1000000;
        rig.grid->setClock([&] { return now; });
        const QPoint second = rig.cardPoint(2);
        rig.click(1);
        QCOMPARE(rig.opened, QStringList{"b001"});
        // While the open runs, nothing else opens.
        QVERIFY(rig.grid->openGuard().opening);
        now += 500;
        QTest::mouseClick(rig.viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(rig.opened, QStringList{"b001"});
        // 100 ms after it, the guard is free again, but only 400 ms after the
        // last open does a click open.
        QTRY_VERIFY(!rig.grid->openGuard().opening);
        now = 1000000 + 300;
        rig.click(2);
        QCOMPARE(rig.opened, QStringList{"b001"});
        now = 1000000 + 400;
        rig.click(2);
        QCOMPARE(rig.opened, QStringList({"b001", "b002"}));

        // A double click opens once.
        rig.grid->setClock([] { return QDateTime::currentMSecsSinceEpoch(); });
        QTRY_VERIFY(!rig.grid->openGuard().opening);
        const QPoint p = rig.cardPoint(4);
        QTest::mouseClick(rig.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(rig.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(rig.viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(rig.opened, QStringList({"b001", "b002", "b004"}));
    }

    void aSelectionChangeRepaintsItsOwnCards() {
        GridRig rig(30);
        QSignalSpy spy(rig.grid->model(), &QAbstractItemModel::dataChanged);
        rig.hold(4);
        QTRY_VERIFY(rig.holder.selectionMode());
        // Entering selection mode redraws every card once.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(spy.at(0).at(1).toModelIndex().row(), rig.grid->model()->rowCount() - 1);
        spy.clear();
        rig.click(9);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toModelIndex().row(), 9);
        QCOMPARE(spy.at(0).at(1).toModelIndex().row(), 9);
        // Clicking it again within the debounce changes nothing in the end.
        spy.clear();
        const QPoint p = rig.cardPoint(12);
        QTest::mouseClick(rig.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseClick(rig.viewport(), Qt::LeftButton, {}, p);
        rig.waitPublished();
        QCOMPARE(spy.count(), 0);
    }

    void hoverShowsTheOptionsButtonAndTheTooltip() {
        GridRig rig(6);
        QTest::mouseMove(rig.viewport(), rig.cardPoint(2));
        QToolButton* options = rig.grid->optionsButton();
        QTRY_VERIFY(options->isVisible());
        QCOMPARE(options->toolTip(), QString("Book options"));
        QVERIFY(rig.grid->cardRect(2).contains(QRectF(options->geometry())));
        QCOMPARE(rig.grid->shownTooltip(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(rig.grid->shownTooltip(), QString("Title: Title b002"), 1500);
        // Tooltips turned off: none comes.
        rig.c->read(state::showTooltipsProvider).setByUser(false);
        QTest::mouseMove(rig.viewport(), rig.cardPoint(3));
        // The tooltip's delay runs on a plain timer: waiting it out (and a
        // little more) is the only way to see that none comes.
        QTest::qWait(kTooltipDelayMs + 200);
        QCOMPARE(rig.grid->shownTooltip(), QString());
        // In selection mode the card shows no button.
        rig.hold(2);
        QTRY_VERIFY(!options->isVisible());
    }

    // The space below the cards belongs to the scrolled content: the cards
    // reach the bottom edge while scrolling and keep the inset at the end.
    void theBottomInsetScrollsWithTheCards() {
        GridRig rig(20);
        ContentGridInputs in = rig.inputs(rig.items());
        in.insets = QMargins(24, 0, 24, 24);
        rig.grid->updateContentGrid(in);
        QListView* view = rig.grid->view();
        QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);
        QCOMPARE(rig.viewport()->geometry().bottom(), view->rect().bottom());
        QCOMPARE(rig.viewport()->geometry().left(), 24);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const QRect last = view->visualRect(rig.grid->model()->index(19));
        QCOMPARE(rig.viewport()->height() - (last.bottom() + 1), 24);
    }

    // Pressing a card that is only partly in view does not scroll the grid
    // under the pointer.
    void aClickOnAPartlyShownCardLeavesTheScrollAlone() {
        GridRig rig(20);
        QScrollBar* bar = rig.grid->view()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        const QRectF second = rig.grid->cardRect(4);
        QVERIFY(second.top() < rig.viewport()->height() && second.bottom() > rig.viewport()->height());
        const QPoint p(int(second.center().x()), int(second.top()) + 60);
        // Qt's own scrolling to the pressed cell waits for a double click, on
        // a timer of Qt's: only waiting that out shows that it never comes.
        const int settle = QApplication::doubleClickInterval() + 300;
        rig.hold(0);
        QTest::mouseClick(rig.viewport(), Qt::LeftButton, Qt::ShiftModifier, p);
        QTest::qWait(settle);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(rig.holder.selectedCount(), 5);
        rig.holder.leaveSelectionMode();
        rig.waitPublished();
        QTest::mouseClick(rig.viewport(), Qt::LeftButton, {}, p);
        QTest::qWait(settle);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(rig.opened, QStringList{"b004"});
    }

    // A short tooltip stays on one line; a long one wraps at its width.
    void theTooltipIsAsWideAsItsText() {
        GridRig rig(3, {}, {1000, 700}, [](HubLibrary& lib) {
            lib.db().execute("UPDATE content_metadatas SET title = 'The Fifth Dragon' WHERE id = 'b001'");
            lib.db().execute("UPDATE content_metadatas SET summary = ? WHERE id = 'b002'",
                             {QStringList(18, "summary").join(' ')});
        });
        QTest::mouseMove(rig.viewport(), rig.cardPoint(1));
        QTRY_COMPARE_WITH_TIMEOUT(rig.grid->shownTooltip(), QString("Title: The Fifth Dragon"), 1500);
        QLabel* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "bookTooltip") tip = qobject_cast<QLabel*>(w);
        QVERIFY(tip);
        const int line = tip->fontMetrics().lineSpacing();
        QVERIFY2(tip->height() < 2 * line + 16, qPrintable(QString::number(tip->height())));
        QVERIFY(tip->width() > tip->fontMetrics().horizontalAdvance("Title: The Fifth Dragon"));

        QTest::mouseMove(rig.viewport(), rig.cardPoint(2));
        QTRY_VERIFY_WITH_TIMEOUT(rig.grid->shownTooltip().contains("Summary: "), 1500);
        QCOMPARE(tip->width(), tip->maximumWidth());
        QVERIFY(tip->height() >= 3 * line);
    }

    void aDropShowsTheHostsOrder() {
        GridRig rig(5);
        QList<std::pair<int, int>> moves;
        int started = 0, ended = 0;
        rig.grid->onReorder = [&](int from, int to) { moves << std::pair{from, to}; };
        rig.grid->onReorderStarted = [&](int) { ++started; };
        rig.grid->onReorderEnded = [&] { ++ended; };
        const QStringList before = rig.grid->model()->itemIds();

        // A host that keeps its list: the card goes back.
        QVERIFY(rig.grid->model()->moveRow({}, 1, {}, 4));
        QCOMPARE(moves, (QList<std::pair<int, int>>{{1, 3}}));
        QTRY_COMPARE(ended, 1);
        QCOMPARE(rig.grid->reorderCounter(), 1);
        QCOMPARE(rig.grid->model()->itemIds(), before);

        // A host that takes the new order shows it.
        rig.grid->onReorder = [&](int from, int to) {
            QList<ContentItem> items = rig.grid->inputs().items;
            items.move(from, to);
            rig.grid->updateContentGrid(rig.inputs(items));
        };
        QVERIFY(rig.grid->model()->moveRow({}, 0, {}, 2));
        QTRY_COMPARE(ended, 2);
        QCOMPARE(rig.grid->model()->itemIds(), QStringList({"b001", "b000", "b002", "b003", "b004"}));
        // Onto itself is no move.
        QVERIFY(!rig.grid->model()->moveRow({}, 2, {}, 3));
        QCOMPARE(started, 0);
    }
};

QTEST_MAIN(GridTest)
#include "tst_grid.moc"
