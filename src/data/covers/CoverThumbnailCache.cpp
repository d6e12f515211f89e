/*
 * Turns full-size covers into small pictures kept on disk, without blocking the thread that asks.
 * A request goes from getCoverThumbnail to a pool job running coverThumbnailNow, which reads the
 * stored file or has a new one decoded, encoded and written, after which the folder is trimmed.
 * The result returns through a queued call to finish, which emits the signal. The table of pending
 * requests has no lock, so the object's methods are to be called on its own thread; the free
 * functions share only the mutex of the trim.
 */
#include "data/covers/CoverThumbnailCache.h"

#include "data/db/Errors.h"
#include "data/folders/DataFolders.h"
#include "data/library/ContentFileName.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"
#include "data/records/Enums.h"
#include "platform/Files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace penmark {

namespace {

QString ensured(const QString& folder) {
    QDir().mkpath(folder);
    return folder;
}

QImage decodeAtThumbnailSize(const QString& coverPath) {
    QFile file(coverPath);
    if (!file.open(QIODevice::ReadOnly)) throw PenmarkError(file.errorString());
    // The leading bytes name the decoder, so a cover whose name does not
    // match its format still decodes; an unknown one is left to the reader.
    const ImageFormat format = imageFormatFromSignature(file.peek(16));
    // peek left the read position at the start, so the reader still gets the signature bytes as
    // part of the picture.
    QImageReader reader(&file, format == ImageFormat::unknown ? QByteArray() : enumName(format).toLatin1());
    // JPEG decodes straight at this size; for the other formats the reader
    // decodes the whole picture and scales it.
    reader.setScaledSize(QSize(kThumbnailWidth, kThumbnailHeight));
    QImage image = reader.read();
    if (image.isNull()) throw PenmarkError(reader.errorString());
    // Holds the result to exactly 200 x 300 even when the reader gives another size; a square
    // cover comes out half as high again as it is wide.
    if (image.size() != QSize(kThumbnailWidth, kThumbnailHeight))
        image = image.scaled(kThumbnailWidth, kThumbnailHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty()) throw PenmarkError(QStringLiteral("PNG encoding failed"));
    return bytes;
}

// QSaveFile collects the bytes in a temporary file and puts it in place at commit, so a reader on
// another thread meets the old thumbnail or the new one, never a half-written one, and a failed
// write leaves the old one standing.
void writeThumbnail(const QString& contentId, const QByteArray& bytes) {
    const QString folder = thumbnailCacheDirectory();
    const QString target = thumbnailFile(contentId);
    if (!platform::isPathInsideFolder(target, folder))
        throw PenmarkError(QStringLiteral("Thumbnail path lies outside the cache folder"));
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) throw PenmarkError(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw PenmarkError(error);
    }
    if (!file.commit()) throw PenmarkError(file.errorString());
}

// One trim at a time: two at once would both count the same surplus and
// delete twice as many files.
QMutex g_cleanupMutex;

} // namespace

QString cacheDirectory() { return ensured(cacheFolder()); }

QString thumbnailCacheDirectory() { return ensured(cacheDirectory() + QStringLiteral("/covers")); }

QString thumbnailFile(const QString& contentId) {
    return thumbnailCacheDirectory() + '/' + contentFileStem(contentId) + QLatin1String(kThumbnailSuffix);
}

bool isCachedCoverFile(const QFileInfo& entry) {
    // isFile follows links, so a link to a plain file has to be ruled out separately.
    return entry.isFile() && !entry.isSymLink() && entry.filePath().endsWith(QLatin1String(kThumbnailSuffix));
}

std::optional<QByteArray> coverThumbnailNow(const QString& contentId, const QString& coverPath) {
    try {
        const QFileInfo thumb(thumbnailFile(contentId));
        const QFileInfo cover(coverPath);
        // Equal times count as stale, since the cover may have been replaced just after the
        // thumbnail was made. Without a cover the stored thumbnail is not used either, and
        // generateCoverThumbnail gives nothing.
        if (isCachedCoverFile(thumb) && cover.exists() && thumb.lastModified() > cover.lastModified()) {
            QFile file(thumb.filePath());
            if (!file.open(QIODevice::ReadOnly)) throw PenmarkError(file.errorString());
            return file.readAll();
        }
        return generateCoverThumbnail(contentId, coverPath);
    } catch (const std::exception& e) {
        logError("image_cache_get_failed", {{"content_id", contentId}, {"error", errorText(e)}});
        return std::nullopt;
    }
}

