#pragma once

#include "platform/ThemeMode.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <memory>
#include <optional>

// The look of the application: a Material 3 colour scheme derived from one
// seed colour, the type scale, and the component styles as a style sheet.
namespace penmark::ui {

enum class Brightness { light, dark };

QString themeModeName(ThemeMode mode);

// The seed of Penmark's colours (#1A1A1A).
inline constexpr QRgb kSeedColor = 0xFF1A1A1A;
// The seed of the default Material scheme, for screens shown without
// Penmark's own theme (the already-running screen).
inline constexpr QRgb kDefaultSeedColor = 0xFF6750A4;

// The colour roles of a Material 3 scheme.
struct ColorScheme {
    Brightness brightness = Brightness::light;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, onSurfaceVariant;
    QColor surfaceDim, surfaceBright;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor outline, outlineVariant, shadow, scrim;
    QColor inverseSurface, onInverseSurface, inversePrimary;

    static ColorScheme fromSeed(const QColor& seed, Brightness brightness);
};

// The colours the screens give by meaning rather than by scheme role; the
// same in light and dark.
struct FixedColors {
    static constexpr QRgb success = 0xFF4CAF50;        // done, updated, healthy
    static constexpr QRgb destructive = 0xFFF44336;    // the delete red
    static constexpr QRgb warning = 0xFFFF9800;
    static constexpr QRgb info = 0xFF2196F3;           // also the sections' default accent
    static constexpr QRgb gold = 0xFFFFD700;           // the welcome and the maker's footer
    static constexpr QRgb neutral = 0xFF9E9E9E;        // skipped, nothing to show
    static constexpr QRgb neutralLight = 0xFFBDBDBD;   // no status, no key
    static constexpr QRgb noticeSuccess = 0xFF2E7D32;
    static constexpr QRgb noticeWarning = 0xFFED6C02;
    static constexpr QRgb noticeError = 0xFFB3261E;
    static constexpr QRgb tooltip = 0xEB212121;        // the dark tooltip over covers
    static constexpr QRgb scrim = 0xFF000000;          // veils and shadows, at an opacity
    static constexpr QRgb onScrim = 0xFFFFFFFF;        // text and marks over a veil or a cover
    // The log viewer reads light on dark in either theme.
    static constexpr QRgb logBackground = 0xFF0F1720;
    static constexpr QRgb logBackgroundDark = 0xFF000000;
    static constexpr QRgb logText = 0xFFEEF2FF;
    static constexpr QRgb logHighlight = 0xFF375A7F;
};

// The colours a widget can name: the scheme's roles and the fixed colours.
// Their names are the values of the style sheet's "textRole" and "tone"
// properties and of "iconRole".
enum class ColorRole {
    primary, onPrimary, secondary, onSecondaryContainer, onSurface, onSurfaceVariant, outline, outlineVariant,
    error, onErrorContainer, onInverseSurface,
    // onSurface at 60%: the subtitle of a placeholder.
    muted,
    // onSurfaceVariant at 40%: a hint over an empty grid.
    faint,
    success, destructive, warning, info, neutral, neutralLight, noticeSuccess, noticeWarning, noticeError, onScrim,
    // onSurfaceVariant at 80%: the note under a list that is growing.
    subdued,
    gold
};
QString colorRoleName(ColorRole role);

// One text style of the type scale; sizes in logical pixels.
struct TextStyle {
    double size = 14;
    int weight = 400;
    double letterSpacing = 0;
    // Applies size, weight and spacing to a copy of the base font.
    QFont font(const QFont& base = QFont()) const;
    bool operator==(const TextStyle&) const = default;
};

// The fifteen styles of the Material 3 type scale.
struct TextTheme {
    TextStyle displayLarge{57, 400, -0.25}, displayMedium{45, 400, 0}, displaySmall{36, 400, 0};
    TextStyle headlineLarge{32, 400, 0}, headlineMedium{28, 400, 0}, headlineSmall{24, 400, 0};
    TextStyle titleLarge{22, 400, 0}, titleMedium{16, 500, 0.15}, titleSmall{14, 500, 0.1};
    TextStyle bodyLarge{16, 400, 0.5}, bodyMedium{14, 400, 0.25}, bodySmall{12, 400, 0.4};
    TextStyle labelLarge{14, 500, 0.1}, labelMedium{12, 500, 0.5}, labelSmall{11, 500, 0.5};
    // Sizes of the library's cards beyond the scale: a section card's title,
    // the figures of its footer with their labels, the status pill on a
    // cover (before the card's own scale) and the note under a growing list;
    // with the body text's spacing.
    TextStyle cardTitle{18, 600, 0.25}, figureValue{18, 700, 0.25}, figureValueSmall{13, 700, 0.25};
    TextStyle figureLabel{11, 500, 0.25}, badge{11, 600, 0.25}, note{13, 500, 0.25};

