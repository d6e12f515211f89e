/*
 * Builds the fixed list of tutorial steps once and derives the button rules from it; each rule
 * passes its index through clampedStep first, so an index outside the list is treated as the
 * nearest step.
 */
#include "app/home/Onboarding.h"

#include <algorithm>

namespace penmark::home {

const QList<OnboardingStep>& onboardingSteps() {
    static const QList<OnboardingStep> steps = {
        {QStringLiteral("onboarding/Step 1.png"), QStringLiteral("Welcome to Penmark"),
         QStringLiteral("Your all-in-one workspace for organizing, writing, and managing your creative projects.")},
        {QStringLiteral("onboarding/Step 2.png"), QStringLiteral("Import Your Content"),
         QStringLiteral("Add individual documents or import entire folders at once. We support DOCX, TXT, PDF, MD, "
                        "and more.")},
        {QStringLiteral("onboarding/Step 3.png"), QStringLiteral("Organize with Sections"),
         QStringLiteral("Create sections to group related books by genre, series, status, or any way that works for "
                        "you.")}};
    return steps;
}

// With three steps the range is 0 to 2: -1 gives 0, and 7 gives 2, which isLastStep then takes for
// the last step.
int clampedStep(int index) { return std::clamp(index, 0, int(onboardingSteps().size()) - 1); }
bool isLastStep(int index) { return clampedStep(index) == onboardingSteps().size() - 1; }
bool backEnabled(int index) { return clampedStep(index) > 0; }
QString forwardButtonText(int index) { return isLastStep(index) ? kGetStartedText : kNextText; }

} // namespace penmark::home
