/*
 * Runs the app's state holders against a fresh library per test and checks what they give before,
 * during and after their first load. A container makes a holder on first read, and holders that
 * need stored data get it later through the event loop, so tests read first, then pump events,
 * then compare. A second container on the same database plays the part of a new run. The last
 * tests cover plain functions that compute start values for dialogs and need no container.
 */
#include "TestLibrary.h"

#include "app/state/Container.h"
#include "app/state/Preferences.h"
#include "app/state/Providers.h"
#include "app/state/ScreenStartValues.h"
#include "data/db/AppDatabase.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

using namespace penmark;
using namespace penmark::state;

namespace {

// Declared without a factory, so a container can supply it only through an override.
const Provider<StateHolder<int>> boundLater("boundLater");
// The counter is shared by all containers, so each holder made gets a new number and a repeated
// creation shows up as a different value.
const Provider<StateHolder<int>> counted("counted", [](Container&) {
    static int made = 0;
    return std::make_unique<StateHolder<int>>(++made);
});

QString logText() {
    QFile f(currentLogFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Lets the queued first loads run.
void settle() {
    // One event handled may post another, hence more than one pass.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

using Reader = std::function<QVariant(Container&)>;
// Hides the holder's type, so one data table can cover providers of many value types. The lambda
// keeps a reference to the provider, which therefore has to outlive the reader.
template <class H> Reader valueOf(const Provider<H>& p) {
    return [&p](Container& c) -> QVariant {
        const auto& v = c.read(p).value();
        using T = std::decay_t<decltype(v)>;
        // Enums travel as int to be comparable inside a QVariant. A value that is still loading or
        // has failed becomes -1, so the row fails with a plain mismatch instead of reading data
        // that isn't there.
        if constexpr (std::is_same_v<T, AsyncValue<ThemeMode>>) return v.hasData() ? int(v.data()) : -1;
        else if constexpr (std::is_same_v<T, AsyncValue<BackupInterval>>) return v.hasData() ? int(v.data()) : -1;
        else if constexpr (std::is_same_v<T, LibraryViewMode>) return int(v);
        else return QVariant::fromValue(v);
    };
}

} // namespace

class TestState : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so rows written by one case can't reach
    // the next.
    void init() { m_library = std::make_unique<TestLibrary>("state.db"); }
    void cleanup() { m_library.reset(); }

    void holdersAreMadeOnceOnFirstRead() {
        Container c;
        // Asking whether a holder exists must not create it; the read below does.
        QVERIFY(!c.contains(&counted));
        StateHolder<int>& first = c.read(counted);
        QCOMPARE(&c.read(counted), &first);
        Container other;
        QVERIFY(&other.read(counted) != &first);
        // The addresses differ because each container owns its holders, and the numbers differ
        // because the factory ran once for each container.
        QVERIFY(other.read(counted).value() != first.value());
    }

    void unboundHolderNeedsAnOverride() {
        Container c;
        try {
            c.read(boundLater);
            // Reached only if the read didn't throw; QFAIL then leaves the test function.
            QFAIL("an unbound holder was read");
        } catch (const StateError& e) {
            QCOMPARE(e.message(), QString("Provide an override for boundLater"));
        }
        Container bound({overrideWithValue(boundLater, 7)});
        QCOMPARE(bound.value(boundLater), 7);
    }

    void holderTellsOnlyRealChanges() {
        Container c;
        auto& h = c.read(navigationControllerProvider);
        QSignalSpy spy(&h, &HolderBase::changed);
        h.set(penmark::Destination::home);
        h.set(penmark::Destination::settings);
        h.set(penmark::Destination::settings);
        // Three sets, one signal: home is already the start value, settings is a real change, and
        // the repeated settings is not.
        QCOMPARE(spy.size(), 1);
    }

    void emptyDatabaseGetsTheDefaultPageOnce() {
        {
            Container c({overrideDatabase(m_library->db())});
            HubPagesHolder& pages = c.read(hubPagesProvider);
            // The load is queued, so nothing has been read from the database when the holder is
            // first seen. QTRY_VERIFY below runs the event loop until the data is in.
            QVERIFY(pages.value().isLoading());
            QTRY_VERIFY(pages.value().hasData());
            QCOMPARE(pages.value().data().currentPageId, QString("default-page"));
            QCOMPARE(pages.value().data().pages.size(), 1);
            QCOMPARE(pages.value().data().pages.first().title, QString("Main"));
            QCOMPARE(c.value(currentPageIdProvider), QString("default-page"));
        }
        Container again({overrideDatabase(m_library->db())});
        QTRY_VERIFY(again.read(hubPagesProvider).value().hasData());
        // The second container finds the page the first one stored. A default page inserted again
        // would make the count 2.
        QCOMPARE(m_library->db().scalar("SELECT COUNT(*) FROM hub_pages"), std::optional<SqlValue>(qint64(1)));
    }

    void firstPageInOrderIsCurrent() {
        // The second page is inserted first, so taking the rows in insertion order would give p2;
        // only sorting by order_index gives p1.
        m_library->db().execute("INSERT INTO hub_pages (id, title, order_index, created_at) VALUES "
                      "('p2', 'Second', 1, 0), ('p1', 'First', 0, 0)");
        Container c({overrideDatabase(m_library->db())});
        auto& current = c.read(currentPageIdProvider);
        QSignalSpy spy(&current, &HolderBase::changed);
        // While the pages load there is no current page, and the holder says so with an empty
        // string.
        QCOMPARE(current.value(), QString());
        QTRY_COMPARE(current.value(), QString("p1"));
        // A new pages value with the same current page tells nobody.
        auto& pages = c.read(hubPagesProvider);
        HubPagesState next = pages.value().data();
        // Drops p2 from the copy and leaves currentPageId at p1, so the list changes but the value
        // derived from it does not.
        next.pages.removeLast();
        pages.set(AsyncValue<HubPagesState>::data(next));
        QCOMPARE(spy.size(), 1);
        // Setting the holder changes memory only, so both rows are still stored. It also shows
        // that a library with pages gets no default page.
        QCOMPARE(m_library->db().scalar("SELECT COUNT(*) FROM hub_pages"), std::optional<SqlValue>(qint64(2)));
    }

    void selectedPageIsCurrentUntilTheNextRun() {
        m_library->db().execute("INSERT INTO hub_pages (id, title, order_index, created_at) VALUES "
                                "('p1', 'First', 0, 0), ('p2', 'Second', 1, 0)");
        {
            Container c({overrideDatabase(m_library->db())});
            auto& pages = c.read(hubPagesProvider);
            auto& current = c.read(currentPageIdProvider);
            // Attached before the event loop runs, so the change made by the load is counted too.
            QSignalSpy told(&current, &HolderBase::changed);
            // Asked while the pages load: it waits for them.
            const QFuture<void> selected = pages.selectHubPage("p2");
            QVERIFY(!selected.isFinished());
            QTRY_VERIFY(selected.isFinished());
            QCOMPARE(current.value(), QString("p2"));
            QCOMPARE(pages.value().data().pages.size(), 2);
            QCOMPARE(told.size(), 2); // the first page, then the chosen one

            // With the pages loaded there is nothing to wait for, and the future is finished on
            // return.
            QVERIFY(pages.selectHubPage("p1").isFinished());
            QCOMPARE(current.value(), QString("p1"));
            // The id isn't checked against the list: an unknown one becomes current as given.
            pages.selectHubPage("not-a-page");
            QCOMPARE(current.value(), QString("not-a-page"));
            // Leaves p2 selected at the end of this run, so that p1 in the next container can't be
            // a leftover of the selection.
            pages.selectHubPage("p2");
        }
        // Nothing was stored: a new run starts on the first page.
        Container again({overrideDatabase(m_library->db())});
        QTRY_COMPARE(again.value(currentPageIdProvider), QString("p1"));
    }

    void selectingAPageWhoseListFailedFails() {
        // This container has no database override, so it depends on the shared instance, which is
        // taken away here to make the page load fail.
        AppDatabase::resetInstance();
        Container c;
        QFuture<void> selected = c.read(hubPagesProvider).selectHubPage("p2");
        QTRY_VERIFY(selected.isFinished());
        // waitForFinished() rethrows the exception stored in the future, so the failed load
        // reaches whoever asked for the page.
        QVERIFY_THROWS_EXCEPTION(PenmarkError, selected.waitForFinished());
        QVERIFY(c.read(hubPagesProvider).value().hasError());
    }

    // Before start-up: the database holder's own value names main(); the
    // services reached through it keep the database guard's message.
    void readsWithoutDatabaseFail() {
        AppDatabase::resetInstance();
        Container c;
        try {
            c.read(appDatabaseProvider).database();
            QFAIL("the unbound holder gave a database");
        } catch (const StateError& e) {
            // This text comes from reading the database holder itself. The pages holder below
            // fails with another one, so the two paths can be told apart in a report.
            QCOMPARE(e.message(), QString("Database not initialized. Call AppDatabase.initialize() in main() before runApp()"));
        }
        auto& pages = c.read(hubPagesProvider);
        // Here the failure arrives as an error state after the queued load, not as an exception
        // from read().
        QTRY_VERIFY(pages.value().hasError());
        QCOMPARE(pages.value().error(), QString("Database not initialized. Call AppDatabase.initialize() first."));
        Container bound({overrideDatabase(m_library->db())});
        // Compares addresses: the override hands out the very object it was given, although the
        // shared instance has been reset.
        QCOMPARE(&bound.read(appDatabaseProvider).database(), &m_library->db());
    }

    void sortFilterEntryIsAddedOnce() {
        Container c;
        const auto& state = c.read(sectionSortFilterStateProvider, "s1").value();
        QCOMPARE(state.sortBy, SortField::dateAdded);
        QVERIFY(!state.ascending);
        c.read(sectionSortFilterStateProvider, "s1");
        // A read doesn't change the map at once; the entry is added from the event loop. Two reads
        // before that still lead to one key, as the check after settle() shows.
        QVERIFY(c.value(sectionSortFilterProvider).isEmpty());
        settle();
        QCOMPARE(c.value(sectionSortFilterProvider).keys(), QStringList({"s1"}));
        ensureSortFilterEntry(c, "s1");
        QCOMPARE(c.value(sectionSortFilterProvider).size(), 1);

        // A section's holder follows its entry of the map.
        SortFilterState byTitle;
        byTitle.sortBy = SortField::title;
        // A copy, so the holder doesn't notice the insert; it takes set() to pass the new map on.
        auto map = c.value(sectionSortFilterProvider);
        map.insert("s1", byTitle);
        c.read(sectionSortFilterProvider).set(map);
        QCOMPARE(c.read(sectionSortFilterStateProvider, "s1").value(), byTitle);
        // A section without an entry in the map gets the default sort and filter state.
        QCOMPARE(c.read(sectionSortFilterStateProvider, "s2").value(), SortFilterState{});
    }

    void emptyStoreGivesTheDefaults() {
        Container c({overrideDatabase(m_library->db())});
        // Theme and backup interval expose their loading state, while the plain holders below have
        // a value from the start.
        QVERIFY(c.read(themeModeProvider).value().isLoading());
        QVERIFY(c.read(backupIntervalProvider).value().isLoading());
        settle();
        QCOMPARE(c.read(themeModeProvider).value().data(), ThemeMode::system);
        QCOMPARE(c.value(fontScaleProvider), 1.0);
        QCOMPARE(c.value(shortcutsBarVisibilityProvider), true);
        QCOMPARE(c.value(libraryViewModeProvider), LibraryViewMode::sections);
        QCOMPARE(c.value(cardSizeProvider), 380.0);
        QCOMPARE(c.value(bookCardSizeProvider), 260.0);
        QCOMPARE(c.value(hideEmptySectionsProvider), false);
        QCOMPARE(c.value(showHoverPreviewProvider), true);
        QCOMPARE(c.value(showTooltipsProvider), true);
        QCOMPARE(c.value(hideExtensionsProvider), false);
        QCOMPARE(c.read(backupIntervalProvider).value().data(), BackupInterval::twentyFourHours);
        QCOMPARE(c.value(searchFieldProvider), SearchField::allFields);
        QVERIFY(c.value(globalSearchProvider).isEmpty());
    }

    void storedTextsGiveThePreferences_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QVariant>("expected");
        const auto row = [](const char* name, const char* key, const char* stored, Reader read, QVariant v) {
            QTest::newRow(name) << QString(key) << QString(stored) << read << v;
        };
        // Numbers outside the range are clamped to the nearer end, so 1000 becomes 600 and 100
        // becomes 260, while text that is no number gives the default 380.
        row("section card above range", "hub_card_size_v2", "1000", valueOf(cardSizeProvider), 600.0);
        row("section card not a number", "hub_card_size_v2", "abc", valueOf(cardSizeProvider), 380.0);
        row("section card below range", "hub_card_size_v2", "100", valueOf(cardSizeProvider), 260.0);
        row("book card below range", "hub_book_card_size_v1", "150", valueOf(bookCardSizeProvider), 200.0);
        row("book card in range", "hub_book_card_size_v1", "430", valueOf(bookCardSizeProvider), 430.0);
        row("theme unknown number", "theme_mode_v1", "5", valueOf(themeModeProvider), int(ThemeMode::system));
        row("theme dark", "theme_mode_v1", "2", valueOf(themeModeProvider), int(ThemeMode::dark));
        // Zero and negative scales count as invalid and give the default 1.0; they aren't raised
        // to a lower bound. A scale that is too large, such as 50, does come down to 1.3.
        row("font scale zero", "font_scale_v1", "0", valueOf(fontScaleProvider), 1.0);
        row("font scale negative", "font_scale_v1", "-2", valueOf(fontScaleProvider), 1.0);
        row("font scale fifty", "font_scale_v1", "50", valueOf(fontScaleProvider), 1.3);
        row("font scale not finite", "font_scale_v1", "nan", valueOf(fontScaleProvider), 1.0);
        row("font scale offered", "font_scale_v1", "1.15", valueOf(fontScaleProvider), 1.15);
        // Only the exact text true turns this flag on. For the tooltips flag below, True gives
        // false although its default is true, so unknown text means off, not default.
        row("extensions flag is exact", "hide_extensions", "TRUE", valueOf(hideExtensionsProvider), false);
        row("empty sections flag", "hide_empty_sections", "true", valueOf(hideEmptySectionsProvider), true);
        row("tooltips flag is exact", "show_tooltips", "True", valueOf(showTooltipsProvider), false);
        row("shortcuts bar ignores case", "shortcuts_bar_visible", "TRUE", valueOf(shortcutsBarVisibilityProvider), true);
        row("shortcuts bar other text", "shortcuts_bar_visible", "no", valueOf(shortcutsBarVisibilityProvider), false);
        row("view mode flat", "library_view_mode", "flatBooks", valueOf(libraryViewModeProvider),
            int(LibraryViewMode::flatBooks));
        row("view mode unknown", "library_view_mode", "grid", valueOf(libraryViewModeProvider),
            int(LibraryViewMode::sections));
        const Reader backup = valueOf(backupIntervalProvider);
        // A negative number doesn't switch backups off; it gives the shortest interval expected in
        // this table. Only 0 gives disabled.
        row("backup negative", "backup_interval_hours_v1", "-3", backup, int(BackupInterval::sixHours));
        row("backup zero", "backup_interval_hours_v1", "0", backup, int(BackupInterval::disabled));
        // Goes up to the next interval, not to the nearest: 30 is 6 away from 24 and 18 away from
        // 48, yet 48 is chosen.
        row("backup thirty", "backup_interval_hours_v1", "30", backup, int(BackupInterval::fortyEightHours));
        row("backup weekly", "backup_interval_hours_v1", "72", backup, int(BackupInterval::weekly));
    }
    void storedTextsGiveThePreferences() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(Reader, read);
        QFETCH(QVariant, expected);
        // Stored before the container exists, so the holder's first load already finds the row.
        upsertSettingRow(m_library->db(), key, stored);
        Container c({overrideDatabase(m_library->db())});
        // The result is dropped on purpose: this read creates the holder and queues its load, and
        // the read after settle() gives the loaded value.
        read(c);
        settle();
        QCOMPARE(read(c), expected);
    }

