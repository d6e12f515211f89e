/*
 * Turns cover paths into pictures ready to draw, in two stages: the decoded cover, then a copy
 * cropped and rounded for one size. A request that finds its stage missing starts it on a pool of
 * two threads and returns nothing. The result comes back as a queued call on qApp's thread, is
 * stored, and is announced by pictureChanged; the repaint that follows asks again and so starts
 * the second stage. Forgetting an id removes its entries, and a result that finds no entry on its
 * return is dropped.
 */
#include "library/grid/CoverPictures.h"

#include "app/covers/CoverActions.h"
#include "data/library/PortablePath.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace penmark::grid {

namespace {

// What is kept in memory, by size in kilobytes.
constexpr int kCoverBudgetKb = 48 * 1024;
constexpr int kSizedBudgetKb = 96 * 1024;

// Never below 1, so that a tiny picture still counts against the budget. A 400 x 600 cover at 4
// bytes a pixel is 960000 bytes and costs 937, so about 52 of them fit into the covers' 48 MB.
int costKb(const QImage& image) { return std::max(1, int(qint64(image.sizeInBytes()) / 1024)); }

// The file at a width of at most 400 px, its proportions kept.
QImage decodeReduced(const QString& path, int width) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Scaling while reading avoids holding the full picture: 1600 x 2400 at width 400 is read as
    // 400 x 600. A narrower cover is not enlarged, and one whose size the format does not tell in
    // advance is read whole.
    if (size.isValid() && size.width() > width)
        reader.setScaledSize(QSize(width, std::max(1, int(qint64(size.height()) * width / size.width()))));
    return reader.read();
}

// Begins with the cover key, so forget can find the sizes of an id by the same prefix as its
// covers.
QString sizeKeyOf(const QString& coverKey, const QSize& size, double radius) {
    return coverKey + QChar(0) + QString::number(size.width()) + 'x' + QString::number(size.height()) + 'r' +
           QString::number(radius);
}

} // namespace

CoverPictures::CoverPictures(QObject* parent) : QObject(parent) {
    m_covers.setMaxCost(kCoverBudgetKb);
    m_sized.setMaxCost(kSizedBudgetKb);
    m_workers.setMaxThreadCount(2);
    connect(&m_cache, &CoverThumbnailCache::thumbnailReady, this, &CoverPictures::onThumbnail);
    connect(&m_cache, &CoverThumbnailCache::thumbnailFailed, this, &CoverPictures::onNoThumbnail);
    // A cover stored anew under the same name is drawn anew at once.
    connect(&CoverChanges::instance(), &CoverChanges::coverChanged, this, &CoverPictures::forget);
}

CoverPictures::~CoverPictures() {
    // Jobs not yet started are dropped and running ones waited for. A result already queued to
    // qApp finds its QPointer null later and does nothing.
    m_workers.clear();
    m_workers.waitForDone();
}

CoverPictures& CoverPictures::shared() {
    // A child of qApp, so it goes with the application and not during the destruction of statics;
    // the first call must come after the application object is made.
    static CoverPictures* pictures = new CoverPictures(qApp);
    return *pictures;
}

QString CoverPictures::coverKey(const QString& contentId, const QString& coverPath) {
    return contentId + QChar(0) + coverPath;
}

QImage CoverPictures::fitted(const QImage& source, const QSize& size, double radius) {
    QImage out(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // A null source has a width of 0, which the scale below would divide by; the result is then
    // fully transparent.
    if (source.isNull()) return out;
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(out.rect()), radius, radius);
    p.setClipPath(clip);
    // Scaled to cover the size; what sticks out is cut off evenly.
    const QSizeF from = source.size();
    // The larger ratio wins, so no edge stays empty. For 400 x 600 into 200 x 200 the scale is
    // max(0.5, 0.33) = 0.5, the part shown is 400 x 400, and it starts 100 px down in the source.
    const double scale = std::max(out.width() / from.width(), out.height() / from.height());
    const QSizeF shown(out.width() / scale, out.height() / scale);
    p.drawImage(QRectF(out.rect()), source,
                QRectF((from.width() - shown.width()) / 2, (from.height() - shown.height()) / 2, shown.width(),
                       shown.height()));
    return out;
}

