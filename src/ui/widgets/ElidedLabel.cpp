/*
 * Keeps two strings: QLabel holds the whole text, m_shown what fits. refresh() derives m_shown and
 * the tooltip after a change of text, size, font, style or contents rectangle, and painting draws
 * m_shown alone. sizeHint() measures the whole text, so a cut does not shrink the width asked for.
 */
#include "ui/widgets/ElidedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <cmath>

namespace penmark::ui {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(text);
}

// QLabel::setText() is not virtual, so this must be called on an ElidedLabel for m_shown to
// follow.
void ElidedLabel::setText(const QString& text) {
    QLabel::setText(text);
    refresh();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    // Rounded up: the whole-pixel advance can fall short of the fractional
    // width the elision measures, and cut a text at the width it asked for.
    const int textWidth = int(std::ceil(QFontMetricsF(font(), this).horizontalAdvance(text())));
    // A text 80.3 wide asks for 81 plus the margins, which refresh() takes off again.
    return {textWidth + m.left() + m.right() + 2 * margin(),
            fontMetrics().height() + m.top() + m.bottom() + 2 * margin()};
}

QSize ElidedLabel::minimumSizeHint() const {
    // It may shrink to the ellipsis alone.
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + m.left() + m.right() + 2 * margin(),
            sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    // Draws the frame only; QLabel's own handler would paint the whole text as well.
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, area, static_cast<int>(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          m_shown, foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refresh();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ContentsRectChange)
        refresh();
}

void ElidedLabel::refresh() {
    const int width = contentsRect().width() - 2 * margin();
    const QString full = text();
    // A label narrower than its margins would give a negative width, so that counts as 0.
    const QString shown = fontMetrics().elidedText(full, Qt::ElideRight, std::max(0, width));
    const bool elided = shown != full;
    m_shown = shown;
    setToolTip(elided ? full : QString());
    update();
}

} // namespace penmark::ui
