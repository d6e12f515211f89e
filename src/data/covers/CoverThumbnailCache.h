#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <optional>

class QFileInfo;

// Small pictures of the covers, so a tile never decodes a full-size cover
// each time it is drawn. One thumbnail per content item lives in
// "Cache/covers", is made on first use, reused while it is newer than the
// cover file, and dropped when the cover changes; the folder is trimmed to
// the newest 500 after every thumbnail made.
namespace penmark {

inline constexpr int kThumbnailWidth = 200;
inline constexpr int kThumbnailHeight = 300;
inline constexpr int kThumbnailLimit = 500;
inline constexpr int kThumbnailThreads = 8;
// The files hold PNG bytes yet end in ".webp", as the caches already on
// users' disks do; the clean-up knows thumbnails by this ending.
inline constexpr auto kThumbnailSuffix = ".webp";

// "Cache" in the application folder and "covers" inside it; each is created
// with its parents when missing (a failure to create is left to the caller's
// next file operation, which reports it).
QString cacheDirectory();
QString thumbnailCacheDirectory();
// The thumbnail file of a content item (it need not exist). The id becomes
// a file name only through contentFileStem, so an id such as "../x" never
// names a file outside the thumbnail folder.
QString thumbnailFile(const QString& contentId);

// A plain file (not a link, not a folder) whose path ends with ".webp".
bool isCachedCoverFile(const QFileInfo& entry);

// The blocking steps behind CoverThumbnailCache, safe on any thread. None of
// them throws: failures are logged and end as an absent result.
//
// The thumbnail's bytes when it exists, the cover exists and the thumbnail
// was modified strictly after the cover; otherwise generateCoverThumbnail.
std::optional<QByteArray> coverThumbnailNow(const QString& contentId, const QString& coverPath);
// Decodes the cover straight at 200 x 300 (its proportions are not kept),
// encodes it as PNG, replaces the thumbnail file with it and trims the
// folder. Absent when the cover is missing or cannot be decoded or written.
std::optional<QByteArray> generateCoverThumbnail(const QString& contentId, const QString& coverPath);
// Deletes the oldest thumbnails until at most 500 are left; other files in
// the folder are never counted or touched.
void cleanupThumbnailCache();
// Deletes the item's thumbnail, if any.
void clearCoverThumbnail(const QString& contentId);

// The cache as screens use it. Thumbnails are read or made on a pool of 8
// threads of its own; each answer arrives on this object's thread as one of
// the two signals, never during the call that asked. Screens connect once
// and pick out the ids they draw.
class CoverThumbnailCache : public QObject {
    Q_OBJECT
public:
    explicit CoverThumbnailCache(QObject* parent = nullptr);
    // Drops the requests not yet started and waits for the running ones.
    ~CoverThumbnailCache() override;

    // Asks for the item's thumbnail. A request for the same id and cover
    // path that is still under way is not repeated: its answer serves both.
    void getCoverThumbnail(const QString& contentId, const QString& coverPath);
    // Deletes the item's thumbnail now; a request made after this call
    // makes a new one even when an older request is still under way.
    void clearCoverThumbnail(const QString& contentId);

signals:
    void thumbnailReady(const QString& contentId, const QString& coverPath, const QByteArray& png);
    // No thumbnail (no cover file, a cover that does not decode, a cache
    // that cannot be read or written): the caller draws its own picture.
    void thumbnailFailed(const QString& contentId, const QString& coverPath);

private:
    void finish(const QString& key, quint64 ticket, const QString& contentId, const QString& coverPath,
                const std::optional<QByteArray>& png);

    QThreadPool m_pool;
    // Requests under way, by id and cover path, each with the ticket of its job.
    QHash<QString, quint64> m_pending;
    quint64 m_nextTicket = 0;
};

} // namespace penmark