    void preferenceTableIsConsistent() {
        QSet<QString> keys, storedNames;
        for (const PreferenceInfo& p : allPreferences()) {
            // Two preferences with the same key would overwrite each other's stored row, so a new
            // entry needs a key and a stored name of its own.
            QVERIFY2(!keys.contains(p.key) && !storedNames.contains(p.storedName), qPrintable(p.storedName));
            keys.insert(p.key);
            storedNames.insert(p.storedName);
            if (p.range) {
                // A default outside its own range would be changed by the clamping when read back.
                const double d = p.defaultText.toDouble();
                QVERIFY2(p.range->min <= d && d <= p.range->max, qPrintable(p.key));
            }
        }
        // Each default survives its own codec.
        const auto roundTrip = [](const auto& p) { return p.valueOf(p.encode(p.defaultValue)) == p.defaultValue; };
        QVERIFY(roundTrip(prefs::themeMode) && roundTrip(prefs::fontScale) && roundTrip(prefs::libraryViewMode));
        QVERIFY(roundTrip(prefs::cardSize) && roundTrip(prefs::bookCardSize) && roundTrip(prefs::backupInterval));
        QVERIFY(roundTrip(prefs::shortcutsBarVisible) && roundTrip(prefs::hideEmptySections));
        QVERIFY(roundTrip(prefs::showHoverPreview) && roundTrip(prefs::showTooltips) && roundTrip(prefs::hideExtensions));
        // No stored row, as opposed to some other text, gives the default, which is true for this
        // flag.
        QVERIFY(prefs::showHoverPreview.valueOf(std::nullopt));
    }

