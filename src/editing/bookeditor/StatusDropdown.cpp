/*
 * Offers the writing statuses in a combo box and paints the closed field itself. Each entry
 * carries its status as an int in the item data, and that data is the one record of the choice:
 * setStatus searches it, status() reads it back and the painting starts from it. A pick by the
 * user is logged and passed on as a signal, while a status set from code only changes what is
 * shown.
 */
#include "editing/bookeditor/StatusDropdown.h"

#include "data/log/Log.h"
#include "ui/ThemeManager.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionComboBox>

namespace penmark::editing {

namespace {

QIcon dot(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(4, 4, 8, 8));
    return QIcon(pixmap);
}

} // namespace

StatusDropdown::StatusDropdown(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("status_dropdown"));
    setMinimumWidth(kMinWidth);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Must stay the first entry: setStatus falls back to index 0 when it finds no match.
    addItem(dot(QColor::fromRgba(ui::FixedColors::neutral)), QStringLiteral("Status..."),
            int(ContentStatus::empty));
    for (ContentStatus s : kAllWritingStatuses)
        if (s != ContentStatus::empty) addItem(dot(writingStatusColor(s)), writingStatusLabel(s), int(s));
    // activated fires for a user's pick only, also when the same entry is picked again;
    // currentIndexChanged would fire for setStatus too.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const auto s = ContentStatus(itemData(index).toInt());
        logDebugEvent("Status dropdown changed to: " + writingStatusKey(s));
        update();
        emit statusChosen(s);
    });
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this, qOverload<>(&QWidget::update));
}

void StatusDropdown::setStatus(ContentStatus status) {
    const int index = findData(int(status));
    setCurrentIndex(index < 0 ? 0 : index);
    update();
}

ContentStatus StatusDropdown::status() const { return ContentStatus(currentData().toInt()); }

QStringList StatusDropdown::entryLabels() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << itemText(i);
    return out;
}

void StatusDropdown::paintEvent(QPaintEvent*) {
    const ui::AppTheme& t = ui::currentTheme();
    const ContentStatus s = status();
    const bool none = s == ContentStatus::empty;
    const QColor tone = none ? t.color(ui::ColorRole::outlineVariant) : writingStatusColor(s);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1 wide outline falls on whole pixels and is not clipped
    // at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = none ? t.color(ui::ColorRole::onSurface) : tone;
    fill.setAlphaF(none ? 0.04 : 0.2);
    p.setPen(QPen(tone, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 8, 8);

    QFont font = t.text.bodyMedium.font(this->font());
    if (!none) font.setWeight(QFont::DemiBold);
    p.setFont(font);
    p.setPen(none ? t.color(ui::ColorRole::secondary) : tone);
    // At the minimum width of 140 the text runs from 12 to 112, and the arrow, centred at 124 and
    // 5 wide each way, starts at 119.
    const QRect text = rect().adjusted(12, 0, -28, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(currentText(), Qt::ElideRight, text.width()));

    // The drop-down arrow, in the status colour (muted without one).
    QColor arrow = none ? t.color(ui::ColorRole::muted) : tone;
    if (!isEnabled()) arrow.setAlphaF(arrow.alphaF() * 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    const QPointF c(width() - 16, height() / 2.0);
    QPainterPath tri;
    tri.moveTo(c + QPointF(-5, -2.5));
    tri.lineTo(c + QPointF(5, -2.5));
    tri.lineTo(c + QPointF(0, 3));
    tri.closeSubpath();
    p.drawPath(tri);
}

} // namespace penmark::editing
