/*
 * Creates a child container with the home page's bindings and builds the dashboard on it.
 */
#include "hub/home/HomePage.h"

#include "app/shell/HomeEntries.h"
#include "app/state/Container.h"
#include "hub/home/HomeDashboard.h"

#include <QPointer>
#include <QVBoxLayout>

namespace penmark::hub {

HomePage::HomePage(state::Container& root, std::function<void(QWidget*)> openTutorial, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("home_page"));
    std::function<void()> tutorial;
    if (openTutorial) {
        // The callback is kept in the scope's bindings and may be copied from there; the guard
        // makes it do nothing once the page is gone.
        QPointer<HomePage> self(this);
        tutorial = [self, openTutorial] {
            if (self) openTutorial(self);
        };
    }
    m_scope = std::make_unique<state::Container>(root, shell::homePageOverrides(std::move(tutorial)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_dashboard = new HomeDashboard(*m_scope, this);
    layout->addWidget(m_dashboard);
}

// Members are destroyed before QWidget deletes its children, so m_scope would otherwise go first.
HomePage::~HomePage() {
    // The dashboard reads the scope's holders: it goes first.
    delete m_dashboard;
}

} // namespace penmark::hub
