#include "SnackBarRecorder.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Elevation.h"
#include "ui/widgets/SnackBar.h"

#include <QElapsedTimer>
#include <QGraphicsEffect>
#include <QLabel>
#include <QScreen>
#include <QtTest>
#include <memory>

using namespace penmark;
using namespace penmark::ui;

class SnackBarTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;

    QList<SnackBar*> shownBars() const {
        QList<SnackBar*> out;
        for (SnackBar* bar : m_window->findChildren<SnackBar*>())
            if (bar->isVisible()) out << bar;
        return out;
    }

    // What the window shows now: its backing store, as it was last painted,
    // not a fresh rendering.
    QImage onScreen() const { return m_window->screen()->grabWindow(m_window->winId()).toImage(); }

    // The bar's rectangle and its shadow around it, in the window.
    static QRect areaOf(const SnackBar* bar) {
        return bar->graphicsEffect()->boundingRectFor(QRectF(bar->rect())).toAlignedRect().translated(bar->pos());
    }

    // The points of the area where the two pictures differ, leaving out the
    // area of the bar that stays.
    static int changedPoints(const QImage& a, const QImage& b, const QRect& area, const QRect& kept = {}) {
        int changed = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (!kept.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) ++changed;
        return changed;
    }

private slots:
    void initTestCase() { ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    void init() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1280, 800);
        new SnackBarHost(m_window.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        m_window.reset();
        QCOMPARE(snackBarSink(), nullptr);
    }

    void aNewerMessageReplacesTheOneOnShow() {
        showSnackBar(QStringLiteral("Cover removed"));
        showSnackBar(QStringLiteral("Imported 3 document(s)."));
        const auto bars = shownBars();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first()->text(), QStringLiteral("Imported 3 document(s)."));
        // The older bar is gone, not merely hidden.
        QCOMPARE(m_window->findChildren<SnackBar*>().size(), 1);
        hideSnackBar();
        QVERIFY(shownBars().isEmpty());
    }

    void aMessageGoesAfterFourSeconds() {
        QElapsedTimer clock;
        clock.start();
        showSnackBar(QStringLiteral("No new files found"));
        QCOMPARE(shownBars().size(), 1);
        // Seen gone no sooner than 4 s after it came, and not long after.
        QTRY_VERIFY_WITH_TIMEOUT(shownBars().isEmpty(), 6000);
        QVERIFY2(clock.elapsed() >= kSnackBarMs, qPrintable(QString::number(clock.elapsed())));
    }

    void aReplacementGetsItsOwnTime() {
        auto* host = m_window->findChild<SnackBarHost*>();
        showSnackBar(QStringLiteral("first"));
        // Some of the first bar's time has gone: a replacement that went on
        // counting from it would be seen short.
        QTRY_VERIFY(host->remainingMs() <= kSnackBarMs - 300);
        showSnackBar(QStringLiteral("Reordering is only available in section view"), 2000);
        QVERIFY(host->remainingMs() > 1800 && host->remainingMs() <= 2000);
        showSnackBar(QStringLiteral("again"));
        QVERIFY(host->remainingMs() > 3800);
    }

    void theBarFloatsAtTheBottomCentre_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << QStringLiteral("Saved");
        QTest::newRow("long") << QStringLiteral("Imported 12 document(s) from ").append(QStringLiteral("x").repeated(300));
    }
    void theBarFloatsAtTheBottomCentre() {
        QFETCH(QString, text);
        showSnackBar(text);
        SnackBar* bar = shownBars().value(0);
        QVERIFY(bar);
        const QRect g = bar->geometry();
        QCOMPARE(g.bottom(), 800 - 1 - SnackBarHost::kMargin);
        QVERIFY(std::abs(g.center().x() - 640) <= 1);
        QVERIFY(g.width() >= SnackBarHost::kMinWidth && g.width() <= SnackBarHost::kMaxWidth);
        // A long text wraps inside the bar instead of leaving it.
        auto* label = bar->findChild<QLabel*>();
        QVERIFY(label->geometry().bottom() < bar->height());
        QVERIFY(label->height() >= label->heightForWidth(label->width()));

        // It stays at the bottom centre when the window changes size.
        m_window->resize(700, 500);
        QTRY_COMPARE(bar->geometry().bottom(), 500 - 1 - SnackBarHost::kMargin);
        QVERIFY(std::abs(bar->geometry().center().x() - 350) <= 1);
    }

    void theBarTakesTheInverseSurface() {
        showSnackBar(QStringLiteral("Path copied"));
        SnackBar* bar = shownBars().value(0);
        const ColorScheme& c = currentTheme().colors;
        const QImage image = m_window->grab(bar->geometry()).toImage();
        QCOMPARE(image.pixelColor(bar->width() - 4, bar->height() / 2), c.inverseSurface);
        // Corners of 12: the window shows through.
        QVERIFY(image.pixelColor(1, 1) != c.inverseSurface);
        QCOMPARE(bar->findChild<QLabel*>()->palette().color(QPalette::WindowText), c.onInverseSurface);
        QCOMPARE(elevationOf(bar), 4);
    }

    // The shadow reaches past the bar: where the bar was, the window shows
    // what it showed before, shadow and all gone, without a repaint of its own.
    void nothingIsLeftWhereABarWas_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("hidden") << QStringLiteral("hidden");
        QTest::newRow("its time over") << QStringLiteral("timed out");
        QTest::newRow("replaced by a narrower one") << QStringLiteral("replaced");
        QTest::newRow("hidden after the window shrank") << QStringLiteral("resized");
    }
    void nothingIsLeftWhereABarWas() {
        QFETCH(QString, how);
        if (how == QStringLiteral("resized")) {
            m_window->resize(900, 600);
            // The picture to compare with is the window as painted at its new size.
            QTRY_COMPARE(onScreen().size(), m_window->size() * m_window->devicePixelRatio());
        }
        const QImage before = onScreen();
        showSnackBar(how == QStringLiteral("replaced") ? QStringLiteral("Imported 12 document(s) into the library")
                                                       : QStringLiteral("Saved"),
                     how == QStringLiteral("timed out") ? 300 : kSnackBarMs);
        SnackBar* bar = shownBars().value(0);
        QVERIFY(bar);
        QRect area = areaOf(bar);
        // The shadow is seen outside the bar itself.
        QTRY_VERIFY(changedPoints(before, onScreen(), area, bar->geometry()) > 0);

        if (how == QStringLiteral("resized")) {
            m_window->resize(700, 500);
            QTRY_COMPARE(bar->geometry().bottom(), 500 - 1 - SnackBarHost::kMargin);
            QTRY_VERIFY(changedPoints(before, onScreen(), areaOf(bar), bar->geometry()) > 0);
            area = areaOf(bar);
        }
        if (how == QStringLiteral("replaced")) {
            showSnackBar(QStringLiteral("Saved"));
            SnackBar* newer = shownBars().value(0);
            QVERIFY(newer && areaOf(newer).width() < area.width());
            QTRY_COMPARE(changedPoints(before, onScreen(), area, areaOf(newer)), 0);
        }
        if (how != QStringLiteral("timed out")) hideSnackBar();
        QTRY_VERIFY(shownBars().isEmpty());
        QTRY_COMPARE(changedPoints(before, onScreen(), area), 0);
    }

    void theSeamReachesWhoeverIsBound() {
        SnackBarRecorder recorder;
        showSnackBar(QStringLiteral("Reorganized 2 existing book(s) into categories"));
        hideSnackBar();
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Reorganized 2 existing book(s) into categories")});
        QCOMPARE(recorder.shown.first().durationMs, kSnackBarMs);
        QCOMPARE(recorder.hides, 1);
        QVERIFY(shownBars().isEmpty());
    }
};

QTEST_MAIN(SnackBarTest)
#include "tst_snack_bar.moc"
