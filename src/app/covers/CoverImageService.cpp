/*
 * Turns a picture file into a stored cover, in two steps with a staged file between them.
 * stageCoverImage validates the source, copies its bytes as they are or has optimizeImage scale
 * and re-encode them, and writes the result under a staging name in the covers folder.
 * commitStagedCover then renames that file to the item's final name, lets the caller write the
 * row, and undoes the renames if that fails. The file names carry the state: the item's stem marks
 * a stored cover, and an added ".staged" or ".replaced" keeps a file out of the clean-up that
 * deletes old covers by stem.
 */
#include "app/covers/CoverImageService.h"

#include "data/covers/CoverThumbnailCache.h"
#include "data/db/Errors.h"
#include "data/folders/DataFolders.h"
#include "data/library/ContentFileName.h"
#include "data/log/Log.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"

#include <array>
#include <cmath>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace penmark {

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kKilobyte = 1024.0;

constexpr std::array kFormats = {ImageFormat::jpg, ImageFormat::png, ImageFormat::webp,
                                 ImageFormat::avif, ImageFormat::heif};

// An empty result means that there is no fixed prefix to compare. detectImageFormat then accepts
// the format on the extension alone, as it does for AVIF and HEIF.
QByteArray signatureOf(ImageFormat format) {
    switch (format) {
    case ImageFormat::jpg:
        return QByteArray::fromHex("FFD8FF");
    case ImageFormat::png:
        return QByteArray::fromHex("89504E47");
    case ImageFormat::webp:
        return QByteArrayLiteral("RIFF");
    default:
        return {};
    }
}

QString oneDecimal(double v) {
    return QString::number(v, 'f', 1);
}
QString twoDecimals(double v) {
    return QString::number(v, 'f', 2);
}
QString sizeText(const QSize& s) {
    return QString::number(s.width()) + 'x' + QString::number(s.height());
}

// The lower-cased text after the file name's last ".", or the whole
// lower-cased name when it has none.
QString extensionPiece(const QString& path) {
    const QString name = QFileInfo(path).fileName().toLower();
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.mid(dot + 1);
}

// A file shorter than count gives fewer bytes without an error, so callers must check the size
// before they read at fixed offsets.
QByteArray readHead(const QString& path, qint64 count) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw PenmarkError(file.errorString());
    return file.read(count);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw PenmarkError(file.errorString());
    QByteArray bytes = file.readAll();
    // readAll returns what it got before a read error. Without this check a cut-off picture could
    // be stored as if it were whole.
    if (file.error() != QFileDevice::NoError) throw PenmarkError(file.errorString());
    return bytes;
}

