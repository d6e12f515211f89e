#include "ui/Icons.h"

#include "ui/Theme.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>

namespace penmark::ui::icons {

namespace {

// Copies of the font: the one shipped beside the program first, then the
// system's.
QStringList fontCandidates() {
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + "/data/assets/fonts/MaterialIcons-Regular.ttf",
            dir + "/../data/assets/fonts/MaterialIcons-Regular.ttf",
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"};
}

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

} // namespace

QString fontFamily() {
    static const QString family = loadFamily();
    return family;
}

QFont font(int pixelSize) {
    QFont f(fontFamily());
    f.setPixelSize(std::max(1, pixelSize));
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QString glyph(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }

bool hasGlyph(char32_t codePoint) {
    if (fontFamily().isEmpty()) return false;
    return QFontMetrics(font(24)).inFontUcs4(codePoint);
}

QPixmap pixmap(char32_t codePoint, int pixelSize, const QColor& color, qreal devicePixelRatio) {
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

IconLabel::IconLabel(char32_t codePoint, int pixelSize, const QColor& color, QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setGlyph(codePoint, pixelSize, color);
}

void IconLabel::setGlyph(char32_t codePoint, int pixelSize, const QColor& color) {
    m_codePoint = codePoint;
    m_size = pixelSize;
    m_color = color;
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
