/*
 * Runs the settings actions against a real database in a temporary data folder: preferences,
 * reset, manual backup, and finding, formatting and searching logs. Setup goes from the folder to
 * the database, then the settings store, then the state container, and teardown takes them down in
 * reverse. The database and the settings store are shared by the whole process, so each test must
 * start and end with them closed. Preference tests change a value through the container and then
 * read the table directly, which checks the stored text and not just the state in memory.
 */
#include "support/TestSupport.h"

#include "app/settings/SettingsActions.h"
#include "app/state/Providers.h"
#include "data/backup/BackupFiles.h"
#include "data/db/AppDatabase.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "data/log/LogActions.h"
#include "data/settings/Settings.h"

#include <QDir>
#include <QtTest>

using namespace penmark;
using namespace penmark::settings;

class TestSettingsActions : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataRoot> m_root;
    std::unique_ptr<state::Container> m_c;

    AppDatabase& db() { return AppDatabase::instance(); }
    // Reads the stored text past the container; a missing row gives an empty optional, which
    // differs from an empty string.
    std::optional<QString> row(const QString& key) { return readSettingRow(db(), key); }
    QStringList keys() {
        QStringList out;
        // Sorted by key, so comparisons do not depend on the order of the writes.
        for (const SqlRow& r : db().query("SELECT key FROM app_settings ORDER BY key"))
            out << std::get<QString>(r.at(0));
        return out;
    }
    void settle() { QCoreApplication::processEvents(); }

