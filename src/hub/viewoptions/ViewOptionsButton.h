#pragma once

#include "app/state/Container.h"
#include "hub/viewoptions/ViewOptionsMenu.h"

#include <QPointer>
#include <QToolButton>

// "View Options" in the library header: opens the view options pop-up just
// below itself.
namespace penmark::hub {



class ViewOptionsButton : public QToolButton {
    Q_OBJECT
public:
    explicit ViewOptionsButton(state::Container& c, QWidget* parent = nullptr);

    void openMenu();
    ViewOptionsMenu* menu() const { return m_menu; }

private:
    state::Container& m_c;
    QPointer<ViewOptionsMenu> m_menu;
};

} // namespace penmark::hub
