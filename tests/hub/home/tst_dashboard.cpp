/*
 * Checks the home page's dashboard as live widgets over a container with its own library. The
 * statistics tests don't fill the library: they publish a hand-built hub state, mostly from
 * loadedState(), and look at what the dashboard makes of it. Tests that measure geometry show the
 * widget, wait for it to be exposed and then use the QTRY checks, as layouts settle in the event
 * loop. The theme is shared by the whole program, so init() sets the scale back to 1.0 before each
 * test, whatever the one before it applied.
 */
#include "HubStates.h"
#include "SnackBarRecorder.h"
#include "TestLibrary.h"

#include "app/hub/HubProviders.h"
#include "app/shell/HomeEntries.h"
#include "app/state/Providers.h"
#include "data/db/Errors.h"
#include "data/hub/HubIds.h"
#include "hub/home/HomeDashboard.h"
#include "hub/home/HomeFooter.h"
#include "hub/home/HomePage.h"
#include "hub/home/LibraryStatsPanel.h"
#include "hub/home/LibraryStatsPlaceholder.h"
#include "hub/home/QuickActionsSection.h"
#include "hub/home/StatTile.h"
#include "hub/home/StatusCountChip.h"
#include "hub/home/WelcomePanel.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/QuickActionCard.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::hub;

namespace {

// The search goes through the whole subtree, so labels of nested panels are included, hidden ones
// as well.
QStringList labelTexts(const QWidget* w) {
    QStringList out;
    for (const QLabel* l : w->findChildren<QLabel*>()) out << l->text();
    return out;
}

// A loaded hub state of section lists; every book has the words and status
// given in its own tallies.
ContentHubState loadedState(const QList<std::pair<QString, QStringList>>& sections,
                            const QHash<QString, std::pair<qint64, WritingStatus>>& books) {
    ContentTallies tallies;
    // Sections and tallies are independent: a book that is listed in a section but has no entry in
    // books gets no tally here.
    for (auto it = books.begin(); it != books.end(); ++it) tallies.insert(it.key(), {it->first, it->second});
    ContentHubState s = test::stateOfSections(sections, tallies);
    s.isLoaded = true;
    return s;
}

// What breaks the tiles' shared height or their inner gaps (icon, 12,
// title, 8, description; the tallest ends 16 below it); empty when none.
QString tileFaults(const QList<ui::QuickActionCard*>& cards) {
    // Needs at least one card, because the first one sets the height the others are compared with.
    // Faults are collected rather than returned one by one, so a failed comparison prints them
    // together.
    QStringList faults;
    int contentBottom = 0;
    for (const ui::QuickActionCard* c : cards) {
        if (c->height() != cards[0]->height())
            faults << QString("heights %1, %2").arg(cards[0]->height()).arg(c->height());
        const QRect icon = c->findChild<ui::icons::IconLabel*>()->geometry();
        const QRect title = c->findChild<QLabel*>("quick_action_title")->geometry();
        const QRect description = c->findChild<QLabel*>("quick_action_description")->geometry();
        if (icon.top() != 16) faults << c->title() + " icon at " + QString::number(icon.top());
        // QRect::bottom() is the last row inside the rectangle, hence the - 1: an icon with top 16
        // and height 24 has bottom 39, and a title at 52 gives 52 - 39 - 1 = 12.
        if (title.top() - icon.bottom() - 1 != 12) faults << c->title() + " title gap";
        if (description.top() - title.bottom() - 1 != 8) faults << c->title() + " description gap";
        // Keeps the lowest end of a description over the cards. Only the tallest card has exactly
        // 16 left below its text; a shorter description in a card of the same height leaves more.
        contentBottom = std::max(contentBottom, description.bottom() + 1);
    }
    const int bottomPadding = cards[0]->height() - contentBottom;
    if (bottomPadding != 16) faults << "bottom padding " + QString::number(bottomPadding);
    return faults.join("; ");
}

} // namespace

