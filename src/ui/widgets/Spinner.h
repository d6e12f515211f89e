#pragma once

#include "ui/Theme.h"

#include <QTimer>
#include <QWidget>

namespace penmark::ui {

// How a spinner looks and turns. The colour is a role of the theme, read at
// every frame, so it follows a change of theme at once.
struct SpinnerLook {
    int size = 24;
    double stroke = 2.5;
    // From the widget's edge to the middle of the stroke.
    double inset = 2;
    int degreesPerFrame = 8;
    int frameMs = 16;
    QColor ColorScheme::* color = &ColorScheme::primary;

    // A ring of a given size whose stroke grows with it (a tenth, at least 2).
    static SpinnerLook sized(int size);
};

// An indeterminate circular progress indicator: a three-quarter ring that
// turns while the widget is shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(const SpinnerLook& look = {}, QWidget* parent = nullptr);
    Spinner(int size, QWidget* parent) : Spinner(SpinnerLook::sized(size), parent) {}

    const SpinnerLook& look() const { return m_look; }
    bool isSpinning() const { return m_timer.isActive(); }
    QSize sizeHint() const override { return {m_look.size, m_look.size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SpinnerLook m_look;
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace penmark::ui
