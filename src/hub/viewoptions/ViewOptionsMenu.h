#pragma once

#include "app/state/DisplayPreferences.h"

#include <QFrame>
#include <QHash>

namespace penmark::ui {
class MenuRow;
}

// The library's display choices: four switches and the two card sizes. A
// pop-up of its own, not a menu: a click on a row flips the setting and the
// row names the next action in place; the pop-up closes only on a click
// outside it or Escape.
namespace penmark::hub {

class CardSizeControl;

class ViewOptionsMenu : public QFrame {
    Q_OBJECT
public:
    explicit ViewOptionsMenu(state::Container& c, QWidget* parent = nullptr);

    ui::MenuRow* row(state::DisplayFlag flag) const { return m_rows.value(flag); }
    CardSizeControl* sizeControl(state::CardKind kind) const {
        return kind == state::CardKind::book ? m_bookSize : m_sectionSize;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh(state::DisplayFlag flag);

    state::Container& m_c;
    QHash<state::DisplayFlag, ui::MenuRow*> m_rows;
    CardSizeControl* m_sectionSize;
    CardSizeControl* m_bookSize;
};

} // namespace penmark::hub
