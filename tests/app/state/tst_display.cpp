// The display choices, card sizes and view mode: in effect at once, stored,
// and back after a restart.
#include "TestSupport.h"

#include "app/state/Container.h"
#include "app/state/DisplayPreferences.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"

#include <QFile>
#include <QtTest>
#include <memory>

using namespace penmark;
using namespace penmark::state;

// addColumn and QFETCH carry values through the meta-type system. The declarations stand at global
// scope, outside the penmark namespaces, because the macro specialises a Qt template.
Q_DECLARE_METATYPE(penmark::state::DisplayFlag)
Q_DECLARE_METATYPE(penmark::state::CardKind)

namespace {

// A holder's first load is queued, not run by the read. Several passes are made because handling
// one event can post another.
void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

QString logText() {
    QFile f(currentLogFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A library file that can be closed and opened again, as a restart does,
// with the settings store on it.
class Library {
public:
    // m_root and m_db are already constructed when this body runs, so open() has a directory to
    // put the file in.
    Library() { open(); }
    ~Library() { close(); }
    // The reference is good until restart() or destruction, as both delete the database object.
    // Fetch it again after a restart.
    AppDatabase& db() { return *m_db; }
    void restart() {
        close();
        open();
    }
    // Reads the table directly, past the holders, so a test can tell what was stored from what is
    // merely in effect.
    std::optional<QString> row(const QString& key) { return readSettingRow(*m_db, key); }

private:
    void open() {
        m_db = std::make_unique<AppDatabase>(m_root.path() + "/library.db");
        // The settings store gets a plain pointer and doesn't own the database, which fixes the
        // order here and in close().
        Settings::init(m_db.get());
    }
    void close() {
        // Closed before the database is deleted, or the store would be left with a dangling
        // pointer.
        Settings::close();
        m_db.reset();
        closeLogger();
    }
    // Outlives each close() and open(), so the same path is opened again and the stored rows are
    // still there.
    TempDataRoot m_root;
    std::unique_ptr<AppDatabase> m_db;
};

} // namespace

class DisplayTest : public QObject {
    Q_OBJECT
private slots:
    void flagsAreStoredAndBackAfterARestart_data() {
        QTest::addColumn<DisplayFlag>("flag");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<QString>("rowBefore");
        QTest::addColumn<QString>("rowAfter");
        // The row text names what a click will do, not the present state: with the flag false it
        // offers to hide, and once it is true it offers to show.
        QTest::newRow("extensions") << DisplayFlag::hideExtensions << "hide_extensions" << false << "Hide Extensions"
                                    << "Show Extensions";
        QTest::newRow("empty sections") << DisplayFlag::hideEmptySections << "hide_empty_sections" << false
                                        << "Hide Empty Sections" << "Show Empty Sections";
        // The two show flags start true, so their text begins with Hide, and the first toggle
        // stores false.
        QTest::newRow("tooltips") << DisplayFlag::showTooltips << "show_tooltips" << true << "Hide Tooltips"
                                  << "Show Tooltips";
        QTest::newRow("hover preview") << DisplayFlag::showHoverPreview << "show_hover_preview" << true
                                       << "Hide Hover Preview" << "Show Hover Preview";
    }
    void flagsAreStoredAndBackAfterARestart() {
        QFETCH(DisplayFlag, flag);
        QFETCH(QString, key);
        QFETCH(bool, initial);
        QFETCH(QString, rowBefore);
        QFETCH(QString, rowAfter);
        Library lib;
        {
            // The inner braces destroy the container before restart() deletes the database it was
            // given.
            Container c({overrideDatabase(lib.db())});
            auto& holder = displayFlagHolder(c, flag);
            settle();
            QCOMPARE(holder.value(), initial);
            QCOMPARE(displayFlagRowText(flag, holder.value()), rowBefore);
            toggleDisplayFlag(c, flag);
            QCOMPARE(holder.value(), !initial); // at once, before any load
            QCOMPARE(displayFlagRowText(flag, holder.value()), rowAfter);
            QCOMPARE(lib.row(key), std::optional<QString>(initial ? "false" : "true"));
        }
        lib.restart();
        {
            Container c({overrideDatabase(lib.db())});
            // This read creates the holder and queues its load; without it settle() would have
            // nothing to run and the next check would see the initial value.
            displayFlagHolder(c, flag);
            settle();
            QCOMPARE(displayFlagHolder(c, flag).value(), !initial);
            // Toggling back proves that the loaded value, not the built-in one, is the base: a
            // flag that starts false was loaded as true and is now stored as false.
            toggleDisplayFlag(c, flag);
            QCOMPARE(lib.row(key), std::optional<QString>(initial ? "true" : "false"));
        }
    }

    void aToggleWithoutItsTableKeepsTheChoiceSilently() {
        Library lib;
        Container c({overrideDatabase(lib.db())});
        settle();
        // With the table gone the write can't succeed, but the flag still flips. The log check
        // then shows that a failed write of a display flag isn't reported under its key.
        lib.db().execute("DROP TABLE app_settings");
        toggleDisplayFlag(c, DisplayFlag::hideEmptySections);
        QVERIFY(c.value(hideEmptySectionsProvider));
        QVERIFY(!logText().contains("hide_empty_sections"));
    }

    void snapping_data() {
        QTest::addColumn<CardKind>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("snapped");
        // As a tie, 250 lies midway between 240 and 260, and 475 in the next row between 460 and
        // 490, so the steps aren't evenly spaced.
        QTest::newRow("book tie to the smaller") << CardKind::book << 250.0 << 240.0;
        QTest::newRow("book tie high up") << CardKind::book << 475.0 << 460.0;
        QTest::newRow("book second position") << CardKind::book << 225.0 << 220.0;
        QTest::newRow("book low end") << CardKind::book << 200.0 << 200.0;
        QTest::newRow("book high end") << CardKind::book << 600.0 << 600.0;
        QTest::newRow("book below the range") << CardKind::book << 10.0 << 200.0;
        QTest::newRow("section second position") << CardKind::section << 288.3 << 290.0;
        QTest::newRow("section low end") << CardKind::section << 260.0 << 260.0;
        QTest::newRow("section high end") << CardKind::section << 600.0 << 600.0;
    }
    void snapping() {
        QFETCH(CardKind, kind);
        QFETCH(double, value);
        QFETCH(double, snapped);
        QCOMPARE(snapToAllowedSize(value, allowedCardSizes(kind)), snapped);
        // The slider position has to lead to the same size as snapping does. QList::value() gives
        // 0.0 for an index outside the list, so a bad index fails the comparison instead of
        // crashing.
        QCOMPARE(allowedCardSizes(kind).value(cardSizeSliderIndex(kind, value)), snapped);
    }

    void cardSizesAreStoredAndBackAfterARestart() {
        Library lib;
        QCOMPARE(allowedCardSizes(CardKind::book).size(), 17);
        QCOMPARE(allowedCardSizes(CardKind::section).size(), 13);
        {
            Container c({overrideDatabase(lib.db())});
            auto& book = c.read(bookCardSizeProvider);
            auto& section = c.read(cardSizeProvider);
            settle();
            QCOMPARE(cardSizeLabel(book.value()), QString("260px"));
            QCOMPARE(cardSizeLabel(section.value()), QString("380px"));
            // Below the smallest book size, so 200 comes into effect; the 700 further down ends at
            // 600 in the same way.
            setBookCardSize(c, 150);
            QCOMPARE(book.value(), 200.0);
            setSectionCardSize(c, 700);
            QCOMPARE(section.value(), 600.0);
            // "Reset to default" writes even when the default is in effect.
            resetCardSize(c, CardKind::section);
            QCOMPARE(cardSizeLabel(section.value()), QString("380px"));
            // A missing row would turn into empty text and then 0.0, so this also proves that the
            // reset wrote a row.
            QCOMPARE(lib.row("hub_card_size_v2").value_or("").toDouble(), 380.0);

            // A slider step writes; staying on the same step writes nothing.
            setCardSizeFromSlider(c, CardKind::book, 11);
            QCOMPARE(book.value(), 460.0);
            // Removing the row makes a write visible: the slider is set to step 11 again, and if
            // that wrote anything the row would be back.
            lib.db().execute("DELETE FROM app_settings WHERE key = 'hub_book_card_size_v1'");
            setCardSizeFromSlider(c, CardKind::book, 11);
            QCOMPARE(lib.row("hub_book_card_size_v1"), std::nullopt);
            setCardSizeFromSlider(c, CardKind::book, 2);
            QCOMPARE(book.value(), 240.0);
        }
        lib.restart();
        Container c({overrideDatabase(lib.db())});
        c.read(bookCardSizeProvider);
        c.read(cardSizeProvider);
        settle();
        QCOMPARE(c.value(bookCardSizeProvider), 240.0);
        QCOMPARE(c.value(cardSizeProvider), 380.0);
        // A stored size off the list shows as it is until the slider moves.
        Settings::write("hub_book_card_size_v1", 250.0);
        lib.restart();
        Container again({overrideDatabase(lib.db())});
        again.read(bookCardSizeProvider);
        settle();
        QCOMPARE(cardSizeLabel(again.value(bookCardSizeProvider)), QString("250px"));
    }

    void viewModeIsStoredAndBackAfterARestart() {
        Library lib;
        {
            Container c({overrideDatabase(lib.db())});
            c.read(libraryViewModeProvider);
            settle();
            // The tooltip describes the view a click leads to: in sections mode it offers all
            // books, and in flat mode the sections.
            QCOMPARE(viewSwitchTooltip(c.value(libraryViewModeProvider)), QString("Show all books"));
            toggleLibraryViewMode(c);
            QCOMPARE(c.value(libraryViewModeProvider), LibraryViewMode::flatBooks);
            QCOMPARE(viewSwitchTooltip(c.value(libraryViewModeProvider)), QString("Show sections"));
            QCOMPARE(lib.row("library_view_mode"), std::optional<QString>("flatBooks"));
        }
        lib.restart();
        {
            Container c({overrideDatabase(lib.db())});
            c.read(libraryViewModeProvider);
            settle();
            QCOMPARE(c.value(libraryViewModeProvider), LibraryViewMode::flatBooks);
            toggleLibraryViewMode(c);
            QCOMPARE(lib.row("library_view_mode"), std::optional<QString>("sections"));
            // Not stored: the switch still flips, and the warning says why.
            lib.db().execute("DROP TABLE app_settings");
            toggleLibraryViewMode(c);
            // The mode was loaded as flatBooks and toggled to sections, so this second toggle,
            // whose write fails, brings flatBooks back in memory.
            QCOMPARE(c.value(libraryViewModeProvider), LibraryViewMode::flatBooks);
            // Unlike the display flags, a failed save of the view mode does leave a message in the
            // log.
            QVERIFY(logText().contains("Failed to save library view mode: "));
        }
    }
};

QTEST_GUILESS_MAIN(DisplayTest)
#include "tst_display.moc"
