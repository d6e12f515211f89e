#pragma once

#include "data/records/ResultRecords.h"
#include "ui/Theme.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QWidget>

// The round chart of a section's books by status: one wedge per counted
// status from the top, clockwise, and a light grey wedge for the books
// without a counted status, over a soft shadow.
namespace penmark::hub {

struct PieWedge {
    QColor color;
    double startRadians = 0; // 0 points right, growing clockwise
    double sweepRadians = 0;
    bool operator==(const PieWedge&) const = default;
};

// The grey of the books without a counted status (and of "No Status").
inline const QColor kNoStatusGrey = QColor::fromRgba(ui::FixedColors::neutralLight);

// The wedge colour of a status: the details colours (idea in the neutral grey).
QColor pieColor(WritingStatus status);

// The wedges in status order: every status but empty with a count above 0,
// each count / total of the circle, then the remainder when the counted
// books are fewer than total. Nothing for a total of 0.
QList<PieWedge> statusPieWedges(const StatusCounts& counts, qint64 total);

// Paints the chart into the largest square centred in area. The blurred
// shadow is drawn once per diameter and kept.
void paintStatusPie(QPainter& p, const QRectF& area, const StatusCounts& counts, qint64 total);

// The chart as a widget. It holds the counts by value and repaints only
// when the counts or the total differ from what it shows.
class StatusPie : public QWidget {
    Q_OBJECT
public:
    explicit StatusPie(QWidget* parent = nullptr);
    // Gives whether anything changed (and a repaint was asked for).
    bool setCounts(const StatusCounts& counts, qint64 total);
    const StatusCounts& counts() const { return m_counts; }
    qint64 total() const { return m_total; }
    QList<PieWedge> wedges() const { return statusPieWedges(m_counts, m_total); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusCounts m_counts;
    qint64 m_total = 0;
};

} // namespace penmark::hub
