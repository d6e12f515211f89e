/*
 * Keeps a selection as an ordered set of ids and tells watchers when it changes. IdSet holds its
 * ids in a list for the order and in a hash set for fast lookup, and its writers must keep the two
 * in step. SelectionHolder's setters store the new value before they emit, so a slot already reads
 * the new state.
 */
#include "library/grid/SelectionHolder.h"

namespace penmark::grid {

IdSet::IdSet(const QStringList& ids) {
    m_order.reserve(ids.size());
    m_members.reserve(ids.size());
    for (const QString& id : ids) insert(id);
}

bool IdSet::insert(const QString& id) {
    const qsizetype before = m_members.size();
    m_members.insert(id);
    if (m_members.size() == before) return false;
    m_order.append(id);
    return true;
}

bool IdSet::remove(const QString& id) {
    if (!m_members.remove(id)) return false;
    m_order.removeOne(id);
    return true;
}

// When no id matches, neither container is written, so copies that share their data go on sharing
// it.
QStringList IdSet::removeIf(const std::function<bool(const QString&)>& drop) {
    QStringList removed;
    QStringList kept;
    for (const QString& id : std::as_const(m_order)) {
        if (drop(id)) removed << id;
        else kept << id;
    }
    if (removed.isEmpty()) return removed;
    for (const QString& id : std::as_const(removed)) m_members.remove(id);
    m_order = kept;
    return removed;
}

void IdSet::clear() {
    m_order.clear();
    m_members.clear();
}

void SelectionHolder::setSelectionMode(bool on) {
    if (m_mode == on) return;
    m_mode = on;
    emit selectionModeChanged(on);
}

void SelectionHolder::setSelectedCount(int count) {
    if (m_count == count) return;
    m_count = count;
    emit selectedCountChanged(count);
}

void SelectionHolder::setSelectedIds(const IdSet& ids) {
    if (m_ids == ids) return;
    m_ids = ids;
    emit selectedIdsChanged();
}

} // namespace penmark::grid