class TestDashboard : public QObject {
    Q_OBJECT

private slots:
    // The program's style sheet: the cards' fonts come from it.
    void init() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    // The home page's dashboard: texts, the tutorial button, the two cards
    // at the tile width of the window and of one height.
    void homePageTextsAndTileWidths_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("tile");
        // The narrower window has the wider tile, 218 against 200, so a tile width fixed for both
        // windows would fail one of the rows.
        QTest::newRow("1280") << 1280 << 200;
        QTest::newRow("500") << 500 << 218;
    }
    void homePageTextsAndTileWidths() {
        QFETCH(int, window);
        QFETCH(int, tile);
        TestLibrary lib;
        state::Container root({state::overrideDatabase(lib.db())});
        int tutorials = 0;
        // The callback only counts, which lets the test tell one call for a click from none or
        // several.
        HomePage page(root, [&tutorials](QWidget*) { ++tutorials; });
        page.resize(window, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        HomeDashboard* d = page.dashboard();
        const QStringList texts = labelTexts(d);
        for (const char* t : {"Welcome to Penmark",
                              "Your creative companion for writing, organizing, and publishing your stories.",
                              "Quick Actions", "Book Hub", "View your book library and projects.", "Settings",
                              "Configure your workspace preferences.", "Made with", "for writers."})
            QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
        QCOMPARE(d->findChild<HomeFooter*>()->accessibleName(), QString("Made with love for writers"));
        QToolButton* tutorial = d->welcome()->tutorialButton();
        QVERIFY(tutorial);
        QCOMPARE(tutorial->toolTip(), QString("View Tutorial"));
        tutorial->click();
        QCOMPARE(tutorials, 1);
        const QList<ui::QuickActionCard*> cards = d->quickActions()->cards();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[1]->accessibleName(), QString("Settings: Configure your workspace preferences."));
        // The width is waited for because tileFaults() reads plain geometry: before the layout has
        // run, its gaps and heights would mean nothing.
        for (ui::QuickActionCard* c : cards) QTRY_COMPARE(c->width(), tile);
        QCOMPARE(tileFaults(cards), QString());
        // A larger type wraps the descriptions anew.
        const QLabel* title = cards[0]->findChild<QLabel*>("quick_action_title");
        // Taken before the scale changes. The title growing past this height shows that the new
        // font has reached the cards; without that wait the next check could pass on the old
        // layout.
        const int titleHeight = title->height();
        ui::ThemeManager::instance().apply(ThemeMode::light, 1.4);
        QTRY_VERIFY(title->height() > titleHeight);
        QTRY_COMPARE(tileFaults(cards), QString());

        // "Book Hub" shows the hub.
        QTest::mouseClick(cards[0], Qt::LeftButton);
        // Read with no wait, so the destination has to change while the click is being handled.
        QCOMPARE(root.value(state::navigationControllerProvider), Destination::bookHub);
    }

    void outsideTheHomePageThereAreNoActionsNorTutorial() {
        TestLibrary lib;
        state::Container root({state::overrideDatabase(lib.db())});
        // Built straight on the container and never shown: whether the actions and the tutorial
        // button exist is settled in the constructor.
        HomeDashboard d(root);
        QVERIFY(!d.quickActions());
        QVERIFY(!d.welcome()->tutorialButton());
    }

    void actionMessages() {
        SnackBarRecorder said;
        const shell::HomeEntry hub = shell::homePageEntries()[0];
        // With an empty action map the entry still gets its card, and a click falls back to a
        // message made from the entry's title.
        QuickActionsSection none({hub}, {});
        none.cards()[0]->click();
        QCOMPARE(said.texts(), QStringList{"Book Hub coming soon!"});
        // Throws in the call itself, before there is a QFuture to hand back, so this covers an
        // action that fails at once. The text of the error has to reach the message.
        const shell::HomeActions failing{{hub.id, [](QWidget*) -> QFuture<void> { throw PenmarkError("no hub"); }}};
        QuickActionsSection broken({hub}, failing);
        broken.cards()[0]->click();
        QCOMPARE(said.texts().last(), QString("Action failed: no hub"));
    }

    // A placeholder until the hub has loaded, then the figures of its state.
    // The column spans the width up to 1200, centred, whatever its content:
    // the statistics arriving do not change it.
    void columnSpansTheWidth_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("column");
        // 1000 - 48 = 952 is below the limit, so the column takes what the window leaves; 1400 -
        // 48 = 1352 is above it, so 1200 applies.
        QTest::newRow("1000") << 1000 << 1000 - 48;
        QTest::newRow("1400") << 1400 << 1200;
    }
    void columnSpansTheWidth() {
        QFETCH(int, window);
        QFETCH(int, column);
        TestLibrary lib;
        state::Container root({state::overrideDatabase(lib.db())});
        auto& hub = root.read(state::contentHubProvider);
        // The current state is copied, marked as not loaded and published before the dashboard is
        // built, so the first measurement is made without the statistics, however far the
        // library's own loading has come.
        ContentHubState notLoaded = hub.state();
        notLoaded.isLoaded = false;
        hub.publishHubState(notLoaded);
        HomeDashboard d(root);
        d.resize(window, 2000);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const auto spans = [&d, column] {
            const QWidget* c = d.welcome()->parentWidget();
            const int left = c->x();
            // geometry().right() is the last column inside the widget, hence the - 1. A column of
            // 1200 in a viewport of 1400 leaves 100 on either side; an odd remainder can't be
            // halved, so the sides may differ by 1.
            const int right = d.viewport()->width() - c->geometry().right() - 1;
            return c->width() == column && std::abs(left - right) <= 1;
        };
        QTRY_VERIFY(spans());
        // The same measurement is repeated with other content. The wait for stats() comes between,
        // as otherwise the second spans() could pass on the layout from before the publish.
        hub.publishHubState(loadedState({{"s1", {"a"}}}, {{"a", {10, WritingStatus::idea}}}));
        QTRY_VERIFY(d.stats());
        QTRY_VERIFY(spans());
    }

    // The three figures share the row equally, in a narrow window too, and
    // none cuts its value or a word of its label.
    void statTilesShareTheRow_data() {
        QTest::addColumn<int>("width");
        // The widths are for the dashboard alone, which is built here without a page around it:
        // 1280 - 240 - 56 = 984 and 500 - 80 - 56 = 364.
        QTest::newRow("1280 window") << 1280 - 240 - 56;
        QTest::newRow("500 window") << 500 - 80 - 56;
    }
    void statTilesShareTheRow() {
        QFETCH(int, width);
        TestLibrary lib;
        state::Container root({state::overrideDatabase(lib.db())});
        auto& hub = root.read(state::contentHubProvider);
        // Only "a" has a tally, and its 1,250,000 words give the words tile a large figure to fit.
        // The other books are there to fill the three sections.
        hub.publishHubState(loadedState({{"s1", {"a", "b"}}, {"s2", {"c"}}, {"s3", {"d"}}},
                                        {{"a", {1'250'000, WritingStatus::idea}}}));
        HomeDashboard d(root);
        d.resize(width, 900);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTRY_VERIFY(d.stats());
        const QList<StatTile*> tiles = {d.stats()->totalBooks(), d.stats()->sections(), d.stats()->totalWords()};
        // Measures anew on each call, so QTRY_COMPARE can repeat it until the layout has settled.
        // It returns the first fault as text, which a failure then prints; an empty string means
        // there is none.
        const auto fault = [&tiles]() -> QString {
            for (const StatTile* t : tiles) {
                // A row width that can't be divided by three leaves some tiles a pixel wider than
                // others, so a difference of 1 is accepted.
                if (std::abs(t->width() - tiles[0]->width()) > 1)
                    return QString("widths %1, %2").arg(tiles[0]->width()).arg(t->width());
                const QLabel* value = t->findChild<QLabel*>("stat_value");
                // The value has to fit on one line as a whole. The label may wrap between words,
                // so below only its single words are measured against the width.
                if (value->contentsRect().width() < value->fontMetrics().horizontalAdvance(value->text()))
                    return "value of " + t->label();
                const QLabel* label = t->findChild<QLabel*>("stat_label");
                for (const QString& word : t->label().split(' '))
                    if (label->contentsRect().width() < label->fontMetrics().horizontalAdvance(word))
                        return "label of " + t->label();
            }
            return {};
        };
        // Laid out side by side first: before that every tile sits at the
        // origin and any check would pass.
        QTRY_VERIFY(tiles[0]->x() < tiles[1]->x() && tiles[1]->x() < tiles[2]->x());
        QTRY_COMPARE(fault(), QString());
        // A larger type asks more of every tile.
        const QLabel* label = tiles[1]->findChild<QLabel*>("stat_label");
        // The label has to outgrow this height before fault() is asked again; otherwise the second
        // check could pass on the smaller type and prove nothing.
        const int labelHeight = label->height();
        ui::ThemeManager::instance().apply(ThemeMode::light, 1.3);
        QTRY_VERIFY(label->height() > labelHeight);
        QTRY_COMPARE(fault(), QString());
    }

    // Takes one dashboard through three states: not loaded, loaded, and loaded with other figures.
    // The placeholder and the panel exclude each other, so both are checked on either side of the
    // change.
    void statisticsFollowTheHub() {
        TestLibrary lib;
        state::Container root({state::overrideDatabase(lib.db())});
        auto& hub = root.read(state::contentHubProvider);
        ContentHubState notLoaded = hub.state();
        notLoaded.isLoaded = false;
        hub.publishHubState(notLoaded);
        HomeDashboard d(root);
        QVERIFY(d.statsPlaceholder());
        QVERIFY(!d.stats());
        QVERIFY(labelTexts(d.statsPlaceholder()).contains("Library Stats"));

        // "a" is listed in two sections and counts once.
        hub.publishHubState(loadedState({{"s1", {"a", "b"}}, {"s2", {"a"}}},
                                        {{"a", {1200, WritingStatus::idea}}, {"b", {34, WritingStatus::idea}}}));
        QTRY_VERIFY(d.stats());
        QVERIFY(!d.statsPlaceholder());
        LibraryStatsPanel* stats = d.stats();
        QCOMPARE(stats->totalBooks()->label(), QString("Total Books"));
        QCOMPARE(stats->totalBooks()->value(), QString("2"));
        QCOMPARE(stats->sections()->value(), QString("2"));
        QCOMPARE(stats->totalWords()->label(), QString("Total Words"));
        QVERIFY(labelTexts(stats).contains("Books by Status"));
        // Each chip becomes its label and count, which lets one comparison cover order, labels and
        // figures. "a" and "b" in s1 and "a" again in s2 make "Idea 3", while Total Books is 2.
        QStringList chips;
        for (StatusCountChip* c : stats->chips()) chips << c->label() + ' ' + QString::number(c->count());
        // The status tallies are per section (the book in two counts in
        // both); no "No Status" at 0, every other status even at 0.
        QCOMPARE(chips, QStringList({"Idea 3", "Drafting 0", "Editing 0", "Publishing 0", "Completed 0", "On Hold 0"}));

        // The stats pointer from before is used again with no wait: a panel that exists is updated
        // in place, within publishHubState(). Replacing the panel on each publish would break
        // this.
        hub.publishHubState(loadedState({{"s1", {"a"}}}, {{"a", {999, WritingStatus::empty}}}));
        QCOMPARE(stats->totalWords()->value(), QString("999"));
        // "No Status" was left out at 0 above; with one book of that status it appears, and it
        // comes first.
        QCOMPARE(stats->chips().first()->label(), QString("No Status"));
    }

    void wordsInShortForm() {
        TestLibrary lib;
        state::Container root({state::overrideDatabase(lib.db())});
        auto& hub = root.read(state::contentHubProvider);
        hub.publishHubState(loadedState({{"s1", {"a"}}}, {{"a", {1234, WritingStatus::idea}}}));
        // The state is loaded before the dashboard is built, so the panel is there straight from
        // the constructor and no placeholder has to give way first.
        HomeDashboard d(root);
        QVERIFY(d.stats());
        // 1234 is cut to thousands with one decimal, 1.2K, while 999 in the test before is shown
        // in full.
        QCOMPARE(d.stats()->totalWords()->value(), QString("1.2K"));
    }
};

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