    TextTheme scaled(double factor) const;
    bool operator==(const TextTheme&) const = default;
};

struct AppTheme {
    Brightness brightness = Brightness::light;
    ColorScheme colors;
    TextTheme text;
    // Shadows of raised surfaces.
    QColor shadowColor;
    // Desktop platforms get the compact density (-2 in both directions).
    int densityDelta = 0;
    std::optional<QString> platform;

    bool isDark() const { return brightness == Brightness::dark; }
    // The colour a role names in this theme.
    QColor color(ColorRole role) const;
    // A text style by its name ("titleMedium"); bodyMedium for an unknown name.
    const TextStyle& textStyle(const QString& name) const;
    QPalette palette() const;
    // The component styles: buttons, cards, fields, chips, menus, tooltips,
    // and the roles screens name by dynamic properties:
    //   textRole (QLabel): the text colour of a ColorRole, by its name;
    //   tone (QPushButton): the text colour of a ColorRole ("error" also
    //     colours filled buttons);
    //   textStyle: a style of the TextTheme, by its name; textWeight
    //     ("medium", "semibold", "bold") after it; textFamily ("heading",
    //     "mono"); textSlant ("italic");
    //   surface (QFrame, QWidget with WA_StyledBackground): "card", "raised",
    //     "dialog", "search", "snackbar", "screen", "floatingBar", "divider",
    //     "bottomBar", "outlinedBox", "outlinedBoxSmall", "hubBox", "tinted"
    //     (with tone "info", "success", "warning", "destructive", "gold";
    //     "bordered" = "true" adds the tinted border; corners = "large"
    //     rounds at 12), "tagChip", "tagChipOutlined",
    //     "tips", "sheet", "pill", "sheetEntry" (with entryEnabled), "outlineDivider";
    //   variant (QPushButton): "filled", "outlined", "text", "chip", "tonal",
    //     "compactChip", "fab"; (QToolButton) "overlay"; (QLineEdit, QPlainTextEdit)
    //     "outlined", with density "dense"; (QComboBox, QAbstractItemView) "bare";
    //     (QProgressBar) "linear"; (QLabel) "coverTooltip", "placeholder";
    //     (QMenu) "tall", its default item in its "tone" ("error",
    //     "destructive"); (QPlainTextEdit) "log": light
    //     monospace text on the log's dark box.
    QString styleSheet() const;
};
using ThemePtr = std::shared_ptr<const AppTheme>;

// The cache key of a theme: mode name, ":", platform or "null", ":", the
// seed's 32-bit ARGB value in decimal ("light:windows:4279900698").
QString themeCacheKey(ThemeMode mode, const std::optional<QString>& platform, QRgb seed = kSeedColor);

// The theme for a mode (system counts as light); built once per key.
ThemePtr buildAppTheme(ThemeMode mode, const std::optional<QString>& platform = std::nullopt,
                       QRgb seed = kSeedColor);

// A copy whose text styles are multiplied by scale; the same theme for 1.0.
// The scale is applied here only: nothing scales the rendered text again.
ThemePtr applyFontScale(const ThemePtr& theme, double scale);

// The platform name the themes are built for.
QString currentPlatformName();

// Whether the platform's own colour preference is dark.
bool platformPrefersDark();

// The brightness a mode shows: dark for dark, the platform's for system.
Brightness effectiveBrightness(ThemeMode mode, bool platformDark);

// The colour the application reports for itself: #1C1B1F when dark, else #FEF7FF.
QColor applicationColor(Brightness brightness);

// The window's background before the first frame: the surface colour of the
// theme built without a platform, system counting as light.
QColor windowBackgroundFor(ThemeMode mode);

// The colour with an opacity (0..1).
QColor withOpacity(const QColor& c, double opacity);

// The colour as a style-sheet value ("rgba(r, g, b, a)").
QString cssColor(const QColor& c);

} // namespace penmark::ui