std::optional<QByteArray> generateCoverThumbnail(const QString& contentId, const QString& coverPath) {
    if (coverPath.isEmpty() || !QFileInfo::exists(coverPath)) return std::nullopt;
    try {
        const QByteArray bytes = encodePng(decodeAtThumbnailSize(coverPath));
        writeThumbnail(contentId, bytes);
        // This catches its own failures, so a folder that cannot be trimmed does not cost the
        // caller the new thumbnail.
        cleanupThumbnailCache();
        return bytes;
    } catch (const std::exception& e) {
        logError("image_cache_generate_failed", {{"content_id", contentId}, {"error", errorText(e)}});
        return std::nullopt;
    }
}

void cleanupThumbnailCache() {
    QMutexLocker lock(&g_cleanupMutex);
    try {
        const QDir dir(thumbnailCacheDirectory());
        QFileInfoList thumbs;
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort))
            if (isCachedCoverFile(entry)) thumbs << entry;
        if (thumbs.size() <= kThumbnailLimit) return;
        // Each entry's time is read once and kept by its QFileInfo.
        std::stable_sort(thumbs.begin(), thumbs.end(),
                         [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
        // With 503 thumbnails the surplus is 3, and the loop deletes entries 0 to 2, the oldest
        // after the sort.
        const qsizetype surplus = thumbs.size() - kThumbnailLimit;
        for (qsizetype i = 0; i < surplus; ++i) {
            QFile file(thumbs[i].filePath());
            if (!file.remove()) throw PenmarkError(file.errorString());
        }
        logDebugEvent("image_cache_cleaned", {{"removed", surplus}, {"remaining", kThumbnailLimit}});
    } catch (const std::exception& e) {
        logError("image_cache_cleanup_failed", {{"error", errorText(e)}});
    }
}

void clearCoverThumbnail(const QString& contentId) {
    try {
        const QString folder = thumbnailCacheDirectory();
        const QString path = thumbnailFile(contentId);
        const QFileInfo info(path);
        // exists follows links and is false for a dangling one, so isSymLink is asked too; remove
        // then deletes the link itself, not its target.
        if (!info.exists() && !info.isSymLink()) return;
        if (!platform::isPathInsideFolder(path, folder))
            throw PenmarkError(QStringLiteral("Thumbnail path lies outside the cache folder"));
        QFile file(path);
        if (!file.remove()) throw PenmarkError(file.errorString());
        logDebugEvent("image_cache_cleared", {{"content_id", contentId}});
    } catch (const std::exception& e) {
        logError("image_cache_clear_failed", {{"content_id", contentId}, {"error", errorText(e)}});
    }
}

// ------------------------------------------------------------------ the cache

CoverThumbnailCache::CoverThumbnailCache(QObject* parent) : QObject(parent) {
    m_pool.setMaxThreadCount(kThumbnailThreads);
    m_pool.setObjectName(QStringLiteral("CoverThumbnails"));
}

CoverThumbnailCache::~CoverThumbnailCache() {
    // Jobs hold a plain pointer to this object, so the running ones must end before its members
    // go.
    m_pool.clear();
    m_pool.waitForDone();
}

void CoverThumbnailCache::getCoverThumbnail(const QString& contentId, const QString& coverPath) {
    // The zero character keeps the two parts apart: without it, id "a" with path "bc" and id "ab"
    // with path "c" would share a key.
    const QString key = contentId + QChar(0) + coverPath;
    if (m_pending.contains(key)) return;
    const quint64 ticket = ++m_nextTicket;
    m_pending.insert(key, ticket);
    // Stored rows keep cover paths with folder placeholders; the file is
    // found through the expanded path, the answer names the path as asked.
    const QString file = fromPortablePath(coverPath);
    // The answer comes back as a queued call, not through the future.
    (void)QtConcurrent::run(&m_pool, [this, key, ticket, contentId, coverPath, file] {
        const std::optional<QByteArray> png = coverThumbnailNow(contentId, file);
        QMetaObject::invokeMethod(
            this, [this, key, ticket, contentId, coverPath, png] { finish(key, ticket, contentId, coverPath, png); },
            Qt::QueuedConnection);
    });
}

void CoverThumbnailCache::clearCoverThumbnail(const QString& contentId) {
    const QString prefix = contentId + QChar(0);
    m_pending.removeIf([&](const auto& it) { return it.key().startsWith(prefix); });
    // The qualified name picks the free function; unqualified, the method would call itself.
    penmark::clearCoverThumbnail(contentId);
}

void CoverThumbnailCache::finish(const QString& key, quint64 ticket, const QString& contentId,
                                 const QString& coverPath, const std::optional<QByteArray>& png) {
    // After ticket 1, a clear and a new request with ticket 2, the answer to 1 finds 2 here and
    // leaves the entry alone. Tickets start at 1, so the 0 given for a missing key matches none.
    // The entry goes before the signal, so a slot that asks again starts a new job.
    if (m_pending.value(key) == ticket) m_pending.remove(key);
    if (png) emit thumbnailReady(contentId, coverPath, *png);
    else emit thumbnailFailed(contentId, coverPath);
}

} // namespace penmark