    void fontScaleFollowsTheStore() {
        Container c({overrideDatabase(m_library->db())});
        auto& scale = c.read(fontScaleProvider);
        settle();
        QSignalSpy spy(&scale, &HolderBase::changed);
        // Three writes in a row without an event loop between them. The holder is told once, with
        // the last value, so listeners don't see 1.07 or 1.15.
        Settings::write("font_scale_v1", 1.07);
        Settings::write("font_scale_v1", 1.15);
        Settings::write("font_scale_v1", 1.3);
        QTRY_COMPARE(scale.value(), 1.3);
        // Makes sure no announcement is still waiting; one arriving later would escape the count
        // below.
        QVERIFY(settingsAnnouncementsDone());
        QCOMPARE(spy.size(), 1);
    }

    void failedSaveKeepsTheNewValue() {
        Container c({overrideDatabase(m_library->db())});
        // Chosen while the first loads are still queued: the choice stays.
        saveThemeMode(c, ThemeMode::dark);
        // The theme was saved while the table was there; the two saves below can't be. The queued
        // loads also run without the table, and none of them may replace a value already chosen.
        m_library->db().execute("DROP TABLE app_settings");
        saveFontScale(c, 1.15);
        saveBackupInterval(c, BackupInterval::weekly);
        settle();
        QCOMPARE(c.read(themeModeProvider).value().data(), ThemeMode::dark);
        QCOMPARE(c.value(fontScaleProvider), 1.15);
        QCOMPARE(c.read(backupIntervalProvider).value().data(), BackupInterval::weekly);
        const QString log = logText();
        QVERIFY(log.contains("'font_scale_save_failed'"));
        QVERIFY(log.contains("'backup_interval_save_failed'"));
    }

