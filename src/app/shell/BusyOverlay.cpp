/*
 * Shows and hides a translucent layer over a widget as the watchdog reports stalls. A stall enters
 * through onStall, which notes the time, requests the layer and arms a single-shot timer; recheck
 * then either re-arms that timer or withdraws the request. Both end in refresh, the one place that
 * turns shouldShow into real visibility.
 */
#include "app/shell/BusyOverlay.h"

#include "ui/ThemeManager.h"
#include "app/startup/MainThreadWatchdog.h"
#include "ui/widgets/Spinner.h"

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
    SpinnerLook look;
    look.size = 32;
    look.stroke = 3;
    look.inset = 1.5;
    look.degreesPerFrame = 30;
    look.frameMs = 50;
    look.color = &ColorScheme::primaryContainer;
    m_spinner = new Spinner(look, this);
    connect(&watchdog, &MainThreadWatchdog::lastStallChanged, this, &BusyOverlay::onStall);
    // The overlay is a child of the covered widget, so that widget's rect() is directly its
    // geometry. Qt does not resize children along with a parent, hence the filter.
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
    // shouldShow reads both the time and the flag, so they have to be set before this call.
    refresh();
}

void BusyOverlay::recheck() {
    if (!m_covered || !m_covered->isVisible()) return;
    // After a single stall at 0 ms, the check at 2000 ms is within 3000 and re-arms; the one at
    // 4000 ms is not, and hides the layer.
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
    }
    setVisible(show);
    update();
}

bool BusyOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_covered && event->type() == QEvent::Resize) setGeometry(m_covered->rect());
    return QWidget::eventFilter(watched, event);
}

namespace {
// The spinner and the text under it are centred as one block.
int blockTop(const QWidget& overlay) {
    const QFontMetrics fm(currentTheme().text.bodyLarge.font(overlay.font()));
    // 32 is the spinner and 12 the gap. In an overlay 400 high with a 24 pixel font the block is
    // 68 high and starts at 166, so paintEvent puts the text at 210.
    return (overlay.height() - (32 + 12 + fm.height())) / 2;
}
} // namespace

void BusyOverlay::resizeEvent(QResizeEvent* event) {
    m_spinner->move((width() - 32) / 2, blockTop(*this));
    QWidget::resizeEvent(event);
}

void BusyOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), withOpacity(QColor::fromRgba(FixedColors::scrim), 0.25));
    const AppTheme& t = currentTheme();
    QFont f = t.text.bodyLarge.font(font());
    const QFontMetrics fm(f);
    const int top = blockTop(*this);
    p.setFont(f);
    p.setPen(QColor::fromRgba(FixedColors::onScrim));
    p.drawText(QRect(0, top + 32 + 12, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromUtf8(kText));
}

} // namespace penmark::shell
