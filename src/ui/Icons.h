#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QString>
#include <optional>

class QAbstractButton;

namespace penmark::ui {
enum class ColorRole;
}

// Glyphs of the Material Icons font, by code point.
namespace penmark::ui::icons {

// The code points Penmark draws. The screens name their icons by the code
// points stored and exchanged with them (a shortcut's icon, for one); the
// icon map (assets/icon-map.tsv, built into the program) says which glyph
// of the installed font is drawn for each. The constants further down are
// the installed font's own code points and must not be keys of the map.
inline constexpr char32_t product = 0xE0B7;
inline constexpr char32_t home = 0xF107;
inline constexpr char32_t homeSelected = 0xF7F5;
inline constexpr char32_t bookHub = 0xF160;
inline constexpr char32_t bookHubSelected = 0xF850;
inline constexpr char32_t settings = 0xF36E;
inline constexpr char32_t settingsSelected = 0xF0164;
inline constexpr char32_t homeEntryBookHub = 0xF59C;
inline constexpr char32_t homeEntrySettings = 0xF0164;
inline constexpr char32_t alreadyRunning = 0xF02A0;    // a warning triangle

// The "Book options" button on a book card (also the section options
// button) and its menu.
inline constexpr char32_t moreOptions = 0xE404;
namespace bookOptions {
inline constexpr char32_t select = 0xE15A;
inline constexpr char32_t edit = 0xF00D;
inline constexpr char32_t addCover = 0xEE48;
inline constexpr char32_t removeCover = 0xF0FA;
inline constexpr char32_t moveToSection = 0xEFF8;
inline constexpr char32_t changeStatus = 0xF14D;       // mirrored in right-to-left text
inline constexpr char32_t deleteBook = 0xE1BB;
inline constexpr char32_t cancel = 0xE16A;
} // namespace bookOptions

// A book's context menu.
namespace bookMenu {
inline constexpr char32_t select = 0xE15A;
inline constexpr char32_t open = 0xF0034;              // mirrored in right-to-left text
inline constexpr char32_t edit = 0xF6FB;
inline constexpr char32_t addCover = 0xF80D;
inline constexpr char32_t removeCover = 0xF0FA;
inline constexpr char32_t moveToSection = 0xF6E5;
inline constexpr char32_t changeStatus = 0xF14D;       // mirrored in right-to-left text
inline constexpr char32_t deleteBook = 0xF696;
} // namespace bookMenu

// The shortcuts bar's built-in entries; the numbers are stored with them.
namespace shortcuts {
inline constexpr char32_t webSearch = 0xE366;
inline constexpr char32_t documentation = 0xE0EF;
inline constexpr char32_t codeHosting = 0xE176;
inline constexpr char32_t notes = 0xF04F6;
inline constexpr char32_t email = 0xE22A;
} // namespace shortcuts

// Installed glyphs for what the design leaves open.
inline constexpr char32_t characterHub = 0xF233;       // a group of people
inline constexpr char32_t collapseSidebar = 0xE9BD;    // a menu folding to the left
inline constexpr char32_t expandSidebar = 0xE5D2;      // a menu
inline constexpr char32_t info = 0xE88E;
inline constexpr char32_t checkCircle = 0xE86C;
inline constexpr char32_t error = 0xE000;
inline constexpr char32_t errorOutline = 0xE001;
inline constexpr char32_t warning = 0xE002;
inline constexpr char32_t folderOpen = 0xE2C8;
inline constexpr char32_t copy = 0xE14D;
inline constexpr char32_t close = 0xE5CD;
inline constexpr char32_t restart = 0xF053;

// One line of the icon map.
struct MapEntry {
    char32_t codePoint = 0;   // as the screens name it
    char32_t glyph = 0;       // the installed font's code point drawn for it
    QString name;             // the installed glyph's name
    QString meaning;
};

// The icon map, read once from the program's resources, in file order.
const QList<MapEntry>& mapEntries();
// The installed font's code point drawn for a code point: its map entry's
// glyph, else the code point itself.
char32_t installedCodePoint(char32_t codePoint);

// The icon font's family once it is loaded; empty when no copy of the font
// could be found.
QString fontFamily();
QFont font(int pixelSize);
// The text that draws the code point's glyph in font(), through the map.
QString glyph(char32_t codePoint);
// Whether the loaded font has the glyph drawn for the code point.
bool hasGlyph(char32_t codePoint);

QPixmap pixmap(char32_t codePoint, int pixelSize, const QColor& color, qreal devicePixelRatio = 1.0);
QIcon icon(char32_t codePoint, int pixelSize, const QColor& color);

// Gives the button the glyph in a colour role of the theme in force, and
// again whenever the theme changes.
void setIcon(QAbstractButton* button, char32_t codePoint, int pixelSize, ColorRole role, double opacity = 1.0);

// A label that shows one glyph.
class IconLabel : public QLabel {
public:
    explicit IconLabel(char32_t codePoint = 0, int pixelSize = 24, const QColor& color = {}, QWidget* parent = nullptr);
    // A glyph in a colour role of the theme in force, recoloured whenever
    // the theme changes.
    IconLabel(char32_t codePoint, int pixelSize, ColorRole role, QWidget* parent = nullptr);
    void setGlyph(char32_t codePoint, int pixelSize, const QColor& color);
    void setGlyph(char32_t codePoint, int pixelSize, ColorRole role, double opacity = 1.0);
    char32_t codePoint() const { return m_codePoint; }
    int pixelSize() const { return m_size; }
    QColor color() const { return m_color; }

private:
    void applyColor(const QColor& color);
    void followTheme();
    char32_t m_codePoint = 0;
    int m_size = 24;
    QColor m_color;
    std::optional<ColorRole> m_role;
    double m_opacity = 1.0;
    bool m_following = false;
};

} // namespace penmark::ui::icons
