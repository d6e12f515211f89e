/*
 * Keeps the selected ids apart from the list of cards, so that a selection outlasts a change of
 * the list until prune() is called. m_indexOf maps each id to its place and answers both
 * membership and the anchor's position. After a change of cards setItemIds() has to come before
 * prune(), which measures against that index.
 */
#include "library/grid/CardSelection.h"

#include <algorithm>

namespace penmark::grid {

void CardSelection::setItemIds(const QStringList& ids) {
    m_items = ids;
    m_indexOf.clear();
    // The index is filled from the back, so a later insert overwrites with a smaller place: for a,
    // b, a the id a ends at 0.
    m_indexOf.reserve(ids.size());
    // A repeated id stands at its first place.
    for (qsizetype i = ids.size() - 1; i >= 0; --i)
        m_indexOf.insert(ids[i], int(i));
    if (m_anchor && !m_indexOf.contains(*m_anchor)) m_anchor.reset();
}

std::optional<int> CardSelection::anchorIndex() const {
    if (!m_anchor) return std::nullopt;
    const auto it = m_indexOf.constFind(*m_anchor);
    if (it == m_indexOf.constEnd()) return std::nullopt;
    return *it;
}

void CardSelection::click(int index, const QString& id, bool select, bool shiftHeld) {
    const std::optional<int> anchor = shiftHeld ? anchorIndex() : std::nullopt;
    if (anchor) {
        // The range works in both directions: anchor 5 and a click at 2 add cards 2 to 5. The
        // bounds keep an index outside the list from reaching past m_items.
        const int from = std::max(0, std::min(*anchor, index));
        const int to = std::max(*anchor, index);
        for (int i = from; i <= to && i < m_items.size(); ++i)
            if (isSelectable(m_items[i])) m_selected.insert(m_items[i]);
        m_anchor = id;
    } else if (select) {
        m_selected.insert(id);
        m_anchor = id;
    } else {
        m_selected.remove(id);
        m_anchor = id;
        // With nothing selected a later Shift click has no start, so it acts as a plain click.
        if (m_selected.isEmpty()) m_anchor.reset();
    }
}

void CardSelection::add(const QString& id) {
    m_selected.insert(id);
    if (m_indexOf.contains(id)) m_anchor = id;
}

void CardSelection::selectAll() {
    if (!m_selectable) {
        // The selection is replaced, not extended, so ids that are no longer cards drop out here
        // too.
        m_selected = IdSet(m_items);
        return;
    }
    QStringList ids;
    for (const QString& id : std::as_const(m_items))
        if (m_selectable(id)) ids << id;
    m_selected = IdSet(ids);
}

void CardSelection::clear() {
    m_selected.clear();
    m_anchor.reset();
}

bool CardSelection::prune() {
    if (m_selected.isEmpty()) return false;
    return !m_selected.removeIf([this](const QString& id) { return !m_indexOf.contains(id); })
                .isEmpty();
}

} // namespace penmark::grid