// The caller must have checked that at + count bytes exist. The quint8 cast keeps bytes from 0x80
// up from being sign-extended into the higher bits. Example: the bytes 04 B0 give 0x04B0, which is
// 1200.
quint32 bigEndian(const QByteArray& b, qsizetype at, int count) {
    quint32 v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

// Starts at the last byte, which is the most significant one here: B0 04 gives 1200. The same
// length rule holds as for bigEndian.
quint32 littleEndian(const QByteArray& b, qsizetype at, int count) {
    quint32 v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

ImageFormat formatFromContent(const QByteArray& b) {
    const qsizetype n = b.size();
    // Twelve bytes are what the WebP test needs: "RIFF", a four-byte length, then "WEBP" at offset
    // 8. RIFF alone is not enough, since other kinds of file, such as WAV, begin with it too.
    if (n < 12) return ImageFormat::unknown;
    if (b.startsWith(signatureOf(ImageFormat::jpg))) return ImageFormat::jpg;
    if (b.startsWith(signatureOf(ImageFormat::png))) return ImageFormat::png;
    if (b.startsWith("RIFF") && b.mid(8, 4) == "WEBP") return ImageFormat::webp;
    // AVIF and HEIF share one container and differ by the brand that follows "ftyp". The box
    // usually starts with its four-byte length, so "ftyp" stands at offset 4 and the brand at 8 to
    // 11. Only the first "ftyp" found is judged: a brand not listed here ends the search with
    // unknown.
    for (qsizetype p = 0; p < n - 12 && p < 100; ++p) {
        if (b.mid(p, 4) != "ftyp") continue;
        if (p + 12 >= n) return ImageFormat::unknown;
        const QByteArray brand = b.mid(p + 4, 4);
        if (brand == "avif" || brand == "avis") return ImageFormat::avif;
        if (brand == "heic" || brand == "heix" || brand == "hevc" || brand == "hevx" ||
            brand == "mif1")
            return ImageFormat::heif;
        return ImageFormat::unknown;
    }
    return ImageFormat::unknown;
}

// Walks the JPEG segments to the first frame header, skipping every
// segment by its length, so an EXIF thumbnail's frame is never taken for
// the picture's.
ImageDimensions jpegDimensions(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    if (file.read(2) != QByteArray::fromHex("FFD8")) return {};
    while (!file.atEnd()) {
        QByteArray m = file.read(1);
        if (m.size() != 1 || quint8(m[0]) != 0xFF) return {};
        quint8 marker = 0xFF;
        // A marker may be preceded by any number of 0xFF fill bytes, so the loop reads on until
        // another value comes; that value is the marker's code.
        while (marker == 0xFF) {
            m = file.read(1);
            if (m.size() != 1) return {};
            marker = quint8(m[0]);
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) return {}; // no frame before the data
        const QByteArray len = file.read(2);
        if (len.size() != 2) return {};
        const quint32 length = bigEndian(len, 0, 2);
        if (length < 2) return {};
        // The frame headers lie in C0 to CF, but C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditions) share the range and carry no picture size, so they are
        // skipped like other segments.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            const QByteArray f = file.read(5);
            if (f.size() != 5) return {};
            // The five bytes are the sample precision, then the height, then the width, two bytes
            // each. Width is therefore read from offset 3 and height from offset 1.
            return {int(bigEndian(f, 3, 2)), int(bigEndian(f, 1, 2))};
        }
        // The length counts its own two bytes, which have been read already: a length of 16 leaves
        // 14 bytes to skip. The check above for at least 2 keeps this from stepping backwards.
        if (!file.seek(file.pos() + length - 2)) return {};
    }
    return {};
}

// A PNG stores its sides as 32-bit unsigned numbers. One above the int range becomes "not known"
// instead of a negative width, and validateImage then leaves out its side checks.
std::optional<int> fitting(quint32 v) {
    if (v > quint32(std::numeric_limits<int>::max())) return std::nullopt;
    return int(v);
}

} // namespace

