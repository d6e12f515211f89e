/*
 * Switches one surface between a button and a plain container: setClickable sets the flag, cursor
 * and focus policy together, and the event overrides check that flag before handing over to
 * ClickableSurface.
 */
#include "ui/widgets/CardFrame.h"

#include "ui/widgets/Elevation.h"

#include <QKeyEvent>

namespace penmark::ui {

CardFrame::CardFrame(QWidget* parent) : ClickableSurface(parent) {
    setProperty("surface", QStringLiteral("card"));
    // Children stand inside the 1 px border of the card's rule.
    setContentsMargins(1, 1, 1, 1);
    setElevation(this, 1);
    // The flag is already false; the call is needed for the cursor and the focus policy.
    setClickable(false);
}

void CardFrame::setClickable(bool clickable) {
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    if (!clickable) {
        setDown(false);
        // Only a clickable card tints under the pointer.
        clearHover();
    }
}

bool CardFrame::hitButton(const QPoint& pos) const { return m_clickable && ClickableSurface::hitButton(pos); }

void CardFrame::keyPressEvent(QKeyEvent* event) {
    if (!m_clickable) {
        // Qt passes an ignored key on to the parent widget.
        event->ignore();
        return;
    }
    ClickableSurface::keyPressEvent(event);
}

void CardFrame::enterEvent(QEnterEvent* event) {
    if (m_clickable) ClickableSurface::enterEvent(event);
}

} // namespace penmark::ui
