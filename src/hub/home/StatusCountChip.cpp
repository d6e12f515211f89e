/*
 * Draws a framed chip holding a dot, a label and a count in a badge, and tells layouts the exact
 * size it needs. The size calculation and the painting walk the same row of paddings, gaps and
 * text widths, so a change to one has to be made in the other too. Both take their fonts from the
 * current theme, which is why a theme or font change asks for a new layout.
 */
#include "hub/home/StatusCountChip.h"

#include "ui/Theme.h"
#include "ui/ThemeManager.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace penmark::hub {

namespace {
constexpr int kPadH = 12;
constexpr int kPadV = 6;
constexpr int kDot = 8;
constexpr int kGap = 8;
constexpr int kBadgePadH = 8;
constexpr int kBadgePadV = 2;
} // namespace

StatusCountChip::StatusCountChip(WritingStatus status, const QString& label, qint64 count, QWidget* parent)
    : QWidget(parent), m_status(status), m_label(label), m_count(count) {
    setObjectName(QStringLiteral("status_chip_") + label);
    setAccessibleName(label + QStringLiteral(": ") + QString::number(count));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The theme supplies the text styles as well as the colours, so the size hint can change and a
    // repaint alone would leave the old width.
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this, [this] {
        updateGeometry();
        update();
    });
}

QFont StatusCountChip::labelFont() const {
    QFont f = ui::currentTheme().text.bodyMedium.font(font());
    f.setWeight(QFont::Medium);
    return f;
}

QFont StatusCountChip::countFont() const {
    QFont f = ui::currentTheme().text.labelMedium.font(font());
    f.setWeight(QFont::Bold);
    return f;
}

// With a label 60 wide and a number 10 wide, the badge is 10 + 16 = 26 and the chip 12 + 8 + 8 +
// 60 + 8 + 26 + 12 = 134.
QSize StatusCountChip::sizeHint() const {
    const QFontMetrics lm(labelFont()), cm(countFont());
    const int badgeW = cm.horizontalAdvance(QString::number(m_count)) + 2 * kBadgePadH;
    const int w = kPadH + kDot + kGap + lm.horizontalAdvance(m_label) + kGap + badgeW + kPadH;
    const int h = std::max(lm.height(), cm.height() + 2 * kBadgePadV) + 2 * kPadV;
    return {w, h};
}

void StatusCountChip::changeEvent(QEvent* event) {
    // Both text fonts are built on the widget's own font, so the size hint is stale once that
    // changes.
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}

void StatusCountChip::paintEvent(QPaintEvent*) {
    const ui::AppTheme& t = ui::currentTheme();
    const QColor colour = writingStatusColor(m_status);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path; the half-pixel inset keeps the whole stroke inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A chip 32 high has a box of 31 and a radius of 15.5, so its ends are half circles; from a
    // box height of 40 on, the radius stays at 20.
    const qreal radius = std::min<qreal>(20, box.height() / 2);
    p.setPen(QPen(ui::withOpacity(colour, 0.3), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, radius, radius);

    qreal x = kPadH;
    const qreal mid = height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(x, mid - kDot / 2.0, kDot, kDot));
    x += kDot + kGap;

    const QFont lf = labelFont();
    const QFontMetrics lm(lf);
    p.setFont(lf);
    p.setPen(t.colors.onSurface);
    const int labelW = lm.horizontalAdvance(m_label);
    p.drawText(QRectF(x, 0, labelW + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
    x += labelW + kGap;

    const QFont cf = countFont();
    const QFontMetrics cm(cf);
    const QString count = QString::number(m_count);
    const QRectF badge(x, mid - (cm.height() + 2 * kBadgePadV) / 2.0, cm.horizontalAdvance(count) + 2 * kBadgePadH,
                       cm.height() + 2 * kBadgePadV);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withOpacity(colour, 0.2));
    p.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    p.setFont(cf);
    p.setPen(colour);
    p.drawText(badge, Qt::AlignCenter, count);
}

} // namespace penmark::hub
