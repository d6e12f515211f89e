/*
 * Checks where pieces floating over the main window are placed, how they stack and how long they
 * live. A shown AppRoot supplies the snack bar host and the OverlayHost, and the tests compare
 * real geometry or ask which direct child of the window is topmost at a point. The placement
 * arithmetic is also tested alone, through overlayGeometry, without a window. Removed pieces are
 * held in QPointers, which turn null on deletion, and the QTRY macros give the event loop time to
 * get there.
 */
#include "app/shell/AppRoot.h"
#include "app/shell/OverlayHost.h"
#include "app/shell/ShellLayout.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/CardFrame.h"
#include "ui/widgets/SnackBar.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

namespace {

// A floating bar of a fixed preferred size.
class Bar : public QFrame {
public:
    explicit Bar(QSize size) : m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

// The direct child of the window that is topmost at a point.
QWidget* topmostAt(QWidget& window, QPoint at) {
    // childAt gives the deepest visible child, such as a label inside a message, so the loop
    // climbs until the parent is the window itself. The result is null where no child covers the
    // point.
    QWidget* w = window.childAt(at);
    while (w && w->parentWidget() != &window) w = w->parentWidget();
    return w;
}

} // namespace

using namespace penmark;
using namespace penmark::shell;
using namespace penmark::ui;

// What floats over the main window: the short messages and the overlay layer.
class OverlaysTest : public QObject {
    Q_OBJECT
private slots:
    // The theme manager is shared by the whole process, so mode and scale are fixed once, before a
    // test builds widgets.
    void initTestCase() { ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    void shortMessagesShowOnTheMainWindowWhileItLives() {
        {
            // The inner block ends the window's life before the checks on the sink below.
            AppRoot root;
            root.resize(1280, 800);
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            showSnackBar(QStringLiteral("Imported 2 document(s)."));
            SnackBar* bar = root.snackBars()->current();
            QVERIFY(bar);
            QVERIFY(bar->isVisible());
            QCOMPARE(bar->parentWidget(), &root);
            QCOMPARE(bar->text(), QStringLiteral("Imported 2 document(s)."));
            // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the
            // extra 1 beside the margin.
            QCOMPARE(bar->geometry().bottom(), 800 - 1 - SnackBarHost::kMargin);
        }
        // A message after the window is gone goes nowhere.
        QCOMPARE(snackBarSink(), nullptr);
        // With no sink left the call has nothing to deliver to; the test passes if it simply
        // returns.
        showSnackBar(QStringLiteral("late"));
    }

    void placementAlignsWithinTheMargins_data() {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        const int bottomCentre = int(Qt::AlignBottom | Qt::AlignHCenter);
        // In a 1280 by 800 window, x is (1280 - 600) / 2 = 340 and y is 800 - 16 - 64 = 720.
        QTest::newRow("bottom centre") << bottomCentre << QSize(600, 64) << QRect(340, 720, 600, 64);
        QTest::newRow("top left") << int(Qt::AlignTop | Qt::AlignLeft) << QSize(200, 40) << QRect(16, 16, 200, 40);
        // A preferred width of 2000 is cut to the window less both margins, 1280 - 32 = 1248,
        // while the height stays.
        QTest::newRow("wider than the window") << bottomCentre << QSize(2000, 64) << QRect(16, 720, 1248, 64);
    }
    void placementAlignsWithinTheMargins() {
        QFETCH(int, alignment);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        Bar bar(size);
        OverlayPlacement placement;
        placement.alignment = Qt::Alignment(alignment);
        QCOMPARE(overlayGeometry(QSize(1280, 800), bar, placement), expected);
    }

    // A piece placed over the pages keeps off the sidebar, at any window size.
    void aPieceOverThePagesLeavesTheSidebarFree() {
        AppRoot root;
        root.resize(1280, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        OverlayHost* host = OverlayHost::of(root.shell());
        QWidget* pages = root.shell()->pageSwitcher();
        QWidget* sidebar = root.shell()->sidebar();
        // Pages and sidebar sit at different depths in the tree, so both are mapped to root
        // coordinates, the ones the bar's geometry uses.
        const auto rectIn = [&](QWidget* w) { return QRect(w->mapTo(&root, QPoint(0, 0)), w->size()); };
        QVERIFY(rectIn(sidebar).width() > 0);
        // The preferred width of 4000 exceeds both window sizes below, so the bar must be cut to
        // the area of the pages and would reach over the sidebar if the whole window were used.
        QPointer<Bar> bar = new Bar(QSize(4000, 64));
        OverlayPlacement placement;
        placement.area = pages;
        host->show(bar, placement);
        for (const QSize size : {QSize(1280, 800), QSize(900, 700)}) {
            root.resize(size);
            const QRect area = rectIn(pages);
            // The 1 turns the inclusive bottom() into the edge just past the area; then come the
            // margin of 16 and the height of 64.
            QTRY_COMPARE(bar->geometry(), QRect(area.left() + 16, area.bottom() + 1 - 16 - 64, area.width() - 32, 64));
            QVERIFY(!bar->geometry().intersects(rectIn(sidebar)));
        }
        host->hide();
    }

    void theOverlayShowsOnePieceAtATimeOverThePage() {
        AppRoot root;
        root.resize(1280, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        OverlayHost* host = OverlayHost::of(root.shell());
        QVERIFY(host);
        QCOMPARE(host, root.overlay());

        QPointer<Bar> first = new Bar(QSize(600, 64));
        host->show(first);
        QCOMPARE(host->current(), first.data());
        QCOMPARE(first->geometry(), QRect(340, 720, 600, 64));
        QCOMPARE(topmostAt(root, first->geometry().center()), first.data());

        QPointer<Bar> second = new Bar(QSize(400, 64));
        // Showing a second piece replaces the first without a hide() in between. The first must be
        // out of sight at once, but its deletion may come later, so that is waited for.
        host->show(second);
        QCOMPARE(host->current(), second.data());
        QVERIFY(!first || !first->isVisible());
        QTRY_VERIFY(!first);
        // Taking away a piece that is not the one on show changes nothing.
        Bar stranger(QSize(10, 10));
        // hide() with an argument acts only if that piece is the current one, and its result says
        // whether it did.
        QVERIFY(!host->hide(&stranger));
        QCOMPARE(host->current(), second.data());

        root.resize(1000, 700);
        // The piece is placed again after a resize: (1000 - 400) / 2 = 300 and 700 - 16 - 64 =
        // 620.
        QTRY_COMPARE(second->geometry(), QRect(300, 620, 400, 64));

        QVERIFY(host->hide(second));
        QVERIFY(!host->current());
        QTRY_VERIFY(!second);
    }

    void thePieceStaysBelowDialogsAndShortMessages() {
        AppRoot root;
        root.resize(1280, 800);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        OverlayHost* host = root.overlay();
        auto* bar = new Bar(QSize(1248, 120));
        host->show(bar);
        showSnackBar(QStringLiteral("Cover removed"));
        SnackBar* message = root.snackBars()->current();
        QCOMPARE(topmostAt(root, message->geometry().center()), message);
        hideSnackBar();
        // The bar spans x 16 to 1263 and y 664 to 783, so this point lies inside it and shows it
        // once the message is hidden.
        QCOMPARE(topmostAt(root, QPoint(640, 700)), bar);

        // A bar shown while a dialog is open stays under the dialog's layer.
        QWidget* layer = AdaptiveDialogPresenter::open(QStringLiteral("Move Sections to Page"), &root,
                                                       new QLabel(QStringLiteral("x")), {},
                                                       [](const std::optional<QVariant>&) {});
        // This replaces the first bar while the layer is open, so raising the new piece to the
        // very top would put it over the dialog.
        auto* later = new Bar(QSize(600, 64));
        host->show(later);
        QCOMPARE(topmostAt(root, later->geometry().center()), layer);
        AdaptiveDialogPresenter::closeFrom(layer);
        QCOMPARE(topmostAt(root, later->geometry().center()), later);
    }
};

QTEST_MAIN(OverlaysTest)
#include "tst_overlays.moc"
