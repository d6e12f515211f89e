#pragma once

#include "app/home/Onboarding.h"

#include <QWidget>

class QLabel;

namespace penmark::library {

// One step of the tutorial: its picture, fitted into the height the texts
// leave over, then the title and the text, centred.
class OnboardingStepPage : public QWidget {
    Q_OBJECT
public:
    OnboardingStepPage(int stepIndex, const home::OnboardingStep& step, QWidget* parent = nullptr);
    QString title() const;
    QString description() const;
    // Where the picture is drawn now (its area, fitted with its proportions).
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
    QWidget* m_pictureArea;
    QLabel* m_title;
    QLabel* m_description;
};

} // namespace penmark::library
