/*
 * Checks that the icon code points used by the program can be drawn with the installed Material
 * Icons font. The expected data comes from outside the icon code: names from the font's own SCSS
 * variables, and code points scanned out of the program's sources. Source code points pass through
 * icons::installedCodePoint before the font is asked for them, so the map and the font are tested
 * together. initTestCase must succeed first, because Qt Test skips the other tests when it fails.
 */
#include "ui/Icons.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <QtTest>

using namespace penmark::ui;

namespace {

QString hex(char32_t c) { return QString::number(uint(c), 16).toUpper(); }

bool isPrivateUse(uint c) { return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD); }

// A QRawFont is one physical font without fallback, so supportsCharacter cannot be satisfied by a
// glyph from another family.
QRawFont loadedFont() { return QRawFont::fromFont(icons::font(24)); }

// The installed font's own names of its code points.
QHash<char32_t, QStringList> installedNames() {
    QFile f(QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QHash<char32_t, QStringList> names;
    // A line such as "home": e88a gives the key 0xE88A and the name home. Names are collected in a
    // list because several may share one code point.
    static const QRegularExpression line(QStringLiteral("\"([a-z0-9_]+)\": ([0-9a-f]+)"));
    auto it = line.globalMatch(QString::fromUtf8(f.readAll()));
    while (it.hasNext()) {
        const auto m = it.next();
        names[m.captured(2).toUInt(nullptr, 16)] << m.captured(1);
    }
    return names;
}

// Every icon code point written in the sources: hexadecimal literals and
// escapes in the private-use planes, where the icon font's code points lie.
QMap<char32_t, QString> codePointsInSources() {
    QMap<char32_t, QString> found;
    static const QRegularExpression literal(QStringLiteral("(?:0x|\\\\u|\\\\U000)([0-9A-Fa-f]{4,5})\\b"));
    QDirIterator it(QStringLiteral(PENMARK_SOURCE_DIR "/src"), {"*.h", "*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            auto m = literal.globalMatch(lines[i]);
            while (m.hasNext()) {
                const uint c = m.next().captured(1).toUInt(nullptr, 16);
                // Only the first place found is kept, as the last three path sections and a line
                // number counted from 1.
                if (isPrivateUse(c) && !found.contains(c))
                    found.insert(c, QStringLiteral("%1:%2").arg(path.section('/', -3)).arg(i + 1));
            }
        }
    }
    return found;
}

// True as soon as one pixel is not fully transparent; a null pixmap has no pixels and gives false.
bool hasInk(const QPixmap& pm) {
    const QImage img = pm.toImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) return true;
    return false;
}

} // namespace

class IconsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(!icons::fontFamily().isEmpty(), "the Material Icons font was not found");
        QVERIFY(loadedFont().isValid());
        QCOMPARE(loadedFont().familyName(), QStringLiteral("Material Icons"));
    }

    // Each line of the file is read, once, and names a glyph the font has;
    // its name column agrees with the font's own name for that glyph, so
    // what a reader of the map sees is what is drawn.
    void everyMapEntryNamesAGlyphOfTheInstalledFont() {
        QFile file(QStringLiteral(":/penmark/assets/icon-map.tsv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        int lines = 0;
        // Counted separately from the parser, so an entry it drops or reads twice makes the sizes
        // differ.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('#')) ++lines;
        const auto& entries = icons::mapEntries();
        QCOMPARE(entries.size(), lines);

        const QRawFont font = loadedFont();
        const auto names = installedNames();
        QVERIFY2(!names.isEmpty(), "the installed font's code point names were not found");
        QSet<char32_t> keys;
        for (const auto& e : entries) {
            const QString what = hex(e.codePoint) + " (" + e.meaning + ")";
            QVERIFY2(!keys.contains(e.codePoint), qPrintable("listed twice: " + what));
            keys.insert(e.codePoint);
            QVERIFY2(!e.meaning.isEmpty(), qPrintable("no meaning: " + what));
            QVERIFY2(font.supportsCharacter(uint(e.glyph)), qPrintable("no glyph " + hex(e.glyph) + " for " + what));
            // Any one of the font's names for the glyph is accepted, so an alias passes.
            QVERIFY2(names.value(e.glyph).contains(e.name),
                     qPrintable(hex(e.glyph) + " is " + names.value(e.glyph).join('/') + ", not " + e.name));
        }
    }

    void everyIconCodePointInTheSourcesDrawsAGlyph() {
        // An empty scan would let the loop below pass without checking anything, hence the known
        // constants that must turn up first.
        const auto used = codePointsInSources();
        // The scan sees the constants, the plain and the mapped kind alike.
        for (char32_t c : {icons::settingsSelected, icons::bookMenu::open, icons::shortcuts::notes, icons::close})
            QVERIFY2(used.contains(c), qPrintable("the scan missed " + hex(c)));
        const QRawFont font = loadedFont();
        for (auto it = used.cbegin(); it != used.cend(); ++it) {
            // The font need not have the code point as written in the source, only the one it is
            // mapped to.
            const char32_t drawn = icons::installedCodePoint(it.key());
            QVERIFY2(font.supportsCharacter(uint(drawn)),
                     qPrintable(hex(it.key()) + " at " + it.value() + " draws " + hex(drawn) + ", which the font lacks"));
        }
    }

    void drawingGoesThroughTheMap_data() {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<uint>("installed");
        QTest::newRow("mapped") << uint(icons::home) << 0xE88Au;
        QTest::newRow("mapped, beyond the basic plane") << uint(icons::settingsSelected) << 0xE8B8u;
        // A code point without a map entry must come back unchanged.
        QTest::newRow("installed glyph, not listed") << uint(icons::close) << uint(icons::close);
    }
    void drawingGoesThroughTheMap() {
        QFETCH(uint, codePoint);
        QFETCH(uint, installed);
        const char32_t cp = codePoint;
        QCOMPARE(uint(icons::installedCodePoint(cp)), installed);
        const char32_t inst = installed;
        QCOMPARE(icons::glyph(cp), QString::fromUcs4(&inst, 1));
        QVERIFY(icons::hasGlyph(cp));

        const QPixmap drawn = icons::pixmap(cp, 24, Qt::black);
        QVERIFY(hasInk(drawn));
        // Two blank images would also be equal, so the ink check has to come before this one. The
        // installed code point passes through pixmap too, and must not be mapped a second time.
        QCOMPARE(drawn.toImage(), icons::pixmap(inst, 24, Qt::black).toImage());

        icons::IconLabel label(cp, 24, Qt::black);
        // The label reports the code point it was given, while its text holds the mapped glyph.
        QCOMPARE(uint(label.codePoint()), codePoint);
        QCOMPARE(label.text(), icons::glyph(cp));
    }
};

QTEST_MAIN(IconsTest)
#include "tst_icons.moc"
