/*
 * Checks the home page without showing it: the statistics counted from a hub state, the width of
 * the action tiles, the entries with their actions, and the onboarding steps. Hub states are built
 * by hand from section lists and tallies, then counted both in one pass and by a counter that is
 * carried from state to state. The provider tests build a container over a test library and read
 * holders from it, with a nested container for the home page. Failures of actions are collected
 * through a callback that takes the message.
 */
#include "HubStates.h"
#include "TestLibrary.h"

#include "app/home/HomeStats.h"
#include "app/home/Onboarding.h"
#include "app/hub/HubProviders.h"
#include "app/shell/HomeEntries.h"
#include "app/state/Providers.h"
#include "data/hub/HubIds.h"

#include <QDir>
#include <QPromise>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

using namespace penmark;
using namespace penmark::home;
using namespace penmark::shell;

namespace {

// A hub state from section lists and per-book word counts and statuses, with
// the tallies the hub keeps for them.
struct Book {
    QString id;
    qint64 words = 0;
    WritingStatus status = WritingStatus::empty;
};
// Tallies are kept by book id, separate from the lists. An id that is listed without a tally is
// therefore possible, and one of the rows below relies on it.
ContentHubState hubState(const QList<std::pair<QString, QStringList>>& sections, const QList<Book>& books) {
    ContentTallies tallies;
    for (const Book& b : books) tallies.insert(b.id, {b.words, b.status});
    return test::stateOfSections(sections, tallies);
}

using Counts = QList<qint64>; // by WritingStatus

Counts countsOf(const HomeStats& s) { return Counts(s.byStatus.begin(), s.byStatus.end()); }

// Joins the chips in the order they are given, so one string checks labels, counts, order and
// which chips are present.
QString chipsText(const HomeStats& s) {
    QStringList out;
    for (const StatusChip& c : statusChips(s)) out << c.label + ' ' + QString::number(c.count);
    return out.join(", ");
}

} // namespace

class TestHome : public QObject {
    Q_OBJECT

private slots:
    void statisticsTable_data() {
        QTest::addColumn<ContentHubState>("state");
        QTest::addColumn<QString>("books");
        QTest::addColumn<QString>("sections");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("chips");

        // The six named statuses have a chip even at zero. "No Status" is missing here and appears
        // only in rows where it has a count.
        QTest::newRow("empty library")
            << emptyLibraryState() << "0" << "0" << "0"
            << "Idea 0, Drafting 0, Editing 0, Publishing 0, Completed 0, On Hold 0";
        // 1000 and 234 make 1234, which is shortened to 1.2K. The book with the empty status is
        // the one under "No Status".
        QTest::newRow("1,234 words read 1.2K")
            << hubState({{"s1", {"a", "b"}}}, {{"a", 1000, WritingStatus::idea}, {"b", 234, WritingStatus::empty}})
            << "2" << "1" << "1.2K" << "No Status 1, Idea 1, Drafting 0, Editing 0, Publishing 0, Completed 0, On Hold 0";
        QTest::newRow("999 words read 999")
            << hubState({{"s1", {"a"}}}, {{"a", 999, WritingStatus::completed}}) << "1" << "1" << "999"
            << "Idea 0, Drafting 0, Editing 0, Publishing 0, Completed 1, On Hold 0";
        // Only the number of books is free of repeats. Words and statuses are summed for each
        // section: 10 + 5 in s1 and 10 again in s2 make 25, and the drafting book gives Drafting
        // 2.
        QTest::newRow("a book in two sections counts once")
            << hubState({{"s1", {"a", "b"}}, {"s2", {"a"}}},
                        {{"a", 10, WritingStatus::drafting}, {"b", 5, WritingStatus::onHold}})
            << "2" << "2" << "25" << "Idea 0, Drafting 2, Editing 0, Publishing 0, Completed 0, On Hold 1";
        // Being empty matters only for an ungrouped section: s3 has no books and still counts,
        // which gives three sections.
        QTest::newRow("an empty ungrouped section is no section")
            << hubState({{"s1", {"a"}}, {"s2", {"b"}}, {"s3", {}}, {kDefaultUngroupedId, {}}},
                        {{"a", 1}, {"b", 1}})
            << "2" << "3" << "2" << "No Status 2, Idea 0, Drafting 0, Editing 0, Publishing 0, Completed 0, On Hold 0";
        // The ungrouped section with a book counts and the empty one for p2 does not, so one is
        // left.
        QTest::newRow("an ungrouped section with books is one")
            << hubState({{kDefaultUngroupedId, {"a"}}, {ungroupedSectionId("p2"), {}}}, {{"a", 1}}) << "1" << "1"
            << "1" << "No Status 1, Idea 0, Drafting 0, Editing 0, Publishing 0, Completed 0, On Hold 0";
        // The number of books comes from the lists and the words from the tallies, so "gone" adds
        // to the first and to no chip.
        QTest::newRow("a listed row that is gone counts as a book, adds no words")
            << hubState({{"s1", {"a", "gone"}}}, {{"a", 7, WritingStatus::editing}}) << "2" << "1" << "7"
            << "Idea 0, Drafting 0, Editing 1, Publishing 0, Completed 0, On Hold 0";
    }
    void statisticsTable() {
        QFETCH(ContentHubState, state);
        QFETCH(QString, books);
        QFETCH(QString, sections);
        QFETCH(QString, words);
        QFETCH(QString, chips);
        const HomeStats stats = computeHomeStats(state);
        QCOMPARE(totalBooksText(stats), books);
        QCOMPARE(sectionsText(stats), sections);
        QCOMPARE(totalWordsText(stats), words);
        QCOMPARE(chipsText(stats), chips);
        // A new counter has no earlier state to compare with, so its first update has to count
        // everything.
        HomeStatsCounter counter;
        QCOMPARE(counter.update(state), stats);
    }

