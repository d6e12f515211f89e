/*
 * Turns status counts into coloured wedges and paints them as a shaded pie over a blurred shadow.
 * statusPieWedges does the arithmetic in radians; paintStatusPie calls it, then draws the shadow
 * and over it the wedges, with a gradient fill and a thin outline. Blurring is costly, so
 * shadowFor keeps its images in a static cache by diameter. The cache has no lock, so painting
 * must stay on one thread. StatusPie holds the counts and paints through the same function.
 */
#include "hub/StatusPie.h"

#include "ui/Theme.h"

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace penmark::hub {

namespace {

// In pixels. It sets both the blur's radius and the margin of three sigma, 24, around the circle
// in the shadow image.
constexpr double kShadowSigma = 8.0;
constexpr double kShadowDrop = 3.0;

QColor scaled(const QColor& c, double factor) {
    // Brightening can pass full intensity, so each channel stops at 1: 0.9 * 1.3 = 1.17 becomes
    // 1.0. Alpha is left as it is.
    auto part = [factor](float v) { return std::min(1.0f, float(v * factor)); };
    return QColor::fromRgbF(part(c.redF()), part(c.greenF()), part(c.blueF()), c.alphaF());
}

// The shadow's pixel for a coverage: the scrim's colour at that alpha.
QRgb shadowPixel(int alpha) {
    constexpr QRgb shade = ui::FixedColors::scrim;
    return qRgba(qRed(shade), qGreen(shade), qBlue(shade), alpha);
}

// A box blur run three times comes close to a Gaussian of the sigma.
void blurAlpha(QImage& img, double sigma) {
    // A sigma of 8 gives round(7.44) = 7, a window of 15 pixels. Three passes carry alpha at most
    // 21 pixels outwards, within the margin of 24, so the shadow fades out before the image's
    // edge.
    const int radius = std::max(1, int(std::round(sigma * 0.93)));
    const int w = img.width(), h = img.height();
    // Holds the old alphas of one row or column, as the running sum still needs them after their
    // pixels are overwritten. One buffer serves both directions, hence the longer side.
    QList<int> line(std::max(w, h));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) line[x] = qAlpha(row[x]);
            int sum = 0;
            for (int x = -radius; x <= radius; ++x) sum += line[std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                row[x] = shadowPixel(sum / (2 * radius + 1));
                // Slides the window one pixel: the alpha entering on the right is added, the one
                // leaving on the left dropped. The cost per pixel does not grow with the radius.
                // Beyond an edge the edge pixel repeats, as in the first sum.
                sum += line[std::min(x + radius + 1, w - 1)] - line[std::max(x - radius, 0)];
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) line[y] = qAlpha(reinterpret_cast<QRgb*>(img.scanLine(y))[x]);
            int sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += line[std::clamp(y, 0, h - 1)];
            for (int y = 0; y < h; ++y) {
                reinterpret_cast<QRgb*>(img.scanLine(y))[x] = shadowPixel(sum / (2 * radius + 1));
                sum += line[std::min(y + radius + 1, h - 1)] - line[std::max(y - radius, 0)];
            }
        }
    }
}

// The shadow of a circle of the diameter, black at 25 % and blurred, on an
// image with room for the blur around it.
const QImage& shadowFor(int diameter) {
    // The returned reference points into this hash, and a later call may clear it or move its
    // entries: use the image before asking for another.
    static QHash<int, QImage> cache;
    auto it = cache.constFind(diameter);
    if (it != cache.constEnd()) return *it;
    // Resizing a window passes through many diameters. The test comes before the insertion, so at
    // most 33 images are held.
    if (cache.size() > 32) cache.clear();
    const int margin = int(std::ceil(kShadowSigma * 3));
    QImage img(diameter + 2 * margin, diameter + 2 * margin, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        // The block ends the painter before blurAlpha works on the pixels directly.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withOpacity(QColor::fromRgba(ui::FixedColors::scrim), 64 / 255.0));
        p.drawEllipse(QRectF(margin, margin, diameter, diameter));
    }
    blurAlpha(img, kShadowSigma);
    // Back to premultiplied black of the blurred alpha.
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return *cache.insert(diameter, img);
}

} // namespace

