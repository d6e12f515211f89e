/*
 * Follows a shortcut list from the built-in entries through its JSON form and its settings row to
 * the holder that publishes it, then on to the edit form, the opening of an address, and the bar's
 * order and room. Stored text that cannot be read makes the decoder throw, and the loader answers
 * that with the defaults and a log line. Saving writes first and publishes after, so a failed
 * write changes nothing on show. An address is judged twice, when the form is saved and again when
 * the link is opened. Each database test makes its own library.
 */
#include "TestLibrary.h"

#include "app/shortcuts/Shortcuts.h"
#include "app/state/Providers.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"
#include "platform/Desktop.h"
#include "ui/Icons.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace penmark;
using namespace penmark::shortcuts;

namespace {

// The font family is not among the stored keys. Comparing a decoded entry with one made here
// therefore also checks that decoding puts the family back.
ShortcutItem item(const QString& id, qint64 icon, const QString& label, const QString& url) {
    return ShortcutItem{id, IconGlyph{icon, QStringLiteral("Material Icons")}, label, url};
}

// A log that cannot be opened reads as empty text, so a check that nothing was logged also holds
// when there is no file.
QString logText() {
    QFile f(currentLogFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Nothing at all when the row is missing, which must stay distinct from a stored "[]".
std::optional<QString> storedRow(AppDatabase& db) { return readSettingRow(db, kShortcutsSettingKey); }

// Every write of app_settings fails, as on a full or read-only disk.
void breakSettingsWrites(AppDatabase& db) {
    // Both triggers are needed, as storing a setting may insert a row or update the one there.
    // Reading is untouched, so a test can still compare the stored row after the failure.
    db.execute("CREATE TRIGGER no_insert BEFORE INSERT ON app_settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    db.execute("CREATE TRIGGER no_update BEFORE UPDATE ON app_settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
}

// Stands in for the desktop; throwing is what a broken handler does.
class ThrowingOpener : public platform::DesktopOpener {
public:
    // Lets a test tell an opener that throws from one that merely answers false.
    bool openUrl(const QUrl&) override { throw std::runtime_error("no handler"); }
    bool showInFileManager(const QString&) override { return false; }
};

} // namespace

class TestShortcuts : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, failed ones included, so an opener
    // installed by one does not answer for the next.
    void cleanup() { platform::installDesktopOpener(nullptr); }

    void defaultsAreTheFiveBuiltInEntries() {
        const QList<ShortcutItem> d = defaultShortcuts();
        QCOMPARE(d.size(), 5);
        QStringList ids, labels;
        for (const ShortcutItem& s : d) {
            ids << s.id;
            labels << s.label;
            QVERIFY2(!addressRefusal(s.url), qPrintable(s.url));
            QCOMPARE(s.icon.fontFamily, QStringLiteral("Material Icons"));
            // Each icon draws a glyph of the installed font, the notes icon
            // (which the font lacks) through the icon map.
            QVERIFY2(ui::icons::hasGlyph(char32_t(s.icon.codePoint)), qPrintable(s.label));
        }
        QCOMPARE(ids, QStringList({"1", "2", "3", "4", "5"}));
        QCOMPARE(labels, QStringList({"Google", "Documentation", "GitHub", "Notes", "Email"}));
        // The entry keeps this code point as it is; the replacement happens when the icon is
        // drawn, not in the stored list.
        QCOMPARE(d[3].icon.codePoint, 0xF04F6);
    }

    // The text is compared byte for byte: id, icon, label, url. A QJsonObject written out would
    // sort its keys and put icon first, so the order has to be made by the encoder. The icon is
    // stored as a decimal number: 0xE88A becomes 59530.
    void encodesFourKeysInOrder() {
        const QByteArray json = encodeShortcuts({item("7", 0xE88A, "Say \"hi\"", "mailto:a@b.org")});
        const QByteArray expected = "[{\"id\":\"7\",\"icon\":59530,\"label\":\"Say \\\"hi\\\"\",\"url\":\"mailto:a@b.org\"}]";
        QCOMPARE(json, expected);
        QCOMPARE(encodeShortcuts({}), QByteArray("[]"));
    }

    void decodesStoredForms_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("icon");
        QTest::newRow("whole number") << QByteArray("[{\"id\":\"1\",\"icon\":58214,\"label\":\"A\",\"url\":\"https://a.org\"}]")
                                      << true << qint64(58214);
        QTest::newRow("real number") << QByteArray("[{\"id\":\"1\",\"icon\":58214.0,\"label\":\"A\",\"url\":\"https://a.org\"}]")
                                     << true << qint64(58214);
        // 58214.9 becomes 58214, where rounding would give 58215. The keys also stand in reverse
        // order here, so reading must go by name and not by place.
        QTest::newRow("fraction, towards zero")
            << QByteArray("[{\"icon\":58214.9,\"url\":\"https://a.org\",\"label\":\"A\",\"id\":\"1\"}]") << true << qint64(58214);
        QTest::newRow("icon is a text") << QByteArray("[{\"id\":\"1\",\"icon\":\"58214\",\"label\":\"A\",\"url\":\"x\"}]") << false
                                        << qint64(0);
        // A missing key is not filled with a default; the entry counts as unreadable.
        QTest::newRow("no url") << QByteArray("[{\"id\":\"1\",\"icon\":1,\"label\":\"A\"}]") << false << qint64(0);
        QTest::newRow("id a number") << QByteArray("[{\"id\":1,\"icon\":1,\"label\":\"A\",\"url\":\"x\"}]") << false
                                     << qint64(0);
        // The number itself is readable, but a code point cannot be negative.
        QTest::newRow("icon no code point") << QByteArray("[{\"id\":\"1\",\"icon\":-5,\"label\":\"A\",\"url\":\"x\"}]") << false
                                            << qint64(0);
        QTest::newRow("not JSON") << QByteArray("[{oops") << false << qint64(0);
        QTest::newRow("an object, not a list") << QByteArray("{\"id\":\"1\"}") << false << qint64(0);
        QTest::newRow("an element no object") << QByteArray("[3]") << false << qint64(0);
    }
    void decodesStoredForms() {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(qint64, icon);
        if (!readable) {
            // Failure is an exception, not an empty list, since an empty list is a valid thing to
            // have stored.
            QVERIFY_THROWS_EXCEPTION(RowReadError, decodeShortcuts(json));
            return;
        }
        const QList<ShortcutItem> items = decodeShortcuts(json);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0], item("1", icon, "A", "https://a.org"));
    }

    // The icons include 0 and 0x10FFFF, the two ends of the Unicode range, and the texts include
    // an empty label, an empty address, a tab and characters beyond ASCII. The empty address comes
    // back too: decoding does not apply the address rules of the form.
    void roundTripKeepsEveryField() {
        const QList<ShortcutItem> list = {item("1712000000123", 0xE5C4, "Ünïcode ✓", "https://example.org/a?b=c&d"),
                                          item("2", 0x10FFFF, "", "mailto:x@y.org"), item("x", 0, "Tab\there", "")};
        QCOMPARE(decodeShortcuts(encodeShortcuts(list)), list);
        for (const ShortcutItem& s : list) {
            const QJsonObject o = QJsonDocument::fromJson(s.toJson()).object();
            QCOMPARE(ShortcutItem::fromJson(o), s);
            // keys() returns the names sorted, so this checks which keys there are and says
            // nothing about their order.
            QCOMPARE(o.keys(), QStringList({"icon", "id", "label", "url"}));
        }
    }

    // What the bar reads after a restart, for each kind of stored row.
    void loadsWhatWasStored_data() {
        QTest::addColumn<std::optional<QString>>("row");
        QTest::addColumn<QList<ShortcutItem>>("expected");
        QTest::addColumn<bool>("failureLogged");
        QTest::newRow("no row") << std::optional<QString>() << defaultShortcuts() << false;
        // A user who removed every shortcut must not get the defaults back, so "[]" is treated
        // differently from a missing row.
        QTest::newRow("empty list stays empty") << std::optional<QString>("[]") << QList<ShortcutItem>() << false;
        QTest::newRow("bad JSON") << std::optional<QString>("not json") << defaultShortcuts() << true;
        // The first entry is complete and the second has only an id. The good one is not rescued:
        // the defaults replace the whole list.
        QTest::newRow("one bad entry fails all")
            << std::optional<QString>("[{\"id\":\"a\",\"icon\":1,\"label\":\"A\",\"url\":\"https://a.org\"},{\"id\":\"b\"}]")
            << defaultShortcuts() << true;
        QTest::newRow("saved list") << std::optional<QString>("[{\"id\":\"9\",\"icon\":59530,\"label\":\"Home\",\"url\":\"https://h.org\"}]")
                                    << QList<ShortcutItem>{item("9", 59530, "Home", "https://h.org")} << false;
    }
    void loadsWhatWasStored() {
        QFETCH(std::optional<QString>, row);
        QFETCH(QList<ShortcutItem>, expected);
        QFETCH(bool, failureLogged);
        TestLibrary lib;
        if (row) upsertSettingRow(lib.db(), kShortcutsSettingKey, *row);
        QCOMPARE(loadShortcuts(lib.db()), expected);
        // The last row expects no failure line after two rows that produce one, so each row needs
        // a log that does not carry over from the row before.
        QCOMPARE(logText().contains("ShortcutsManager.loadShortcuts: failed"), failureLogged);
        // A row that could not be read is left for the next save.
        QCOMPARE(storedRow(lib.db()), row);
    }

    void holderSavesThenPublishes() {
        TestLibrary lib;
        state::Container c({state::overrideDatabase(lib.db())});
        auto& manager = c.read(shortcutsManagerProvider);
        // Until load() runs, the list is empty and the holder says it is loading; the flag is what
        // tells this from a list the user has emptied.
        QVERIFY(manager.isLoading());
        QVERIFY(manager.shortcuts().isEmpty());
        manager.load();
        QVERIFY(!manager.isLoading());
        QCOMPARE(manager.shortcuts(), defaultShortcuts());

        // The editor's result, reordered: the store holds it in that order.
        const QList<ShortcutItem> reordered = reorderShortcuts(defaultShortcuts(), 0, 3);
        // Made after load(), so that it counts the changes from saving alone.
        QSignalSpy changed(&manager, &state::HolderBase::changed);
        manager.save(reordered);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(manager.shortcuts(), reordered);
        QCOMPARE(storedRow(lib.db())->toUtf8(), encodeShortcuts(reordered));
        // Documentation, id 2, now comes first in the stored text, so the new order was written
        // and not just shown.
        const QString head = "[{\"id\":\"2\",\"icon\":57583,\"label\":\"Documentation\",\"url\":\"";
        QVERIFY(storedRow(lib.db())->startsWith(head));

        // A failed write leaves the list shown and stored as they were.
        breakSettingsWrites(lib.db());
        // The write throws before anything is published: the list stays as it was, and the change
        // count stays at 1 from the earlier save.
        QVERIFY_THROWS_EXCEPTION(std::exception, manager.save({}));
        QCOMPARE(manager.shortcuts(), reordered);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(storedRow(lib.db())->toUtf8(), encodeShortcuts(reordered));
        QVERIFY(logText().contains("ShortcutsManager.saveShortcuts: failed"));
    }

    void emptyListSurvivesRestart() {
        TestLibrary lib;
        {
            // This container is gone before the next one is made, so the second manager can get
            // the list from the database alone. It also shows that save() works without a load()
            // before it.
            state::Container c({state::overrideDatabase(lib.db())});
            c.read(shortcutsManagerProvider).save({});
        }
        state::Container again({state::overrideDatabase(lib.db())});
        auto& manager = again.read(shortcutsManagerProvider);
        manager.load();
        QVERIFY(manager.shortcuts().isEmpty());
        QVERIFY(!manager.isLoading());
    }

    // Each address goes through three places that have to agree: the check itself, the form and
    // the opening of the link.
    void addressTable_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://example.org/path?q=1" << true;
        QTest::newRow("http") << "http://example.org" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://EXAMPLE.ORG" << true;
        QTest::newRow("mailto") << "mailto:writer@example.org" << true;
        // Spaces around an address do not count against it, neither in the form nor when it is
        // opened.
        QTest::newRow("spaces around") << "  https://example.org  " << true;
        QTest::newRow("file") << "file:///usr/bin/xterm" << false;
        QTest::newRow("file on Windows") << "file:///C:/Windows/System32/calc.exe" << false;
        QTest::newRow("custom scheme") << "steam://run/123" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no scheme") << "www.example.org" << false;
        QTest::newRow("local path") << "/usr/bin/xterm" << false;
        // The right scheme is not enough: a web address needs a host, and a mail address needs
        // something after the colon.
        QTest::newRow("http without host") << "http://" << false;
        QTest::newRow("mailto without address") << "mailto:" << false;
        QTest::newRow("empty") << "" << false;
    }
    void addressTable() {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(!addressRefusal(url), accepted);

        // The form refuses at save, and stays open with the reason.
        const ShortcutFormResult form = saveShortcutForm(std::nullopt, "Label", url, 0xE380, 1712000000000);
        // Blank fields are reported before the address is judged, so an empty address asks for all
        // fields to be filled and not for a different address.
        if (url.trimmed().isEmpty()) QCOMPARE(form.error, kFillAllFields);
        else QCOMPARE(form.error, accepted ? QString() : kAddressRefused);
        QCOMPARE(form.item.has_value(), accepted);

        // Opening refuses again: an address stored by hand never reaches the
        // desktop unless it is a web or mail address.
        auto opener = std::make_unique<platform::RecordingDesktopOpener>();
        // The installed opener is owned elsewhere after the move; this plain pointer is good only
        // while that opener stays installed.
        auto* recorded = opener.get();
        platform::installDesktopOpener(std::move(opener));
        const OpenLinkResult opened = openShortcutLink(url);
        QCOMPARE(opened.opened, accepted);
        // A refused address must cause no call at all; a message to the user alone would not be
        // enough.
        QCOMPARE(recorded->calls.size(), accepted ? 1 : 0);
        QCOMPARE(opened.message, accepted ? QString() : "Could not launch " + url);
    }

    // The two failures read differently: an answer of false gives "Could not launch", an exception
    // gives "Error launching". The exception goes no further than openShortcutLink().
    void openReportsTheDesktopsAnswer() {
        auto opener = std::make_unique<platform::RecordingDesktopOpener>();
        opener->answer = false;
        platform::installDesktopOpener(std::move(opener));
        QCOMPARE(openShortcutLink("https://example.org").message, QString("Could not launch https://example.org"));
        platform::installDesktopOpener(std::make_unique<ThrowingOpener>());
        QCOMPARE(openShortcutLink("https://example.org").message, QString("Error launching https://example.org"));
    }

    void formRules_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("id");
        QTest::newRow("label of spaces") << "   " << "https://a.org" << false << kFillAllFields << "";
        QTest::newRow("address of spaces") << "A" << "  " << false << kFillAllFields << "";
        // A new entry's id is the time passed to the form, as text. The spaces around the label
        // are trimmed off in the saved entry.
        QTest::newRow("new: epoch milliseconds") << " A " << "https://a.org" << false << "" << "1712000000000";
        // 1712000000000 and 1712000000001 are both in use, so the id counts up to 1712000000002,
        // the first free one.
        QTest::newRow("new: id taken moves on") << "A" << "https://a.org" << false << "" << "1712000000002";
        QTest::newRow("edit keeps its id") << "A" << "https://a.org" << true << "" << "3";
    }
    void formRules() {
        QFETCH(QString, label);
        QFETCH(QString, url);
        QFETCH(bool, editing);
        QFETCH(QString, error);
        QFETCH(QString, id);
        // The word "taken" in the row's name is what switches the used ids on, so renaming that
        // row would change what it tests.
        const QStringList taken = QString(QTest::currentDataTag()).contains("taken")
                                      ? QStringList{"1712000000000", "1712000000001"}
                                      : QStringList{};
        const std::optional<ShortcutItem> edited =
            editing ? std::optional(item("3", 0xE88A, "Old", "https://old.org")) : std::nullopt;
        // The time is passed in and not read from the clock, which lets the table state the ids
        // exactly.
        const ShortcutFormResult r = saveShortcutForm(edited, label, url, 0xE5C4, 1712000000000, taken);
        QCOMPARE(r.error, error);
        if (!error.isEmpty()) {
            QVERIFY(!r.item);
            return;
        }
        // An edit replaces icon, label and address but keeps the old id, "3"; a new entry gets its
        // id from the time.
        QCOMPARE(*r.item, item(id, 0xE5C4, label.trimmed(), url.trimmed()));
    }

    // The target is a gap in the list as it stands before the move. From 0 to 3 puts "1" in front
    // of the entry then at index 3, "4", and gives 23145. With five entries, 5 is the gap after
    // the last; 6 lies outside, and the list then comes back unchanged.
    void reorderTable_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("order");
        QTest::newRow("first below the third") << 0 << 3 << "23145";
        QTest::newRow("last to the top") << 4 << 0 << "51234";
        QTest::newRow("to the end") << 1 << 5 << "13452";
        QTest::newRow("in place") << 2 << 2 << "12345";
        // A source index with no entry is ignored in the same way as a target that is too large.
        QTest::newRow("outside the list") << 7 << 0 << "12345";
        QTest::newRow("past the end") << 0 << 6 << "12345";
    }
    void reorderTable() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, order);
        QString ids;
        for (const ShortcutItem& s : reorderShortcuts(defaultShortcuts(), from, to)) ids += s.id;
        QCOMPARE(ids, order);
    }

    // Taking 16 off the height and dividing by 56 agrees with every row: 72 gives 56 / 56 = 1, 71
    // falls one pixel short and gives 0, 400 gives 384 / 56 = 6 after rounding down, and 744 gives
    // 728 / 56 = 13 exactly.
    void slotTable_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("slotCount");
        QTest::newRow("400 below the edit button") << 400 << 6;
        QTest::newRow("exactly one") << 72 << 1;
        QTest::newRow("just short of one") << 71 << 0;
        QTest::newRow("nothing left") << 0 << 0;
        // A window shorter than what stands above the slots leaves a negative height, which must
        // give zero slots and not a negative count.
        QTest::newRow("negative") << -30 << 0;
        QTest::newRow("tall window") << 744 << 13;
    }
    void slotTable() {
        QFETCH(int, height);
        QFETCH(int, slotCount);
        QCOMPARE(shortcutSlotCount(height), slotCount);
        QList<ShortcutItem> ten;
        for (int i = 0; i < 10; ++i) ten << item(QString::number(i), 0xE380, "S", "https://s.org");
        // The bar keeps the first entries and drops the rest from the end. At 744 there is room
        // for 13 but only ten exist, so the smaller number decides.
        QCOMPARE(visibleShortcuts(ten, height), ten.mid(0, std::min(slotCount, 10)));
    }
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
