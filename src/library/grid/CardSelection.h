#pragma once

#include "library/grid/SelectionHolder.h"

#include <functional>
#include <optional>
#include <QHash>
#include <QStringList>

// What every card grid selects by: the ids of its cards in display order,
// the selected ones, and the card a Shift range starts from. Both the books'
// grid and the sections' grid keep their selection in one of these, so a
// click, a Shift range and select all mean the same everywhere.
namespace penmark::grid {

class CardSelection {
public:
    // The ids of the cards in display order; indices refer to them. The
    // anchor goes when its card does; the selected ids stay (see prune).
    void setItemIds(const QStringList& ids);
    const QStringList& itemIds() const { return m_items; }
    bool isItem(const QString& id) const { return m_indexOf.contains(id); }
    // Cards that can never be selected; every card can by default.
    void setSelectable(std::function<bool(const QString&)> selectable) {
        m_selectable = std::move(selectable);
    }
    bool isSelectable(const QString& id) const { return !m_selectable || m_selectable(id); }

    // The click rule: with Shift held and an anchor, the range from the
    // anchor to the index is added (nothing removed); otherwise the id is
    // added or removed. The anchor becomes the clicked card; deselecting the
    // last one drops it.
    void click(int index, const QString& id, bool select, bool shiftHeld);
    // The id selected, and the anchor when it is a card (a long press).
    void add(const QString& id);
    // Every selectable card, also those the grid has not shown yet.
    void selectAll();
    // Nothing selected, no anchor.
    void clear();
    // Taken from the holder; the anchor stays.
    void setSelected(const IdSet& ids) { m_selected = ids; }
    // Drops the selected ids that are no longer cards; gives whether any was.
    bool prune();

    const IdSet& selected() const { return m_selected; }
    std::optional<QString> anchorId() const { return m_anchor; }
    std::optional<int> anchorIndex() const;

private:
    QStringList m_items;
    QHash<QString, int> m_indexOf;
    std::function<bool(const QString&)> m_selectable;
    IdSet m_selected;
    std::optional<QString> m_anchor;
};

} // namespace penmark::grid
