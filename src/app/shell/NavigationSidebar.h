#pragma once

#include "app/state/Destination.h"
#include "ui/Theme.h"
#include "ui/widgets/ClickableSurface.h"

#include <QFrame>
#include <QList>
#include <QString>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace penmark::ui::icons {
class IconLabel;
}

namespace penmark::shell {

// One entry of the sidebar.
struct NavDestination {
    char32_t icon = 0;
    char32_t selectedIcon = 0;
    QString label;
    Destination id = Destination::home;
};

// The shell's destinations: Home, Book Hub, Settings.
QList<NavDestination> shellDestinations();

// Size and weight of a sidebar label.
struct LabelStyle {
    double size = 13;
    int weight = 600;
    bool operator==(const LabelStyle&) const = default;
};

// One destination row: the icon and, while expanded, the label; filled with
// the accent colour when current, tinted while hovered otherwise.
class SidebarNavItem : public ui::ClickableSurface {
    Q_OBJECT
public:
    explicit SidebarNavItem(QWidget* parent = nullptr);

    void setContent(char32_t icon, const QString& label, bool selected, bool expanded, int iconSize,
                    const LabelStyle& labelStyle);

    char32_t icon() const { return m_icon; }
    const QString& label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    bool isExpanded() const { return m_expanded; }
    bool isHovering() const { return m_hovering; }
    int iconSize() const { return m_iconSize; }
    LabelStyle labelStyle() const { return m_labelStyle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void stateChanged() override;

private:
    char32_t m_icon = 0;
    QString m_label;
    bool m_selected = false;
    bool m_expanded = true;
    bool m_hovering = false;
    int m_iconSize = 24;
    LabelStyle m_labelStyle;
};

// The header: the program's icon, its name while expanded, and the button
// that collapses or expands the bar.
class SidebarHeader : public QWidget {
    Q_OBJECT
public:
    explicit SidebarHeader(QWidget* parent = nullptr);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    QToolButton* toggleButton() const { return m_toggle; }
    QString titleText() const;
    void refreshColors();

signals:
    void toggleRequested();

private:
    bool m_expanded = true;
    ui::icons::IconLabel* m_icon;
    QLabel* m_title;
    QToolButton* m_toggle;
};

// The vertical bar at the left of the window: header, the destinations but
// the last in a scrolling list, the last one pinned at the bottom.
class NavigationSidebar : public QFrame {
    Q_OBJECT
public:
    explicit NavigationSidebar(QWidget* parent = nullptr);

    void setDestinations(const QList<NavDestination>& destinations);
    void setCurrent(Destination id);
    void setExpanded(bool expanded);
    void setItemStyle(int iconSize, const LabelStyle& labelStyle);

    Destination current() const { return m_currentId; }
    bool isExpanded() const { return m_expanded; }
    const QList<NavDestination>& destinations() const { return m_destinations; }
    QList<SidebarNavItem*> items() const { return m_items; }
    SidebarNavItem* itemFor(Destination id) const;
    SidebarHeader* header() const { return m_header; }

    // The action behind every row: Book Hub while it is current asks the hub
    // to go back to its start; any other choice becomes current at once and
    // is announced.
    void navigateTo(Destination id);

signals:
    void toggleRequested();
    // The shell shows this destination now.
    void destinationSelected(penmark::Destination id);
    void hubResetRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildItems();
    void refreshItems();

    QList<NavDestination> m_destinations;
    QList<SidebarNavItem*> m_items;
    Destination m_currentId = Destination::home;
    bool m_expanded = true;
    int m_iconSize = 24;
    LabelStyle m_labelStyle;
    SidebarHeader* m_header;
    QWidget* m_listHost;
    QVBoxLayout* m_listLayout;
    QVBoxLayout* m_pinnedLayout;
};

} // namespace penmark::shell
