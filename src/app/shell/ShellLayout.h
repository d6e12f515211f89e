#pragma once

#include "app/shell/NavigationSidebar.h"
#include "app/shell/PageRegistry.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace penmark::state {
class Container;
}
class QVariantAnimation;

namespace penmark::shell {

// Shows one page at a time; a change of page cross-fades in 150 ms, the new
// page coming in on an ease-out curve while the old one leaves on an
// ease-in curve. The page that was left is destroyed, unless it is kept: then
// it is only hidden, to be shown again as it was.
class PageSwitcher : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 150;

    explicit PageSwitcher(QWidget* parent = nullptr);
    // Shows the page; the previous one fades out above it and is destroyed,
    // or hidden when keep is set.
    void showPage(QWidget* page, bool keepPrevious = false);
    QWidget* currentPage() const { return m_current; }
    bool isFading() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_current;
    class FadeVeil* m_veil = nullptr;
};

// The application's only page: the sidebar, the current page and, when it
// is switched on, the shortcuts bar. The sidebar's width and its icon and
// label sizes follow the available width until the user toggles it.
class ShellLayout : public QWidget {
    Q_OBJECT
public:
    explicit ShellLayout(QWidget* parent = nullptr);

    // The pages come from the registry (the process-wide one unless a test
    // gives its own), built over the container's holders. Until a container
    // is given, or for a destination nobody registered, a page shows its
    // title.
    void setPages(state::Container* container, const PageRegistry* registry = &PageRegistry::instance());
    // The right-hand strip shown while the shortcuts bar is on.
    void setShortcutsBar(QWidget* bar);

    // The requested destination (the navigation holder's value); shown one
    // turn of the event loop later, as long as the layout still exists.
    void setRequested(Destination destination);
    void setShortcutsBarVisible(bool visible);

    // The sidebar's collapse/expand action.
    void toggleSidebar();

    Destination shown() const { return m_shown; }
    bool isExpanded() const { return m_lastExpanded; }
    int sidebarWidth() const { return m_sidebarWidth; }
    int iconSize() const { return m_iconSize; }
    LabelStyle labelStyle() const { return m_labelStyle; }
    std::optional<bool> expandedOverride() const { return m_expandedOverride; }
    NavigationSidebar* sidebar() const { return m_sidebar; }
    PageSwitcher* pageSwitcher() const { return m_switcher; }
    QWidget* currentPage() const { return m_switcher->currentPage(); }
    bool isShortcutsBarShown() const;

signals:
    // The user chose a destination: the navigation holder takes it.
    void navigationRequested(penmark::Destination destination);
    // Book Hub was chosen while already shown.
    void hubResetRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutFor(int width);
    void showDestination(Destination destination);
    QWidget* buildPage(Destination page, bool& kept);

    NavigationSidebar* m_sidebar;
    QWidget* m_pageArea;
    PageSwitcher* m_switcher;
    QHBoxLayout* m_row;
    QPointer<QWidget> m_shortcutsBar;
    bool m_shortcutsBarVisible = false;
    state::Container* m_container = nullptr;
    const PageRegistry* m_registry = &PageRegistry::instance();
    // The kept pages, hidden while another is shown.
    QHash<int, QPointer<QWidget>> m_keptPages;

    Destination m_shown = Destination::home;
    Destination m_requested = Destination::home;
    std::optional<bool> m_expandedOverride;
    std::optional<int> m_lastWidth;
    bool m_lastExpanded = true;
    int m_iconSize = 24;
    LabelStyle m_labelStyle{13, 600};
    int m_sidebarWidth = 240;
    bool m_pageBuilt = false;
};

} // namespace penmark::shell