    void moveDialogStartsAtTheCurrentSection_data() {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("expanded");
        QTest::newRow("current offered") << QStringList{"a", "b"} << "b" << "b" << QStringList{"p2"};
        // A current section that isn't offered falls back to the first one offered, and no page is
        // expanded for it. With b offered, its page p2 is expanded.
        QTest::newRow("current not offered") << QStringList{"a", "b"} << "z" << "a" << QStringList{};
        QTest::newRow("no current") << QStringList{"a", "b"} << "" << "a" << QStringList{};
        // Section c is missing from the section-to-page map used below, so it is selected but
        // there is no page to expand.
        QTest::newRow("current without page") << QStringList{"a", "c"} << "c" << "c" << QStringList{};
        QTest::newRow("nothing offered") << QStringList{} << "b" << "" << QStringList{};
    }
    void moveDialogStartsAtTheCurrentSection() {
        QFETCH(QStringList, offered);
        QFETCH(QString, current);
        QFETCH(QString, selected);
        QFETCH(QStringList, expanded);
        const MoveDialogStart start = moveDialogStart(offered, current, {{"a", "p1"}, {"b", "p2"}});
        QCOMPARE(start.selected.value_or(QString()), selected);
        // The line above treats no selection and an empty id alike; this one insists that no
        // selection is really an empty optional.
        QCOMPARE(start.selected.has_value(), !selected.isEmpty());
        QCOMPARE(start.expandedPages, QSet<QString>(expanded.begin(), expanded.end()));
    }

    void importListStartsExpanded() {
        const auto expanded = importListStartExpanded({"/a.md", "/b.md", "/c.md"}, {{"/a.md", "Drafts"}, {"/c.md", "Drafts"}});
        // Two files share Drafts and give one key. The file /b.md has no entry in the map and
        // falls under Uncategorized, which starts expanded too.
        QCOMPARE(expanded, (QHash<QString, bool>{{"Drafts", true}, {"Uncategorized", true}}));
    }

private:
    std::unique_ptr<TestLibrary> m_library;
};

// No widgets are created, so a core application is enough; it supplies the event loop the queued
// loads need.
QTEST_GUILESS_MAIN(TestState)
#include "tst_state.moc"
