/*
 * Paints the tutorial's pictures into a transparent image. onboardingPicture sizes the image for
 * the device pixel ratio, fits a fixed 400 x 300 canvas into the requested size, lays down a faint
 * rounded backdrop and passes the painter to the scene of the step. The scenes work in canvas
 * units only and take their colours from the scheme handed in. Pen and brush carry over from one
 * call to the next, so the helpers set both before they draw.
 */
#include "library/onboarding/OnboardingPicture.h"

#include "ui/Theme.h"
#include "ui/ThemeManager.h"

#include <QPainter>
#include <QPainterPath>

namespace penmark::library {

namespace {

// Drawn on a 400 x 300 canvas and scaled.
void book(QPainter& p, QRectF r, const QColor& cover, const QColor& spine) {
    p.setPen(Qt::NoPen);
    p.setBrush(cover);
    p.drawRoundedRect(r, 4, 4);
    p.setBrush(spine);
    // The spine takes 14 % of the width: 2.8 units on a book 20 wide.
    p.drawRect(QRectF(r.left(), r.top(), r.width() * 0.14, r.height()));
}

void page(QPainter& p, QRectF r, const QColor& paper, const QColor& ink) {
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawRoundedRect(r, 6, 6);
    p.setBrush(ink);
    for (int i = 0; i < 4; ++i) {
        // Three long lines and a short last one, like the end of a paragraph. On a page of 70 x 90
        // they are 49 and 31.5 wide, at 22.5, 36, 49.5 and 63 below its top.
        const qreal w = r.width() * (i == 3 ? 0.45 : 0.7);
        p.drawRoundedRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * (0.25 + i * 0.15), w, 4), 2, 2);
    }
}

void welcome(QPainter& p, const ui::ColorScheme& c) {
    // An open book on a desk, with a pen.
    p.setPen(Qt::NoPen);
    p.setBrush(c.secondaryContainer);
    p.drawRoundedRect(QRectF(40, 220, 320, 24), 12, 12);
    // The halves mirror each other about x = 200. Neither path is closed by hand: filling joins
    // its end (200, 220) to its start (200, 110), and that edge is the fold.
    QPainterPath left, right;
    left.moveTo(200, 110);
    left.cubicTo(170, 90, 110, 90, 80, 100);
    left.lineTo(80, 210);
    left.cubicTo(110, 200, 170, 200, 200, 220);
    right.moveTo(200, 110);
    right.cubicTo(230, 90, 290, 90, 320, 100);
    right.lineTo(320, 210);
    right.cubicTo(290, 200, 230, 200, 200, 220);
    p.setBrush(c.surfaceContainerHighest);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(c.outlineVariant, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 125 + i * 20;
        p.drawLine(QPointF(100, y), QPointF(180, y + 4));
        p.drawLine(QPointF(220, y + 4), QPointF(300, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c.primary);
    // The pen is drawn upright around its own origin, then turned by 35 degrees. Without the
    // restore below, the three loose dots would be moved and turned as well; the restore also
    // brings back the old brush, so the tertiary colour is set again after it.
    p.save();
    p.translate(300, 80);
    p.rotate(35);
    p.drawRoundedRect(QRectF(-6, -50, 12, 90), 6, 6);
    p.setBrush(c.tertiary);
    p.drawEllipse(QPointF(0, 44), 6, 6);
    p.restore();
    p.setBrush(c.tertiary);
    for (const QPointF& s : {QPointF(90, 60), QPointF(120, 40), QPointF(60, 85)}) p.drawEllipse(s, 5, 5);
}

void import(QPainter& p, const ui::ColorScheme& c) {
    // Documents flying into a library box.
    page(p, QRectF(40, 50, 70, 90), c.surfaceContainerHighest, c.outlineVariant);
    page(p, QRectF(70, 120, 70, 90), c.surfaceContainerHighest, c.outlineVariant);
    page(p, QRectF(30, 170, 70, 90), c.surfaceContainerHighest, c.outlineVariant);
    p.setPen(QPen(c.primary, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(160, 150), QPointF(225, 150));
    p.drawLine(QPointF(205, 130), QPointF(225, 150));
    p.drawLine(QPointF(205, 170), QPointF(225, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(c.primaryContainer);
    p.drawRoundedRect(QRectF(245, 80, 125, 150), 14, 14);
    const QColor covers[] = {c.primary, c.secondary, c.tertiary, c.primary};
    // The books start at x = 262, 288, 314 and 340, so the last ends at 360, inside the box's
    // right edge at 370.
    for (int i = 0; i < 4; ++i) book(p, QRectF(262 + i * 26, 110, 20, 100), covers[i], c.onPrimaryContainer);
}

void sections(QPainter& p, const ui::ColorScheme& c) {
    // Three shelves, each a section of books.
    const QColor covers[] = {c.primary, c.secondary, c.tertiary};
    for (int row = 0; row < 3; ++row) {
        const qreal y = 40 + row * 85;
        p.setPen(Qt::NoPen);
        p.setBrush(c.surfaceContainerHighest);
        p.drawRoundedRect(QRectF(40, y, 320, 70), 10, 10);
        p.setBrush(covers[row]);
        p.drawRoundedRect(QRectF(52, y + 12, 60, 10), 5, 5);
        // The rows hold 3, 4 and 5 books. The fifth spans x = 282 to 312, still on the shelf,
        // which ends at 360.
        for (int i = 0; i < 3 + row; ++i)
            book(p, QRectF(130 + i * 38, y + 10, 30, 50), covers[row], c.onSurfaceVariant);
    }
}

} // namespace

QImage onboardingPicture(int step, const QSize& size, qreal dpr) {
    // The pixel size is the logical size times the ratio, rounded: 300 x 225 at 1.5 gives 450 x
    // 338. With the ratio set on the image, the painter works in logical units, so the code below
    // uses size and not pixels.
    QImage img((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    // An empty size leaves nothing to paint on, and the scale below would not be positive.
    if (size.isEmpty()) return img;
    const ui::ColorScheme& c = ui::currentTheme().colors;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The smaller ratio keeps the whole canvas visible, and the translation centres it. For 500 x
    // 300 the scale is 1 and the offset is 50 across, 0 down.
    const qreal scale = std::min(size.width() / 400.0, size.height() / 300.0);
    p.translate((size.width() - 400 * scale) / 2, (size.height() - 300 * scale) / 2);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withOpacity(c.primary, 0.08));
    p.drawRoundedRect(QRectF(0, 0, 400, 300), 24, 24);
    switch (step) {
    case 0: welcome(p, c); break;
    case 1: import(p, c); break;
    // Step 2 lands here, and so does an index outside 0 to 2.
    default: sections(p, c); break;
    }
    return img;
}

} // namespace penmark::library