std::optional<QImage> CoverPictures::picture(const QString& contentId, const QString& coverPath, const QSize& size,
                                             double radius) {
    if (coverPath.isEmpty() || size.isEmpty()) return std::nullopt;
    const QString k = coverKey(contentId, coverPath);
    const QString sk = sizeKeyOf(k, size, radius);
    if (const QImage* sized = m_sized.object(sk)) return *sized;
    const auto state = m_states.constFind(k);
    // A failed cover also ends here, so it is not tried again at each paint; forget clears the
    // state and allows a new attempt.
    if (state != m_states.constEnd() && *state != State::ready) return std::nullopt;
    const QImage* cover = m_covers.object(k);
    if (!cover) {
        // Not asked yet, or its picture left the memory budget: ask again.
        m_states.insert(k, State::pending);
        // The pending state has to be entered before this: the handlers of the answer ignore a
        // cover that has no state.
        if (contentId.isEmpty()) decodeFile(contentId, coverPath);
        else m_cache.getCoverThumbnail(contentId, coverPath);
        return std::nullopt;
    }
    // Cards ask again at each paint, so a size already in the works must not start a second job.
    if (m_sizing.contains(sk)) return std::nullopt;
    m_sizing.insert(sk);
    QPointer<CoverPictures> self(this);
    (void)QtConcurrent::run(&m_workers, [self, contentId, sk, source = *cover, size, radius] {
        const QImage image = fitted(source, size, radius);
        // Sent to qApp and not to this object, which may be gone by then; self is tested on the
        // receiving thread, not in the worker.
        QMetaObject::invokeMethod(
            qApp,
            [self, contentId, sk, image] {
                if (self) self->settleSize(contentId, sk, image);
            },
            Qt::QueuedConnection);
    });
    return std::nullopt;
}

CoverPictures::State CoverPictures::state(const QString& contentId, const QString& coverPath) const {
    const QString k = coverKey(contentId, coverPath);
    if (m_covers.contains(k)) return State::ready;
    const State s = m_states.value(k, State::pending);
    return s == State::ready ? State::pending : s; // a cover that left the budget is asked again
}

void CoverPictures::forget(const QString& contentId) {
    // The separator belongs to the prefix: without it, forgetting "a1" would also drop the covers
    // of "a12".
    const QString prefix = contentId + QChar(0);
    for (auto it = m_states.begin(); it != m_states.end();) {
        if (it.key().startsWith(prefix)) {
            m_covers.remove(it.key());
            it = m_states.erase(it);
        } else {
            ++it;
        }
    }
    // keys() returns a list of its own, so removing from the cache inside the loop is allowed.
    for (const QString& k : m_sized.keys())
        if (k.startsWith(prefix)) m_sized.remove(k);
    // With its key gone from here, a job still running has its result refused by settleSize.
    m_sizing.removeIf([&](const QString& k) { return k.startsWith(prefix); });
    m_cache.clearCoverThumbnail(contentId);
}

void CoverPictures::onThumbnail(const QString& contentId, const QString& coverPath, const QByteArray& png) {
    if (!m_states.contains(coverKey(contentId, coverPath))) return;
    // Decoded off the main thread too; bytes that do not decode fall back
    // to the cover file.
    const QString file = fromPortablePath(coverPath);
    QPointer<CoverPictures> self(this);
    (void)QtConcurrent::run(&m_workers, [self, contentId, coverPath, file, png] {
        QImage image = QImage::fromData(png, "PNG");
        if (image.isNull()) image = decodeReduced(file, kFallbackWidth);
        QMetaObject::invokeMethod(
            qApp,
            [self, contentId, coverPath, image] {
                if (self) self->settleCover(contentId, coverPath, image);
            },
            Qt::QueuedConnection);
    });
}

void CoverPictures::onNoThumbnail(const QString& contentId, const QString& coverPath) {
    if (!m_states.contains(coverKey(contentId, coverPath))) return;
    decodeFile(contentId, coverPath);
}

void CoverPictures::decodeFile(const QString& contentId, const QString& coverPath) {
    const QString file = fromPortablePath(coverPath);
    QPointer<CoverPictures> self(this);
    (void)QtConcurrent::run(&m_workers, [self, contentId, coverPath, file] {
        const QImage image = decodeReduced(file, kFallbackWidth);
        QMetaObject::invokeMethod(
            qApp,
            [self, contentId, coverPath, image] {
                if (self) self->settleCover(contentId, coverPath, image);
            },
            Qt::QueuedConnection);
    });
}

void CoverPictures::settleCover(const QString& contentId, const QString& coverPath, const QImage& image) {
    const QString k = coverKey(contentId, coverPath);
    if (!m_states.contains(k)) return; // forgotten meanwhile
    if (image.isNull()) {
        m_states.insert(k, State::failed);
    } else {
        m_states.insert(k, State::ready);
        // The cache owns the new image and may delete it, or older ones, to keep within its
        // budget. The state can therefore say ready while the cover is gone, which picture and
        // state both allow for.
        m_covers.insert(k, new QImage(image), costKb(image));
    }
    // Sent after a failure too. After a success the cards' next call of picture finds the cover
    // and starts the sizing.
    emit pictureChanged(contentId);
}

void CoverPictures::settleSize(const QString& contentId, const QString& sizeKey, const QImage& image) {
    if (!m_sizing.remove(sizeKey)) return; // forgotten meanwhile
    m_sized.insert(sizeKey, new QImage(image), costKb(image));
    emit pictureChanged(contentId);
}

} // namespace penmark::grid
