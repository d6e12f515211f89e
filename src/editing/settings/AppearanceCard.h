#pragma once

#include "platform/ThemeMode.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace penmark::state {
class Container;
}

namespace penmark::editing {

// "Appearance": the theme segments, the font size and the shortcuts bar
// switch. Shows the preference holders and follows them; every choice goes
// to the settings actions.
class AppearanceCard : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceCard(state::Container& c, QWidget* parent = nullptr);

signals:
    void shortcutsRequested();

private:
    void showValues();

    state::Container& m_c;
    QButtonGroup* m_modes;
    QComboBox* m_fontSize;
    QCheckBox* m_shortcutsBar;
};

} // namespace penmark::editing
