#pragma once

#include "app/home/HomeStats.h"

#include <QList>
#include <QWidget>

namespace penmark::state {
class Container;
}
namespace penmark::ui {
class FlowLayout;
}

namespace penmark::hub {

class StatTile;
class StatusCountChip;

// "Library Stats": the three figures of the library and a chip per status,
// redrawn whenever the hub's statistics change.
class LibraryStatsPanel : public QWidget {
    Q_OBJECT
public:
    explicit LibraryStatsPanel(state::Container& c, QWidget* parent = nullptr);
    StatTile* totalBooks() const { return m_books; }
    StatTile* sections() const { return m_sections; }
    StatTile* totalWords() const { return m_words; }
    QList<StatusCountChip*> chips() const;

private:
    void show(const home::HomeStats& stats);
    void shareTheRow();
    StatTile* m_books;
    StatTile* m_sections;
    StatTile* m_words;
    QWidget* m_chipBox;
    ui::FlowLayout* m_chips;
};

} // namespace penmark::hub
