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
// entry's action; the short messages of an action go to the snack bar. The
// cards share one height, that of the tallest at the tile width, so a
// description wrapping onto another line never leaves a ragged row.
class QuickActionsSection : public QWidget {
    Q_OBJECT
public:
    QuickActionsSection(const QList<shell::HomeEntry>& entries, shell::HomeActions actions,
                        QWidget* parent = nullptr);
    void setTileWidth(int width);
    QList<ui::QuickActionCard*> cards() const { return m_cards; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void equaliseHeights();

    QList<ui::QuickActionCard*> m_cards;
    int m_tileWidth = 0;
};

} // namespace penmark::hub
