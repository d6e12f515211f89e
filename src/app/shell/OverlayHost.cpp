/*
 * Keeps one floating widget placed over a window's pages. show() takes the widget over, stacks it
 * under the marker and places it; after that the event filter calls place() again whenever the
 * window, the area widget or the content's layout changes. overlayGeometry does the arithmetic and
 * touches no state. Replaced or hidden content is deleted later, from the event loop.
 */
#include "app/shell/OverlayHost.h"

#include <QEvent>
#include <QLayout>

namespace penmark::shell {

QRect overlayGeometry(const QSize& window, const QWidget& content, const OverlayPlacement& placement) {
    return overlayGeometry(QRect(QPoint(0, 0), window), content, placement);
}

QRect overlayGeometry(const QRect& outer, const QWidget& content, const OverlayPlacement& placement) {
    // For a 400 x 300 window with margins of 16 the area is 368 x 268. Content of 200 x 40 at the
    // bottom centre lands at x = 16 + 84 = 100 and y = 284 - 40 = 244.
    const QRect area = outer.marginsRemoved(placement.margins);
    const QSize hint = content.sizeHint().expandedTo(content.minimumSizeHint());
    const int w = std::max(0, std::min(hint.width(), area.width()));
    // Asked with the final width, since wrapped text grows taller when narrowed. The height is not
    // limited to the area.
    const int h = std::max(0, content.hasHeightForWidth() ? content.heightForWidth(w) : hint.height());
    const Qt::Alignment a = placement.alignment;
    int x = area.left() + (area.width() - w) / 2;
    if (a & Qt::AlignLeft) x = area.left();
    if (a & Qt::AlignRight) x = area.right() + 1 - w;
    int y = area.top() + (area.height() - h) / 2;
    if (a & Qt::AlignTop) y = area.top();
    if (a & Qt::AlignBottom) y = area.bottom() + 1 - h;
    return {x, y, w, h};
}

OverlayHost::OverlayHost(QWidget* window) : QObject(window), m_window(window) {
    Q_ASSERT(window);
    setObjectName(QStringLiteral("overlay_layer"));
    m_marker = new QWidget(window);
    m_marker->setObjectName(QStringLiteral("overlay_layer_marker"));
    m_marker->hide();
    m_marker->raise();
    if (window) window->installEventFilter(this);
}

OverlayHost* OverlayHost::of(const QWidget* context) {
    QWidget* window = context ? context->window() : nullptr;
    // Finds the host because the constructor makes it a direct child of the window.
    return window ? window->findChild<OverlayHost*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void OverlayHost::show(QWidget* content, const OverlayPlacement& placement) {
    // Showing the current piece again changes nothing, its placement included.
    if (!content || content == m_current) return;
    if (m_current) {
        // The older piece may be the one whose action asked for the new one.
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = content;
    if (m_placement.area) m_placement.area->removeEventFilter(this);
    m_placement = placement;
    if (m_placement.area) m_placement.area->installEventFilter(this);
    content->setParent(m_window);
    content->installEventFilter(this);
    content->stackUnder(m_marker);
    place();
    content->show();
    emit currentChanged(content);
}

bool OverlayHost::hide(QWidget* content) {
    if (!m_current || (content && content != m_current)) return false;
    QWidget* gone = m_current;
    // Cleared before hiding, so code that runs during hide() already sees no current piece.
    m_current = nullptr;
    gone->hide();
    gone->deleteLater();
    emit currentChanged(nullptr);
    return true;
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event) {
    if (((watched == m_window || (m_placement.area && watched == m_placement.area)) &&
         (event->type() == QEvent::Resize || event->type() == QEvent::Move)) ||
        (watched == m_current && event->type() == QEvent::LayoutRequest))
        place();
    // The events are only observed and still reach their widget.
    return QObject::eventFilter(watched, event);
}

void OverlayHost::place() {
    if (!m_current || !m_window) return;
    QRect outer(QPoint(0, 0), m_window->size());
    // An area that now belongs to another window is ignored, and the whole window is used.
    if (QWidget* area = m_placement.area; area && area->window() == m_window)
        outer = QRect(area->mapTo(m_window, QPoint(0, 0)), area->size());
    m_current->setGeometry(overlayGeometry(outer, *m_current, m_placement));
}

} // namespace penmark::shell