    // The counter kept across a run of changes agrees with counting afresh,
    // whichever lists change, appear or go.
    void counterFollowsChanges() {
        QList<Book> books;
        // The remainder by 7 walks through all the statuses, "No Status" included, so each occurs
        // several times in the 40 books.
        for (int i = 0; i < 40; ++i) books << Book{QString::number(i), i, WritingStatus(i % 7)};
        QList<std::pair<QString, QStringList>> sections;
        for (int s = 0; s < 5; ++s) {
            QStringList ids;
            // Section s takes the ids from 8s to 8s + 7, so at first each book is in exactly one
            // list.
            for (int i = s * 8; i < s * 8 + 8; ++i) ids << QString::number(i);
            sections.append({"s" + QString::number(s), ids});
        }
        HomeStatsCounter counter;
        ContentHubState state = hubState(sections, books);
        QCOMPARE(counter.update(state), computeHomeStats(state));

        // Applies a change to a copy and hands that to the same counter, so every step builds on
        // the one before and their order matters. QVERIFY2 leaves only the lambda; later steps
        // still run, and the text names the step that failed.
        const auto step = [&](const char* what, auto change) {
            ContentHubState next = state;
            change(next);
            state = next;
            QVERIFY2(counter.update(state) == computeHomeStats(state), what);
        };
        // Two lists change and the number of different books stays at 40, so a removal and an
        // addition in one update must cancel out.
        step("a book moves", [](ContentHubState& s) {
            s.sectionOrder["s0"].removeAll("3");
            s.sectionOrder["s1"].append("3");
        });
        // Book 0 is already in s0. The counter has to know how often a book is listed, or it would
        // count 41.
        step("a book listed twice", [](ContentHubState& s) { s.sectionOrder["s2"].append("0"); });
        // The listing in s0 remains, so the book must not drop out of the total.
        step("the second listing goes", [](ContentHubState& s) { s.sectionOrder["s2"].removeLast(); });
        // 0 and 1 are known from s0 and only "new" is added, which gives 41 different books.
        step("a section appears", [](ContentHubState& s) {
            s.orderedSections << "s9";
            s.sectionOrder.insert("s9", {"0", "1", "new"});
        });
        // s1 held 8 to 15 and the moved 3, none of them listed elsewhere, so nine books go and 32
        // remain.
        step("a section goes", [](ContentHubState& s) {
            s.orderedSections.removeAll("s1");
            s.sectionOrder.remove("s1");
        });
        // No list changes here. A counter that looked for changes in the lists alone would keep
        // the old status counts.
        step("statuses only", [](ContentHubState& s) { s.sectionStatusCounts["s0"][WritingStatus::idea] += 3; });
        // The sections stay and only their lists become empty, unlike the step before where a
        // section went.
        step("everything emptied", [](ContentHubState& s) {
            for (auto it = s.sectionOrder.begin(); it != s.sectionOrder.end(); ++it) it->clear();
        });
        QCOMPARE(counter.stats().totalBooks, 0);
    }

