#pragma once

#include "app/shell/HomeEntries.h"

#include <QList>
#include <QWidget>

namespace penmark::ui {
class FlowLayout;
class QuickActionCard;
} // namespace penmark::ui

namespace penmark::hub {

// "Quick Actions": one card per entry, of the tile width, each running its
// entry's action; the short messages of an action go to the snack bar.
class QuickActionsSection : public QWidget {
    Q_OBJECT
public:
    QuickActionsSection(const QList<shell::HomeEntry>& entries, shell::HomeActions actions,
                        QWidget* parent = nullptr);
    void setTileWidth(int width);
    QList<ui::QuickActionCard*> cards() const { return m_cards; }

private:
    QList<ui::QuickActionCard*> m_cards;
};

} // namespace penmark::hub