QString imageFormatDisplayName(ImageFormat format) {
    switch (format) {
    case ImageFormat::jpg:
        return QStringLiteral("JPEG");
    case ImageFormat::png:
        return QStringLiteral("PNG");
    case ImageFormat::webp:
        return QStringLiteral("WebP");
    case ImageFormat::avif:
        return QStringLiteral("AVIF");
    case ImageFormat::heif:
        return QStringLiteral("HEIF");
    case ImageFormat::unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

QString storedCoverExtension(ImageFormat format) {
    switch (format) {
    case ImageFormat::jpg:
        return QStringLiteral(".jpg");
    case ImageFormat::png:
        return QStringLiteral(".png");
    case ImageFormat::webp:
        return QStringLiteral(".webp");
    case ImageFormat::avif:
        return QStringLiteral(".avif");
    case ImageFormat::heif:
        return QStringLiteral(".heif");
    case ImageFormat::unknown:
        break;
    }
    return {};
}

const QStringList& acceptedCoverExtensions() {
    static const QStringList list{"png", "jpg", "jpeg", "webp", "avif", "heif", "heic"};
    return list;
}

// Unlike extensionPiece, this requires a dot, so a file named just "png" is not accepted.
bool hasAcceptedCoverExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot >= 0 && acceptedCoverExtensions().contains(name.mid(dot + 1).toLower());
}

// An unreadable file counts as no match. The size comparison also rejects a file shorter than the
// signature.
bool matchesSignature(const QString& path, const QByteArray& signature) {
    try {
        const QByteArray head = readHead(path, signature.size());
        return head.size() == signature.size() && head == signature;
    } catch (const std::exception&) {
        return false;
    }
}

// An extension counts only if the format's signature, where there is one, agrees with the content.
// A JPEG named a.png fails the PNG signature, falls through to the content rules and is detected
// as a JPEG. A file that cannot be opened there is logged and reported as unknown.
ImageFormat detectImageFormat(const QString& path) {
    try {
        const QString piece = extensionPiece(path);
        for (ImageFormat f : kFormats) {
            if (!imageFormatExtensions(f).contains(piece)) continue;
            const QByteArray signature = signatureOf(f);
            if (signature.isEmpty() || matchesSignature(path, signature)) return f;
        }
        // The content rules look at the first 112 bytes at most.
        return formatFromContent(readHead(path, 128));
    } catch (const std::exception& e) {
        logError("image_format_detection_failed", {{"file", path}, {"error", errorText(e)}});
        return ImageFormat::unknown;
    }
}

// Reads sizes from the headers without decoding the picture. Empty dimensions mean that the size
// is not known, not that the file is bad; AVIF and HEIF get that answer every time, and
// optimizeImage asks the image reader instead.
ImageDimensions readImageDimensions(const QString& path, ImageFormat format) {
    try {
        switch (format) {
        case ImageFormat::jpg:
            return jpegDimensions(path);
        case ImageFormat::png: {
            const QByteArray b = readHead(path, 24);
            if (b.size() < 24) return {};
            // The first PNG chunk holds the width at offset 16 and the height at 20, after the
            // 8-byte signature and the chunk's length and name.
            return {fitting(bigEndian(b, 16, 4)), fitting(bigEndian(b, 20, 4))};
        }
        case ImageFormat::webp: {
            const QByteArray b = readHead(path, 30);
            if (b.size() < 30) return {};
            const QByteArray tag = b.mid(12, 4);
            // The lossy form keeps each side in the low 14 bits of two bytes; the upper two bits
            // are a scaling hint, which the mask removes.
            if (tag == "VP8 ")
                return {int(littleEndian(b, 26, 2) & 0x3FFF), int(littleEndian(b, 28, 2) & 0x3FFF)};
            if (tag == "VP8L") {
                // The lossless form packs both sides, each less one, into one 32-bit number: width
                // in bits 0 to 13, height in bits 14 to 27. A stored 799 thus means 800 pixels.
                const quint32 v = littleEndian(b, 21, 4);
                return {int((v & 0x3FFF) + 1), int(((v >> 14) & 0x3FFF) + 1)};
            }
            // The extended form stores each side of the canvas less one, in three bytes.
            if (tag == "VP8X")
                return {int(littleEndian(b, 24, 3) + 1), int(littleEndian(b, 27, 3) + 1)};
            return {};
        }
        default:
            return {};
        }
    } catch (const std::exception&) {
        return {};
    }
}

ImageValidationResult validateImage(const QString& path) {
    ImageValidationResult r;
    try {
        const QFileInfo info(path);
        if (!info.exists() || !info.isFile()) {
            r.error = QStringLiteral("File does not exist");
            return r;
        }
        r.fileSize = info.size();
        if (*r.fileSize == 0) {
            r.error = QStringLiteral("File is empty");
            return r;
        }
        r.format = detectImageFormat(path);
        // A file over the copy limit passes here even when its format is unknown or its sides are
        // too small; neither has been tested at this point. The unknown format is refused later by
        // optimizeImage, which stageCoverImage calls because needsOptimization is set.
        if (*r.fileSize > kCoverCopyLimit) {
            r.isValid = true;
            r.needsOptimization = true;
            r.message = QStringLiteral("Image will be automatically optimized to reduce size");
            return r;
        }
        if (r.format == ImageFormat::unknown) {
            r.error = QStringLiteral(
                "Unsupported image format. Supported formats: JPG, PNG, WebP, AVIF, HEIF");
            return r;
        }
        const ImageDimensions d = readImageDimensions(path, r.format);
        r.width = d.width;
        // Both sides must be known for the size rules to apply. One side below the minimum is
        // enough to refuse the picture, and one above the oversize limit is enough to have it
        // resized.
        if (d.width && d.height) {
            if (*d.width < kCoverMinSide || *d.height < kCoverMinSide) {
                r.error = "Image too small (" + QString::number(*d.width) + 'x' +
                          QString::number(*d.height) + "). Minimum size is " +
                          QString::number(kCoverMinSide) + 'x' + QString::number(kCoverMinSide) +
                          '.';
                return r;
            }
            if (*d.width > kCoverOversizeSide || *d.height > kCoverOversizeSide) {
                r.needsOptimization = true;
                r.message =
                    QStringLiteral("Image will be resized to fit 1200x1800 and saved as JPEG");
            }
        }
        // Comes after the resize rule on purpose of the message: where both apply, the conversion
        // text replaces the resize text.
        if (r.format == ImageFormat::avif || r.format == ImageFormat::heif) {
            r.needsOptimization = true;
            r.message =
                imageFormatDisplayName(r.format) + " will be converted to JPEG for compatibility";
        }
        r.isValid = true;
        return r;
    } catch (const std::exception& e) {
        logError("image_validation_failed",
                 {{"file", path}, {"error", errorText(e)}, {"stack_trace", QString()}});
        // A fresh result is returned, so a size or format found before the failure is not passed
        // on.
        return {.error = "Failed to validate image: " + errorText(e)};
    }
}

// Keeps the proportions and does not enlarge. The width is limited first, then the height if it is
// still too great. With a 1200x1800 box, 2400x4800 becomes 1200x2400 and then 900x1800. The last
// line keeps a side from rounding to zero: 10000x1 gives 1200x0, which is raised to 1200x1.
QSize coverTargetSize(const QSize& source) {
    const int w = source.width(), h = source.height();
    if (w <= 0 || h <= 0 || (w <= kCoverMaxWidth && h <= kCoverMaxHeight)) return source;
    const double ratio = double(w) / double(h);
    QSize t = source;
    if (w > kCoverMaxWidth) t = QSize(kCoverMaxWidth, int(std::lround(kCoverMaxWidth / ratio)));
    if (t.height() > kCoverMaxHeight)
        t = QSize(int(std::lround(ratio * kCoverMaxHeight)), kCoverMaxHeight);
    return t.expandedTo(QSize(1, 1));
}

// PNG is written as PNG; every other format asked for comes out as JPEG, with a warning in the log
// for WebP. Callers must therefore label the bytes as JPEG in those cases.
QByteArray encodeImage(const QImage& image, ImageFormat format) {
    if (image.isNull()) throw PenmarkError(QStringLiteral("Failed to get image bytes"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == ImageFormat::png ? "png" : "jpeg");
    if (format == ImageFormat::png) {
        // Qt turns a quality into a zlib level as (100 - quality) * 9 / 91: 39 gives 6.
        writer.setQuality(39);
        if (!writer.write(image)) throw PenmarkError(writer.errorString());
        return bytes;
    }
    if (format == ImageFormat::webp)
        logWarn("webp_encoding_fallback",
                {{"message", "Using JPEG instead of WebP (limited support)"}});
    writer.setQuality(kCoverJpegQuality);
    QImage rgb;
    if (image.hasAlphaChannel()) {
        // JPEG keeps no transparency: what was see-through becomes white, not
        // black. The white is a pixel of the stored file, not a look.
        constexpr QRgb kOpaqueWhite = 0xFFFFFFFF;
        // Format_RGB32 has no alpha, so the picture is painted over the white and its
        // half-transparent pixels blend with it.
        rgb = QImage(image.size(), QImage::Format_RGB32);
        rgb.fill(kOpaqueWhite);
        QPainter p(&rgb);
        p.drawImage(0, 0, image);
    } else {
        rgb = image;
    }
    if (!writer.write(rgb)) throw PenmarkError(writer.errorString());
    return bytes;
}

ImageOptimizationResult optimizeImage(const QString& path) {
    try {
        const QFileInfo info(path);
        if (!info.isFile()) throw PenmarkError(QStringLiteral("File does not exist"));
        const ImageFormat format = detectImageFormat(path);
        if (format == ImageFormat::unknown)
            return {.error = QStringLiteral("Unknown image format")};
        const qint64 n = info.size();
        // Judged from the file's size on disk, before readAll brings the whole file into memory.
        if (n > kCoverDecodeLimit)
            return {.format = format,
                    .error =
                        "Image file too large to process (" + oneDecimal(n / kMegabyte) + "MB)"};
        QByteArray original = readAll(path);
        const qint64 size = original.size();
        const QString name = imageFormatDisplayName(format);
        auto decodeFailed = [&](const QString& why) {
            logError("image_decode_failed",
                     {{"format", name}, {"size_bytes", size}, {"error", why}});
            return ImageOptimizationResult{.format = format,
                                           .error = "Failed to decode image: " + why};
        };

        QBuffer buffer(&original);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // The reader takes the size from the header, so the pixel limit below can refuse a picture
        // before memory is spent on decoding it. That product is computed in 64 bits: 50000 x
        // 50000 is 2,500,000,000, more than an int holds.
        const QSize declared = reader.size();
        if (!declared.isValid() || declared.isEmpty())
            return decodeFailed(reader.canRead() ? QStringLiteral("The image declares no size")
                                                 : reader.errorString());
        if (qint64(declared.width()) * declared.height() > kCoverMaxSourcePixels)
            return decodeFailed("Image dimensions too large (" + sizeText(declared) + ')');
        QSize target = coverTargetSize(declared);
        // The scaled size must be set before read. Formats that support it can then decode
        // straight to the smaller size instead of building the full picture first.
        if (target != declared) reader.setScaledSize(target);
        QImage image = reader.read();
        // If the scaled read fails, the picture is decoded once more at full size. This needs a
        // new buffer and reader, since the first ones have already moved through the bytes. The
        // cover then keeps its declared size and is not scaled down.
        if (image.isNull() && target != declared) {
            logError("image_resize_failed", {{"original_size", sizeText(declared)},
                                             {"target_size", sizeText(target)},
                                             {"error", reader.errorString()}});
            QBuffer again(&original);
            again.open(QIODevice::ReadOnly);
            QImageReader full(&again);
            image = full.read();
            target = declared;
            if (image.isNull()) return decodeFailed(full.errorString());
        }
        if (image.isNull()) return decodeFailed(reader.errorString());
        const QSize output = image.size();

        QByteArray jpeg;
        try {
            jpeg = encodeImage(image, ImageFormat::jpg);
        } catch (const std::exception& e) {
            logError("image_encode_failed", {{"output_format", "JPEG"}, {"error", errorText(e)}});
            return {.format = ImageFormat::jpg, .error = "Failed to encode image: " + errorText(e)};
        }
        // Frees the decoded pixels, which can be far larger than the encoded bytes, as soon as
        // they are no longer needed.
        image = QImage();

        ImageOptimizationResult r{.success = true};
        // A re-encoded file that grew is dropped, and the original bytes go out with their own
        // format and dimensions. The format must follow the bytes because the stored extension is
        // made from it. At equal size the JPEG is taken.
        if (jpeg.size() > size) {
            logWarn("optimization_increased_size",
                    {{"original_size_kb", oneDecimal(size / kKilobyte)},
                     {"optimized_size_kb", oneDecimal(jpeg.size() / kKilobyte)},
                     {"action", "Using original file instead"}});
            r.bytes = original;
            r.format = format;
        } else {
            r.bytes = jpeg;
            r.format = ImageFormat::jpg;
        }
        r.size = r.bytes.size();
        // The compression figure is the share saved: 5000 bytes turned into 1250 give 75.0%. The
        // original size cannot be zero here, as an empty file declares no size and was refused
        // above.
        logInfo("image_optimized",
                {{"original_format", name},
                 {"output_format", imageFormatDisplayName(r.format)},
                 {"original_size", oneDecimal(size / kKilobyte) + "KB"},
                 {"optimized_size", oneDecimal(r.size / kKilobyte) + "KB"},
                 {"compression", oneDecimal((1.0 - double(r.size) / double(size)) * 100) + '%'},
                 {"original_dimensions", sizeText(declared)},
                 {"output_dimensions", sizeText(output)}});
        return r;
    } catch (const std::exception& e) {
        logError("image_optimization_failed",
                 {{"file", path}, {"error", errorText(e)}, {"stack_trace", QString()}});
        return {.error = "Optimization failed: " + errorText(e)};
    }
}

// ------------------------------------------------------------------ folders

QString coverDataDirectory() {
    const QString dir = dataFolder();
    QDir().mkpath(dir);
    return dir;
}

QString coversDirectory() {
    coverDataDirectory();
    const QString dir = coversFolder();
    if (!QFileInfo(dir).isDir() && QDir().mkpath(dir)) {
        // The folder exists by now, so a failure to log its creation is swallowed and does not
        // stop a cover from being stored.
        try {
            logInfo("Covers directory created", {{"op", "directory_created"}},
                    LogSource{"FileSystem", "DirectoryOperations", "createDirectory"});
        } catch (...) {
        }
    }
    return dir;
}

// ------------------------------------------------------------------ storing

namespace {

// Names beside the item's covers that are never one: their name without the
// last extension is "<stem>.staged" or "<stem>.replaced", not the stem.
QString stagingPath(const QString& stem, ImageFormat format) {
    // For the stem "b1" and a JPEG this gives "b1.staged.jpg". Its complete base name is
    // "b1.staged", so deleteItemCoverFiles, which looks for "b1", passes it by.
    return coversDirectory() + '/' + stem + ".staged" + storedCoverExtension(format);
}
// Puts the marker before the extension: "b1.jpg" becomes "b1.replaced.jpg" in the same folder, so
// setting a cover aside is a rename within that folder.
QString replacedPath(const QString& finalPath) {
    const QFileInfo f(finalPath);
    return f.absolutePath() + '/' + f.completeBaseName() + ".replaced." + f.suffix();
}

// Matches any extension, so a staged PNG does not stay behind when the next picture is staged as a
// JPEG.
void removeStagingFiles(const QString& stem) {
    const QDir dir(coversDirectory());
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (f.completeBaseName() == stem + ".staged") QFile::remove(f.absoluteFilePath());
}

// QSaveFile writes to a temporary file and puts it under the real name on commit. The steps are
// chained so that a short write or a failed sync stops before the commit, and whatever stood at
// path is kept.
void writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !platform::syncToDisk(file) || !file.commit())
        throw PenmarkError(file.errorString());
}

void renameOrThrow(const QString& from, const QString& to) {
    QString error;
    if (!platform::renameOver(from, to, &error)) throw PenmarkError(error);
}

} // namespace

