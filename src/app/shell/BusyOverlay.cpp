#include "app/shell/BusyOverlay.h"

#include "ui/ThemeManager.h"
#include "app/startup/MainThreadWatchdog.h"

#include <QEvent>
#include <QPainter>

namespace penmark::shell {

using namespace ui;

BusyOverlay::BusyOverlay(QWidget* covered, MainThreadWatchdog& watchdog)
    : QWidget(covered), m_covered(covered), m_watchdog(watchdog) {
    setObjectName(QStringLiteral("busy_overlay"));
    hide();
    m_timer.setSingleShot(true);
    m_timer.setInterval(kRecheckMs);
    connect(&m_timer, &QTimer::timeout, this, &BusyOverlay::recheck);
    m_spin.setInterval(50);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
    connect(&watchdog, &MainThreadWatchdog::lastStallChanged, this, &BusyOverlay::onStall);
    if (covered) covered->installEventFilter(this);
}

bool BusyOverlay::shouldShow() const {
    return m_shown && m_stallTime.has_value() && m_watchdog.stalledWithin(kDrawWithinMs);
}

void BusyOverlay::onStall(qint64 at) {
    if (!m_covered || !m_covered->isVisible()) return;
    m_timer.stop();
    m_timer.start();
    m_stallTime = at;
    m_shown = true;
    refresh();
}

void BusyOverlay::recheck() {
    if (!m_covered || !m_covered->isVisible()) return;
    if (m_watchdog.stalledWithin(kKeepWithinMs)) {
        m_timer.stop();
        m_timer.start();
        refresh();
        return;
    }
    m_shown = false;
    refresh();
}

void BusyOverlay::refresh() {
    const bool show = shouldShow();
    if (show) {
        if (m_covered) setGeometry(m_covered->rect());
        raise();
        if (!m_spin.isActive()) m_spin.start();
    } else {
        m_spin.stop();
    }
    setVisible(show);
    update();
}

bool BusyOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_covered && event->type() == QEvent::Resize) setGeometry(m_covered->rect());
    return QWidget::eventFilter(watched, event);
}

void BusyOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), withOpacity(Qt::black, 0.25));
    const AppTheme& t = currentTheme();
    QFont f = t.text.bodyLarge.font(font());
    const QFontMetrics fm(f);
    const int blockHeight = 32 + 12 + fm.height();
    const int top = (height() - blockHeight) / 2;
    const QRectF spinner((width() - 32) / 2.0 + 1.5, top + 1.5, 29, 29);
    p.setPen(QPen(t.colors.primaryContainer, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(spinner, -m_angle * 16, 270 * 16);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, top + 32 + 12, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromUtf8(kText));
}

} // namespace penmark::shell
