#pragma once

#include "data/covers/CoverThumbnailCache.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <optional>

// The cover pictures the cards draw. A cover is asked of the thumbnail cache
// on first use; until it arrives the card draws its placeholder. When the
// cache has no thumbnail the cover file itself is decoded 400 px wide; a
// cover that does not decode stays the placeholder. Every picture is then
// made for the size it is drawn at (cropped to fill it, its corners
// rounded) off the main thread, so drawing a card is one copy of pixels.
namespace penmark::grid {

class CoverPictures : public QObject {
    Q_OBJECT
public:
    enum class State { pending, ready, failed };
    static constexpr int kFallbackWidth = 400;

    explicit CoverPictures(QObject* parent = nullptr);
    ~CoverPictures() override;

    // The shared pictures of the grids of the run.
    static CoverPictures& shared();

    // The cover made for a size in device pixels with rounded corners (radius
    // in device pixels) when it is here; otherwise asks for it (once) and
    // gives none. An empty cover path is never asked for; without a content
    // id the cover file is decoded directly.
    std::optional<QImage> picture(const QString& contentId, const QString& coverPath, const QSize& size, double radius);
    // How the cover itself stands: asked for, decoded, or without a picture.
    State state(const QString& contentId, const QString& coverPath) const;
    // Forgets what is held for the id (its cover changed).
    void forget(const QString& contentId);

    CoverThumbnailCache& cache() { return m_cache; }

    // The cover cropped to fill the size, with rounded corners.
    static QImage fitted(const QImage& source, const QSize& size, double radius);

signals:
    // A cover or one of its sizes came (or finally failed): the cards of
    // the id draw again.
    void pictureChanged(const QString& contentId);

private:
    static QString coverKey(const QString& contentId, const QString& coverPath);
    void onThumbnail(const QString& contentId, const QString& coverPath, const QByteArray& png);
    void onNoThumbnail(const QString& contentId, const QString& coverPath);
    void decodeFile(const QString& contentId, const QString& coverPath);
    void settleCover(const QString& contentId, const QString& coverPath, const QImage& image);
    void settleSize(const QString& contentId, const QString& sizeKey, const QImage& image);

    CoverThumbnailCache m_cache;
    QThreadPool m_workers;
    // Decoded covers (thumbnails or reduced files), by id and path.
    QCache<QString, QImage> m_covers;
    QHash<QString, State> m_states;
    // Covers made for a size, by id, path and size.
    QCache<QString, QImage> m_sized;
    QSet<QString> m_sizing;
};

} // namespace penmark::grid
