#pragma once

#include "hub/home/LibraryStatsPanel.h"
#include "hub/home/LibraryStatsPlaceholder.h"

#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

namespace penmark::state {
class Container;
}

namespace penmark::hub {

class QuickActionsSection;
class WelcomePanel;

// The home screen: the welcome panel, the quick actions, the library
// statistics (a placeholder until the hub has loaded) and the closing line,
// in a scrolling column at most 1200 wide. It reads the home page's holders
// from the container it is given: outside the home page's scope there are
// no quick actions and no tutorial button.
class HomeDashboard : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kMaxColumnWidth = 1200;

    explicit HomeDashboard(state::Container& c, QWidget* parent = nullptr);

    WelcomePanel* welcome() const { return m_welcome; }
    QuickActionsSection* quickActions() const { return m_actions; }
    LibraryStatsPanel* stats() const { return m_stats; }
    LibraryStatsPlaceholder* statsPlaceholder() const { return m_placeholder; }
    int tileWidth() const { return m_tileWidth; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followHub();
    void applyTileWidth();

    state::Container& m_container;
    QWidget* m_column;
    QVBoxLayout* m_layout;
    WelcomePanel* m_welcome;
    QuickActionsSection* m_actions = nullptr;
    QPointer<LibraryStatsPanel> m_stats;
    QPointer<LibraryStatsPlaceholder> m_placeholder;
    int m_tileWidth = 0;
};

} // namespace penmark::hub
