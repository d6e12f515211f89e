/*
 * Places items in rows through one routine, doLayout(), which either sets geometries or only
 * measures. heightForWidth() measures with it and setGeometry() places with it, so both break rows
 * by the same rule. The layout owns its items, and takeAt() passes that ownership to the caller.
 */
#include "ui/widgets/FlowLayout.h"

#include <QWidget>

namespace penmark::ui {

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpace(hSpacing), m_vSpace(vSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

// Deletes the layout items but not their widgets, which belong to their parent widget.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
    // The null for a bad index is also what ends the loops that empty the layout.
    if (index < 0 || index >= m_items.size()) return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

void FlowLayout::clear() {
    while (QLayoutItem* item = takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() keeps the widget alive until control returns to the event loop, so it
            // is hidden at once.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row of everything: the width it would like; the height follows
    // the width it gets (heightForWidth).
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        if (width > 0) width += m_hSpace;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

// Returns the height used, margins included. Three items of 50 by 20 in a width of 120, with gaps
// of 8: the second ends at 108, the third would end at 166 and starts a new row, giving 20 + 8 +
// 20 = 48.
int FlowLayout::doLayout(const QRect& rect, bool testOnly) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + m_hSpace;
        // The gap after the item does not count, and QRect::right() is one less than the true
        // edge. The test of lineHeight keeps an item too wide for the area from breaking a row
        // that is still empty.
        if (nextX - m_hSpace > area.right() + 1 && lineHeight > 0) {
            x = area.x();
            y += lineHeight + m_vSpace;
            nextX = x + hint.width() + m_hSpace;
            lineHeight = 0;
        }
        if (!testOnly) item->setGeometry(QRect(QPoint(x, y), QSize(std::min(hint.width(), area.width()), hint.height())));
        x = nextX;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + m.bottom();
}

} // namespace penmark::ui
