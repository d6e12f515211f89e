#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;

namespace penmark::library {

class OnboardingStepPage;
class PageDots;

// The three-step introduction, a page over the whole window: a close button,
// the steps, their dots, "Back" and "Next" ("Get Started" on the last step,
// which closes it). Every opening starts on the first step; nothing is kept.
class OnboardingTutorial : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 300;

    explicit OnboardingTutorial(QWidget* parent = nullptr);

    int currentStep() const { return m_current; }
    void goTo(int index);
    OnboardingStepPage* stepPage(int index) const;
    QToolButton* closeButton() const { return m_close; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* forwardButton() const { return m_forward; }
    PageDots* dots() const { return m_dots; }

signals:
    // The page asks to go (close, "Get Started", Escape).
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showStep();
    QStackedWidget* m_steps;
    PageDots* m_dots;
    QToolButton* m_close;
    QPushButton* m_back;
    QPushButton* m_forward;
    QPointer<QVariantAnimation> m_slide;
    int m_current = 0;
};

// Opens the tutorial over the window of the screen; closing it returns there.
// Returns the page, or nullptr when there is no window.
OnboardingTutorial* openOnboarding(QWidget* screen);

} // namespace penmark::library
