#pragma once

#include "data/covers/CoverThumbnailCache.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>
#include <optional>

// The cover pictures the cards draw, kept in memory by content id and cover
// path. A picture is asked of the thumbnail cache on first use; until it
// arrives the card draws its placeholder. When the cache has no thumbnail
// the cover file itself is decoded 400 px wide, off the main thread; a cover
// that does not decode stays the placeholder.
namespace penmark::grid {

class CoverPictures : public QObject {
    Q_OBJECT
public:
    enum class State { pending, ready, failed };
    static constexpr int kFallbackSize = 400;

    explicit CoverPictures(QObject* parent = nullptr);
    ~CoverPictures() override;

    // The shared pictures of the grids of the run.
    static CoverPictures& shared();

    // The picture when it is here; otherwise asks for it (once) and gives
    // none. A content id without a cover path is never asked for.
    std::optional<QPixmap> picture(const QString& contentId, const QString& coverPath);
    State state(const QString& contentId, const QString& coverPath) const;
    // Forgets what is held for the id (its cover changed).
    void forget(const QString& contentId);

    CoverThumbnailCache& cache() { return m_cache; }

signals:
    // A picture came (or finally failed): cards of the id draw again.
    void pictureChanged(const QString& contentId);

private:
    static QString key(const QString& contentId, const QString& coverPath);
    void onThumbnail(const QString& contentId, const QString& coverPath, const QByteArray& png);
    void onNoThumbnail(const QString& contentId, const QString& coverPath);
    void decodeFile(const QString& contentId, const QString& coverPath);
    void settle(const QString& contentId, const QString& coverPath, const QImage& image);

    CoverThumbnailCache m_cache;
    QThreadPool m_decoders;
    QCache<QString, QPixmap> m_pictures;
    QHash<QString, State> m_states;
};

} // namespace penmark::grid
