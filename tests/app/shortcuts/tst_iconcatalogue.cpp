/*
 * Takes the icon list from raw text to what a user can pick: parsing, searching, the texts shown
 * with the results, and the list built into the program. The parsing and search tables run on
 * small samples with no shared state. The shipped list is loaded in the background and kept, so
 * its test resets that state first and counts reads. The last test runs the generating script
 * again and compares its output with the shipped bytes.
 */
#include "app/shortcuts/IconCatalogue.h"
#include "ui/Icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QThread>
#include <QtTest>

using namespace penmark::shortcuts;
namespace icons = penmark::ui::icons;

namespace {

// Keeps the order of the entries, so comparing the result also checks the order in which a search
// returns them.
QStringList names(const QList<IconEntry>& entries) {
    QStringList out;
    for (const IconEntry& e : entries) out << e.name;
    return out;
}

// "menu_book" stands before "bookmark", so a search for "book" that sorted its results by name
// would not pass.
const QList<IconEntry> kSample = {{"arrow_back", 0xE5C4}, {"arrow_back_ios", 0xE5E0}, {"arrow_forward", 0xE5C8},
                                  {"home", 0xE88A},       {"menu_book", 0xEA19},      {"bookmark", 0xE866}};

} // namespace

class TestIconCatalogue : public QObject {
    Q_OBJECT

private slots:
    void parsesLines_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("codePoints");
        QTest::newRow("name and hex") << QByteArray("home e88a\n") << QStringList{"home"} << QList<qint64>{0xE88A};
        // The last line has no line end and must still give an entry.
        QTest::newRow("empty and spaceless lines skipped")
            << QByteArray("\nhome e88a\nlonely\n\nbook e865") << QStringList{"home", "book"}
            << QList<qint64>{0xE88A, 0xE865};
        // The carriage return after "e865" must not count as part of the number, or the whole list
        // would come out empty.
        QTest::newRow("further fields ignored, CRLF")
            << QByteArray("home e88a extra\r\nbook e865\r\n") << QStringList{"home", "book"}
            << QList<qint64>{0xE88A, 0xE865};
        // The valid entries before and after the bad one are dropped too: a damaged list gives
        // nothing rather than a part of itself.
        QTest::newRow("one bad code point empties all")
            << QByteArray("home e88a\nbook zz\nstar e838") << QStringList{} << QList<qint64>{};
        // One past 10FFFF, the last Unicode code point; it is valid hex, so only a range check
        // turns it away.
        QTest::newRow("beyond Unicode empties all") << QByteArray("home 110000") << QStringList{} << QList<qint64>{};
        QTest::newRow("nothing") << QByteArray() << QStringList{} << QList<qint64>{};
    }
    void parsesLines() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, codePoints);
        const QList<IconEntry> entries = parseIconCatalogue(text);
        // The fetched variable hides the helper of the same name, hence the leading colons.
        QCOMPARE(::names(entries), names);
        QList<qint64> cps;
        for (const IconEntry& e : entries) cps << e.codePoint;
        QCOMPARE(cps, codePoints);
    }

    void searchTable_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("empty shows all") << "" << names(kSample);
        // A space in the search matches the underscore in a name, and typing the underscore itself
        // works as well.
        QTest::newRow("words with a space") << "arrow back" << QStringList{"arrow_back", "arrow_back_ios"};
        QTest::newRow("part of a word") << "arrow_b" << QStringList{"arrow_back", "arrow_back_ios"};
        QTest::newRow("capitals") << "ARROW Back" << QStringList{"arrow_back", "arrow_back_ios"};
        QTest::newRow("inside a name, order kept") << "book" << QStringList{"menu_book", "bookmark"};
        QTest::newRow("nonsense") << "qqxz" << QStringList{};
    }
    void searchTable() {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        const QList<IconEntry> shown = filterIcons(kSample, search);
        QCOMPARE(names(shown), found);
        QCOMPARE(iconsFoundText(shown.size()), QString::number(found.size()) + " icons found");
    }

    void texts() {
        // The wording has no singular, so a count of one reads like the others.
        QCOMPARE(iconsFoundText(1), QString("1 icons found"));
        QCOMPARE(kNoIconsFound, QString("No icons found"));
        QCOMPARE(iconTooltip({"arrow_back_ios", 0xE5E0}), QString("arrow back ios"));
    }

    // The list the program carries: read once, off the main thread, every
    // entry a glyph of the font the bar draws with, drawn as itself.
    void shippedCatalogue() {
        // Forces a real read even if the list was loaded before. The counter is compared with its
        // value at this point, not with zero.
        resetSymbolIconsForTest();
        const int readsBefore = symbolIconReadsForTest();
        QFuture<QList<IconEntry>> first = loadSymbolIcons();
        QThread* readOn = nullptr;
        QFuture<void> seen = first.then([&readOn](const QList<IconEntry>&) { readOn = QThread::currentThread(); });
        // The continuation writes to a local variable from another thread, so the wait has to come
        // before that variable is read.
        seen.waitForFinished();
        QVERIFY(readOn && readOn != QThread::currentThread());
        const QList<IconEntry> entries = first.result();
        QVERIFY2(entries.size() > 2000, qPrintable(QString::number(entries.size())));
        // The second load must give an equal list without a second read, which the counter
        // confirms.
        QCOMPARE(loadSymbolIcons().result(), entries);
        QCOMPARE(symbolIconReadsForTest(), readsBefore + 1);

        QVERIFY(!icons::fontFamily().isEmpty());
        QSet<QString> unique;
        for (const IconEntry& e : entries) {
            QVERIFY2(icons::hasGlyph(char32_t(e.codePoint)), qPrintable(e.name));
            QCOMPARE(icons::installedCodePoint(char32_t(e.codePoint)), char32_t(e.codePoint));
            unique.insert(e.name);
        }
        // The set drops repeated names, so equal sizes mean that no name occurs twice.
        QCOMPARE(unique.size(), entries.size());
        QCOMPARE(names(filterIcons(entries, "arrow back")).first(), QString("arrow_back"));
        QVERIFY(filterIcons(entries, "qqxzqq").isEmpty());

        // A glyph the icon map draws as another one is not offered: the
        // documentation shortcut's code point is a glyph of the font too.
        QVERIFY(icons::installedCodePoint(icons::shortcuts::documentation) != icons::shortcuts::documentation);
        for (const IconEntry& e : entries) QVERIFY(e.codePoint != icons::shortcuts::documentation);
    }

    // The committed list is the one the script makes from the installed
    // package, so a changed package shows here.
    void catalogueMatchesTheFontPackage() {
        const QString source = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";
        // The comparison needs the package's own list on the machine; without it the test is
        // skipped, not failed.
        if (!QFile::exists(source)) QSKIP("the font package's list is not installed");
        QTemporaryDir dir;
        const QString made = dir.filePath("made.codepoints");
        QProcess script;
        script.start("bash", {QStringLiteral(PENMARK_SOURCE_DIR) + "/scripts/make-icon-codepoints.sh", source, made});
        // Also false when bash cannot be started, so the exit code is read only after a run that
        // ended within 30 seconds.
        QVERIFY(script.waitForFinished(30000));
        QCOMPARE(script.exitCode(), 0);
        QFile madeFile(made), shipped(kIconCatalogueResource);
        QVERIFY(madeFile.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly));
        QCOMPARE(madeFile.readAll(), shipped.readAll());
    }
};

// The glyph checks ask the font system, which needs a QGuiApplication alive before the tests run.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    TestIconCatalogue t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_iconcatalogue.moc"
