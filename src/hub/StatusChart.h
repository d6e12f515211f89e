#pragma once

#include "data/records/ResultRecords.h"
#include "hub/StatusPie.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// The status chart of a section: the pie and, beside it, a legend of each
// counted status with its share, and "No Status" for the rest.
namespace penmark::hub {

struct LegendRow {
    QColor color;
    QString label;
    QString percent; // "25%"
    bool operator==(const LegendRow&) const = default;
};

// A share of the total as a whole percentage, halves away from zero.
QString percentOf(qint64 count, qint64 total);

// In status order, each status but empty with a count above 0; then "No
// Status" when the counted books are fewer than total. The dots take the
// colours of the pie's wedges. Nothing for a total of 0.
QList<LegendRow> statusLegendRows(const StatusCounts& counts, qint64 total);

// The icon of a chart without books.
inline constexpr char32_t kNoBooksIcon = 0xE0E0;

// Paints the chart into area: the pie in a square of side d (the larger of
// 100 and the shorter side of area, fitted into it) and the legend in the
// rest of the width. Without books, a grey circle with an icon.
void paintStatusChart(QPainter& p, const QRectF& area, const StatusCounts& counts, qint64 total,
                      const QFont& base);

// The chart as a widget, for the places that show one on its own.
class StatusChart : public QWidget {
    Q_OBJECT
public:
    explicit StatusChart(QWidget* parent = nullptr);
    void setCounts(const StatusCounts& counts, qint64 total);
    QList<LegendRow> legendRows() const { return statusLegendRows(m_counts, m_total); }
    const StatusCounts& counts() const { return m_counts; }
    qint64 total() const { return m_total; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusCounts m_counts;
    qint64 m_total = 0;
};

} // namespace penmark::hub
