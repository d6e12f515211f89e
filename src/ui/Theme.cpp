/*
 * Turns a seed colour and a light or dark choice into a theme: colour scheme, palette and style
 * sheet. buildAppTheme() makes the theme and caches it, applyFontScale() returns a resized copy,
 * and palette() and styleSheet() translate it for Qt. The sheet picks widgets by type and by
 * dynamic properties such as variant, surface, tone and textRole. Rules of equal weight are
 * settled by their order, so the order in which the strings are appended matters. Qt matches
 * properties when it polishes a widget, so one changed later needs polishing again.
 */
#include "ui/Theme.h"

#include "ui/TonalPalette.h"
#include "platform/Desktop.h"

#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <cmath>

namespace penmark::ui {

namespace {

QString rgba(const QColor& c) { return cssColor(c); }

// Style sheets read whole pixels only: "14.0px" would be dropped.
QString px(double v) { return QString::number(std::lround(v)) + QStringLiteral("px"); }

// A state layer: the content colour laid over the container at an opacity.
QColor overlay(const QColor& base, const QColor& layer, double opacity) {
    // Moves a channel from base towards layer: 0 towards 255 at 0.08 gives 20.4, rounded to 20.
    // The result keeps the base's alpha, so a hovered button on an opaque container stays opaque,
    // while a withOpacity() colour lets what is behind it show through.
    auto mix = [&](int b, int l) { return static_cast<int>(std::lround(b + (l - b) * opacity)); };
    return QColor(mix(base.red(), layer.red()), mix(base.green(), layer.green()), mix(base.blue(), layer.blue()),
                  base.alpha());
}

// The letter spacing of a style is not part of the rule; TextStyle::font() applies it.
QString fontRule(const TextStyle& s) {
    return QStringLiteral("font-size: %1; font-weight: %2;").arg(px(s.size)).arg(s.weight);
}

} // namespace

// The names are property values as well as text: roleStyles() writes them into selectors, and
// widgets carry them as textRole or tone. A widget that spells an old name after a rename here
// loses its colour without any error, so both ends must change together.
QString colorRoleName(ColorRole role) {
    switch (role) {
    case ColorRole::primary: return QStringLiteral("primary");
    case ColorRole::onPrimary: return QStringLiteral("onPrimary");
    case ColorRole::secondary: return QStringLiteral("secondary");
    case ColorRole::onSecondaryContainer: return QStringLiteral("onSecondaryContainer");
    case ColorRole::onSurface: return QStringLiteral("onSurface");
    case ColorRole::onSurfaceVariant: return QStringLiteral("onSurfaceVariant");
    case ColorRole::outline: return QStringLiteral("outline");
    case ColorRole::outlineVariant: return QStringLiteral("outlineVariant");
    case ColorRole::error: return QStringLiteral("error");
    case ColorRole::onErrorContainer: return QStringLiteral("onErrorContainer");
    case ColorRole::onInverseSurface: return QStringLiteral("onInverseSurface");
    case ColorRole::muted: return QStringLiteral("muted");
    case ColorRole::faint: return QStringLiteral("faint");
    case ColorRole::success: return QStringLiteral("success");
    case ColorRole::destructive: return QStringLiteral("destructive");
    case ColorRole::warning: return QStringLiteral("warning");
    case ColorRole::info: return QStringLiteral("info");
    case ColorRole::neutral: return QStringLiteral("neutral");
    case ColorRole::neutralLight: return QStringLiteral("neutralLight");
    case ColorRole::noticeSuccess: return QStringLiteral("noticeSuccess");
    case ColorRole::noticeWarning: return QStringLiteral("noticeWarning");
    case ColorRole::noticeError: return QStringLiteral("noticeError");
    case ColorRole::onScrim: return QStringLiteral("onScrim");
    case ColorRole::subdued: return QStringLiteral("subdued");
    case ColorRole::gold: return QStringLiteral("gold");
    }
    // The same fallback as in AppTheme::color(), so name and colour agree for a value outside the
    // enumeration.
    return QStringLiteral("onSurface");
}

// The name goes into the theme cache key, so two modes must not share one.
QString themeModeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::system: return QStringLiteral("system");
    case ThemeMode::light: return QStringLiteral("light");
    case ThemeMode::dark: return QStringLiteral("dark");
    }
    return QStringLiteral("system");
}