StagedCover stageCoverImage(const QString& source, const QString& contentId) {
    try {
        const ImageValidationResult v = validateImage(source);
        if (!v.isValid) {
            logError("cover_image_validation_failed",
                     {{"file", source},
                      {"content_id", contentId},
                      {"error", v.error.value_or("Unknown validation error")}});
            throw PenmarkError(v.error.value_or(QStringLiteral("Invalid image file")));
        }
        QByteArray bytes;
        ImageFormat format = v.format;
        // Small files that need no change are copied byte for byte, which avoids a second lossy
        // encoding. Everything else goes through optimizeImage, whose format replaces the detected
        // one: an AVIF may come back as JPEG.
        if (!v.needsOptimization && (!v.fileSize || *v.fileSize <= kCoverCopyLimit)) {
            logInfo("cover_image_saving_direct",
                    {{"content_id", contentId},
                     {"format", imageFormatDisplayName(format)},
                     {"size_mb",
                      v.fileSize ? QVariant(twoDecimals(*v.fileSize / kMegabyte)) : QVariant()}});
            bytes = readAll(source);
        } else {
            logInfo("cover_image_optimizing",
                    {{"content_id", contentId},
                     {"original_size_mb", twoDecimals(v.fileSize.value_or(0) / kMegabyte)},
                     {"original_format", imageFormatDisplayName(v.format)},
                     {"reason", v.message.value_or("Size or format optimization")}});
            const ImageOptimizationResult r = optimizeImage(source);
            if (!r.success || r.bytes.isEmpty())
                throw PenmarkError(r.error.value_or(QStringLiteral("Image optimization failed")));
            bytes = r.bytes;
            format = r.format;
        }
        if (format == ImageFormat::unknown)
            throw PenmarkError(QStringLiteral("Unknown image format"));
        const QString stem = contentFileStem(contentId);
        // Old staging files go only after the new bytes are ready, so a picture that fails
        // validation or decoding leaves an earlier staged one in place.
        removeStagingFiles(stem);
        StagedCover staged{contentId, stagingPath(stem, format),
                           coversDirectory() + '/' + stem + storedCoverExtension(format), format};
        writeWhole(staged.stagedPath, bytes);
        logInfo("image_saved", {{"path", staged.stagedPath},
                                {"size_kb", oneDecimal(bytes.size() / kKilobyte)},
                                {"format", imageFormatDisplayName(format)}});
        return staged;
    } catch (const std::exception& e) {
        logError("cover_image_save_failed", {{"file", source},
                                             {"content_id", contentId},
                                             {"error", errorText(e)},
                                             {"stack_trace", QString()}});
        // Any standard exception leaves as a PenmarkError with the same text, so callers can show
        // the reason as it is.
        throw PenmarkError(errorText(e));
    }
}

