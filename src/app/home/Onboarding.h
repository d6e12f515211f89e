#pragma once

#include <QList>
#include <QString>

// The three steps of the tutorial the home page's "View Tutorial" opens, and
// the rules of its buttons. Nothing is stored: every opening starts on the
// first step.
namespace penmark::home {

struct OnboardingStep {
    QString imagePath; // inside the program's assets folder
    QString title;
    QString description;
    bool operator==(const OnboardingStep&) const = default;
};

// "Welcome to Penmark", "Import Your Content", "Organize with Sections".
const QList<OnboardingStep>& onboardingSteps();

// The step shown for an index, kept inside the steps.
int clampedStep(int index);
bool isLastStep(int index);
// "Back" is disabled on the first step.
bool backEnabled(int index);
// The right-hand button: "Get Started" on the last step (it closes the
// tutorial), "Next" before it.
QString forwardButtonText(int index);
inline const QString kNextText = QStringLiteral("Next");
inline const QString kGetStartedText = QStringLiteral("Get Started");
inline const QString kBackText = QStringLiteral("Back");
inline const QString kCloseTooltip = QStringLiteral("Close");

} // namespace penmark::home
