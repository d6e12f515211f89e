#include "library/grid/CoverPictures.h"

#include "data/library/PortablePath.h"

#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace penmark::grid {

namespace {
// Decoded pictures kept, by their size in kilobytes.
constexpr int kPictureBudgetKb = 96 * 1024;

// The file at a width of at most 400 px, its proportions kept.
QImage decodeReduced(const QString& path, int width) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > width)
        reader.setScaledSize(QSize(width, std::max(1, int(qint64(size.height()) * width / size.width()))));
    return reader.read();
}
} // namespace

CoverPictures::CoverPictures(QObject* parent) : QObject(parent) {
    m_pictures.setMaxCost(kPictureBudgetKb);
    m_decoders.setMaxThreadCount(2);
    connect(&m_cache, &CoverThumbnailCache::thumbnailReady, this, &CoverPictures::onThumbnail);
    connect(&m_cache, &CoverThumbnailCache::thumbnailFailed, this, &CoverPictures::onNoThumbnail);
}

CoverPictures::~CoverPictures() {
    m_decoders.clear();
    m_decoders.waitForDone();
}

CoverPictures& CoverPictures::shared() {
    static CoverPictures* pictures = new CoverPictures(qApp);
    return *pictures;
}

QString CoverPictures::key(const QString& contentId, const QString& coverPath) {
    return contentId + QChar(0) + coverPath;
}

std::optional<QPixmap> CoverPictures::picture(const QString& contentId, const QString& coverPath) {
    if (coverPath.isEmpty()) return std::nullopt;
    const QString k = key(contentId, coverPath);
    if (const QPixmap* p = m_pictures.object(k)) return *p;
    const auto it = m_states.constFind(k);
    if (it != m_states.constEnd() && *it != State::ready) return std::nullopt;
    // Not asked yet, or its picture left the memory budget: ask again.
    m_states.insert(k, State::pending);
    if (contentId.isEmpty()) decodeFile(contentId, coverPath);
    else m_cache.getCoverThumbnail(contentId, coverPath);
    return std::nullopt;
}

CoverPictures::State CoverPictures::state(const QString& contentId, const QString& coverPath) const {
    const QString k = key(contentId, coverPath);
    if (m_pictures.contains(k)) return State::ready;
    return m_states.value(k, State::pending);
}

void CoverPictures::forget(const QString& contentId) {
    const QString prefix = contentId + QChar(0);
    for (auto it = m_states.begin(); it != m_states.end();) {
        if (it.key().startsWith(prefix)) {
            m_pictures.remove(it.key());
            it = m_states.erase(it);
        } else {
            ++it;
        }
    }
    m_cache.clearCoverThumbnail(contentId);
}

void CoverPictures::onThumbnail(const QString& contentId, const QString& coverPath, const QByteArray& png) {
    const QString k = key(contentId, coverPath);
    if (!m_states.contains(k)) return;
    const QImage image = QImage::fromData(png, "PNG");
    if (image.isNull()) {
        decodeFile(contentId, coverPath);
        return;
    }
    settle(contentId, coverPath, image);
}

void CoverPictures::onNoThumbnail(const QString& contentId, const QString& coverPath) {
    if (!m_states.contains(key(contentId, coverPath))) return;
    decodeFile(contentId, coverPath);
}

void CoverPictures::decodeFile(const QString& contentId, const QString& coverPath) {
    const QString file = fromPortablePath(coverPath);
    QPointer<CoverPictures> self(this);
    (void)QtConcurrent::run(&m_decoders, [self, contentId, coverPath, file] {
        const QImage image = decodeReduced(file, kFallbackSize);
        QMetaObject::invokeMethod(
            qApp,
            [self, contentId, coverPath, image] {
                if (self) self->settle(contentId, coverPath, image);
            },
            Qt::QueuedConnection);
    });
}

void CoverPictures::settle(const QString& contentId, const QString& coverPath, const QImage& image) {
    const QString k = key(contentId, coverPath);
    if (!m_states.contains(k)) return; // forgotten meanwhile
    if (image.isNull()) {
        m_states.insert(k, State::failed);
    } else {
        auto* pixmap = new QPixmap(QPixmap::fromImage(image));
        const int costKb = std::max(1, int(qint64(image.sizeInBytes()) / 1024));
        m_states.insert(k, State::ready);
        m_pictures.insert(k, pixmap, costKb);
    }
    emit pictureChanged(contentId);
}

} // namespace penmark::grid
