/*
 * Draws icons as text in an icon font. The font is loaded and the icon map read on first use, and
 * both are kept in function-local statics for the rest of the run. A code point goes through
 * lookup() to the installed font's own code point, then glyph() and font() paint it into a pixmap,
 * a QIcon or a label's text. Buttons and labels given a colour role are redrawn on
 * ThemeManager::changed. The font database needs a QGuiApplication, so one must exist before
 * anything is drawn.
 */
#include "ui/Icons.h"

#include "ui/ThemeManager.h"

#include <QAbstractButton>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <optional>

namespace penmark::ui::icons {

namespace {

// Copies of the font: the one shipped beside the program first, then the
// system's.
QStringList fontCandidates() {
    // The second path serves a program in a subfolder such as bin/, with data/ beside that folder.
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + "/data/assets/fonts/MaterialIcons-Regular.ttf",
            dir + "/../data/assets/fonts/MaterialIcons-Regular.ttf",
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"};
}

// Takes the first copy that exists, loads and names a family, so a file that does not load falls
// through to the next. If none serves, a family installed under the known name is used, else the
// result is empty.
QString loadFamily() {
    for (const QString& path : fontCandidates()) {
        if (!QFileInfo::exists(path)) continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) return families.first();
    }
    if (QFontDatabase::hasFamily(QStringLiteral("Material Icons"))) return QStringLiteral("Material Icons");
    return {};
}

// Reads hexadecimal: "E0B7" gives 57527. Zero is refused (IconLabel takes it to mean no glyph),
// and so is a value above 0x10FFFF, the end of Unicode.
std::optional<char32_t> parseCodePoint(const QString& text) {
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || value == 0 || value > 0x10FFFF) return std::nullopt;
    return static_cast<char32_t>(value);
}

// Comment lines start with "#"; every other line is an entry. A line that
// does not read is left out with a warning on the console.
QList<MapEntry> loadMap() {
    QFile file(QStringLiteral(":/penmark/assets/icon-map.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("icon map: the resource is missing");
        return {};
    }
    QList<MapEntry> entries;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (QString line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = line.split('\t');
        // Both numbers must be there and readable. The name and the meaning may be missing;
        // fields.value() then gives empty strings.
        const auto codePoint = fields.size() >= 2 ? parseCodePoint(fields[0]) : std::nullopt;
        const auto installed = fields.size() >= 2 ? parseCodePoint(fields[1]) : std::nullopt;
        if (!codePoint || !installed) {
            qWarning("icon map: unreadable line \"%s\"", qPrintable(line));
            continue;
        }
        entries.append({*codePoint, *installed, fields.value(2), fields.value(3)});
    }
    return entries;
}

// A code point listed twice draws the glyph of its last line, since insert() replaces;
// mapEntries() still holds both.
const QHash<char32_t, char32_t>& lookup() {
    static const QHash<char32_t, char32_t> table = [] {
        QHash<char32_t, char32_t> t;
        for (const MapEntry& e : mapEntries()) t.insert(e.codePoint, e.glyph);
        return t;
    }();
    return table;
}

} // namespace

const QList<MapEntry>& mapEntries() {
    static const QList<MapEntry> entries = loadMap();
    return entries;
}

// One step: the glyph found is not looked up again.
char32_t installedCodePoint(char32_t codePoint) { return lookup().value(codePoint, codePoint); }

// An empty result is kept too, so a font added while the program runs is found after a restart.
QString fontFamily() {
    static const QString family = loadFamily();
    return family;
}

