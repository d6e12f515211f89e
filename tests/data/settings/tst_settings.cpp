/*
 * Exercises the key-value settings store on a new library for each test. Values go in through
 * Settings or straight into a row through upsertSettingRow, and come out through typed reads or as
 * raw row text, so the stored form and the conversion are checked apart. Change announcements are
 * counted with signal spies on watch objects, and failures are recognised by their log lines. Some
 * tests close the store or drop the database; cleanup and the next init start over from a new
 * TestLibrary.
 */
#include "TestLibrary.h"

#include "data/db/AppDatabase.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace penmark;

namespace {

// Gives an empty string when the log can't be opened, so a check that some text is absent proves
// something only next to a check that other text is present.
QString logText() {
    QFile f(currentLogFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init() { m_library = std::make_unique<TestLibrary>("settings.db"); }
    // Releasing the library here matters: the assignment in init would otherwise build the new one
    // before destroying the old one.
    void cleanup() { m_library.reset(); }

    void storedTextReadsAsEachType_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("asInt");
        QTest::addColumn<double>("asReal");
        QTest::addColumn<bool>("asBool");
        // Defaults: -1, -1.0 and true, so a default shows where it is used.
        QTest::newRow("whole number") << "3" << qint64(3) << 3.0 << false;
        // A real number is not cut down to 2 for an integer read; the read gives its default.
        QTest::newRow("real number") << "2.5" << qint64(-1) << 2.5 << false;
        QTest::newRow("true") << "true" << qint64(-1) << -1.0 << true;
        QTest::newRow("true in capitals") << "TRUE" << qint64(-1) << -1.0 << true;
        // Boolean reads differ from numeric ones: unknown text gives false, not the default, which
        // is true here.
        QTest::newRow("yes is false") << "yes" << qint64(-1) << -1.0 << false;
        QTest::newRow("not a number") << "abc" << qint64(-1) << -1.0 << false;
        QTest::newRow("JSON") << "{\"a\":1}" << qint64(-1) << -1.0 << false;
    }
    void storedTextReadsAsEachType() {
        QFETCH(QString, stored);
        QFETCH(qint64, asInt);
        QFETCH(double, asReal);
        QFETCH(bool, asBool);
        // Written as a raw row, past Settings::write, so that the reads meet exactly the text in
        // the table.
        upsertSettingRow(m_library->db(), "k", stored);
        QCOMPARE(Settings::readAsync<qint64>("k", -1), asInt);
        QCOMPARE(Settings::readAsync<double>("k", -1.0), asReal);
        QCOMPARE(Settings::readAsync<bool>("k", true), asBool);
        QCOMPARE(Settings::readAsync<QString>("k", "x"), stored);
    }

    void writesStoreTextForms() {
        Settings::write("int", 3);
        Settings::write("real", 1.07);
        Settings::write("flag", true);
        Settings::write("text", "plain");
        const QVariantMap map{{"a", 1}, {"b", QVariantList{"x", true}}};
        Settings::write("map", map);
        QCOMPARE(readSettingRow(m_library->db(), "int"), std::optional<QString>("3"));
        QCOMPARE(readSettingRow(m_library->db(), "real"), std::optional<QString>("1.07"));
        QCOMPARE(readSettingRow(m_library->db(), "flag"), std::optional<QString>("true"));
        QCOMPARE(readSettingRow(m_library->db(), "text"), std::optional<QString>("plain"));
        QCOMPARE(readSettingRow(m_library->db(), "map"), std::optional<QString>("{\"a\":1,\"b\":[\"x\",true]}"));
        QCOMPARE(Settings::readAsync<double>("real", 0), 1.07);
        QCOMPARE(Settings::readAsync<QVariantMap>("map", {}), map);
        // Text of the wrong shape gives the caller's default in both directions: a JSON object
        // read as an integer, then "3" read as a map.
        QCOMPARE(Settings::readAsync<qint64>("map", 7), qint64(7));
        QCOMPARE(Settings::readAsync<QVariantMap>("int", {{"d", 1}}), QVariantMap({{"d", 1}}));
    }

    void missingRowsAndRemoval() {
        QVERIFY(!Settings::containsKey("absent"));
        QCOMPARE(Settings::readAsync<bool>("absent", true), true);
        Settings::write("k", 1);
        QVERIFY(Settings::containsKey("k"));
        Settings::remove("k");
        QVERIFY(!Settings::containsKey("k"));
        Settings::write("k2", 2);
        Settings::deleteStorage();
        QVERIFY(!Settings::containsKey("k2"));
        Settings::close();
        // No store and no application database to open one on.
        QVERIFY_THROWS_EXCEPTION(StateError, Settings::deleteStorage());
        QVERIFY(!Settings::isOpen());
    }

    void burstGivesOneAnnouncementPerKey() {
        auto a = Settings::watch("a");
        auto b = Settings::watch("b");
        QSignalSpy spyA(a.get(), &SettingsWatch::changed);
        QSignalSpy spyB(b.get(), &SettingsWatch::changed);
        // Two spies can't show which key came first, so both watches also append to one list.
        QStringList order;
        for (SettingsWatch* w : {a.get(), b.get()})
            connect(w, &SettingsWatch::changed, this, [&order](const QString& k) { order << k; });

        QElapsedTimer clock;
        clock.start();
        Settings::write("a", 1.0);
        Settings::write("b", 1.1);
        // Time between the changes of the burst is what is under test here:
        // the announcement counts from the last change, not the first.
        QTest::qWait(50);
        Settings::write("a", 1.2);
        const qint64 lastWrite = clock.elapsed();
        QTRY_COMPARE(spyA.size(), 1);
        // A delay counted from the first write would end sooner by at least the 50 ms pause.
        QVERIFY(clock.elapsed() - lastWrite >= 95);
        QVERIFY(settingsAnnouncementsDone());
        // QTRY_COMPARE stops at the first announcement; a surplus one would show only after the
        // pending ones are done.
        QCOMPARE(spyA.size(), 1);
        QCOMPARE(spyB.size(), 1);
        // The key a was written again after b, yet is still expected first.
        QCOMPARE(order, QStringList({"a", "b"}));
    }

    void nothingIsAnnouncedWithoutWatchers() {
        Settings::write("k", 1);
        // This watch starts after the write, so it must not hear of it.
        auto late = Settings::watch("k");
        QSignalSpy spy(late.get(), &SettingsWatch::changed);
        QVERIFY(settingsAnnouncementsDone());
        QCOMPARE(spy.size(), 0);
        // Removing a missing row still announces it.
        Settings::remove("missing");
        QVERIFY(spy.isEmpty());
        auto missing = Settings::watch("missing");
        QSignalSpy spyMissing(missing.get(), &SettingsWatch::changed);
        // Removed a second time because the first removal had no watch on this key.
        Settings::remove("missing");
        QTRY_COMPARE(spyMissing.size(), 1);
    }

    void lastWatcherLeavingDropsPending() {
        auto w = Settings::watch("k");
        Settings::write("k", 1);
        // Releases the only watch while the announcement is pending; a new watch on the same key
        // must not inherit it.
        w.reset();
        auto again = Settings::watch("k");
        QSignalSpy spy(again.get(), &SettingsWatch::changed);
        QVERIFY(settingsAnnouncementsDone());
        QCOMPARE(spy.size(), 0);
    }

    void failedWriteIsLoggedAndReported() {
        // Without the table, the write, the read and the lookup below fail in SQL. Their results,
        // false or the default, look the same as for a missing row, so the log has to tell the
        // difference.
        m_library->db().execute("DROP TABLE app_settings");
        QVERIFY(!Settings::write("font_scale_v1", 1.2));
        QCOMPARE(Settings::readAsync<double>("font_scale_v1", 1.0), 1.0);
        QVERIFY(!Settings::containsKey("font_scale_v1"));
        const QString log = logText();
        QVERIFY(log.contains("'Settings.write() failed for key font_scale_v1: "));
        QVERIFY(log.contains("'Settings.readAsync() failed for key font_scale_v1: "));
        QVERIFY(log.contains("'Settings.containsKey() failed for key font_scale_v1: "));
    }

    void initWithoutDatabaseFails() {
        Settings::close();
        // With the store closed and the application database gone, init has nothing to open on.
        AppDatabase::resetInstance();
        try {
            Settings::init();
            QFAIL("init without a database succeeded");
        } catch (const StateError& e) {
            QCOMPARE(e.message(), QString("Database not initialized. Call AppDatabase.initialize() first."));
        }
        QVERIFY(!Settings::isOpen());
        QVERIFY(logText().contains("'Settings.init() failed: Database not initialized."));
    }

    void plainTextSecretIsRemovedAtOpen() {
        Settings::close();
        // The row is planted while the store is closed, because the removal is expected from the
        // init that follows.
        upsertSettingRow(m_library->db(), "github_token", "ghp_secretvalue");
        Settings::init(&m_library->db());
        QCOMPARE(readSettingRow(m_library->db(), "github_token"), std::nullopt);
        const QString log = logText();
        // Finding this entry also shows that the log was readable, without which the next check
        // would pass on an empty string.
        QVERIFY(log.contains("legacy_secret_removed"));
        QVERIFY(!log.contains("ghp_secretvalue"));
    }

private:
    std::unique_ptr<TestLibrary> m_library;
};

// The announcements need an event loop but no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
