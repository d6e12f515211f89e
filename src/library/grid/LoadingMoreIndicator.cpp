#include "library/grid/LoadingMoreIndicator.h"

#include "ui/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace penmark::grid {

Spinner::Spinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(24, 24);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ui::currentTheme().colors.primary, 2.5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.drawArc(ring, -m_angle * 16, 270 * 16);
}

LoadingMoreIndicator::LoadingMoreIndicator(const QString& message, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loadingMoreIndicator"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 24, 0, 24);
    row->setSpacing(12);
    row->addStretch(1);
    row->addWidget(new Spinner(this));
    m_label = new QLabel(message, this);
    QFont font = m_label->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    m_label->setFont(font);
    const QColor c = ui::withOpacity(ui::currentTheme().colors.onSurfaceVariant, 0.8);
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(ui::cssColor(c)));
    row->addWidget(m_label);
    row->addStretch(1);
}

QString LoadingMoreIndicator::message() const { return m_label->text(); }

} // namespace penmark::grid