// Merging is off so that a glyph the font lacks is not taken from another font. setPixelSize()
// does not accept sizes below 1.
QFont font(int pixelSize) {
    QFont f(fontFamily());
    f.setPixelSize(std::max(1, pixelSize));
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// A code point above 0xFFFF becomes two UTF-16 units: 0xF0164, drawn as it is, gives 0xDB80
// 0xDD64.
QString glyph(char32_t codePoint) {
    const char32_t installed = installedCodePoint(codePoint);
    return QString::fromUcs4(&installed, 1);
}

bool hasGlyph(char32_t codePoint) {
    // Without a family, font() would resolve to some default font and the check would answer for
    // that one.
    if (fontFamily().isEmpty()) return false;
    return QFontMetrics(font(24)).inFontUcs4(installedCodePoint(codePoint));
}

QPixmap pixmap(char32_t codePoint, int pixelSize, const QColor& color, qreal devicePixelRatio) {
    // Rounded up so that the glyph is not cut: 18 at a ratio of 1.25 is 22.5, so 23 device pixels.
    // Once the ratio is set, painting is in logical units.
    const int side = static_cast<int>(std::ceil(pixelSize * devicePixelRatio));
    QPixmap pm(side, side);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(color);
    p.setFont(font(pixelSize));
    p.drawText(QRectF(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyph(codePoint));
    return pm;
}

QIcon icon(char32_t codePoint, int pixelSize, const QColor& color) {
    QIcon ic;
    ic.addPixmap(pixmap(codePoint, pixelSize, color, 1.0));
    ic.addPixmap(pixmap(codePoint, pixelSize, color, 2.0));
    return ic;
}

void setIcon(QAbstractButton* button, char32_t codePoint, int pixelSize, ColorRole role, double opacity) {
    if (!button) return;
    auto apply = [button, codePoint, pixelSize, role, opacity] {
        button->setIcon(icon(codePoint, pixelSize, withOpacity(currentTheme().color(role), opacity)));
    };
    apply();
    // One connection per button: a later glyph replaces the earlier one.
    const char* key = "penmarkThemedIcon";
    if (auto* old = button->property(key).value<QObject*>()) delete old;
    // The connection hangs on this child. It ends when the button goes, or when a later glyph
    // deletes the child, so apply does not run with a button that is gone.
    auto* follower = new QObject(button);
    button->setProperty(key, QVariant::fromValue<QObject*>(follower));
    QObject::connect(&ThemeManager::instance(), &ThemeManager::changed, follower, apply);
}

IconLabel::IconLabel(char32_t codePoint, int pixelSize, const QColor& color, QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setGlyph(codePoint, pixelSize, color);
}

IconLabel::IconLabel(char32_t codePoint, int pixelSize, ColorRole role, QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setGlyph(codePoint, pixelSize, role);
}

void IconLabel::setGlyph(char32_t codePoint, int pixelSize, ColorRole role, double opacity) {
    m_codePoint = codePoint;
    m_size = pixelSize;
    m_role = role;
    m_opacity = opacity;
    followTheme();
    applyColor(withOpacity(currentTheme().color(role), opacity));
}

void IconLabel::followTheme() {
    if (m_following) return;
    m_following = true;
    // The connection outlives a change to a fixed colour; the empty m_role then makes it do
    // nothing.
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, [this] {
        if (m_role) applyColor(withOpacity(currentTheme().color(*m_role), m_opacity));
    });
}

void IconLabel::setGlyph(char32_t codePoint, int pixelSize, const QColor& color) {
    m_codePoint = codePoint;
    m_size = pixelSize;
    m_role.reset();
    applyColor(color);
}

// Reads m_codePoint and m_size, so callers store those first.
void IconLabel::applyColor(const QColor& color) {
    m_color = color;
    const int pixelSize = m_size;
    const char32_t codePoint = m_codePoint;
    setFont(icons::font(pixelSize));
    setText(codePoint ? glyph(codePoint) : QString());
    QPalette pal = palette();
    if (color.isValid()) pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
    // The glyph's colour is the label's own; the style sheet's text colour
    // would otherwise win.
    setStyleSheet(color.isValid() ? QStringLiteral("color: %1; background: transparent;").arg(cssColor(color))
                                  : QString());
    setFixedSize(pixelSize, pixelSize);
}

} // namespace penmark::ui::icons
