/*
 * Drives the settings page through its own controls: a test shows a SettingsScreen on a new
 * SettingsRig, finds widgets by object name, clicks them and checks stored rows, dialogs, messages
 * or files. To see whether a choice was kept, it restarts the rig and shows another screen.
 * Dialogs and messages may need turns of the event loop, so the tests wait for them with the QTRY
 * macros before using them. Actions can be replaced through SettingsBindings, and the save dialog
 * through a scripted picker that cleanup takes out again.
 */
#include "support/Presented.h"
#include "support/ScriptedPicker.h"
#include "support/SettingsRig.h"

#include "app/export/DataExport.h"
#include "app/settings/SettingsActions.h"
#include "app/shell/FullWindowPages.h"
#include "BuildInfo.h"
#include "data/records/Enums.h"
#include "editing/settings/SettingsRules.h"
#include "editing/settings/SettingsScreen.h"
#include "editing/settings/SupportCard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <quazip/quazip.h>

using namespace penmark;
using namespace penmark::editing;

namespace {

// Reads the stored text itself, so a test sees what was written and not what a typed read makes of
// it. No value means no row.
std::optional<QString> row(const QString& key) {
    return readSettingRow(AppDatabase::instance(), key);
}

// Sorted by key, so the result can be compared with a whole list and an unexpected row shows up
// too.
QStringList storedKeys() {
    QStringList out;
    for (const SqlRow& r :
         AppDatabase::instance().query("SELECT key FROM app_settings ORDER BY key"))
        out << std::get<QString>(r.at(0));
    return out;
}

// An archive that can't be opened gives an empty list, the same as one without entries. Callers
// therefore require some entry to be present before they rely on another being absent.
QStringList zipEntries(const QString& path) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) return {};
    return zip.getFileNameList();
}

// Callers use the pointer at once, so the warning is what names the widget when the lookup gives
// null.
template <class W = QWidget> W* child(QWidget* in, const char* name) {
    W* w = in->findChild<W*>(QString::fromLatin1(name));
    if (!w) qWarning("no %s", name);
    return w;
}

// A cover large enough that writing the package takes a while; stored as
// it is in the package, so making it stays quick.
void writeLargeCover(const QString& path, int megabytes) {
    // One piece is 1 << 20 bytes, or 1 MiB, and is written once per megabyte asked for, so memory
    // use stays the same for any file size.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    // The fixed seed gives the same bytes in every run. The arithmetic is unsigned, so its
    // overflow wraps and is well defined.
    quint32 x = 2463534242u;
    for (char& c : piece)
        c = char(x = x * 1664525u + 1013904223u);
    // By default a failed check in a helper returns from the helper alone: the failure is
    // recorded, but the calling test goes on.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < megabytes; ++i)
        QCOMPARE(f.write(piece), qint64(piece.size()));
}

void choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand to stand in for the user.
    emit box->activated(i);
}

} // namespace

class TestSettingsPage : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsRig> m_rig;

    // Tests that replace an action, such as reset or copyToClipboard, change a copy of the
    // standard bindings and pass it in.
    SettingsScreen* showScreen(SettingsBindings b = SettingsBindings::standard()) {
        auto* s = m_rig->show(new SettingsScreen(*m_rig->c, nullptr, b));
        // The stored preferences arrive on the next turns of the event loop.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        return s;
    }
    // Handling one event can post another, as a resize does for a layout, hence several passes. It
    // also serves before checks that nothing has appeared, where there is no condition to wait
    // for.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