// The old file is set aside, not deleted, until the row is written, because up to that point
// everything must be reversible. An old cover of another format is not moved at all: with "b1.png"
// stored and a JPEG staged, "b1.png" stays until the row names "b1.jpg". An empty writeRow skips
// the row step.
QString commitStagedCover(const StagedCover& staged,
                          const std::function<void(const QString&)>& writeRow) {
    if (!QFileInfo(staged.stagedPath).isFile())
        throw PenmarkError(QStringLiteral("The new cover is gone"));
    const QString target = staged.finalPath;
    const QString aside = replacedPath(target);
    const bool hadTarget = QFileInfo::exists(target);
    if (hadTarget) renameOrThrow(target, aside);
    try {
        renameOrThrow(staged.stagedPath, target);
    } catch (...) {
        // The staged file has not moved, so only the old cover has to return to its name.
        if (hadTarget) platform::renameOver(aside, target);
        throw;
    }
    try {
        if (writeRow) writeRow(target);
    } catch (...) {
        // The order matters: the new file must leave the final name before the old cover can take
        // it back. With the staged file at its own name again, the caller can retry or discard it.
        platform::renameOver(target, staged.stagedPath);
        if (hadTarget) platform::renameOver(aside, target);
        throw;
    }
    if (hadTarget) QFile::remove(aside);
    // Runs after the row is written, since it deletes the item's covers in other formats and a row
    // that failed to save could still name one of them.
    deleteItemCoverFiles(staged.contentId, target);
    clearCoverThumbnail(staged.contentId);
    logInfo("cover_image_saved", {{"content_id", staged.contentId},
                                  {"path", target},
                                  {"extension", storedCoverExtension(staged.format)}});
    return target;
}

