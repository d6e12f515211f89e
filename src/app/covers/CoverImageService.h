#pragma once

#include "data/records/Enums.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The pictures writers attach to their books. A chosen file is recognised
// from its name and first bytes, measured from its header without decoding,
// and either stored as it is or decoded at the size it is stored at and
// written as JPEG. Stored covers live in "Data/covers", one file per item,
// named after the item (through contentFileStem) with the extension of the
// format the bytes really are.
//
// A cover is replaced without a moment in which the item has none: the new
// bytes are written beside the old ones, renamed into place, and only then
// are the item's other files deleted. A new cover can be staged (written
// under a name that is no item's cover) and committed later together with
// the row that names it, so a discarded edit leaves the old cover and row.
namespace penmark {

// ImageFormat and its extensions (imageFormatExtensions) are the records'.

// "JPEG", "PNG", "WebP", "AVIF", "HEIF", "Unknown".
QString imageFormatDisplayName(ImageFormat format);
// The extension a stored cover of the format gets, with the dot.
QString storedCoverExtension(ImageFormat format);

inline constexpr qint64 kCoverCopyLimit = 5 * 1024 * 1024;    // larger: always re-encoded
inline constexpr qint64 kCoverDecodeLimit = 10 * 1024 * 1024; // larger: never decoded
inline constexpr int kCoverMinSide = 100;
inline constexpr int kCoverOversizeSide = 4096; // larger side: re-encoded
inline constexpr int kCoverMaxWidth = 1200;
inline constexpr int kCoverMaxHeight = 1800;
inline constexpr int kCoverJpegQuality = 85;
// The most pixels a header may declare before anything is decoded: what
// Qt's default allocation limit (256 MB) holds at four bytes a pixel.
inline constexpr qint64 kCoverMaxSourcePixels = 64LL * 1024 * 1024;

// The picture file types the cover actions take, in the order the drop
// target checks them.
const QStringList& acceptedCoverExtensions();
// True when the text after the path's last "." (lower-cased) is accepted.
bool hasAcceptedCoverExtension(const QString& path);

// The format by the extension, confirmed by the leading bytes where the
// format has a signature (the extension must equal one of the format's), else
// by the content. Never fails: every failure is unknown (and logged).
ImageFormat detectImageFormat(const QString& path);
// The first bytes of the file equal the signature. False on a short file or
// a read failure.
bool matchesSignature(const QString& path, const QByteArray& signature);

struct ImageDimensions {
    std::optional<int> width;
    std::optional<int> height;
    bool operator==(const ImageDimensions&) const = default;
};
// The pixel size from the file's header (JPEG frame header, PNG IHDR, the
// first WebP chunk); only the header is read. Absent for the formats that
// are never measured and on any failure.
ImageDimensions readImageDimensions(const QString& path, ImageFormat format);

struct ImageValidationResult {
    bool isValid = false;
    ImageFormat format = ImageFormat::unknown;
    std::optional<qint64> fileSize;
    std::optional<int> width;
    std::optional<QString> error;
    bool needsOptimization = false;
    std::optional<QString> message;
    bool operator==(const ImageValidationResult&) const = default;
};
ImageValidationResult validateImage(const QString& path);

// The box a stored cover fits in (1200 x 1800), proportions kept, halves
// rounded away from zero; a picture inside it keeps its size.
QSize coverTargetSize(const QSize& source);

struct ImageOptimizationResult {
    bool success = false;
    QByteArray bytes;
    ImageFormat format = ImageFormat::unknown;
    qint64 size = 0;
    std::optional<QString> error;
};
// Decodes the file straight at its target size (never above the pixel
// budget declared by its header) and encodes it as JPEG; the original bytes
// when the JPEG would be larger. Never fails: a failure is a result.
ImageOptimizationResult optimizeImage(const QString& path);
// PNG (compression 6) for png; JPEG at quality 85 for everything else.
// Throws PenmarkError "Failed to get image bytes" for an empty image.
QByteArray encodeImage(const QImage& image, ImageFormat format);

// "Data" and "Data/covers", created when missing.
QString coverDataDirectory();
QString coversDirectory();

// A cover written under a name no item's cover has, waiting for the save
// that makes it the item's.
struct StagedCover {
    QString contentId;
    QString stagedPath; // in the covers folder
    QString finalPath;  // "<stem><extension of the format>" in the covers folder
    ImageFormat format = ImageFormat::unknown;
    bool operator==(const StagedCover&) const = default;
};

// Validates the picture, re-encodes it when it must, and writes the bytes
// to the item's staging file (replacing an earlier staged one). Throws
// PenmarkError with the text to show after the caller's prefix: the
// validation's error, or the optimisation's.
StagedCover stageCoverImage(const QString& source, const QString& contentId);
// Makes the staged file the item's cover: renamed into place (an old cover
// of the same name kept aside), then writeRow is given the cover's path;
// only when it returns are the item's other cover files deleted. When the
// rename or writeRow fails, every file is as it was before the call (the
// stage too, for another try) and the error goes on to the caller.
QString commitStagedCover(const StagedCover& staged,
                          const std::function<void(const QString& coverPath)>& writeRow = {});
// Deletes the staging file; nothing else.
void discardStagedCover(const StagedCover& staged);
// Stage and commit without a row: the stored file's path.
QString saveCoverImage(const QString& source, const QString& contentId);

// The path is one of the item's stored covers: its canonical folder is the
// covers folder and its name without the last extension is the item's stem.
bool isOwnedCoverFile(const QString& path, const QString& contentId);
// Deletes the file only when it is one of the item's stored covers; a
// picture elsewhere (the writer's own) is never touched. Never fails.
void deleteOwnedCover(const std::optional<QString>& path, const QString& contentId);
// Deletes every stored cover of the item ("<stem>.*" in the covers folder)
// but the one kept. Gives the number deleted; failures are logged.
int deleteItemCoverFiles(const QString& contentId, const QString& keep = {});

} // namespace penmark
