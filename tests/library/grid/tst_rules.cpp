// The grid's rules without widgets: the column layout, the tooltip and title
// texts, the selection labels, the badge scale and the card-build monitor.
#include "library/grid/CardRules.h"
#include "library/grid/GridLayout.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::grid;

class RulesTest : public QObject {
    Q_OBJECT
private slots:
    // The expected columns are as many as fit at 0.75 of the card size with gaps of 12 between
    // them, from 1 up to 20, and the cards then share the width left by the gaps. For 1000 at 260,
    // four columns leave (1000 - 36) / 4 = 241. At 402 two cards get exactly the least width of
    // 195; at 401 they would get 194.5, so one card takes it all.
    void columnsFitTheWidth_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("cardSize");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("itemWidth");
        // Five columns would be 190.4 wide, below 0.75 x 260 = 195.
        QTest::newRow("1000 at 260") << 1000.0 << 260.0 << 4 << 241.0;
        QTest::newRow("exactly one card") << 195.0 << 260.0 << 1 << 195.0;
        // One column is the floor, so the card may become narrower than the least width of 195
        // here.
        QTest::newRow("narrower than one card") << 120.0 << 260.0 << 1 << 120.0;
        QTest::newRow("two just fit") << 402.0 << 260.0 << 2 << 195.0;
        QTest::newRow("two just miss") << 401.0 << 260.0 << 1 << 401.0;
        QTest::newRow("wide window stops at 20") << 20000.0 << 200.0 << 20 << (20000.0 - 19 * 12) / 20;
        // The least width of 150 and the cap of twenty meet here: 3000 for the cards and 228 for
        // the gaps.
        QTest::newRow("twenty exactly") << 20 * 150.0 + 19 * 12 << 200.0 << 20 << 150.0;
        QTest::newRow("large cards") << 1000.0 << 600.0 << 2 << 494.0;
    }
    void columnsFitTheWidth() {
        QFETCH(double, width);
        QFETCH(double, cardSize);
        QFETCH(int, columns);
        QFETCH(double, itemWidth);
        GridLayout l = GridLayout::forCardSize(cardSize);
        QVERIFY(computeCardGrid(l, width));
        QCOMPARE(l.columns, columns);
        QCOMPARE(l.itemWidth, itemWidth);
        // The height follows from the width found, not from the card size: 241 / 0.75 + 48 is
        // about 369.33.
        QCOMPARE(l.itemHeight, itemWidth / 0.75 + 48);
    }

    void smallChangesKeepTheLayout() {
        GridLayout l = GridLayout::forCardSize(260);
        QVERIFY(computeCardGrid(l, 1000));
        QVERIFY(qAbs(l.itemHeight - 369.333) < 0.001);
        // A false return means the layout was left as it was, lastWidth included. The next width
        // is thus compared with the last one measured: 1000.6 is only 0.2 from this call but 0.6
        // from 1000, and measures again. Small changes in a row cannot add up unnoticed.
        QVERIFY(!computeCardGrid(l, 1000.4));
        QCOMPARE(l.lastWidth, 1000.0);
        QVERIFY(computeCardGrid(l, 1000.6));
        QCOMPARE(l.lastWidth, 1000.6);
        // A new card size measures again at the same width.
        l.cardSize = 200;
        QVERIFY(computeCardGrid(l, 1000.6));
        // The least width is now 150, so six cards and five gaps need 960, while a seventh would
        // bring it to 1122.
        QCOMPARE(l.columns, 6);
    }

    void tooltipText_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("text");
        const QString s150(150, 'a');
        QTest::newRow("summary of 150 stays whole")
            << "Book" << s150 << QStringList() << "Title: Book\nSummary: " + s150;
        QTest::newRow("summary of 151 is cut") << "Book" << s150 + "b" << QStringList()
                                               << "Title: Book\nSummary: " + s150 + "...";
        QTest::newRow("summary trimmed first") << "Book" << "  short  " << QStringList() << "Title: Book\nSummary: short";
        // The title keeps its outer spaces, unlike the summary, though a title of nothing but
        // spaces is left out altogether.
        QTest::newRow("tags joined") << " Book " << "" << QStringList{"a", "b"} << "Title:  Book \nTags: a, b";
        QTest::newRow("no tags, blank title") << "  " << "x" << QStringList() << "Summary: x";
        QTest::newRow("nothing") << "" << "   " << QStringList() << "";
    }
    void tooltipText() {
        QFETCH(QString, title);
        QFETCH(QString, summary);
        QFETCH(QStringList, tags);
        QFETCH(QString, text);
        ContentItem b;
        b.title = title;
        // An empty column leaves the member unset, so these rows cover a book without summary or
        // tags. The blank summary of three spaces is set, and must still give no line.
        if (!summary.isEmpty()) b.summary = summary;
        if (!tags.isEmpty()) b.tags = tags;
        QCOMPARE(bookTooltipText(b), text);
    }

    void hiddenExtensions_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("document type") << "My Book.docx" << "My Book";
        QTest::newRow("only the last extension") << "Chapter.final.txt" << "Chapter.final";
        QTest::newRow("no dot") << "Notes" << "Notes";
        QTest::newRow("a dot in the title") << "Dr. Who" << "Dr. Who";
        QTest::newRow("not a document type") << "Version 2.5" << "Version 2.5";
        QTest::newRow("any letter case") << "Draft.PDF" << "Draft";
        QTest::newRow("a slash stays") << "Part 1/2.md" << "Part 1/2";
        // Cutting here would leave no title at all, so the name stays whole.
        QTest::newRow("only an extension") << ".txt" << ".txt";
    }
    void hiddenExtensions() {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QCOMPARE(bookTitleText(title, true), shown);
        QCOMPARE(bookTitleText(title, false), title);
    }

    void selectionLabels() {
        QCOMPARE(selectionCountLabel(1), QString("1 book selected"));
        QCOMPARE(selectionCountLabel(2), QString("2 books selected"));
        // Zero takes the plural, and the noun is "book" unless another is passed.
        QCOMPARE(selectionCountLabel(0, "section"), QString("0 sections selected"));
        QCOMPARE(toggleAllLabel(3, 3), QString("Deselect All"));
        QCOMPARE(toggleAllLabel(3, 4), QString("Select All"));
        // Equal counts mean that everything is selected, except when there is nothing to select.
        QCOMPARE(toggleAllLabel(0, 0), QString("Select All"));
    }

    void badgeScaleAndAccent() {
        // Size 260 is the scale's 1.0. Half of it gives 0.7 rather than 0.5 and twice of it 1.5
        // rather than 2, so the scale is held between bounds.
        QCOMPARE(statusBadgeScale(130), 0.7);
        QCOMPARE(statusBadgeScale(520), 1.5);
        QCOMPARE(statusBadgeScale(260), 1.0);
        QVERIFY(!badgeStatus("empty"));
        QVERIFY(!badgeStatus("drafitng"));
        QCOMPARE(*badgeStatus("onHold"), WritingStatus::onHold);

        const QColor blue(33, 150, 243);
        // The same blue stands in for a missing map, an unreadable colour, a null entry and an
        // absent key.
        QCOMPARE(cardAccentColor("s", std::nullopt), blue);
        OptionalTextMap colors{{"s", QString("#FF5722")}, {"t", QString("not a colour")}, {"u", std::nullopt}};
        QCOMPARE(cardAccentColor("s", colors), QColor(255, 87, 34));
        QCOMPARE(cardAccentColor("t", colors), blue);
        QCOMPARE(cardAccentColor("u", colors), blue);
        QCOMPARE(cardAccentColor("v", colors), blue);
    }

    // The total reported is one more than the builds in the loop: 101 give 102, while 99 make a
    // round hundred and stay unreported.
    void buildFloodIsReportedWhenItsWindowCloses_data() {
        QTest::addColumn<int>("builds");
        QTest::addColumn<int>("reported");
        QTest::newRow("101 more builds") << 101 << 102;
        QTest::newRow("99 more builds") << 99 << 0;
    }
    void buildFloodIsReportedWhenItsWindowCloses() {
        QFETCH(int, builds);
        QFETCH(int, reported);
        CardBuildMonitor m;
        // The first build only opens the window.
        QVERIFY(!m.note(1000));
        QCOMPARE(m.count(), 0);
        // Up to 100 ms after its start the window stays open.
        for (int i = 0; i < builds; ++i) QVERIFY(!m.note(1000 + (i == builds - 1 ? 100 : i % 100)));
        // This build comes 101 ms after the window opened, the first one past its 100. A flood is
        // told by the build that closes the window, so the calls in the loop return nothing
        // however many they are.
        const auto flood = m.note(1101);
        if (reported) {
            QVERIFY(flood);
            QCOMPARE(flood->totalBuilds, reported);
            QCOMPARE(flood->windowMs, qint64(101));
        } else {
            QVERIFY(!flood);
        }
        // The late build opened a new window.
        QCOMPARE(m.count(), 0);
    }
};

QTEST_MAIN(RulesTest)
#include "tst_rules.moc"
