/*
 * Sizes, places and times a message bar over a window. The host creates a bar per message, places
 * it by snackBarGeometry, which asks the bar for its size, and deletes it when the single-shot
 * timer ends or a new message comes. It filters the window's events to place the bar again on a
 * resize, while the bar itself does so on a theme change. Window and bar are held by QPointer, so
 * either may be destroyed elsewhere.
 */
#include "ui/widgets/SnackBar.h"

#include "ui/ThemeManager.h"
#include "ui/widgets/Elevation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace penmark::ui {

SnackBar::SnackBar(const QString& text, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("snack_bar"));
    setProperty("surface", QStringLiteral("snackbar"));
    setAttribute(Qt::WA_StyledBackground);
    setElevation(this, kElevation);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("snack_bar_text"));
    m_label->setProperty("textStyle", QStringLiteral("bodyMedium"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    row->addWidget(m_label);
    // A new theme may bring a new text size.
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, [this] {
        if (parentWidget()) setGeometry(snackBarGeometry(parentWidget()->size(), *this));
    });
}

QString SnackBar::text() const { return m_label->text(); }

QSize SnackBar::sizeFor(int availableWidth) const {
    const QMargins m = layout()->contentsMargins();
    const int maxWidth = std::max(0, std::min(SnackBarHost::kMaxWidth, availableWidth));
    const int textWidth = m_label->fontMetrics().horizontalAdvance(m_label->text()) + 1;
    // The lower bound is capped by maxWidth because clamp needs its bounds in order. A window 300
    // wide offers 268, so both bounds become 268; with room enough, a text needing 133 is raised
    // to 288.
    const int width =
        std::clamp(textWidth + m.left() + m.right(), std::min(SnackBarHost::kMinWidth, maxWidth), maxWidth);
    const int height = m_label->heightForWidth(width - m.left() - m.right()) + m.top() + m.bottom();
    return {width, height};
}

QRect snackBarGeometry(const QSize& window, const SnackBar& bar) {
    const QSize size = bar.sizeFor(window.width() - 2 * SnackBarHost::kMargin);
    return {(window.width() - size.width()) / 2, window.height() - SnackBarHost::kMargin - size.height(),
            size.width(), size.height()};
}

SnackBarHost::SnackBarHost(QWidget* window, bool bindAsSink) : QObject(window), m_window(window) {
    m_timer.setSingleShot(true);
    // Never early: a coarse timer may fire up to 5 % before its time.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarHost::hideSnackBar);
    if (window) window->installEventFilter(this);
    if (bindAsSink) setSnackBarSink(this);
}

SnackBarHost::~SnackBarHost() {
    // Another host may have bound itself since; its binding must stay.
    if (snackBarSink() == this) setSnackBarSink(nullptr);
}

void SnackBarHost::showSnackBar(const QString& text, int durationMs) {
    hideSnackBar();
    if (!m_window) return;
    m_bar = new SnackBar(text, m_window);
    // Its text size comes from the style sheet: known once polished.
    m_bar->ensurePolished();
    // The label is polished on its own, since polishing the bar does not reach its children, and
    // place() measures with the label's font.
    m_bar->findChild<QLabel*>()->ensurePolished();
    place();
    m_bar->show();
    m_bar->raise();
    m_timer.start(std::max(0, durationMs));
}

void SnackBarHost::hideSnackBar() {
    m_timer.stop();
    // Deleting a null pointer does nothing, and the QPointer clears itself, so repeated calls are
    // harmless.
    delete m_bar.data();
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Resize) place();
    return QObject::eventFilter(watched, event);
}

void SnackBarHost::place() {
    if (m_bar && m_window) m_bar->setGeometry(snackBarGeometry(m_window->size(), *m_bar));
}

} // namespace penmark::ui