// Can be called after a rolled-back commit, which leaves the file under its staging name. If the
// file is already gone, the remove does nothing.
void discardStagedCover(const StagedCover& staged) {
    if (staged.stagedPath.isEmpty()) return;
    const QFileInfo f(staged.stagedPath);
    // Only ever a staging name in the covers folder.
    if (f.completeBaseName() == contentFileStem(staged.contentId) + ".staged" &&
        platform::isPathInsideFolder(staged.stagedPath, coversDirectory()))
        QFile::remove(staged.stagedPath);
}

QString saveCoverImage(const QString& source, const QString& contentId) {
    return commitStagedCover(stageCoverImage(source, contentId));
}

// The file must lie directly in the covers folder and bear the item's stem. Folders are compared
// in canonical form, so a path through a symbolic link still matches. canonicalFilePath gives an
// empty string for a folder that does not exist, hence the test that covers is not empty: two
// missing folders would otherwise compare as equal.
bool isOwnedCoverFile(const QString& path, const QString& contentId) {
    if (path.isEmpty() || contentId.isEmpty()) return false;
    const QFileInfo file(path);
    const QString covers = QFileInfo(coversDirectory()).canonicalFilePath();
    const QString parent = QFileInfo(file.absolutePath()).canonicalFilePath();
    return !covers.isEmpty() && parent == covers &&
           file.completeBaseName() == contentFileStem(contentId) &&
           platform::isPathInsideFolder(path, covers);
}

