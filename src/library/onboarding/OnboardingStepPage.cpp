/*
 * Lays out one tutorial step and paints its picture straight onto the page. The layout only
 * reserves an empty area for the picture; paintEvent asks pictureRect for the largest fitting
 * rectangle there and has the picture drawn anew at that size. Nothing is cached, so a paint after
 * a resize or a theme change uses the current geometry and colours.
 */
#include "library/onboarding/OnboardingStepPage.h"

#include "library/onboarding/OnboardingPicture.h"
#include "ui/ThemeManager.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace penmark::library {

OnboardingStepPage::OnboardingStepPage(int stepIndex, const home::OnboardingStep& step, QWidget* parent)
    : QWidget(parent), m_index(stepIndex) {
    // The object name counts from 1, while m_index keeps the 0-based step that onboardingPicture
    // expects.
    setObjectName(QStringLiteral("onboarding_step_%1").arg(stepIndex + 1));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 16, 40, 16);
    column->setSpacing(0);
    // Drawn by this page in paintEvent: the area only takes the height the
    // texts leave.
    m_pictureArea = new QWidget(this);
    m_pictureArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pictureArea->setMinimumHeight(0);
    column->addWidget(m_pictureArea, 3);
    column->addSpacing(48);
    m_title = new QLabel(step.title, this);
    m_title->setObjectName(QStringLiteral("onboarding_title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setProperty("textStyle", QStringLiteral("headlineMedium"));
    m_title->setProperty("textWeight", QStringLiteral("bold"));
    column->addWidget(m_title);
    column->addSpacing(24);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("onboarding_text"));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    // Rich text is needed for the line height, so the description is escaped before it goes into
    // the markup; a "<" or "&" in it would otherwise be read as HTML.
    m_description->setTextFormat(Qt::RichText);
    // A line height of one and a half.
    m_description->setText(QStringLiteral("<p style=\"line-height:150%\">%1</p>").arg(step.description.toHtmlEscaped()));
    // The label's text is markup by now, so description() reads the plain wording back from here.
    // Changing the accessible name changes what it returns.
    m_description->setAccessibleName(step.description);
    m_description->setProperty("textStyle", QStringLiteral("bodyLarge"));
    m_description->setProperty("textRole", QStringLiteral("onSurfaceVariant"));
    column->addWidget(m_description);
    column->addStretch(1);
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this, qOverload<>(&QWidget::update));
}

QString OnboardingStepPage::title() const { return m_title->text(); }
QString OnboardingStepPage::description() const { return m_description->accessibleName(); }

QRect OnboardingStepPage::pictureRect() const {
    const QRect area = m_pictureArea->geometry();
    if (area.width() <= 0 || area.height() <= 0) return {};
    // Fits by height first, then by width if that is too wide. An area of 400 x 240 gives 320 x
    // 240; one of 300 x 240 gives 300 x 225.
    QSize fitted(qRound(area.height() * kOnboardingPictureAspect), area.height());
    if (fitted.width() > area.width()) fitted = QSize(area.width(), qRound(area.width() / kOnboardingPictureAspect));
    // Centred across and resting on the area's bottom edge, so spare height stays above the
    // picture. The + 1 is there because QRect's bottom() is top + height - 1: a height of 225 in
    // an area from 0 to 239 starts at 15.
    return QRect(QPoint(area.center().x() - fitted.width() / 2 + 1, area.bottom() - fitted.height() + 1), fitted);
}

void OnboardingStepPage::paintEvent(QPaintEvent*) {
    const QRect r = pictureRect();
    if (r.isEmpty()) return;
    QPainter p(this);
    p.drawImage(r.topLeft(), onboardingPicture(m_index, r.size(), devicePixelRatioF()));
}

} // namespace penmark::library
