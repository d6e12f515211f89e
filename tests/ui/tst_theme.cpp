/*
 * Tests the theme code from colour conversion up to the font set on the application. The colour
 * tests compare computed values with fixed hex colours, allowing small rounding differences per
 * channel. The theme tests rely on pointer identity to show that built themes are shared, and
 * therefore that scaling must produce a new theme. One test changes the application font through
 * the ThemeManager singleton and sets the scale back to 1.0 at its end.
 */
#include "ui/Icons.h"
#include "app/shell/NavigationSidebar.h"
#include "ui/ThemeManager.h"
#include "ui/TonalPalette.h"

#include <QApplication>
#include <QtTest>

using namespace penmark;
using namespace penmark::ui;

namespace {
// The tolerance holds for each channel separately, not for their sum: #65558F and #66568E are near
// at 1 although three channels differ. Alpha is ignored.
bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
} // namespace

class ThemeTest : public QObject {
    Q_OBJECT
private slots:
    void hctRoundTripsSrgb_data() {
        QTest::addColumn<QString>("srgb");
        for (const char* c : {"#6750A4", "#1A1A1A", "#4CAF50", "#FF9800", "#2196F3", "#F44336"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    // Converting to hue, chroma and tone and back ends in 8-bit channels, so a difference of one
    // step is allowed.
    void hctRoundTripsSrgb() {
        QFETCH(QString, srgb);
        const QColor c(srgb);
        const penmark::color::Hct h = penmark::color::Hct::fromColor(c);
        QVERIFY2(near(penmark::color::Hct::toColor(h.hue, h.chroma, h.tone), c, 1), qPrintable(srgb));
    }

    // The default seed must give the published baseline scheme: this is what
    // shows that the tonal-palette code follows the colour system.
    void defaultSeedGivesTheBaselineScheme_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("expected");
        // Zero demands the exact colour; the other rows allow for rounding in the palette
        // computation.
        QTest::addColumn<int>("tolerance");
        QTest::newRow("light surface") << false << "surface" << "#FEF7FF" << 0;
        QTest::newRow("light on-surface") << false << "onSurface" << "#1C1B1F" << 1;
        QTest::newRow("light primary") << false << "primary" << "#65558F" << 1;
        QTest::newRow("light on-primary") << false << "onPrimary" << "#FFFFFF" << 0;
        QTest::newRow("light secondary") << false << "secondary" << "#625B71" << 1;
        QTest::newRow("light tertiary") << false << "tertiary" << "#7D5260" << 1;
        QTest::newRow("light error") << false << "error" << "#BA1A1A" << 1;
        QTest::newRow("light outline variant") << false << "outlineVariant" << "#CAC4D0" << 1;
        QTest::newRow("dark surface") << true << "surface" << "#141218" << 1;
        QTest::newRow("dark primary") << true << "primary" << "#D0BCFE" << 2;
        QTest::newRow("dark on-surface") << true << "onSurface" << "#E6E0E9" << 1;
    }
    void defaultSeedGivesTheBaselineScheme() {
        QFETCH(bool, dark);
        QFETCH(QString, role);
        QFETCH(QString, expected);
        QFETCH(int, tolerance);
        const ColorScheme s =
            ColorScheme::fromSeed(QColor::fromRgba(kDefaultSeedColor), dark ? Brightness::dark : Brightness::light);
        // Translates the role names of the data rows into scheme fields. A new row needs its role
        // here, since a missing one yields an invalid QColor, which reads as black.
        const QHash<QString, QColor> roles{{"surface", s.surface},     {"onSurface", s.onSurface},
                                           {"primary", s.primary},     {"onPrimary", s.onPrimary},
                                           {"secondary", s.secondary}, {"tertiary", s.tertiary},
                                           {"error", s.error},         {"outlineVariant", s.outlineVariant}};
        const QColor got = roles.value(role);
        QVERIFY2(near(got, QColor(expected), tolerance),
                 qPrintable(role + ": " + got.name() + " expected " + expected));
    }

    void themesAreCachedByModePlatformAndSeed() {
        QCOMPARE(themeCacheKey(ThemeMode::light, QStringLiteral("windows")), QStringLiteral("light:windows:4279900698"));
        // Without a platform the key has the word null in its place, so such a theme does not
        // share an entry with a named platform.
        QCOMPARE(themeCacheKey(ThemeMode::dark, std::nullopt), QStringLiteral("dark:null:4279900698"));
        const ThemePtr a = buildAppTheme(ThemeMode::light, QStringLiteral("windows"));
        // Compares addresses, not contents: a second request must return the very same object.
        QCOMPARE(buildAppTheme(ThemeMode::light, QStringLiteral("windows")).get(), a.get());
        QVERIFY(buildAppTheme(ThemeMode::dark, QStringLiteral("windows")).get() != a.get());
        // The platform changes more than the key: windows gives a density of -2, no platform gives
        // 0.
        QCOMPARE(a->densityDelta, -2);
        QCOMPARE(buildAppTheme(ThemeMode::light)->densityDelta, 0);
        // System counts as light when no platform colour is involved.
        QCOMPARE(buildAppTheme(ThemeMode::system)->brightness, Brightness::light);
        QCOMPARE(windowBackgroundFor(ThemeMode::system), buildAppTheme(ThemeMode::light)->colors.surface);
        QCOMPARE(windowBackgroundFor(ThemeMode::dark), buildAppTheme(ThemeMode::dark)->colors.surface);
    }

    void fontScaleMultipliesTextStylesOnce() {
        const ThemePtr base = buildAppTheme(ThemeMode::light, QStringLiteral("linux"));
        // A scale of 1.0 returns the theme it was given instead of a copy.
        QCOMPARE(applyFontScale(base, 1.0).get(), base.get());
        const ThemePtr scaled = applyFontScale(base, 1.2);
        QCOMPARE(scaled->text.bodyMedium.size, 14 * 1.2);
        QCOMPARE(scaled->text.displayLarge.size, 57 * 1.2);
        // The base theme is shared through the cache, so scaling it in place would change it for
        // its other users and multiply again on the next call.
        QCOMPARE(base->text.bodyMedium.size, 14.0);
        QCOMPARE(scaled->colors.primary, base->colors.primary);

        // Laid on the application, "Medium (1.07x)" draws body text at
        // 14 × 1.07 ≈ 15 px, not at 14 × 1.07 × 1.07 ≈ 16 px.
        ThemeManager::instance().apply(ThemeMode::light, 1.07);
        QCOMPARE(QApplication::font().pixelSize(), 15);
        // A label created now takes the application font. If the scale were applied once more
        // here, 14.98 would become about 16.03 and the label would have 16 px.
        QLabel label(QStringLiteral("text"));
        QCOMPARE(label.font().pixelSize(), 15);
        // Each apply must start from the unscaled size. Starting from the current 15 px, a scale
        // of 1.0 would leave it at 15 instead of 14.
        ThemeManager::instance().apply(ThemeMode::light, 1.0);
        QCOMPARE(QApplication::font().pixelSize(), 14);
    }

    // The second argument of effectiveBrightness is the platform's dark setting, and it counts
    // only in system mode: dark with false stays dark, and light with true stays light. The dark
    // application colour #1C1B1F is not the dark surface, which is about #141218, whereas the
    // light one equals the light surface #FEF7FF.
    void applicationColourFollowsTheEffectiveBrightness() {
        QCOMPARE(applicationColor(effectiveBrightness(ThemeMode::dark, false)), QColor("#1C1B1F"));
        QCOMPARE(applicationColor(effectiveBrightness(ThemeMode::system, true)), QColor("#1C1B1F"));
        QCOMPARE(applicationColor(effectiveBrightness(ThemeMode::system, false)), QColor("#FEF7FF"));
        QCOMPARE(applicationColor(effectiveBrightness(ThemeMode::light, true)), QColor("#FEF7FF"));
    }
};

// Supplies main with a QApplication, which the label and the application font need. The moc
// include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