// A row's cover path may point at a picture elsewhere, so anything that fails the ownership test
// is left alone. Exceptions are swallowed, and the caller is not told whether a file was deleted.
void deleteOwnedCover(const std::optional<QString>& path, const QString& contentId) {
    try {
        if (!path || !isOwnedCoverFile(*path, contentId) || !QFileInfo(*path).isFile()) return;
        QFile::remove(*path);
    } catch (...) {
    }
}

// Deletes every file whose name without its last extension is the item's stem, whatever the
// format, except keep. An empty keep spares none, which is how removeBookCover uses it. A file
// that cannot be deleted is logged and the loop goes on, so the count returned covers the
// successful deletions.
int deleteItemCoverFiles(const QString& contentId, const QString& keep) {
    int deleted = 0;
    const QString stem = contentFileStem(contentId);
    const QDir dir(coversDirectory());
    if (!dir.isReadable()) {
        logError("cover_directory_access_failed",
                 {{"content_id", contentId}, {"error", "The covers folder cannot be read"}});
        return 0;
    }
    const QFileInfo kept(keep);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.completeBaseName() != stem) continue;
        if (!keep.isEmpty() && f.absoluteFilePath() == kept.absoluteFilePath()) continue;
        QFile file(f.absoluteFilePath());
        if (file.remove()) {
            ++deleted;
            logDebugEvent("old_cover_deleted",
                          {{"content_id", contentId}, {"path", f.absoluteFilePath()}});
        } else {
            logError("old_cover_deletion_failed", {{"content_id", contentId},
                                                   {"path", f.absoluteFilePath()},
                                                   {"error", file.errorString()}});
        }
    }
    return deleted;
}

} // namespace penmark
