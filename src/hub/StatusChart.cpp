/*
 * Draws how a section's books spread over the writing statuses, as a pie with a legend to its
 * right. The drawing is a free function that takes painter, area and counts, so it also works
 * outside the widget; StatusChart just keeps the last counts and passes them on. Colours are read
 * from the theme at each paint.
 */
#include "hub/StatusChart.h"

#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace penmark::hub {

using namespace ui;

QString percentOf(qint64 count, qint64 total) {
    if (total <= 0) return QStringLiteral("0%");
    // Each share is rounded by itself, so a legend need not add up to 100: three statuses with one
    // book each of 3 give 33% three times. A half goes up, so 1 of 8 (12.5) gives 13%.
    return QString::number(qint64(std::round(double(count) / double(total) * 100.0))) + '%';
}

QList<LegendRow> statusLegendRows(const StatusCounts& counts, qint64 total) {
    QList<LegendRow> rows;
    if (total <= 0) return rows;
    qint64 counted = 0;
    for (WritingStatus s : kAllWritingStatuses) {
        const qint64 n = counts.value(s, 0);
        // The count under WritingStatus::empty is passed over because the last row takes whatever
        // is left of the total. With total 10 and counts 3 and 2, the rows are 30%, 20% and "No
        // Status" 50%.
        if (s == WritingStatus::empty || n <= 0) continue;
        counted += n;
        rows.append({pieColor(s), writingStatusLabel(s), percentOf(n, total)});
    }
    if (total - counted > 0) rows.append({kNoStatusGrey, QStringLiteral("No Status"), percentOf(total - counted, total)});
    return rows;
}

void paintStatusChart(QPainter& p, const QRectF& area, const StatusCounts& counts, qint64 total, const QFont& base) {
    const AppTheme& t = currentTheme();
    const double side = std::max(100.0, std::min(area.width(), area.height()));
    // The pie gets at most half the width, so the legend keeps room.
    const double d = std::min({side, area.height(), std::max(60.0, area.width() * 0.5)});
    const QRectF pie(area.left(), area.top() + (area.height() - d) / 2, d, d);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Without books there are no shares to draw: a pale disc with an icon stands in, and the
    // legend is left out.
    if (total <= 0) {
        const QColor grey = QColor::fromRgba(FixedColors::neutral);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(grey, 0.2));
        p.drawEllipse(pie);
        p.setFont(icons::font(int(d * 0.4)));
        p.setPen(withOpacity(grey, 0.4));
        p.drawText(pie, Qt::AlignCenter, icons::glyph(kNoBooksIcon));
        p.restore();
        return;
    }
    paintStatusPie(p, pie, counts, total);

    const QList<LegendRow> rows = statusLegendRows(counts, total);
    QFont label = t.text.bodySmall.font(base);
    QFont bold = label;
    bold.setWeight(QFont::Bold);
    const QFontMetricsF fm(label), fb(bold);
    const double rowH = std::max(fm.height(), fb.height()) + 6;
    const double left = pie.right() + 16;
    const double width = area.right() - left;
    // Too narrow for a legend, so the pie stands alone. An area 110 wide and 100 high has a pie of
    // 60, which leaves 110 - 76 = 34.
    if (width < 40) {
        p.restore();
        return;
    }
    // Centres the rows; when they are taller than the area they start at its top, and the loop
    // stops before the first row that would not fit whole, with 1 px of tolerance.
    double y = area.top() + std::max(0.0, (area.height() - rowH * rows.size()) / 2);
    for (const LegendRow& r : rows) {
        if (y + rowH > area.bottom() + 1) break;
        p.setPen(Qt::NoPen);
        p.setBrush(r.color);
        p.drawEllipse(QRectF(left, y + rowH / 2 - 5, 10, 10));
        const double pctW = fb.horizontalAdvance(r.percent);
        p.setFont(bold);
        p.setPen(t.colors.onSurface);
        p.drawText(QRectF(area.right() - pctW, y, pctW, rowH), Qt::AlignRight | Qt::AlignVCenter, r.percent);
        p.setFont(label);
        p.setPen(t.colors.onSurfaceVariant);
        // 18 is the dot of 10 and a gap of 8, and 6 keeps label and percentage apart. The
        // percentage is measured first, so a long label is cut and not the number.
        const double labelW = std::max(0.0, width - 18 - pctW - 6);
        p.drawText(QRectF(left + 18, y, labelW, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(r.label, Qt::ElideRight, labelW));
        y += rowH;
    }
    p.restore();
}

StatusChart::StatusChart(QWidget* parent) : QWidget(parent) {
    setMinimumSize(200, 100);
    // A repaint is enough on a theme change, since no colour is kept in the widget.
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, qOverload<>(&QWidget::update));
}

void StatusChart::setCounts(const StatusCounts& counts, qint64 total) {
    // Equal figures cause no repaint, so callers may set them repeatedly.
    if (counts == m_counts && total == m_total) return;
    m_counts = counts;
    m_total = total;
    update();
}

void StatusChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintStatusChart(p, rect(), m_counts, m_total, font());
}

} // namespace penmark::hub
