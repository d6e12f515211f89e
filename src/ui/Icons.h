#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>

// Glyphs of the Material Icons font, by code point.
namespace penmark::ui::icons {

// The code points Penmark draws. The installed font has one (filled) style,
// so a pair of plain and selected icons uses the font's nearest glyphs.
inline constexpr char32_t product = 0xE666;            // an open book with pages turning
inline constexpr char32_t home = 0xE88A;
inline constexpr char32_t homeSelected = 0xE9B2;
inline constexpr char32_t bookHub = 0xE0E0;            // an open book
inline constexpr char32_t bookHubSelected = 0xEA19;    // the open book, filled
inline constexpr char32_t settings = 0xE8B8;
inline constexpr char32_t settingsSelected = 0xE8B8;
inline constexpr char32_t characterHub = 0xF233;       // a group of people
inline constexpr char32_t collapseSidebar = 0xE9BD;    // a menu folding to the left
inline constexpr char32_t expandSidebar = 0xE5D2;      // a menu
inline constexpr char32_t alreadyRunning = 0xF083;     // a warning triangle, outlined
inline constexpr char32_t info = 0xE88E;
inline constexpr char32_t checkCircle = 0xE86C;
inline constexpr char32_t error = 0xE000;
inline constexpr char32_t errorOutline = 0xE001;
inline constexpr char32_t warning = 0xE002;
inline constexpr char32_t folderOpen = 0xE2C8;
inline constexpr char32_t copy = 0xE14D;
inline constexpr char32_t close = 0xE5CD;
inline constexpr char32_t restart = 0xF053;

// The icon font's family once it is loaded; empty when no copy of the font
// could be found.
QString fontFamily();
QFont font(int pixelSize);
QString glyph(char32_t codePoint);
// Whether the loaded font has a glyph for the code point.
bool hasGlyph(char32_t codePoint);

QPixmap pixmap(char32_t codePoint, int pixelSize, const QColor& color, qreal devicePixelRatio = 1.0);
QIcon icon(char32_t codePoint, int pixelSize, const QColor& color);

// A label that shows one glyph.
class IconLabel : public QLabel {
public:
    explicit IconLabel(char32_t codePoint = 0, int pixelSize = 24, const QColor& color = {}, QWidget* parent = nullptr);
    void setGlyph(char32_t codePoint, int pixelSize, const QColor& color);
    char32_t codePoint() const { return m_codePoint; }
    int pixelSize() const { return m_size; }
    QColor color() const { return m_color; }

private:
    char32_t m_codePoint = 0;
    int m_size = 24;
    QColor m_color;
};

} // namespace penmark::ui::icons