QColor pieColor(WritingStatus status) { return writingStatusDetailsColor(status); }

QList<PieWedge> statusPieWedges(const StatusCounts& counts, qint64 total) {
    QList<PieWedge> out;
    if (total <= 0) return out;
    constexpr double kTurn = 2 * std::numbers::pi;
    // Twelve o'clock, as 0 points right and angles grow clockwise. For a total of 8 with two
    // statuses of 2 books, the wedges start at -pi/2 and 0 with a sweep of pi/2, and the grey one
    // starts at pi/2 with a sweep of pi.
    double start = -std::numbers::pi / 2;
    qint64 counted = 0;
    for (WritingStatus s : kAllWritingStatuses) {
        const qint64 n = counts.value(s, 0);
        // Books of the empty status are not added to counted, so they fall into the grey
        // remainder.
        if (s == WritingStatus::empty || n <= 0) continue;
        counted += n;
        const double sweep = double(n) / double(total) * kTurn;
        out.append({pieColor(s), start, sweep});
        start += sweep;
    }
    if (total - counted > 0) out.append({kNoStatusGrey, start, double(total - counted) / double(total) * kTurn});
    return out;
}

void paintStatusPie(QPainter& p, const QRectF& area, const StatusCounts& counts, qint64 total) {
    const QList<PieWedge> wedges = statusPieWedges(counts, total);
    if (wedges.isEmpty()) return;
    const double d = std::min(area.width(), area.height());
    if (d <= 0) return;
    const QPointF c = area.center();
    const QRectF square(c.x() - d / 2, c.y() - d / 2, d, d);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // The diameter is rounded for the cache, so 99.6 and 100.3 share the shadow for 100. That
    // image is 148 wide, which gives back the margin of 24; it is drawn 24 to the left of the
    // square and, with the drop of 3, 21 above it.
    const QImage& shadow = shadowFor(int(std::round(d)));
    const double margin = (shadow.width() - std::round(d)) / 2.0;
    p.drawImage(QPointF(square.left() - margin, square.top() - margin + kShadowDrop), shadow);

    // QPainter's angles run counter-clockwise in 1/16 degree from three
    // o'clock; the wedges run clockwise from the top, so the spans are
    // negative.
    const QPointF focal(square.center().x() - 0.4 * d / 2, square.center().y() - 0.5 * d / 2);
    for (const PieWedge& w : wedges) {
        // The top, -pi/2, becomes 90 * 16 = 1440, and a quarter turn clockwise a span of -1440.
        const int start = int(std::round(-w.startRadians * 180.0 / std::numbers::pi * 16));
        const int span = int(std::round(-w.sweepRadians * 180.0 / std::numbers::pi * 16));
        // A sweep under 1/32 degree rounds to 0, such as 1 book of 20000. Without the skip its
        // outline would still be drawn as a line.
        if (span == 0) continue;
        // The wedges share one gradient centre, up and to the left, so the pie looks lit from one
        // point. With d = 100 the radius is 120 and the far edge of the circle about 82 away, so
        // the darkest stop is approached but not reached.
        QRadialGradient g(focal, 1.2 * d);
        g.setColorAt(0.0, scaled(w.color, 1.3));
        g.setColorAt(0.5, w.color);
        g.setColorAt(1.0, scaled(w.color, 0.7));
        g.setSpread(QGradient::PadSpread);
        // A wedge that is the whole circle has no sides: drawn as a pie, its
        // outline would run from the top to the centre as a light seam.
        const bool whole = std::abs(span) >= 360 * 16;
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        if (whole) p.drawEllipse(square);
        else p.drawPie(square, start, span);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ui::withOpacity(QColor::fromRgba(ui::FixedColors::onScrim), 0.3), 1.5));
        if (whole) p.drawEllipse(square);
        else p.drawPie(square, start, span);
    }
    p.restore();
}

StatusPie::StatusPie(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

bool StatusPie::setCounts(const StatusCounts& counts, qint64 total) {
    if (counts == m_counts && total == m_total) return false;
    m_counts = counts;
    m_total = total;
    update();
    return true;
}

void StatusPie::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintStatusPie(p, rect(), m_counts, m_total);
}

} // namespace penmark::hub
