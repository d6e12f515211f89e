/*
 * Draws a push button that can carry a drop-down arrow at its end. One flag selects the plain or
 * the arrow form; the size hints, the arrow's rectangle and the painting all read it and rely on
 * the same reserved width. A theme change only repaints, as the arrow's colour is looked up on
 * every paint.
 */
#include "editing/bookeditor/GroupChip.h"

#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace penmark::editing {

namespace {
constexpr char32_t kArrowGlyph = 0xE5C5; // arrow drop down
constexpr int kArrowRoom = GroupChip::kArrowSize + GroupChip::kArrowGap;
} // namespace

GroupChip::GroupChip(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("group_chip"));
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this,
            qOverload<>(&QWidget::update));
}

void GroupChip::setShowsArrow(bool shows) {
    if (m_arrow == shows) return;
    m_arrow = shows;
    // The flag changes sizeHint, so the layout has to ask again; a repaint alone would squeeze the
    // label.
    updateGeometry();
    update();
}

QSize GroupChip::sizeHint() const {
    const QSize base = QPushButton::sizeHint();
    return m_arrow ? QSize(base.width() + kArrowRoom, std::max(base.height(), kArrowSize)) : base;
}

QSize GroupChip::minimumSizeHint() const {
    return sizeHint();
}

QRect GroupChip::arrowRect() const {
    if (!m_arrow) return {};
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // QRect::right() is the last pixel inside, hence the + 1: contents from 10 to 109 put the
    // arrow at 92 to 109.
    return {contents.right() + 1 - kArrowSize, contents.center().y() - kArrowSize / 2 + 1,
            kArrowSize, kArrowSize};
}

// The button's own box and label, the label kept clear of the arrow's room
// at the end, so it stands where it would without the arrow.
void GroupChip::paintEvent(QPaintEvent* event) {
    if (!m_arrow) return QPushButton::paintEvent(event);
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // Takes off 22 pixels, the same width sizeHint added.
    label.rect.setRight(label.rect.right() - kArrowRoom);
    p.drawControl(QStyle::CE_PushButtonLabel, label);
    const QColor color = ui::currentTheme().color(ui::ColorRole::onSurfaceVariant);
    p.drawPixmap(arrowRect(),
                 ui::icons::pixmap(kArrowGlyph, kArrowSize, color, devicePixelRatioF()));
}

} // namespace penmark::editing
