// Draws Penmark's own icon, a pen nib on a rounded square in the light
// theme's primary colour, and writes it as one .ico holding 16, 32, 48 and
// 256 pixel images (plus a 256 pixel PNG to look at). Not shipped: run it when
// the mark changes, and commit what it wrote under assets/.
//
//   penmark_app_icon_maker <out.ico>... [--png <preview.png>]
#include "ui/Theme.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace penmark;

namespace {

// The mark at one size, drawn for that size rather than scaled from another,
// so the small ones stay crisp. The drawing is laid out on a 256 grid.
QImage drawIcon(int size) {
    const ui::ColorScheme scheme =
        ui::ColorScheme::fromSeed(QColor::fromRgba(ui::kSeedColor), ui::Brightness::light);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    // The small sizes use the whole square; the large one keeps a margin,
    // as desktop icons of that size do.
    const qreal inset = size >= 48 ? 12 : 0;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(inset, inset, 256 - 2 * inset, 256 - 2 * inset), 56, 56);
    p.fillPath(tile, scheme.primary);

    // The nib, point down: a short straight neck, round shoulders, and two
    // sides that meet at the point.
    QPainterPath nib;
    nib.moveTo(104, 40);
    nib.lineTo(152, 40);
    nib.lineTo(152, 76);
    nib.cubicTo(176, 92, 188, 116, 184, 136);
    nib.lineTo(128, 220);
    nib.lineTo(72, 136);
    nib.cubicTo(68, 116, 80, 92, 104, 76);
    nib.closeSubpath();
    p.fillPath(nib, scheme.onPrimary);
    // The band between neck and body, and the slit from the breather hole
    // to the point, are whole pixels wide at the small sizes so they stay
    // sharp; at 16 pixels the slit and the hole are too fine to read and
    // the nib is drawn without them.
    const qreal pixel = 256.0 / size;
    p.fillRect(QRectF(96, 80, 64, std::max<qreal>(10, pixel)), scheme.primary);
    if (size > 16) {
        const qreal slit = std::max<qreal>(8, 2 * pixel);
        p.fillRect(QRectF(128 - slit / 2, 140, slit, 84), scheme.primary);
        p.setPen(Qt::NoPen);
        p.setBrush(scheme.primary);
        p.drawEllipse(QPointF(128, 136), 16, 16);
    }
    return image;
}

// One .ico image as the ico plugin writes it: the directory entry and the
// image data after it.
struct IcoImage {
    QByteArray entry;
    QByteArray data;
};

std::optional<IcoImage> encode(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image)) {
        std::fprintf(stderr, "ico: %s\n", qPrintable(writer.errorString()));
        return std::nullopt;
    }
    // A file of one image: the 6-byte header, one 16-byte entry, the data
    // at the entry's offset.
    if (bytes.size() < 22 || qFromLittleEndian<quint16>(bytes.constData() + 4) != 1)
        return std::nullopt;
    const QByteArray entry = bytes.mid(6, 16);
    const quint32 offset = qFromLittleEndian<quint32>(entry.constData() + 12);
    const quint32 length = qFromLittleEndian<quint32>(entry.constData() + 8);
    if (offset + length > quint32(bytes.size())) return std::nullopt;
    return IcoImage{entry, bytes.mid(offset, length)};
}

// Joins single-image files into one: the plugin writes one image per file.
QByteArray joinIco(const QList<IcoImage>& images) {
    QByteArray out;
    auto put16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    put16(0);
    put16(1);
    put16(quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (const IcoImage& i : images) {
        QByteArray entry = i.entry;
        qToLittleEndian(offset, entry.data() + 12);
        out.append(entry);
        offset += quint32(i.data.size());
    }
    for (const IcoImage& i : images)
        out.append(i.data);
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList outputs;
    QString preview;
    const QStringList args = QGuiApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--png") && i + 1 < args.size())
            preview = args[++i];
        else
            outputs << args[i];
    }
    if (outputs.isEmpty()) {
        std::fprintf(stderr, "usage: penmark_app_icon_maker <out.ico>... [--png <preview.png>]\n");
        return 2;
    }
    QList<IcoImage> images;
    for (int size : {16, 32, 48, 256}) {
        const std::optional<IcoImage> one = encode(drawIcon(size));
        if (!one) {
            std::fprintf(stderr, "cannot encode the %d pixel image\n", size);
            return 1;
        }
        images << *one;
    }
    const QByteArray ico = joinIco(images);
    for (const QString& path : outputs)
        if (!writeFile(path, ico)) return 1;
    if (!preview.isEmpty() && !drawIcon(256).save(preview, "PNG")) return 1;
    return 0;
}
