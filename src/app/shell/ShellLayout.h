#pragma once

#include "app/shell/NavigationSidebar.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QVariantAnimation;

namespace penmark::shell {

// Shows one page at a time; a change of page cross-fades in 150 ms, the new
// page coming in on an ease-out curve while the old one leaves on an
// ease-in curve. The page that was left is destroyed once the fade ends.
class PageSwitcher : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 150;

    explicit PageSwitcher(QWidget* parent = nullptr);
    // Shows the page; the previous one fades out above it.
    void showPage(QWidget* page);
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
    using PageFactory = std::function<QWidget*(QWidget* parent)>;

    explicit ShellLayout(QWidget* parent = nullptr);

    // The page built for an index (0 home, 1 book hub, 2 character hub,
    // 5 settings); until one is given each page shows its title.
    void setPageFactory(int index, PageFactory factory);
    // The right-hand strip shown while the shortcuts bar is on.
    void setShortcutsBar(QWidget* bar);

    // The requested page index (the navigation holder's value); shown one
    // turn of the event loop later, as long as the layout still exists.
    void setRequestedIndex(int index);
    void setShortcutsBarVisible(bool visible);

    // The sidebar's collapse/expand action.
    void toggleSidebar();

    int shownIndex() const { return m_shownIndex; }
    bool isExpanded() const { return m_lastExpanded; }
    int sidebarWidth() const { return m_sidebarWidth; }
    int iconSize() const { return m_iconSize; }
    LabelStyle labelStyle() const { return m_labelStyle; }
    std::optional<bool> expandedOverride() const { return m_expandedOverride; }
    NavigationSidebar* sidebar() const { return m_sidebar; }
    PageSwitcher* pageSwitcher() const { return m_switcher; }
    QWidget* currentPage() const { return m_switcher->currentPage(); }
    bool isShortcutsBarShown() const;

    // The page key of an index ("home-page" for any index without a page).
    static QString pageKey(int index);

signals:
    // The user chose a destination: the navigation holder takes the index.
    void navigationRequested(int index);
    // Book Hub was chosen while already shown.
    void hubResetRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutFor(int width);
    void showIndex(int index);
    static int pageIndexFor(int index);

    NavigationSidebar* m_sidebar;
    QWidget* m_pageArea;
    PageSwitcher* m_switcher;
    QHBoxLayout* m_row;
    QPointer<QWidget> m_shortcutsBar;
    bool m_shortcutsBarVisible = false;
    QHash<int, PageFactory> m_factories;

    int m_shownIndex = 0;
    int m_requestedIndex = 0;
    std::optional<bool> m_expandedOverride;
    std::optional<int> m_lastWidth;
    bool m_lastExpanded = true;
    int m_iconSize = 24;
    LabelStyle m_labelStyle{13, 600};
    int m_sidebarWidth = 240;
    bool m_pageBuilt = false;
};

} // namespace penmark::shell