private slots:
    void init() {
        // A logger left open from before would still point at another data folder.
        closeLogger();
        m_root = std::make_unique<TempDataRoot>();
        ensureDataFolders();
        AppDatabase& d = AppDatabase::initialize(databaseFilePath());
        Settings::init(&d);
        // The container gets the same database that the settings store uses, so both see the same
        // rows.
        m_c = std::make_unique<state::Container>(QList<state::Override>{state::overrideDatabase(d)});
    }
    void cleanup() {
        // The container goes first because it works on the database, and the folder goes last,
        // when the files in it have been closed.
        m_c.reset();
        Settings::close();
        AppDatabase::resetInstance();
        closeLogger();
        m_root.reset();
    }

    void fontSizeEntries_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("value");
        QTest::newRow("1.0") << 1.0 << "Small (Default)";
        QTest::newRow("0.8") << 0.8 << "Small (Default)";
        QTest::newRow("1.07") << 1.07 << "Medium";
        QTest::newRow("1.1") << 1.1 << "Medium";
        QTest::newRow("1.22") << 1.22 << "Large";
        // The upper bound of each entry belongs to that entry: 1.22 is still Large, and the
        // slightest step above it is Extra Large.
        QTest::newRow("1.2200001") << 1.2200001 << "Extra Large";
        // NaN is neither below nor equal to any bound, so it ends up in the last entry.
        QTest::newRow("nan") << std::nan("") << "Extra Large";
    }
    void fontSizeEntries() {
        QFETCH(double, scale);
        QFETCH(QString, value);
        QCOMPARE(fontSizeValueFor(scale), value);
    }

    void preferencesAreStored() {
        setFontScale(*m_c, fontScaleFor("Medium"));
        QCOMPARE(row("font_scale_v1"), std::optional<QString>("1.07"));
        QCOMPARE(state::loadFontScale(), 1.07);
        // An unknown label falls back to the default scale.
        QCOMPARE(fontScaleFor("Bogus"), 1.0);

        setThemeMode(*m_c, ThemeMode::dark);
        QCOMPARE(row("theme_mode_v1"), std::optional<QString>("2"));
        // No theme mode has the number 7, so loading it must fall back to System rather than yield
        // an invalid mode.
        Settings::write("theme_mode_v1", 7);
        QCOMPARE(themeModeLabel(state::loadThemeMode()), QStringLiteral("System"));

        setBackupInterval(*m_c, BackupInterval::weekly);
        // The interval is stored in hours: a week is 7 x 24 = 168.
        QCOMPARE(row("backup_interval_hours_v1"), std::optional<QString>("168"));
        // 30 hours is not one of the choices, yet it still gets a label, that of the 48-hour
        // choice.
        QCOMPARE(backupIntervalLabel(backupIntervalFor(30)), QStringLiteral("Every 48 hours"));
        QCOMPARE(backupIntervalChoices().size(), 6);

        setShortcutsBarVisible(*m_c, false);
        QCOMPARE(row("shortcuts_bar_visible"), std::optional<QString>("false"));
        // Nothing is stored yet and the first toggle gives flatBooks, so a missing row counts as
        // sections. The second toggle leads back.
        toggleLibraryViewMode(*m_c);
        QCOMPARE(row("library_view_mode"), std::optional<QString>("flatBooks"));
        toggleLibraryViewMode(*m_c);
        QCOMPARE(row("library_view_mode"), std::optional<QString>("sections"));
    }

    void resetKeepsTheShortcutLinksAndDefaultsAtOnce() {
        for (const char* key : {"theme_mode_v1", "font_scale_v1", "import_filter_saved_extensions_v1",
                                "hub_card_size_v2", "shortcuts_bar_items"})
            Settings::write(key, "1");
        // Moves the live state away from its defaults too. Otherwise the provider checks below
        // would pass even if the reset touched the table alone.
        setThemeMode(*m_c, ThemeMode::dark);
        setFontScale(*m_c, 1.3);
        QVERIFY(resetToDefaultsController(*m_c));
        QCOMPARE(keys(), QStringList("shortcuts_bar_items"));
        // The reset leaves the store closed, so the change below has to open it again by itself.
        QVERIFY(!Settings::isOpen());
        QCOMPARE(m_c->read(state::themeModeProvider).value().data(), ThemeMode::system);
        QCOMPARE(m_c->read(state::fontScaleProvider).value(), 1.0);
        // The next change is stored: the store opens again.
        toggleLibraryViewMode(*m_c);
        QCOMPARE(row("library_view_mode"), std::optional<QString>("flatBooks"));
        QCOMPARE(resetBullets().size(), 4);
    }

    void aFailedResetDeletesNothing() {
        Settings::write("theme_mode_v1", 2);
        Settings::write("hub_card_size_v2", 300);
        // The trigger refuses one key and lets the other go. That theme_mode_v1 survives as well
        // shows that the deletes succeed or fail together.
        db().execute("CREATE TRIGGER no_delete BEFORE DELETE ON app_settings "
                     "WHEN old.key = 'hub_card_size_v2' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY(!resetToDefaultsController(*m_c));
        QVERIFY(keys().contains("theme_mode_v1"));
        QVERIFY(keys().contains("hub_card_size_v2"));
    }

    void manualBackupLeavesAVerifiedBackup() {
        db().execute("INSERT INTO content_metadatas (id, title) VALUES ('b1', 'Book')");
        const ManualBackupOutcome outcome = runManualBackup();
        // On failure there is no path, and the outcome's own message is printed as the reason.
        QVERIFY2(outcome.path, qPrintable(outcome.message));
        QCOMPARE(outcome.title, QStringLiteral("Backup Created"));
        QVERIFY(backup::isRegularBackupName(QFileInfo(*outcome.path).fileName()));
        // Exactly one backup is listed, so no half-made or second file is taken for one.
        QCOMPARE(backup::listBackups().size(), 1);
    }

    void aboutAndSupportTexts() {
        QCOMPARE(aboutVersionText("1.4.2", "17"), QStringLiteral("Version 1.4.2+17"));
        // Without a build number the plus sign goes as well; without a version a dash takes its
        // place.
        QCOMPARE(aboutVersionText("1.4.2", ""), QStringLiteral("Version 1.4.2"));
        QCOMPARE(aboutVersionText("", ""), QString("Version ") + QChar(0x2014));
        QVERIFY(aboutVersionText().startsWith("Version 1."));
        QVERIFY(supportEmail().contains('@'));
        QVERIFY(companyWebsiteUrl().startsWith("https://"));
        QVERIFY(!companyCopyright().isEmpty());
    }

    void logsViewStart() {
        // Removed first, because a missing folder and an empty one give different notices.
        QDir(logsFolder()).removeRecursively();
        QCOMPARE(startLogsView().notice, std::optional<QString>("No logs folder found."));
        QDir().mkpath(logsFolder());
        QCOMPARE(startLogsView().notice, std::optional<QString>("No log files found."));
        // Two of these five qualify: app.log has no date, 2024-1-5 lacks the leading zeros, and
        // the export has more after its date.
        for (const char* name : {"app.log", "log_2024-1-5.log", "log_2024-03-08.log", "log_2024-03-09.log",
                                 "log_2024-03-09.log.export.log"})
            writeTestFile(logsFolder() + '/' + name, "x");
        const LogsViewStart start = startLogsView();
        QVERIFY(!start.notice);
        // Newest first, and the first one is selected.
        QCOMPARE(start.files, QStringList({"log_2024-03-09.log", "log_2024-03-08.log"}));
        QCOMPARE(start.selected, QStringLiteral("log_2024-03-09.log"));
    }

    void prettyJsonKeepsTheOrderWritten_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("pretty");
        QTest::newRow("one member") << "{\"a\":1}" << "{\n  \"a\": 1\n}";
        // Members stay in the order z, a, m and 1.50 keeps its zero; a round trip through
        // QJsonDocument would sort the keys and lose the zero. The empty object stays on one line,
        // and the comma, colon and braces inside the string do not cause breaks.
        QTest::newRow("order kept") << "{\"z\":1, \"a\":[1.50,{}],\"m\":{\"k\":\"x, y: {z}\"}}"
                                    << "{\n  \"z\": 1,\n  \"a\": [\n    1.50,\n    {}\n  ],\n  \"m\": {\n    \"k\": \"x, y: {z}\"\n  }\n}";
        // The escaped quote must not end the string early.
        QTest::newRow("escaped quote") << "[\"a\\\"b\"]" << "[\n  \"a\\\"b\"\n]";
        QTest::newRow("bare value") << "42" << "42";
    }
    void prettyJsonKeepsTheOrderWritten() {
        QFETCH(QString, line);
        QFETCH(QString, pretty);
        QCOMPARE(prettyJson(line), std::optional<QString>(pretty));
        // Each line is handled by itself: the JSON is laid out, "not json" passes through
        // unchanged, and the line of three spaces leaves no text behind.
        QCOMPARE(prettyLogText(line + "\nnot json\n   "), pretty + "\n\nnot json\n\n");
        // Cut-off JSON gives no result instead of a partly formatted one.
        QVERIFY(!prettyJson("{\"a\":"));
    }

    void searchHighlights_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("highlighted");
        QTest::addColumn<QString>("last");
        QTest::newRow("letter case") << "an ERROR and an Error" << "error" << QStringList({"ERROR", "Error"}) << "";
        // The search resumes after each match, so "aaaa" gives matches at 0 and 2, not at 1.
        QTest::newRow("no overlap") << "aaaa" << "aa" << QStringList({"aa", "aa"}) << "";
        QTest::newRow("rest") << "x error y" << "error" << QStringList("error") << " y";
        QTest::newRow("no search") << "text" << "" << QStringList() << "text";
    }
    void searchHighlights() {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QStringList, highlighted);
        QFETCH(QString, last);
        const QList<TextRun> runs = highlightMatches(text, search);
        QStringList got;
        QString joined;
        for (const TextRun& r : runs) {
            joined += text.mid(r.start, r.length);
            if (r.highlighted) got << text.mid(r.start, r.length);
        }
        QCOMPARE(got, highlighted);
        // Joined in order, the runs must give back the whole text, so there are no gaps and no
        // overlaps.
        QCOMPARE(joined, text);
        // There is at least one run, and the last is plain even when the text ends in a match; it
        // is then empty, as for "aaaa".
        QVERIFY(!runs.last().highlighted);
        QCOMPARE(text.mid(runs.last().start, runs.last().length), last);
    }

    void logsAreReadOffTheMainThread() {
        writeTestFile(logsFolder() + "/log_2024-03-09.log", "NEW SESSION: x\n");
        QFuture<QString> f = readLogFileAsync(logsFolder() + "/log_2024-03-09.log");
        // This blocks without running the thread's event loop, so the read must be able to finish
        // without it.
        f.waitForFinished();
        QCOMPARE(f.result(), QStringLiteral("NEW SESSION: x\n"));
        // A missing file reads as empty text rather than raising an error.
        QCOMPARE(readLogFile(logsFolder() + "/gone.log"), QString());
    }
};

QTEST_MAIN(TestSettingsActions)
#include "tst_settings_actions.moc"
