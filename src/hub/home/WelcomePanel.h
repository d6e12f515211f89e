#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

namespace penmark::hub {

// The greeting card and, when the page offers one, the "View Tutorial"
// button beside it.
class WelcomePanel : public QWidget {
    Q_OBJECT
public:
    explicit WelcomePanel(std::function<void()> viewTutorial, QWidget* parent = nullptr);
    // nullptr when there is no tutorial to show.
    QToolButton* tutorialButton() const { return m_tutorial; }

private:
    QToolButton* m_tutorial = nullptr;
};

} // namespace penmark::hub