private slots:
    void init() { m_rig = std::make_unique<SettingsRig>(); }
    void cleanup() {
        // The picker is installed outside the rig, so resetting the rig alone would leave it in
        // place for the next test.
        installFilePicker(nullptr);
        m_rig.reset();
    }

    void rules_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoColumns");
        // The rows 699 and 700 stand on both sides of the limit: two columns start at 700 itself.
        QTest::newRow("699") << 699 << false;
        QTest::newRow("700") << 700 << true;
        // Zero stands for no limit on the width, so it counts as wide although it is below 700.
        QTest::newRow("unbounded") << 0 << true;
    }
    void rules() {
        QFETCH(int, width);
        QFETCH(bool, twoColumns);
        QCOMPARE(supportCardHasTwoColumns(width), twoColumns);
        QCOMPARE(settingsSectionTitle("Personalization"), QStringLiteral("PERSONALIZATION"));
        // While the stored mode is loading, and also when loading failed, there is no value to
        // show and the page falls back to the system theme.
        QCOMPARE(shownThemeMode(state::AsyncValue<ThemeMode>::loading()), ThemeMode::system);
        QCOMPARE(shownThemeMode(state::AsyncValue<ThemeMode>::failure("x")), ThemeMode::system);
    }

    void supportCardFollowsItsWidth() {
        SettingsScreen* s = showScreen();
        auto* card = child<SupportCard>(s, "support_card");
        auto* site = child<QPushButton>(card, "support_website");
        // Without a parent the card is a window of its own, so the page's layout can't change the
        // width under test. It also leaves the test as owner, which is why the test deletes it at
        // the end.
        card->setParent(nullptr);
        card->resize(699, 300);
        card->show();
        settle();
        QVERIFY(!card->hasTwoColumns());
        QVERIFY(!site->isVisible());
        card->resize(700, 300);
        settle();
        QVERIFY(card->hasTwoColumns());
        QVERIFY(site->isVisible());
        delete card;
    }

    void pageShowsItsSectionsAndVersion() {
        SettingsScreen* s = showScreen();
        QStringList headers;
        // The headers share one object name; the comparison below also fixes their order.
        for (QLabel* l : s->findChildren<QLabel*>("settings_section_header"))
            headers << l->text();
        QCOMPARE(headers, (QStringList{"PERSONALIZATION", "STORAGE", "INFORMATION"}));
        QCOMPARE(child<QLabel>(s, "about_version")->text(),
                 QStringLiteral("Version %1+%2").arg(build::kVersion).arg(build::kBuildNumber));
        QCOMPARE(child<QLabel>(s, "support_email")->text(), settings::supportEmail());
        QCOMPARE(child<QLabel>(s, "backup_notes")->text().split('\n').size(), 3);
    }

    void storedThemeShowsItsSegment_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("checked");
        // Stored numbers outside the known modes, above or below, select the system theme; 1 is
        // light and 2 is dark.
        QTest::newRow("7") << "7"
                           << "theme_system";
        QTest::newRow("-1") << "-1"
                            << "theme_system";
        QTest::newRow("2") << "2"
                           << "theme_dark";
        QTest::newRow("1") << "1"
                           << "theme_light";
    }
    void storedThemeShowsItsSegment() {
        QFETCH(QString, stored);
        QFETCH(QString, checked);
        // Stored before the restart, so that the new screen has to take the mode from the store.
        Settings::write("theme_mode_v1", stored.toInt());
        m_rig->restart();
        SettingsScreen* s = showScreen();
        QTRY_VERIFY(child<QPushButton>(s, qPrintable(checked))->isChecked());
    }

    void choicesAreStoredAndReadBack() {
        SettingsScreen* s = showScreen();
        // The label shows a rounded name and factor, but the row must hold just the number, 1.07.
        choose(child<QComboBox>(s, "font_size"), "Medium (1.07x)");
        QCOMPARE(row("font_scale_v1"), std::optional<QString>("1.07"));
        QTest::mouseClick(child<QPushButton>(s, "theme_dark"), Qt::LeftButton);
        QCOMPARE(row("theme_mode_v1"), std::optional<QString>("2"));
        // The row shows that the choice was stored; the provider shows that the running
        // application took it up as well.
        QCOMPARE(m_rig->c->value(state::themeModeProvider).dataOr(),
                 std::optional(ThemeMode::dark));
        choose(child<QComboBox>(s, "backup_interval"), "Weekly");
        // The interval is stored in hours: 7 days of 24 hours are 168.
        QCOMPARE(row("backup_interval_hours_v1"), std::optional<QString>("168"));
        // The box starts out ticked, so one click stores false.
        child<QCheckBox>(s, "show_shortcuts_bar")->click();
        QCOMPARE(row("shortcuts_bar_visible"), std::optional<QString>("false"));

        // From here on the choices have to come back from the store; the widgets of the first
        // screen are not used again.
        m_rig->restart();
        s = showScreen();
        QTRY_COMPARE(child<QComboBox>(s, "font_size")->currentText(),
                     QStringLiteral("Medium (1.07x)"));
        QTRY_VERIFY(child<QPushButton>(s, "theme_dark")->isChecked());
        QTRY_COMPARE(child<QComboBox>(s, "backup_interval")->currentText(),
                     QStringLiteral("Weekly"));
        QTRY_VERIFY(!child<QCheckBox>(s, "show_shortcuts_bar")->isChecked());
    }

    void storedIntervalShowsItsMember() {
        // 30 hours is shown as the 48-hour choice, so a stored number need not match an entry of
        // the list exactly.
        Settings::write("backup_interval_hours_v1", 30);
        m_rig->restart();
        SettingsScreen* s = showScreen();
        QTRY_COMPARE(child<QComboBox>(s, "backup_interval")->currentText(),
                     QStringLiteral("Every 48 hours"));
    }

    void resetAsksThenClearsAllButTheLinks() {
        Settings::write("theme_mode_v1", 2);
        Settings::write("font_scale_v1", 1.15);
        // This row must outlive the reset, while the two above must go.
        Settings::write(kShortcutsBarItemsKey, QStringLiteral("[]"));
        m_rig->restart();
        SettingsScreen* s = showScreen();
        // Waiting for the dark theme first gives the later check for the system theme its meaning:
        // the page must really have changed.
        QTRY_VERIFY(child<QPushButton>(s, "theme_dark")->isChecked());

        QTest::mouseClick(child<QPushButton>(s, "reset_settings"), Qt::LeftButton);
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Reset settings"));
        QStringList bullets;
        for (QLabel* l : presented()->findChildren<QLabel*>("settings_bullet"))
            bullets << l->text();
        QCOMPARE(bullets, settings::resetBullets());
        presentedButton("Cancel")->click();
        QTRY_VERIFY(!presented());
        // Cancel must leave the rows alone; the second round below then confirms the reset.
        QCOMPARE(row("theme_mode_v1"), std::optional<QString>("2"));

        QTest::mouseClick(child<QPushButton>(s, "reset_settings"), Qt::LeftButton);
        QTRY_VERIFY(presentedButton("Reset"));
        presentedButton("Reset")->click();
        QTRY_VERIFY(SettingsRig::message());
        QCOMPARE(SettingsRig::message()->title(), QStringLiteral("Settings Reset"));
        QCOMPARE(SettingsRig::message()->message(),
                 QStringLiteral("Application settings have been cleared."));
        // Comparing the full list of keys shows both that the kept row is still there and that no
        // other row is.
        QCOMPARE(storedKeys(), QStringList{kShortcutsBarItemsKey});
        // This is still the screen from before the reset, so it must go back to the defaults
        // without being shown anew.
        QVERIFY(child<QPushButton>(s, "theme_system")->isChecked());
        QCOMPARE(child<QComboBox>(s, "font_size")->currentText(),
                 QStringLiteral("Small (Default)"));
        SettingsRig::closeMessages();

        // The store opens again for the next change.
        settings::toggleLibraryViewMode(*m_rig->c);
        QVERIFY(row("library_view_mode").has_value());
    }

    void failedResetIsTold() {
        SettingsBindings b = SettingsBindings::standard();
        // A reset that reports failure without doing anything reaches the error message without
        // having to damage the store.
        b.reset = [](state::Container&) { return false; };
        SettingsScreen* s = showScreen(b);
        QTest::mouseClick(child<QPushButton>(s, "reset_settings"), Qt::LeftButton);
        QTRY_VERIFY(presentedButton("Reset"));
        presentedButton("Reset")->click();
        QTRY_VERIFY(SettingsRig::message());
        QCOMPARE(SettingsRig::message()->title(), QStringLiteral("Reset Failed"));
        QCOMPARE(SettingsRig::message()->message(),
                 QStringLiteral("Could not reset settings. Please try again."));
        QCOMPARE(SettingsRig::message()->type(), MessageType::error);
    }

    void exportGoesThroughTheNotice_data() {
        QTest::addColumn<bool>("tick");
        QTest::newRow("without the database") << false;
        QTest::newRow("with the database") << true;
    }
    void exportGoesThroughTheNotice() {
        QFETCH(bool, tick);
        // The cover is expected in the package with and without the tick, since the choice
        // concerns the database alone.
        writeTestFile(coversFolder() + "/a.jpg", "jpg");
        QTemporaryDir target;
        ScriptedPicker* p = installScriptedPicker();
        // The scripted picker answers with this folder and the suggested name, which is where the
        // saved package is looked for below.
        p->saveFolder = target.path();
        SettingsScreen* s = showScreen();

        QTest::mouseClick(child<QPushButton>(s, "export_data"), Qt::LeftButton);
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Export Privacy Notice"));
        auto* box = presented()->findChild<QCheckBox*>("include_database");
        auto* subtitle = presented()->findChild<QLabel*>("include_database_subtitle");
        QCOMPARE(subtitle->text(),
                 QStringLiteral("Only system logs and configuration will be exported."));
        // The box starts unticked. It is ticked in both cases so that both subtitles are checked,
        // then unticked again where the row asks for an export without the database.
        box->click();
        QCOMPARE(subtitle->text(),
                 QStringLiteral("Full library metadata will be included in the export package."));
        if (!tick) box->click();
        presentedButton("Continue")->click();

        QTRY_VERIFY(SettingsRig::message());
        QCOMPARE(SettingsRig::message()->title(), QStringLiteral("Export Complete"));
        QCOMPARE(p->lastTitle, QStringLiteral("Save Backup"));
        QVERIFY(p->lastSuggestedName.startsWith("penmark_export_"));
        QVERIFY(p->lastSuggestedName.endsWith(".pmbackup"));
        QCOMPARE(SettingsRig::message()->message(),
                 "Successfully exported:\n" + p->lastSuggestedName);
        const QString saved = target.path() + '/' + p->lastSuggestedName;
        // The export leaves two packages: one in the application's own export folder and the one
        // saved where the picker said.
        QVERIFY(QFileInfo::exists(exportBackupsFolder() + '/' + p->lastSuggestedName));
        const QStringList entries = zipEntries(saved);
        QVERIFY(entries.contains(QStringLiteral("Data/covers/a.jpg")));
        QVERIFY(entries.contains(QString::fromLatin1(dataexport::kMarkerEntryName)));
        QCOMPARE(entries.contains(QStringLiteral("Data/penmark.db")), tick);
        // Looks for the name anywhere in an entry, so a copy in another folder or a companion such
        // as penmark.db-wal would be caught too.
        if (!tick)
            for (const QString& e : entries)
                QVERIFY2(!e.contains(QStringLiteral("penmark.db")), qPrintable(e));
        // Zip entry names use forward slashes on every platform; a backslash would mean that a
        // native Windows path got in.
        for (const QString& e : entries)
            QVERIFY2(!e.contains('\\'), qPrintable(e));
    }

    void aLargeExportLeavesThePageAnswering() {
        // The export has to last long enough for the button, the spinner and the ticks to be
        // observed while it runs.
        writeLargeCover(coversFolder() + "/large.jpg", 96);
        QTemporaryDir target;
        ScriptedPicker* p = installScriptedPicker();
        p->saveFolder = target.path();
        SettingsScreen* s = showScreen();
        auto* button = child<QPushButton>(s, "export_data");
        auto* spinner = child<QWidget>(s, "export_running");
        QVERIFY(!spinner->isVisible());

        // Ticks seen while the package is being written: none at all if the
        // writing held the event loop.
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, this, [&ticks] {
            // The ticker also runs while the notice is open, so only ticks during the export
            // itself are counted.
            if (dataexport::ExportActivity::instance().isRunning()) ++ticks;
        });
        ticker.start();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(presentedButton("Continue"));
        presentedButton("Continue")->click();
        // Checked right after the click with no turn of the event loop between, so the running
        // state, the button and the spinner must all be set by the click itself.
        QVERIFY(dataexport::ExportActivity::instance().isRunning());
        QVERIFY(!button->isEnabled());
        QVERIFY(spinner->isVisible());

        // "Export Data" again meanwhile opens no second notice.
        QTest::mouseClick(button, Qt::LeftButton);
        // Gives a second notice the chance to appear before its absence is checked.
        settle();
        QVERIFY(!presented());

        // The usual limit of QTRY_VERIFY is 5 seconds, which could be too short for a package of
        // this size on a slow disk.
        QTRY_VERIFY_WITH_TIMEOUT(SettingsRig::message(), 60000);
        ticker.stop();
        QCOMPARE(SettingsRig::message()->title(), QStringLiteral("Export Complete"));
        // Five ticks at an interval of 5 ms need the event loop to turn for about 25 ms during the
        // export; a failure prints the count.
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QVERIFY(button->isEnabled());
        QVERIFY(!spinner->isVisible());
        const QString saved = target.path() + '/' + p->lastSuggestedName;
        QVERIFY(zipEntries(saved).contains(QStringLiteral("Data/covers/large.jpg")));
        // Hidden files are listed as well, so a leftover working file beside the package would
        // fail the comparison.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList(p->lastSuggestedName));
    }

    void exportNoticeCancelledDoesNothing() {
        ScriptedPicker* p = installScriptedPicker();
        SettingsScreen* s = showScreen();
        QTest::mouseClick(child<QPushButton>(s, "export_data"), Qt::LeftButton);
        QTRY_VERIFY(presentedButton("Cancel"));
        presentedButton("Cancel")->click();
        QTRY_VERIFY(!presented());
        settle();
        // An empty title shows that the picker was never asked, so cancelling stops the export
        // before a place is chosen.
        QVERIFY(p->lastTitle.isEmpty());
        QVERIFY(!SettingsRig::message());
    }

    void manualBackupLeavesABackup() {
        SettingsScreen* s = showScreen();
        // Listed beforehand because the rig may already hold backups; the new one is found by
        // comparison.
        const QStringList before =
            QDir(backupsFolder()).entryList({"backup_*.backup"}, QDir::Files);
        QTest::mouseClick(child<QPushButton>(s, "manual_backup"), Qt::LeftButton);
        QTRY_VERIFY(SettingsRig::message());
        QCOMPARE(SettingsRig::message()->title(), QStringLiteral("Backup Created"));
        const QStringList after = QDir(backupsFolder()).entryList({"backup_*.backup"}, QDir::Files);
        QCOMPARE(after.size(), before.size() + 1);
        // The count alone could also rise by one if two files came and one went. The difference of
        // the sets makes sure that exactly one name is new, and the message must end with it.
        const QSet<QString> added =
            QSet<QString>(after.begin(), after.end()) - QSet<QString>(before.begin(), before.end());
        QCOMPARE(added.size(), 1);
        QVERIFY(SettingsRig::message()->message().endsWith(*added.begin()));
    }

    void helpOpensItsPages() {
        SettingsScreen* s = showScreen();
        QTest::mouseClick(child<QPushButton>(s, "open_shortcuts"), Qt::LeftButton);
        QTRY_VERIFY(presented());
        QVERIFY(presented()->findChild<QWidget*>("keyboard_shortcuts"));
        QTest::mouseClick(presented()->findChild<QAbstractButton*>("shortcuts_close"),
                          Qt::LeftButton);
        QTRY_VERIFY(!presented());

        child<QAbstractButton>(s, "legal_privacy")->click();
        QTRY_VERIFY(shell::topFullWindowPage(s));
        QCOMPARE(shell::topFullWindowPage(s)->objectName(), QStringLiteral("privacy_policy_page"));
        // The page is closed by its own back button, and the wait below sees it gone, so the
        // licence page found next can't be mistaken for this one.
        shell::topFullWindowPage(s)->findChild<QAbstractButton*>("help_back")->click();
        QTRY_VERIFY(!shell::topFullWindowPage(s));
        child<QAbstractButton>(s, "legal_licensing")->click();
        QTRY_VERIFY(shell::topFullWindowPage(s));
        // The year is taken from the clock at run time, so the licence text must follow the
        // current year and not hold a fixed one.
        QVERIFY(shell::topFullWindowPage(s)
                    ->findChild<QLabel*>("software_license")
                    ->text()
                    .contains(QString::number(QDate::currentDate().year())));
    }

    void copyPassesTheShownAddress() {
        QString copied;
        SettingsBindings b = SettingsBindings::standard();
        // Records the text instead of touching the system clipboard, which other programs share
        // and could change during the test.
        b.copyToClipboard = [&copied](const QString& t) { copied = t; };
        SettingsScreen* s = showScreen(b);
        child<QAbstractButton>(s, "copy_email")->click();
        QCOMPARE(copied, child<QLabel>(s, "support_email")->text());
    }
};

// The page is made of widgets, which need a full QApplication and not just an event loop.
QTEST_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"
