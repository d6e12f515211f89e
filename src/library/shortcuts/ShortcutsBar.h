#pragma once

#include "data/records/ResultRecords.h"

#include <QFrame>
#include <QList>

class QToolButton;

namespace penmark::state {
class Container;
}
namespace penmark::shortcuts {
class ShortcutsManager;
}
namespace penmark::ui {
class Spinner;
}

namespace penmark::library {

// The strip of link buttons along the right edge: "Edit Shortcuts" at the
// top, then as many shortcuts as the height holds. The list is read after
// the first frame; a click opens the link (web and mail addresses only).
class ShortcutsBar : public QFrame {
    Q_OBJECT
public:
    explicit ShortcutsBar(state::Container& c, QWidget* parent = nullptr);

    QToolButton* editButton() const { return m_edit; }
    // The slot buttons shown now, top to bottom.
    QList<QToolButton*> slotButtons() const;
    bool isLoading() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void placeSlots();
    void editShortcuts();
    void open(const ShortcutItem& item);

    shortcuts::ShortcutsManager& m_manager;
    QToolButton* m_edit;
    ui::Spinner* m_spinner;
    QList<QToolButton*> m_slots;
    bool m_loadAsked = false;
};

} // namespace penmark::library
