/*
 * Runs the tutorial around a single value, the current step. The Back and Next buttons and the
 * arrow keys go through goTo, which settles the new index, has showStep bring the stack, dots and
 * buttons in line with it, and slides the page in. The widget doesn't remove itself: it emits
 * closeRequested, and openOnboarding ties that signal to taking the page off the window.
 */
#include "library/onboarding/OnboardingTutorial.h"

#include "app/home/Onboarding.h"
#include "app/shell/FullWindowPages.h"
#include "library/onboarding/OnboardingStepPage.h"
#include "library/onboarding/PageDots.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace penmark::library {

using namespace home;

OnboardingTutorial::OnboardingTutorial(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("onboarding_tutorial"));
    setProperty("surface", QStringLiteral("screen"));
    // A QWidget subclass doesn't draw a style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(16, 0, 16, 0);
    top->addStretch(1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("onboarding_close"));
    m_close->setToolTip(kCloseTooltip);
    m_close->setAccessibleName(kCloseTooltip);
    m_close->setAutoRaise(true);
    m_close->setIconSize({24, 24});
    ui::icons::setIcon(m_close, ui::icons::close, 24, ui::ColorRole::onSurface);
    top->addWidget(m_close);
    column->addLayout(top);

    m_steps = new QStackedWidget(this);
    const QList<OnboardingStep>& steps = onboardingSteps();
    // Pages are added in step order, so a step's index is also its index in the stack; showStep
    // and stepPage rely on that.
    for (int i = 0; i < steps.size(); ++i) m_steps->addWidget(new OnboardingStepPage(i, steps[i], m_steps));
    column->addWidget(m_steps, 1);

    m_dots = new PageDots(int(steps.size()), this);
    column->addSpacing(16);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(24, 24, 24, 24);
    m_back = new ui::TextButton(kBackText, this);
    m_back->setObjectName(QStringLiteral("onboarding_back"));
    m_forward = new ui::FilledButton(kNextText, this);
    m_forward->setObjectName(QStringLiteral("onboarding_next"));
    bottom->addWidget(m_back);
    bottom->addStretch(1);
    bottom->addWidget(m_forward);
    column->addLayout(bottom);

    connect(m_close, &QToolButton::clicked, this, &OnboardingTutorial::closeRequested);
    connect(m_back, &QPushButton::clicked, this, [this] { goTo(m_current - 1); });
    connect(m_forward, &QPushButton::clicked, this, [this] {
        if (isLastStep(m_current)) emit closeRequested();
        else goTo(m_current + 1);
    });
    // Called directly, as goTo(0) would return early: m_current is already 0.
    showStep();
}

OnboardingStepPage* OnboardingTutorial::stepPage(int index) const {
    // Gives nullptr for an index the stack doesn't have.
    return qobject_cast<OnboardingStepPage*>(m_steps->widget(index));
}

void OnboardingTutorial::goTo(int index) {
    const int next = clampedStep(index);
    // A request that ends on the step already shown does nothing, so no slide plays.
    if (next == m_current) return;
    const int direction = next > m_current ? 1 : -1;
    // The index must change before showStep, which reads everything it shows from m_current.
    m_current = next;
    showStep();
    // The new step slides in from the side it lies on.
    QWidget* page = m_steps->currentWidget();
    // Stops a slide still under way, so quick steps don't leave two running at once. The
    // animations delete themselves when stopped, and m_slide is a QPointer, so it turns null
    // instead of dangling.
    if (m_slide) m_slide->stop();
    auto* slide = new QVariantAnimation(this);
    m_slide = slide;
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Slow at both ends and fastest in the middle.
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    slide->setEasingCurve(curve);
    slide->setDuration(kSlideMs);
    // In a stack 800 wide, a step forward starts at x = 800 and a step back at -800; both end at
    // 0.
    slide->setStartValue(direction * m_steps->width());
    slide->setEndValue(0);
    // The page is the connection's context, so the lambda can't run on a page that has been
    // deleted.
    connect(slide, &QVariantAnimation::valueChanged, page, [page](const QVariant& v) { page->move(v.toInt(), 0); });
    connect(slide, &QVariantAnimation::finished, page, [page] { page->move(0, 0); });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void OnboardingTutorial::showStep() {
    m_steps->setCurrentIndex(m_current);
    m_dots->setCurrent(m_current);
    m_back->setEnabled(backEnabled(m_current));
    m_forward->setText(forwardButtonText(m_current));
}

void OnboardingTutorial::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // The handled keys return without the base call, which would ignore the event and pass it on
    // to the parent widget.
    case Qt::Key_Escape: emit closeRequested(); return;
    case Qt::Key_Right: goTo(m_current + 1); return;
    case Qt::Key_Left: goTo(m_current - 1); return;
    default: QWidget::keyPressEvent(event);
    }
}

OnboardingTutorial* openOnboarding(QWidget* screen) {
    auto* page = new OnboardingTutorial;
    QObject::connect(page, &OnboardingTutorial::closeRequested, page, [page] { shell::popFullWindowPage(page); });
    if (!shell::pushFullWindowPage(screen, page)) return nullptr;
    // Focus is taken once the page is in the window, so that Escape and the arrow keys reach
    // keyPressEvent.
    page->setFocus();
    return page;
}

} // namespace penmark::library
