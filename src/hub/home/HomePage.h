#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace penmark::state {
class Container;
}

namespace penmark::hub {

class HomeDashboard;

// The page shown for Home: a scope over the program's holders that binds the
// quick entries, their actions and the tutorial, and the dashboard over it.
// The bindings live as long as the page.
class HomePage : public QWidget {
    Q_OBJECT
public:
    // openTutorial is given the page as the screen to show the tutorial over.
    HomePage(state::Container& root, std::function<void(QWidget* screen)> openTutorial, QWidget* parent = nullptr);
    ~HomePage() override;
    HomeDashboard* dashboard() const { return m_dashboard; }

private:
    std::unique_ptr<state::Container> m_scope;
    HomeDashboard* m_dashboard;
};

} // namespace penmark::hub
