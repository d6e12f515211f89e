/*
 * Builds a working grid for a test, from the database up to a shown window. The constructor goes
 * in a fixed order: rows are written, the hub loads them, the grid takes the section's items, and
 * the window is shown last. Grid and selection bar share one holder, through which a selection
 * made on the cards reaches the bar. Tests act through click and hold and change the list with
 * inputs and updateContentGrid. The selection is published with a delay, so waitPublished belongs
 * between an action and a check of the holder.
 */
#pragma once

// A grid over the books of one section of a real library, shown in a
// window with the selection bar of its view.

#include "HubFixture.h"
#include "app/hub/HubProviders.h"
#include "app/state/Providers.h"
#include "library/grid/ContentGrid.h"
#include "library/grid/SelectionBar.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace penmark::test {

struct GridRig {
    // The order of the members matters, since they are destroyed from the last to the first: the
    // model tester and the bar go before the window that owns the grid, and the holder, container
    // and library outlive them. The callbacks capture this, so a rig must stay where it was built.
    HubLibrary lib;
    std::unique_ptr<state::Container> c;
    grid::SelectionHolder holder;
    std::unique_ptr<QWidget> window;
    grid::ContentGrid* grid = nullptr;
    std::unique_ptr<grid::SelectionBar> bar;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QStringList opened;

    // books "b000", "b001"... in section "s"; prepare may add rows of its
    // own before the hub loads.
    explicit GridRig(int books, QList<state::Override> overrides = {}, const QSize& size = {1000, 700},
                     const std::function<void(HubLibrary&)>& prepare = {}) {
        lib.section("s", "Poems");
        for (int i = 0; i < books; ++i) {
            // Padded to three digits, so the ids sort like their positions: 7 gives "b007". From
            // 1000 on they grow a digit and no longer do.
            const QString id = QStringLiteral("b%1").arg(i, 3, 10, QChar('0'));
            lib.book(id);
            lib.link("s", id, i);
        }
        if (prepare) prepare(lib);
        overrides << state::overrideDatabase(lib.db());
        c = std::make_unique<state::Container>(overrides);
        // The first read queues the hub's first load.
        ContentHubNotifier& hub = c->read(state::contentHubProvider);
        QTRY_COMPARE(hub.loadStatus(), ContentHubNotifier::LoadStatus::loaded);
        hub.loadSection("s");

        window = std::make_unique<QWidget>();
        window->resize(size);
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        grid = new grid::ContentGrid(*c, holder, window.get());
        column->addWidget(grid);
        // Attached before the first list is set, so the model's signals for that first fill are
        // checked too. A broken model rule is reported as a test failure.
        tester = std::make_unique<QAbstractItemModelTester>(grid->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid->setLightboxOpener([this](const LightboxView& v) { opened << v.item.id; });
        grid->updateContentGrid(inputs(items()));
        // The bar asks for the grid and the item count through callbacks, so it sees the list of
        // the moment. Its three actions do nothing here.
        bar = std::make_unique<grid::SelectionBar>(
            &holder, [this] { return grid; }, [this] { return int(grid->inputs().items.size()); },
            grid::SelectionBar::Actions{[] {}, [] {}, [] {}});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    QList<ContentItem> items() const { return sectionItems(c->read(state::contentHubProvider).state(), "s"); }

    grid::ContentGridInputs inputs(const QList<ContentItem>& list, double cardSize = 260) const {
        grid::ContentGridInputs in;
        in.scopeId = "s";
        in.items = list;
        in.orderedSectionIds = {"s"};
        in.sectionTitles = {{"s", "Poems"}};
        in.cardSize = cardSize;
        return in;
    }

    // The centre of a card's cover, scrolled into view.
    QPoint cardPoint(int row, QPointF offset = {0.5, 0.5}) {
        grid->view()->scrollTo(grid->model()->index(row));
        QCoreApplication::processEvents();
        const QRectF r = grid->cardRect(row);
        // Covers are three wide to four high: a card 150 wide has a cover 200 high, and the
        // default offset lands 100 below its top.
        const double coverHeight = r.width() / 0.75;
        return QPointF(r.left() + r.width() * offset.x(), r.top() + coverHeight * offset.y()).toPoint();
    }
    QWidget* viewport() const { return grid->view()->viewport(); }

    // Does not wait for the selection to be published, unlike hold().
    void click(int row, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(viewport(), Qt::LeftButton, mods, cardPoint(row));
    }
    void hold(int row) {
        const QPoint p = cardPoint(row);
        // The spy is set up before the press so the signal cannot be missed, and it waits up to
        // four times the long-press time. The release comes at the same point, so the pointer
        // never moves.
        QSignalSpy held(qobject_cast<grid::GridView*>(grid->view()), &grid::GridView::cardLongPressed);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, p);
        QVERIFY(held.wait(grid::kLongPressMs * 4));
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, p);
        waitPublished();
    }
    // Until the grid's selection has reached the holder, and the cards.
    void waitPublished() {
        // An empty queue alone is not enough: the holder must match the grid's selection in ids
        // and mode, and the cards' look must match the holder.
        QTRY_VERIFY(!grid->selection()->publishPending() &&
                    holder.selectedIds() == grid->selection()->selectedIds() &&
                    holder.selectionMode() == grid->selection()->selectionMode() &&
                    grid->look().selectionMode == holder.selectionMode() &&
                    grid->look().selected == holder.selectedIds());
    }

    // The bar's label, or "none" when no bar is shown.
    QString barText() const {
        if (!bar->isShown()) return QStringLiteral("none");
        return bar->panel()->label() + " | " + bar->panel()->buttonTexts().first();
    }
};

} // namespace penmark::test
