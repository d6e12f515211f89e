#pragma once

#include "ui/widgets/QuickActionCard.h"

#include <QFrame>
#include <QList>
#include <QScrollArea>
#include <QString>

class QBoxLayout;
class QLabel;

namespace penmark::ui {
class EmptyState;
}

// What the Book Hub shows while the library holds nothing: an invitation to
// import, two import cards and four tips.
namespace penmark::hub {

class EmptyLibraryPanel : public QScrollArea {
    Q_OBJECT
public:
    // The cards stand side by side from this width of the pair on.
    static constexpr int kSideBySideWidth = 520;

    explicit EmptyLibraryPanel(QWidget* parent = nullptr);
    QList<ui::QuickActionCard*> importCards() const { return m_cards; }
    ui::EmptyState* state() const { return m_state; }
    // Whether the two cards stand one above the other.
    bool cardsStacked() const;
    QStringList tips() const;

signals:
    // Either card: the import choice.
    void importRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCards();
    ui::EmptyState* m_state;
    QList<ui::QuickActionCard*> m_cards;
    QBoxLayout* m_cardRow;
    QWidget* m_cardBox;
    QWidget* m_tipsBox;
    QList<class TipLine*> m_tips;
};

} // namespace penmark::hub
