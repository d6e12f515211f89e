/*
 * Opens the view options pop-up on a click, with its right edge in line with the button's. The
 * pop-up is held through a guarded pointer: while it exists a further call does nothing, and once
 * it is deleted the next click builds a new one.
 */
#include "hub/viewoptions/ViewOptionsButton.h"

#include "hub/viewoptions/ViewOptionsMenu.h"
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QScreen>

namespace penmark::hub {

namespace {
constexpr char32_t kViewOptionsIcon = 0xE8B8; // settings
}

ViewOptionsButton::ViewOptionsButton(state::Container& c, QWidget* parent) : QToolButton(parent), m_c(c) {
    setObjectName(QStringLiteral("view_options_button"));
    setToolTip(QStringLiteral("View Options"));
    setAccessibleName(QStringLiteral("View Options"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    ui::icons::setIcon(this, kViewOptionsIcon, 24, ui::ColorRole::onSurfaceVariant);
    setIconSize(QSize(24, 24));
    connect(this, &QToolButton::clicked, this, &ViewOptionsButton::openMenu);
}

void ViewOptionsButton::openMenu() {
    if (m_menu) return;
    auto* menu = new ViewOptionsMenu(m_c, this);
    menu->adjustSize();
    // Just below the button, 8 further down, kept on the screen.
    QPoint at = mapToGlobal(QPoint(width() - menu->width(), height() + 8));
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1: with pixels 0 to 1919, a menu
        // 400 wide starts at 1520 at most.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - menu->width())));
    }
    menu->move(at);
    m_menu = menu;
    menu->show();
}

} // namespace penmark::hub
