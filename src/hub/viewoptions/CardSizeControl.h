#pragma once

#include "app/state/DisplayPreferences.h"

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

// How large the library's cards are: a title with "Reset to default", a
// slider over the allowed sizes and the size in effect ("260px"). The slider
// moves by allowed size; the label shows the holder's value, so a stored
// size off the list reads as it is until the slider moves.
namespace penmark::hub {

class CardSizeControl : public QWidget {
    Q_OBJECT
public:
    CardSizeControl(state::Container& c, state::CardKind kind, QWidget* parent = nullptr);

    QSlider* slider() const { return m_slider; }
    QLabel* sizeLabel() const { return m_size; }
    QToolButton* resetButton() const { return m_reset; }

private:
    void refresh();

    state::Container& m_c;
    state::CardKind m_kind;
    QSlider* m_slider;
    QLabel* m_size;
    QToolButton* m_reset;
};

} // namespace penmark::hub