    void holderFollowsTheHub() {
        // Declared before the container and so destroyed after it, which keeps the database alive
        // as long as holders may use it.
        TestLibrary lib;
        state::Container c({state::overrideDatabase(lib.db())});
        auto& hub = c.read(state::contentHubProvider);
        // Read before the hub publishes, so that the holder exists and the spy sees the change.
        auto& stats = c.read(homeStatsProvider);
        QSignalSpy changed(&stats, &state::HolderBase::changed);
        hub.publishHubState(hubState({{"s1", {"a", "b"}}, {"s2", {"a"}}}, {{"a", 1500}, {"b", 1}}));
        // One published state gives one signal, however many of the figures in it changed.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(stats.value().totalBooks, 2);
        // 1500 and 1 in s1 and 1500 again in s2 make 3001, shown with its one decimal as 3.0K.
        QCOMPARE(totalWordsText(stats.value()), QString("3.0K"));
    }

    void tileWidths_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("tile");
        QTest::newRow("1280") << 1280 << 200;
        QTest::newRow("600") << 600 << 200;
        // 600 is the first width with the fixed tile. Below it the figures fit half of what is
        // left after 64: (599 - 64) / 2 is 267.5, cut to 267, and (500 - 64) / 2 is 218.
        QTest::newRow("599") << 599 << 267;
        QTest::newRow("500") << 500 << 218;
    }
    void tileWidths() {
        QFETCH(int, window);
        QFETCH(int, tile);
        QCOMPARE(quickActionTileWidth(window), tile);
    }

    // Outside the home page there is nothing to show; its scope binds the
    // entries, their actions and the tutorial, and reads the rest through.
    void homePageScope() {
        TestLibrary lib;
        state::Container root({state::overrideDatabase(lib.db())});
        QVERIFY(root.read(homeEntriesProvider).value().isEmpty());
        QVERIFY(root.read(homeActionsProvider).value().isEmpty());
        // The default callback is empty and tests as false; calling it would throw.
        QVERIFY(!root.read(viewTutorialCallbackProvider).value());

        // Lives outside the block because the override captures it by reference.
        int tutorials = 0;
        {
            state::Container scope(root, homePageOverrides([&tutorials] { ++tutorials; }));
            QCOMPARE(scope.read(homeEntriesProvider).value(), homePageEntries());
            // The addresses are compared, not the values: the scope must hand out the root's
            // holder and not one of its own.
            QCOMPARE(&scope.read(state::navigationControllerProvider), &root.read(state::navigationControllerProvider));
            scope.read(viewTutorialCallbackProvider).value()();
            QCOMPARE(tutorials, 1);

            QWidget screen;
            QStringList said;
            const auto say = [&said](const QString& t) { said << t; };
            const HomeActions& actions = scope.read(homeActionsProvider).value();
            runHomeEntryAction(&screen, homePageEntries()[0], actions, say);
            // Read from the root although the action came from the scope, so the navigation
            // reached the holder that the whole application shares.
            QCOMPARE(root.value(state::navigationControllerProvider), Destination::bookHub);
            runHomeEntryAction(&screen, homePageEntries()[1], actions, say);
            QCOMPARE(root.value(state::navigationControllerProvider), Destination::settings);
            QVERIFY(said.isEmpty());
            // The root's own holders stay unbound.
            QVERIFY(root.read(homeEntriesProvider).value().isEmpty());
        }
        QVERIFY(!root.read(viewTutorialCallbackProvider).value());
    }

    void quickActionMessages() {
        QWidget screen;
        QStringList said;
        const auto say = [&said](const QString& t) { said << t; };
        const HomeEntry hub = homePageEntries()[0];
        // With no action bound to the entry, the message is made from its label.
        runHomeEntryAction(&screen, hub, {}, say);
        QCOMPARE(said, QStringList{"Book Hub coming soon!"});

        said.clear();
        // Throws before there is a future, so the caller must catch the exception itself. The
        // return type is written out because a body that only throws would be deduced as void.
        const HomeActions throwing{{hub.id, [](QWidget*) -> QFuture<void> { throw PenmarkError("no hub"); }}};
        runHomeEntryAction(&screen, hub, throwing, say);
        QCOMPARE(said, QStringList{"Action failed: no hub"});

        // A failure that comes later is told once it comes, while the screen
        // lives.
        said.clear();
        QPromise<void> promise;
        const HomeActions later{{hub.id, [&promise](QWidget*) { return promise.future(); }}};
        // The promise has to be started before its future counts as running; the action then
        // returns one that is still pending.
        promise.start();
        runHomeEntryAction(&screen, hub, later, say);
        QVERIFY(said.isEmpty());
        promise.setException(std::make_exception_ptr(PenmarkError("disk full")));
        // The exception alone does not end the promise; finish does, and the message may then need
        // a turn of the event loop, hence the waiting comparison.
        promise.finish();
        QTRY_COMPARE(said, QStringList{"Action failed: disk full"});
    }

    void onboardingSteps_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("forward");
        // The row is named after the step as the writer counts it, while the index starts at zero.
        QTest::newRow("1") << 0 << "Welcome to Penmark" << false << "Next";
        QTest::newRow("2") << 1 << "Import Your Content" << true << "Next";
        QTest::newRow("3") << 2 << "Organize with Sections" << true << "Get Started";
    }
    void onboardingSteps() {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(bool, back);
        QFETCH(QString, forward);
        // The size is checked before the index is used; a failure returns and the list is not read
        // past its end. The namespace is needed because this slot has the same name and would hide
        // the function.
        QCOMPARE(home::onboardingSteps().size(), 3);
        const OnboardingStep& step = home::onboardingSteps()[index];
        QCOMPARE(step.title, title);
        // The picture numbers start at one, so index 0 has "Step 1.png".
        QCOMPARE(step.imagePath, QString("onboarding/Step %1.png").arg(index + 1));
        QCOMPARE(backEnabled(index), back);
        QCOMPARE(forwardButtonText(index), forward);
    }
    void onboardingTexts() {
        const QList<OnboardingStep>& s = home::onboardingSteps();
        QCOMPARE(s[0].description,
                 QString("Your all-in-one workspace for organizing, writing, and managing your creative projects."));
        QCOMPARE(s[1].description, QString("Add individual documents or import entire folders at once. We support "
                                           "DOCX, TXT, PDF, MD, and more."));
        QCOMPARE(s[2].description, QString("Create sections to group related books by genre, series, status, or any "
                                           "way that works for you."));
        // Indexes outside the list have an answer too: past the end counts as the last step, and
        // below zero there is no way back.
        QVERIFY(isLastStep(7));
        QVERIFY(!backEnabled(-1));
    }
};

// The widgets created above need a full application object, which this macro sets up and the
// GUI-less one does not.
QTEST_MAIN(TestHome)
#include "tst_home.moc"
