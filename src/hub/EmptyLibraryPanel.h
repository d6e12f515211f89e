#pragma once

#include "ui/widgets/ClickableSurface.h"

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

// A clickable card with an icon, a title and a subtitle.
class QuickActionCard : public ui::ClickableSurface {
    Q_OBJECT
public:
    QuickActionCard(char32_t icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr);
    QString title() const;
    QString subtitle() const;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
};

class EmptyLibraryPanel : public QScrollArea {
    Q_OBJECT
public:
    // The cards stand side by side from this width of the pair on.
    static constexpr int kSideBySideWidth = 520;

    explicit EmptyLibraryPanel(QWidget* parent = nullptr);
    QList<QuickActionCard*> importCards() const { return m_cards; }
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
    QList<QuickActionCard*> m_cards;
    QBoxLayout* m_cardRow;
    QWidget* m_cardBox;
    QWidget* m_tipsBox;
    QList<class TipLine*> m_tips;
};

} // namespace penmark::hub