// Alpha is written as a whole number from 0 to 255: withOpacity(c, 0.12) comes out as 30.
QString cssColor(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The opacity replaces the alpha the colour already has and is not multiplied into it: a colour at
// 0.4 passed in with 0.8 ends at 0.8. The clamp keeps the value in the range setAlphaF() accepts.
QColor withOpacity(const QColor& c, double opacity) {
    QColor out = c;
    out.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return out;
}

// Derives the scheme from the tonal palettes of one seed. A role names a palette and two tones,
// the first for light and the second for dark; tones run from 0, black, to 100, white. A fill and
// its text are kept far apart so that the text stays readable: primary at 40 carries onPrimary at
// 100 in light, and 80 carries 20 in dark, a gap of 60 both times.
ColorScheme ColorScheme::fromSeed(const QColor& seed, Brightness brightness) {
    const color::CorePalette p = color::CorePalette::fromSeed(seed);
    ColorScheme s;
    s.brightness = brightness;
    const bool dark = brightness == Brightness::dark;
    auto tone = [&](const color::TonalPalette& pal, int light, int darkTone) {
        return pal.tone(dark ? darkTone : light);
    };
    // Secondary, tertiary and error repeat the four tone pairs of primary, so a change to one pair
    // belongs in all four groups. A container sits at 90 under text at 10 in light, and at 30
    // under text at 90 in dark.
    s.primary = tone(p.primary, 40, 80);
    s.onPrimary = tone(p.primary, 100, 20);
    s.primaryContainer = tone(p.primary, 90, 30);
    s.onPrimaryContainer = tone(p.primary, 10, 90);
    s.secondary = tone(p.secondary, 40, 80);
    s.onSecondary = tone(p.secondary, 100, 20);
    s.secondaryContainer = tone(p.secondary, 90, 30);
    s.onSecondaryContainer = tone(p.secondary, 10, 90);
    s.tertiary = tone(p.tertiary, 40, 80);
    s.onTertiary = tone(p.tertiary, 100, 20);
    s.tertiaryContainer = tone(p.tertiary, 90, 30);
    s.onTertiaryContainer = tone(p.tertiary, 10, 90);
    s.error = tone(p.error, 40, 80);
    s.onError = tone(p.error, 100, 20);
    s.errorContainer = tone(p.error, 90, 30);
    s.onErrorContainer = tone(p.error, 10, 90);
    s.surface = tone(p.neutral, 98, 6);
    s.onSurface = tone(p.neutral, 10, 90);
    // Quieter than onSurface by its tone: 30 against 10 in light, 80 against 90 in dark.
    s.onSurfaceVariant = tone(p.neutralVariant, 30, 80);
    s.surfaceDim = tone(p.neutral, 87, 6);
    s.surfaceBright = tone(p.neutral, 98, 24);
    // The five containers form a ladder. From lowest to highest they darken in light (100, 96, 94,
    // 92, 90) and brighten in dark (4, 10, 12, 17, 22). Raised parts stand out from the surface,
    // at 98 or 6, by these steps, so new values have to keep the order.
    s.surfaceContainerLowest = tone(p.neutral, 100, 4);
    s.surfaceContainerLow = tone(p.neutral, 96, 10);
    s.surfaceContainer = tone(p.neutral, 94, 12);
    s.surfaceContainerHigh = tone(p.neutral, 92, 17);
    s.surfaceContainerHighest = tone(p.neutral, 90, 22);
    // The outline stands out more than its variant: 50 against 80 on a light surface, 60 against
    // 30 on a dark one. The variant therefore suits dividers and quiet borders.
    s.outline = tone(p.neutralVariant, 50, 60);
    s.outlineVariant = tone(p.neutralVariant, 80, 30);
    // Tone 0 in both modes: shadow and scrim darken what lies beneath them whatever the theme.
    s.shadow = p.neutral.tone(0);
    s.scrim = p.neutral.tone(0);
    // The inverse group swaps sides: a light theme gets a dark strip with light text, used by
    // tooltips and snack bars, and a dark theme gets the reverse. inversePrimary is primary's tone
    // pair turned round, 80 and 40, to suit that strip.
    s.inverseSurface = tone(p.neutral, 20, 90);
    s.onInverseSurface = tone(p.neutral, 95, 20);
    s.inversePrimary = tone(p.primary, 80, 40);
    return s;
}

QFont TextStyle::font(const QFont& base) const {
    QFont f = base;
    // Rounded to whole pixels as in the style sheet, so a widget given this font and one styled by
    // name agree in size: 15.4 becomes 15 in both. The family is the one of base.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    f.setWeight(static_cast<QFont::Weight>(weight));
    // An absolute distance in pixels, which scaled() leaves as it is.
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

TextTheme TextTheme::scaled(double factor) const {
    TextTheme t = *this;
    // The pointers lead into the copy, so the text theme this is called on does not change. The
    // list is written out by hand and has to match kTextStyles: a style left out here would keep
    // its size under a font scale. Sizes stay fractional at this point; rounding waits until a
    // font or a rule is made.
    for (TextStyle* s : {&t.displayLarge, &t.displayMedium, &t.displaySmall, &t.headlineLarge, &t.headlineMedium,
                         &t.headlineSmall, &t.titleLarge, &t.titleMedium, &t.titleSmall, &t.bodyLarge,
                         &t.bodyMedium, &t.bodySmall, &t.labelLarge, &t.labelMedium, &t.labelSmall, &t.cardTitle,
                         &t.figureValue, &t.figureValueSmall, &t.figureLabel, &t.badge, &t.note})
        s->size *= factor;
    return t;
}

// Resolves the role against this theme at the time of the call. Roles read from the scheme change
// with the seed and the brightness, while those from FixedColors are the same in a light and a
// dark theme. A caller that stores the result has to ask again after a theme change.
QColor AppTheme::color(ColorRole role) const {
    const ColorScheme& c = colors;
    switch (role) {
    case ColorRole::primary: return c.primary;
    case ColorRole::onPrimary: return c.onPrimary;
    // The secondary text colour: what "secondary" has always meant for a
    // label of the kit.
    case ColorRole::secondary: return c.onSurfaceVariant;
    case ColorRole::onSecondaryContainer: return c.onSecondaryContainer;
    case ColorRole::onSurface: return c.onSurface;
    case ColorRole::onSurfaceVariant: return c.onSurfaceVariant;
    case ColorRole::outline: return c.outline;
    case ColorRole::outlineVariant: return c.outlineVariant;
    case ColorRole::error: return c.error;
    case ColorRole::onErrorContainer: return c.onErrorContainer;
    case ColorRole::onInverseSurface: return c.onInverseSurface;
    // Muted, faint and subdued are scheme colours thinned by alpha, so they blend with what they
    // are drawn on: 0.6 is an alpha of 153.
    case ColorRole::muted: return withOpacity(c.onSurface, 0.6);
    case ColorRole::faint: return withOpacity(c.onSurfaceVariant, 0.4);
    case ColorRole::success: return QColor::fromRgba(FixedColors::success);
    case ColorRole::destructive: return QColor::fromRgba(FixedColors::destructive);
    case ColorRole::warning: return QColor::fromRgba(FixedColors::warning);
    case ColorRole::info: return QColor::fromRgba(FixedColors::info);
    case ColorRole::neutral: return QColor::fromRgba(FixedColors::neutral);
    case ColorRole::neutralLight: return QColor::fromRgba(FixedColors::neutralLight);
    case ColorRole::noticeSuccess: return QColor::fromRgba(FixedColors::noticeSuccess);
    case ColorRole::noticeWarning: return QColor::fromRgba(FixedColors::noticeWarning);
    case ColorRole::noticeError: return QColor::fromRgba(FixedColors::noticeError);
    case ColorRole::onScrim: return QColor::fromRgba(FixedColors::onScrim);
    case ColorRole::subdued: return withOpacity(c.onSurfaceVariant, 0.8);
    case ColorRole::gold: return QColor::fromRgba(FixedColors::gold);
    }
    return c.onSurface;
}

namespace {
// One table with two readers: textStyle() searches it by name, and styleSheet() writes one rule
// per row. A member pointer names the field without naming a theme, so a row works on a plain and
// on a scaled theme alike. A style without a row cannot be reached by name: textStyle() would hand
// back bodyMedium, and the textStyle property would match nothing.
const std::pair<const char*, TextStyle TextTheme::*> kTextStyles[] = {
    {"displayLarge", &TextTheme::displayLarge},   {"displayMedium", &TextTheme::displayMedium},
    {"displaySmall", &TextTheme::displaySmall},   {"headlineLarge", &TextTheme::headlineLarge},
    {"headlineMedium", &TextTheme::headlineMedium}, {"headlineSmall", &TextTheme::headlineSmall},
    {"titleLarge", &TextTheme::titleLarge},       {"titleMedium", &TextTheme::titleMedium},
    {"titleSmall", &TextTheme::titleSmall},       {"bodyLarge", &TextTheme::bodyLarge},
    {"bodyMedium", &TextTheme::bodyMedium},       {"bodySmall", &TextTheme::bodySmall},
    {"labelLarge", &TextTheme::labelLarge},       {"labelMedium", &TextTheme::labelMedium},
    {"labelSmall", &TextTheme::labelSmall},       {"cardTitle", &TextTheme::cardTitle},
    {"figureValue", &TextTheme::figureValue},     {"figureValueSmall", &TextTheme::figureValueSmall},
    {"figureLabel", &TextTheme::figureLabel},     {"badge", &TextTheme::badge},
    {"note", &TextTheme::note}};

// roleStyles() loops over this list, since an enumeration cannot be looped over by itself. A new
// role needs an entry here and a case in both colorRoleName() and AppTheme::color(). Without the
// entry there is no rule for it, and a label naming it in textRole stays in the colour it had.
constexpr ColorRole kAllColorRoles[] = {
    ColorRole::primary, ColorRole::onPrimary, ColorRole::secondary, ColorRole::onSecondaryContainer,
    ColorRole::onSurface, ColorRole::onSurfaceVariant, ColorRole::outline, ColorRole::outlineVariant,
    ColorRole::error, ColorRole::onErrorContainer, ColorRole::onInverseSurface, ColorRole::muted, ColorRole::faint,
    ColorRole::success, ColorRole::destructive, ColorRole::warning, ColorRole::info, ColorRole::neutral,
    ColorRole::neutralLight, ColorRole::noticeSuccess, ColorRole::noticeWarning, ColorRole::noticeError,
    ColorRole::onScrim, ColorRole::subdued, ColorRole::gold};
} // namespace

// The reference points into this theme, so the theme must outlive its use. Names are compared with
// regard to case, and an unknown one gives bodyMedium rather than an error.
const TextStyle& AppTheme::textStyle(const QString& name) const {
    for (const auto& [n, member] : kTextStyles)
        if (name == QLatin1String(n)) return text.*member;
    return text.bodyMedium;
}

// Serves widgets and painting code that read QPalette instead of the style sheet. The order
// counts: set() writes all colour groups, disabled included, and the lines at the end then
// overwrite the disabled one. The other way round, the disabled look would be lost.
QPalette AppTheme::palette() const {
    const ColorScheme& c = colors;
    QPalette p;
    auto set = [&](QPalette::ColorRole role, const QColor& color) { p.setColor(QPalette::All, role, color); };
    set(QPalette::Window, c.surface);
    set(QPalette::WindowText, c.onSurface);
    set(QPalette::Base, c.surfaceContainerLowest);
    set(QPalette::AlternateBase, c.surfaceContainerLow);
    set(QPalette::Text, c.onSurface);
    set(QPalette::PlaceholderText, c.onSurfaceVariant);
    set(QPalette::Button, c.surfaceContainerLow);
    set(QPalette::ButtonText, c.primary);
    set(QPalette::BrightText, c.onError);
    set(QPalette::Highlight, c.primary);
    set(QPalette::HighlightedText, c.onPrimary);
    set(QPalette::Link, c.primary);
    set(QPalette::LinkVisited, c.tertiary);
    set(QPalette::ToolTipBase, c.inverseSurface);
    set(QPalette::ToolTipText, c.onInverseSurface);
    set(QPalette::Light, c.surfaceContainerLowest);
    set(QPalette::Midlight, c.surfaceContainerHigh);
    set(QPalette::Mid, c.outlineVariant);
    set(QPalette::Dark, c.outline);
    set(QPalette::Shadow, c.shadow);
    // Disabled text is the normal text colour at 0.38, an alpha of 97, and a disabled button's
    // fill is the same colour at 0.12, an alpha of 30. The style sheet uses these two figures for
    // disabled push buttons too, so they should change together.
    const QColor disabledText = withOpacity(c.onSurface, 0.38);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Button, withOpacity(c.onSurface, 0.12));
    return p;
}

namespace {

// The roles screens name by property, beyond the component styles.
QString roleStyles(const AppTheme& theme) {
    // The rules made here are appended after the component styles of styleSheet(). Where both set
    // the same thing with selectors of equal weight, these win by coming later: a chip with the
    // tone "gold" gets gold text, because [tone] and [variant] weigh the same. A checked chip
    // keeps its own text colour, since :checked adds weight.
    const ColorScheme& c = theme.colors;
    QString s;
    for (ColorRole role : kAllColorRoles) {
        const QString name = colorRoleName(role);
        const QString color = rgba(theme.color(role));
        // The same name works as textRole on a label and as tone on a push button, so
        // colorRoleName() can be passed to either.
        s += QStringLiteral("QLabel[textRole=\"%1\"] { color: %2; }\n").arg(name, color);
        // The error tone is left out of the general rule. Its buttons take their colours from
        // rules that name the variant as well (filled, text and outlined), so a button with this
        // tone and none of those variants is not recoloured.
        if (role != ColorRole::error) s += QStringLiteral("QPushButton[tone=\"%1\"] { color: %2; }\n").arg(name, color);
    }
    // Tonal buttons: the secondary container with its text colour.
    s += QStringLiteral(
             "QPushButton[variant=\"tonal\"] { background: %1; color: %2; }\n"
             "QPushButton[variant=\"tonal\"]:hover { background: %3; }\n"
             "QPushButton[variant=\"tonal\"][density=\"dense\"] { padding: 6px 16px; }\n"
             "QPushButton[density=\"compact\"] { padding: 3px 10px; min-height: 0; }\n"
             "QPushButton[variant=\"outlined\"][tone=\"error\"] { color: %4; border-color: %4; }\n")
             .arg(rgba(c.secondaryContainer), rgba(c.onSecondaryContainer), rgba(withOpacity(c.secondaryContainer, 0.8)),
                  rgba(c.error));
    // The outlined field: a transparent field inside the outline colour,
    // the primary colour while it has the focus.
    s += QStringLiteral(
             "QLineEdit[variant=\"outlined\"], QPlainTextEdit[variant=\"outlined\"] { background: transparent; "
             "border: 1px solid %1; border-radius: 4px; padding: 10px 12px; }\n"
             "QLineEdit[variant=\"outlined\"][density=\"dense\"], "
             "QPlainTextEdit[variant=\"outlined\"][density=\"dense\"] { padding: 8px 12px; }\n"
             "QLineEdit[variant=\"outlined\"]:focus, QPlainTextEdit[variant=\"outlined\"]:focus { border: 2px solid %2; }\n"
             "QComboBox[variant=\"bare\"] { border: none; background: transparent; }\n"
             "QComboBox[variant=\"bare\"][density=\"dense\"] { padding: 4px 4px; }\n"
             "QToolButton[variant=\"bare\"] { padding: 0; }\n"
             "QAbstractItemView[variant=\"bare\"] { background: transparent; border: none; }\n")
             .arg(rgba(c.outline), rgba(c.primary));
    // The shortcuts bar: a strip on the surface colour with a rule on its
    // left, its edit button ruled off below.
    s += QStringLiteral(
             "QFrame[surface=\"shortcutsBar\"] { background: %1; border: none; border-left: 1px solid %2; }\n"
             "QToolButton[surface=\"shortcutsBarEdit\"] { border: none; border-bottom: 1px solid %2; "
             "border-radius: 0; }\n")
             .arg(rgba(c.surface), rgba(c.outlineVariant));
    // Over covers: the round options button and the dark tooltip.
    const QColor scrim = QColor::fromRgba(FixedColors::scrim);
    const QColor onScrim = QColor::fromRgba(FixedColors::onScrim);
    // The opacities are written as parts of 255 so that the alpha comes out exactly: 128 / 255.0
    // gives 128, and under the pointer 166 / 255.0 gives 166. The colours are fixed ones and do
    // not change with the theme.
    s += QStringLiteral(
             "QToolButton[variant=\"overlay\"] { background: %1; color: %2; border: none; border-radius: 16px; "
             "padding: 0; }\n"
             "QToolButton[variant=\"overlay\"]:hover { background: %3; }\n"
             "QLabel[variant=\"coverTooltip\"] { background: %4; color: %2; padding: 8px 12px; border-radius: 4px; }\n")
             .arg(rgba(withOpacity(scrim, 128 / 255.0)), rgba(onScrim), rgba(withOpacity(scrim, 166 / 255.0)),
                  rgba(QColor::fromRgba(FixedColors::tooltip)));
    // The lightbox's round step buttons beside its card.
    s += QStringLiteral("QToolButton[variant=\"lightboxArrow\"] { background: %1; border: none; border-radius: 28px; }\n"
                        "QToolButton[variant=\"lightboxArrow\"]:disabled { background: %2; }\n")
             .arg(rgba(c.primary), rgba(withOpacity(c.primary, 0.3)));
    // Surfaces.
    s += QStringLiteral(
             "*[surface=\"screen\"] { background: %1; }\n"
             "QFrame[surface=\"floatingBar\"] { background: %1; border-radius: 12px; }\n"
             "QFrame[surface=\"divider\"] { background: %2; border: none; }\n"
             "QFrame[surface=\"bottomBar\"] { border-top: 1px solid %2; background: %1; }\n"
             "QFrame[surface=\"outlinedBox\"] { border: 1px solid %3; border-radius: 8px; }\n"
             "QFrame[surface=\"outlinedBoxSmall\"] { border: 1px solid %3; border-radius: 4px; }\n"
             "QFrame[surface=\"fieldBox\"] { border: 1px solid %4; border-radius: 8px; background: transparent; }\n"
             "QFrame[surface=\"hubBox\"] { border: 1px solid %3; border-radius: 12px; }\n"
             "QFrame[surface=\"tagChip\"], penmark--ui--ClickableSurface[surface=\"tagChip\"] { background: %5; "
             "border: 1px solid %6; border-radius: 8px; }\n"
             "penmark--ui--ClickableSurface[surface=\"tagChip\"][hovered=\"true\"], "
             "penmark--ui--ClickableSurface[surface=\"tagChip\"][keyboardFocus=\"true\"] { border-color: %3; }\n"
             "QFrame[surface=\"tagChipOutlined\"] { background: transparent; border: 1px solid %7; "
             "border-radius: 8px; }\n")
             .arg(rgba(c.surface), rgba(withOpacity(c.outlineVariant, 0.6)), rgba(c.outlineVariant),
                  rgba(withOpacity(c.outline, 0.5)), rgba(c.secondaryContainer), rgba(withOpacity(c.outlineVariant, 0.5)),
                  rgba(withOpacity(c.outlineVariant, 0.8)));
    // The nine values stand in the order of %1 to %9, so a value added in the middle shifts the
    // marks after it. They go in with one arg() call, which fills the marks in a single pass and
    // does not search the inserted text for more. The sheet is rounded at its top corners alone,
    // as it sits on the lower edge of the window.
    s += QStringLiteral(
             "QFrame[surface=\"actionCard\"], penmark--ui--ClickableSurface[surface=\"actionCard\"] { background: %1; "
             "border: 1px solid %2; border-radius: 12px; }\n"
             "QFrame[surface=\"actionCard\"][hovered=\"true\"], "
             "penmark--ui--ClickableSurface[surface=\"actionCard\"][hovered=\"true\"] { background: %3; border-color: %4; }\n"
             "QFrame[surface=\"tips\"] { background: %5; border-radius: 12px; }\n"
             "QFrame[surface=\"pill\"] { background: %6; border: 1.5px solid %7; border-radius: 20px; }\n"
             "QFrame[surface=\"sheet\"] { background: %1; border-top-left-radius: 28px; "
             "border-top-right-radius: 28px; }\n"
             "QProgressBar[variant=\"linear\"] { background: %8; border: none; border-radius: 2px; }\n"
             "QProgressBar[variant=\"linear\"]::chunk { background: %9; border-radius: 2px; }\n")
             .arg(rgba(c.surfaceContainerLow), rgba(c.outlineVariant), rgba(c.surfaceContainerHigh),
                  rgba(withOpacity(c.primary, 0.4)), rgba(withOpacity(c.primary, 0.05)), rgba(c.surface),
                  rgba(withOpacity(c.primary, 0.2)), rgba(c.surfaceContainerHighest), rgba(c.primary));
    // The entries of an actions sheet, the full-strength divider, and the
    // floating action button.
    s += QStringLiteral(
             "*[surface=\"sheetEntry\"] { border-radius: 12px; background: transparent; }\n"
             "*[surface=\"sheetEntry\"][entryEnabled=\"true\"][hovered=\"true\"], "
             "*[surface=\"sheetEntry\"][entryEnabled=\"true\"][keyboardFocus=\"true\"] { background: %1; }\n"
             "QFrame[surface=\"outlineDivider\"] { background: %2; border: none; }\n"
             "QPushButton[variant=\"fab\"], QPushButton[variant=\"fab\"]:focus, "
             "QPushButton[variant=\"fab\"]:pressed { background: %3; border: none; border-radius: 12px; "
             "padding: 0; }\n"
             "QPushButton[variant=\"fab\"]:hover { background: %4; }\n")
             .arg(rgba(withOpacity(c.onSurface, 0.08)), rgba(c.outlineVariant), rgba(c.primary),
                  rgba(withOpacity(c.primary, 0.9)));
    // Tinted boxes: a fixed colour at 10%, with its border at 30%.
    for (ColorRole role :
         {ColorRole::info, ColorRole::success, ColorRole::warning, ColorRole::destructive, ColorRole::gold}) {
        const QColor color = theme.color(role);
        // A tinted frame needs one of the five tones of the loop; with another it gets neither
        // fill nor border here. The 10 % fill is an alpha of 25 and the 30 % border one of 76, so
        // the box takes on some of the surface below it. The border appears when the bordered
        // property is "true".
        s += QStringLiteral(
                 "QFrame[surface=\"tinted\"][tone=\"%1\"] { background: %2; border-radius: 8px; }\n"
                 "QFrame[surface=\"tinted\"][tone=\"%1\"][bordered=\"true\"] { border: 1px solid %3; }\n")
                 .arg(colorRoleName(role), rgba(withOpacity(color, 0.10)), rgba(withOpacity(color, 0.30)));
    }
    // Has to follow the loop: this selector and the loop's first one both carry two properties, so
    // the later radius of 12 replaces the 8.
    s += QStringLiteral("QFrame[surface=\"tinted\"][corners=\"large\"] { border-radius: 12px; }\n");
    // The library's and the hub's pieces: the empty library's action cards
    // as clickable surfaces (hovered and keyboard-focused look alike), the
    // grid's tooltip at its narrower padding, the book menus' 48 px entries
    // with the danger entry (their default item) in its tone.
    s += QStringLiteral(
             "penmark--ui--ClickableSurface[surface=\"actionCard\"] { background: %1; border: 1px solid %2; "
             "border-radius: 12px; }\n"
             "penmark--ui--ClickableSurface[surface=\"actionCard\"][hovered=\"true\"], "
             "penmark--ui--ClickableSurface[surface=\"actionCard\"][keyboardFocus=\"true\"] "
             "{ background: %3; border: 1px solid %4; }\n"
             "QLabel[variant=\"coverTooltip\"][density=\"dense\"] { padding: 8px 10px; }\n"
             // The icon is placed from the row's edge, not from its padding,
             // so it gets its own 16 px inset; the text follows the icon
             // column (16 + 4) after a 12 px gap.
             "QMenu[variant=\"tall\"]::item { padding: 14px 24px 14px 28px; min-height: 20px; }\n"
             "QMenu[variant=\"tall\"]::icon { padding-left: 32px; }\n"
             "QMenu[variant=\"tall\"]::item:default { font-weight: normal; }\n")
             .arg(rgba(c.surfaceContainerLow), rgba(c.outlineVariant), rgba(c.surfaceContainerHigh),
                  rgba(withOpacity(c.primary, 0.4)));
    // The tone sits on the menu and colours its default item, so marking an entry as the default
    // is what makes it the danger entry. The two tones differ: error follows the scheme,
    // destructive is a fixed colour.
    for (ColorRole role : {ColorRole::error, ColorRole::destructive})
        s += QStringLiteral("QMenu[tone=\"%1\"]::item:default { color: %2; }\n")
                 .arg(colorRoleName(role), rgba(theme.color(role)));
    return s;
}

} // namespace

// Assembles the sheet from the general to the special: type rules, then variants and surfaces,
// then text styles, then the roles. The text is put together anew on each call, so a caller that
// needs it often should keep it. In a selector, Qt wants "--" for the "::" of a namespace, hence
// penmark--ui--ClickableSurface. That type and QFrame are often listed side by side, so that a
// surface looks the same on both.
QString AppTheme::styleSheet() const {
    const ColorScheme& c = colors;
    const TextTheme& t = text;
    // The vertical padding of buttons and fields: 8 by default, 6 with a delta of -2. The floor
    // keeps a stronger delta from squeezing them: -6 would give 2 and is raised to 4.
    const int pad = std::max(4, 8 + densityDelta);
    QString s;
    // A starting colour for all widgets. Being first and of the lowest weight, it gives way to any
    // later rule that matches the widget and sets a colour.
    s += QStringLiteral("QWidget { color: %1; }\n").arg(rgba(c.onSurface));
    s += QStringLiteral("QMainWindow, QDialog { background: %1; }\n").arg(rgba(c.surface));
    // The property makes this selector outrank the plain QDialog rule above. MessageDialog sets it
    // to get the raised container colour.
    s += QStringLiteral("QDialog[role=\"dialog\"] { background: %1; }\n").arg(rgba(c.surfaceContainerHigh));
    // Lets the fill of a card, bar or dialog show behind its labels.
    s += QStringLiteral("QLabel { background: transparent; }\n");

    // Raised buttons: the default push button.
    s += QStringLiteral(
             "QPushButton { background: %1; color: %2; border: none; border-radius: 12px; padding: %3px 20px; "
             "min-height: 20px; %4 }\n"
             "QPushButton:hover, QPushButton:focus { background: %5; }\n"
             "QPushButton:pressed { background: %6; }\n"
             "QPushButton:disabled { background: %7; color: %8; }\n")
             .arg(rgba(c.surfaceContainerLow), rgba(c.primary))
             .arg(pad)
             .arg(fontRule(t.labelLarge), rgba(overlay(c.surfaceContainerLow, c.primary, 0.08)),
                  rgba(overlay(c.surfaceContainerLow, c.primary, 0.12)), rgba(withOpacity(c.onSurface, 0.12)),
                  rgba(withOpacity(c.onSurface, 0.38)));
    // Filled buttons (a dialog's main action).
    s += QStringLiteral(
             "QPushButton[variant=\"filled\"] { background: %1; color: %2; }\n"
             "QPushButton[variant=\"filled\"]:hover, QPushButton[variant=\"filled\"]:focus { background: %3; }\n"
             "QPushButton[variant=\"filled\"]:pressed { background: %4; }\n"
             "QPushButton[variant=\"filled\"]:disabled { background: %5; color: %6; }\n")
             .arg(rgba(c.primary), rgba(c.onPrimary), rgba(overlay(c.primary, c.onPrimary, 0.08)),
                  rgba(overlay(c.primary, c.onPrimary, 0.12)), rgba(withOpacity(c.onSurface, 0.12)),
                  rgba(withOpacity(c.onSurface, 0.38)));
    // Outlined buttons: the second kind.
    s += QStringLiteral(
             "QPushButton[variant=\"outlined\"] { background: transparent; border: 1px solid %1; "
             "border-radius: 12px; }\n"
             "QPushButton[variant=\"outlined\"]:hover, QPushButton[variant=\"outlined\"]:focus { background: %2; }\n")
             .arg(rgba(c.outline), rgba(withOpacity(c.primary, 0.08)));
    // Text buttons.
    s += QStringLiteral(
             "QPushButton[variant=\"text\"] { background: transparent; border-radius: 8px; padding: %1px 12px; }\n"
             "QPushButton[variant=\"text\"]:hover, QPushButton[variant=\"text\"]:focus { background: %2; }\n"
             "QPushButton[variant=\"text\"]:pressed { background: %3; }\n")
             .arg(pad)
             .arg(rgba(withOpacity(c.primary, 0.08)), rgba(withOpacity(c.primary, 0.12)));
    // Chips.
    s += QStringLiteral(
             "QPushButton[variant=\"chip\"] { background: transparent; color: %1; border: 1px solid %2; "
             "border-radius: 8px; padding: 4px 12px; font-weight: 500; }\n"
             "QPushButton[variant=\"chip\"]:checked { background: %3; color: %4; border-color: %3; }\n")
             .arg(rgba(c.onSurfaceVariant), rgba(withOpacity(c.outlineVariant, 0.5)), rgba(c.secondaryContainer),
                  rgba(c.onSecondaryContainer));
    // Icon buttons.
    s += QStringLiteral(
             "QToolButton { background: transparent; border: none; border-radius: 8px; padding: 4px; }\n"
             "QToolButton:hover, QToolButton:focus { background: %1; }\n"
             "QToolButton:pressed { background: %2; }\n")
             .arg(rgba(withOpacity(c.onSurface, 0.08)), rgba(withOpacity(c.onSurface, 0.12)));
    // Filled text fields.
    s += QStringLiteral(
             "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox { background: %1; "
             "border: 1px solid %2; border-radius: 12px; padding: %3px 12px; selection-background-color: %4; "
             "selection-color: %5; %6 }\n"
             "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, "
             "QComboBox:focus { border: 2px solid %4; }\n"
             "QLineEdit:disabled, QComboBox:disabled { border-color: %7; }\n")
             .arg(rgba(withOpacity(c.surfaceContainerHighest, 0.5)), rgba(withOpacity(c.outlineVariant, 0.5)))
             .arg(pad)
             .arg(rgba(c.primary), rgba(c.onPrimary), fontRule(t.bodyLarge), rgba(withOpacity(c.outline, 0.5)));
    // A field inside a box of its own (a chip): no frame, no fill, no padding.
    s += QStringLiteral("QLineEdit[variant=\"bare\"], QLineEdit[variant=\"bare\"]:focus, "
                        "QLineEdit[variant=\"bare\"]:disabled, QTextEdit[variant=\"bare\"], "
                        "QTextEdit[variant=\"bare\"]:focus { background: transparent; border: "
                        "none; padding: 0; }\n");
    // Cards and raised surfaces.
    s += QStringLiteral(
             "QFrame[surface=\"card\"], penmark--ui--ClickableSurface[surface=\"card\"] { background: %1; border: 1px solid %2; border-radius: 12px; }\n"
             "QFrame[surface=\"raised\"] { background: %3; border-radius: 12px; }\n")
             .arg(rgba(c.surfaceContainerLow), rgba(withOpacity(c.outlineVariant, 0.5)),
                  rgba(c.surfaceContainerHigh));
    // Menus.
    s += QStringLiteral(
             "QMenu { background: %1; border: 1px solid %2; border-radius: 8px; padding: 4px 0; }\n"
             "QMenu::item { padding: 8px 24px 8px 16px; background: transparent; %3 }\n"
             "QMenu::item:selected { background: %4; }\n"
             "QMenu::separator { height: 1px; background: %2; margin: 4px 0; }\n")
             .arg(rgba(c.surfaceContainer), rgba(c.outlineVariant), fontRule(t.bodyMedium),
                  rgba(withOpacity(c.onSurface, 0.08)));
    // Pop-ups that stay open while the writer works in them (view options,
    // sort and filter, jump list, suggestions) and their clickable rows.
    s += QStringLiteral(
             "QFrame[surface=\"popup\"] { background: %1; border: 1px solid %2; border-radius: 8px; }\n"
             "penmark--ui--ClickableSurface[surface=\"menuRow\"] { background: transparent; border: none; }\n"
             "penmark--ui--ClickableSurface[surface=\"menuRow\"][hovered=\"true\"], "
             "penmark--ui--ClickableSurface[surface=\"menuRow\"][keyboardFocus=\"true\"] { background: %3; }\n"
             "QListView[surface=\"popupList\"] { background: transparent; border: none; outline: none; }\n"
             "QListView[surface=\"popupList\"]::item { padding: 8px 12px; border-bottom: 1px solid %2; }\n"
             "QListView[surface=\"popupList\"]::item:selected, "
             "QListView[surface=\"popupList\"]::item:hover { background: %3; color: %4; }\n")
             .arg(rgba(c.surfaceContainer), rgba(c.outlineVariant), rgba(withOpacity(c.onSurface, 0.08)),
                  rgba(c.onSurface));
    // Tooltips and snack bars.
    s += QStringLiteral("QToolTip { background: %1; color: %2; border: none; border-radius: 4px; padding: 4px 8px; }\n")
             .arg(rgba(c.inverseSurface), rgba(c.onInverseSurface));
    // The strip has the inverse colour, so its labels need the inverse text colour in place of the
    // one given to all widgets. The selector through the frame also outweighs the QLabel[textRole]
    // rules, so a role set on a label inside a snack bar does not change its colour.
    s += QStringLiteral(
             "QFrame[surface=\"snackbar\"] { background: %1; border-radius: 12px; }\n"
             "QFrame[surface=\"snackbar\"] QLabel { color: %2; }\n")
             .arg(rgba(c.inverseSurface), rgba(c.onInverseSurface));
    // The widget kit: destructive buttons, clickable cards, dialogs, the
    // search pill and secondary text.
    s += QStringLiteral(
             "QPushButton[variant=\"filled\"][tone=\"error\"] { background: %1; color: %2; }\n"
             "QPushButton[variant=\"filled\"][tone=\"error\"]:hover, "
             "QPushButton[variant=\"filled\"][tone=\"error\"]:focus { background: %3; }\n"
             "QPushButton[variant=\"text\"][tone=\"error\"] { color: %1; }\n"
             "QPushButton[variant=\"text\"][tone=\"error\"]:hover, "
             "QPushButton[variant=\"text\"][tone=\"error\"]:focus { background: %4; }\n")
             .arg(rgba(c.error), rgba(c.onError), rgba(overlay(c.error, c.onError, 0.08)),
                  rgba(withOpacity(c.error, 0.08)));
    // Adds just the tint for hover and focus. The text colour comes from the tone rules of
    // roleStyles(), which cover destructive but skip error; that is why the error rules above set
    // a text colour and this one does not.
    s += QStringLiteral("QPushButton[variant=\"text\"][tone=\"destructive\"]:hover, "
                        "QPushButton[variant=\"text\"][tone=\"destructive\"]:focus { background: %1; }\n")
             .arg(rgba(withOpacity(color(ColorRole::destructive), 0.08)));
    // In a search pill the frame draws the outline and the field inside is bare. The selector
    // through the frame weighs more than QLineEdit:focus, so the field does not get its own 2px
    // border back when it is focused. The frame shows the focus instead through its focused
    // property, which the owner has to keep in step. The rule for secondary labels gives the same
    // colour as the later one from roleStyles().
    s += QStringLiteral(
             "QFrame[surface=\"card\"][hovered=\"true\"], "
             "penmark--ui--ClickableSurface[surface=\"card\"][hovered=\"true\"] { background: %1; }\n"
             "QFrame[surface=\"dialog\"] { background: %2; border-radius: 16px; }\n"
             "QFrame[surface=\"search\"] { background: %3; border: 1px solid %4; border-radius: 20px; }\n"
             "QFrame[surface=\"search\"][focused=\"true\"] { border: 2px solid %5; }\n"
             "QFrame[surface=\"search\"] QLineEdit { background: transparent; border: none; padding: 0; }\n"
             "QLabel[textRole=\"secondary\"] { color: %6; }\n")
             .arg(rgba(overlay(c.surfaceContainerLow, c.onSurface, 0.08)), rgba(c.surfaceContainerHigh),
                  rgba(withOpacity(c.surfaceContainerHighest, 0.5)), rgba(withOpacity(c.outlineVariant, 0.5)),
                  rgba(c.primary), rgba(c.onSurfaceVariant));
    // A compact entry of a list in a dialog or sheet: no background until
    // the pointer or the keyboard is on it.
    s += QStringLiteral(
             "penmark--ui--ClickableSurface[surface=\"listEntry\"] { background: transparent; border-radius: 8px; }\n"
             "penmark--ui--ClickableSurface[surface=\"listEntry\"][hovered=\"true\"], "
             "penmark--ui--ClickableSurface[surface=\"listEntry\"][keyboardFocus=\"true\"] { background: %1; }\n"
             "penmark--ui--ClickableSurface[surface=\"listEntry\"][pressed=\"true\"] { background: %2; }\n")
             .arg(rgba(withOpacity(c.onSurface, 0.08)), rgba(withOpacity(c.onSurface, 0.12)));
    // Text styles by name ("textStyle" property): a font given by the style
    // sheet survives the widget's moves between parents, which a font set
    // on the widget does not while an application style sheet is in force.
    for (const auto& [name, member] : kTextStyles)
        s += QStringLiteral("*[textStyle=\"%1\"] { %2 }\n").arg(QLatin1String(name), fontRule(t.*member));
    // After the styles, so that a weight or a family given beside a style wins.
    s += QStringLiteral(
        "*[textWeight=\"medium\"] { font-weight: 500; }\n"
        "*[textWeight=\"semibold\"] { font-weight: 600; }\n"
        "*[textWeight=\"bold\"] { font-weight: 700; }\n"
        "*[textFamily=\"heading\"] { font-family: \"Poppins\"; }\n"
        "*[textFamily=\"mono\"] { font-family: \"monospace\"; }\n"
        "*[textSlant=\"italic\"] { font-style: italic; }\n");
    // Kept behind the component rules so that ties go to the roles; moved ahead of them, a tone
    // would lose to a variant of equal weight. It does not disturb the text styles before it:
    // those set size and weight, the label roles set colour, and a label can carry both.
    s += roleStyles(*this);
    // The fill depends on the mode, while the text and selection colours are the same in both, so
    // a new text colour has to be readable on two backgrounds.
    s += QStringLiteral("QPlainTextEdit[variant=\"log\"] { background: %1; color: %2; border: none; "
                        "border-radius: 8px; font-family: \"monospace\"; selection-background-color: %3; }\n")
             .arg(rgba(QColor::fromRgba(isDark() ? FixedColors::logBackgroundDark : FixedColors::logBackground)),
                  rgba(QColor::fromRgba(FixedColors::logText)), rgba(QColor::fromRgba(FixedColors::logHighlight)));
    // Slim scroll bars.
    s += QStringLiteral(
             "QScrollArea { background: transparent; border: none; }\n"
             "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }\n"
             "QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }\n"
             "QScrollBar::handle { background: %1; border-radius: 3px; min-height: 24px; min-width: 24px; }\n"
             "QScrollBar::handle:hover { background: %2; }\n"
             "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
             "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
             .arg(rgba(withOpacity(c.onSurface, 0.24)), rgba(withOpacity(c.onSurface, 0.4)));
    return s;
}

// The key must hold each input that shapes the theme. An input added to buildAppTheme() and left
// out here would bring back a theme built for another value. A dark theme for linux with the seed
// 0xFF000000 has the key "dark:linux:4278190080"; without a platform the middle part is "null".
QString themeCacheKey(ThemeMode mode, const std::optional<QString>& platform, QRgb seed) {
    return themeModeName(mode) + ':' + platform.value_or(QStringLiteral("null")) + ':' +
           QString::number(static_cast<quint32>(seed));
}

// The same key gives the same object. Callers share the cached theme, so code that wants to alter
// one has to copy it first, as applyFontScale() does. Entries stay for the life of the process,
// one for each combination asked for. The text styles are not set here and keep the defaults of
// AppTheme.
ThemePtr buildAppTheme(ThemeMode mode, const std::optional<QString>& platform, QRgb seed) {
    static QMutex mutex;
    static QHash<QString, ThemePtr> cache;
    const QString key = themeCacheKey(mode, platform, seed);
    // Held until the return, through the building as well. Two threads asking for the same key
    // therefore get one theme: the second waits and then finds the entry.
    QMutexLocker lock(&mutex);
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;

    auto theme = std::make_shared<AppTheme>();
    // ThemeMode::system comes out light, since the platform is not asked here. A caller that
    // follows the platform has to settle the mode first, for instance with effectiveBrightness(),
    // and pass light or dark.
    theme->brightness = mode == ThemeMode::dark ? Brightness::dark : Brightness::light;
    theme->colors = ColorScheme::fromSeed(QColor::fromRgba(seed), theme->brightness);
    theme->platform = platform;
    static const QStringList desktops{QStringLiteral("windows"), QStringLiteral("linux"), QStringLiteral("macos")};
    // The desktops are packed tighter: -2 takes the padding in styleSheet() from 8 to 6. No
    // platform, or a name outside the list, leaves it at 8. Names are compared with regard to
    // case.
    theme->densityDelta = platform && desktops.contains(*platform) ? -2 : 0;
    // A light theme's shadow is tinted with the seed at 0.15, a dark one's is black at 0.40. The
    // seed's own alpha plays no part, as withOpacity() replaces it.
    theme->shadowColor = theme->isDark() ? withOpacity(Qt::black, 0.40) : withOpacity(QColor::fromRgba(seed), 0.15);
    cache.insert(key, theme);
    return theme;
}

ThemePtr applyFontScale(const ThemePtr& theme, double scale) {
    if (scale == 1.0 || !theme) return theme;
    // The theme passed in may be the cached one. Scaling it in place would change it for all who
    // share it, and a second call would scale it again.
    auto copy = std::make_shared<AppTheme>(*theme);
    copy->text = theme->text.scaled(scale);
    return copy;
}

QString currentPlatformName() { return platform::platformName(); }

bool platformPrefersDark() { return platform::prefersDarkColors(); }

// platformDark counts in system mode alone: light on a dark platform stays light, and dark on a
// light one stays dark.
Brightness effectiveBrightness(ThemeMode mode, bool platformDark) {
    if (mode == ThemeMode::dark || (mode == ThemeMode::system && platformDark)) return Brightness::dark;
    return Brightness::light;
}

// Two fixed colours that depend on neither seed nor scheme, so they can differ from the surface
// colour of the theme in use.
QColor applicationColor(Brightness brightness) {
    return brightness == Brightness::dark ? QColor(0x1C, 0x1B, 0x1F) : QColor(0xFE, 0xF7, 0xFF);
}

// A mode other than dark is read as light, system included, and the platform is not asked. The
// theme is the one for the default platform and seed of buildAppTheme(), so the colour does not
// follow another seed. The first call for a mode may have to build that theme; later ones find it
// in the cache.
QColor windowBackgroundFor(ThemeMode mode) {
    return buildAppTheme(mode == ThemeMode::dark ? ThemeMode::dark : ThemeMode::light)->colors.surface;
}

} // namespace penmark::ui
