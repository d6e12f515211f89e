#include "library/grid/GridSelection.h"

#include <algorithm>

namespace penmark::grid {

GridSelection::GridSelection(SelectionHolder* holder, QObject* parent) : QObject(parent), m_holder(holder) {
    m_publishTimer.setSingleShot(true);
    m_publishTimer.setInterval(kDebounceMs);
    connect(&m_publishTimer, &QTimer::timeout, this, [this] {
        if (m_publishPending) apply();
    });
}

GridSelection::~GridSelection() {
    m_publishTimer.stop();
    m_publishPending = false;
    m_selected.clear();
    uninstall();
}

void GridSelection::setItemIds(const QStringList& ids) {
    m_items = ids;
    m_indexOf.clear();
    m_indexOf.reserve(ids.size());
    // A repeated id stands at its first place.
    for (qsizetype i = ids.size() - 1; i >= 0; --i) m_indexOf.insert(ids[i], int(i));
    dropAnchorIfGone();
}

void GridSelection::setItems(const QStringList& ids) {
    setItemIds(ids);
    if (m_mode && m_items.isEmpty()) leaveSelectionMode();
    else if (m_mode && !m_selected.isEmpty()) pruneSelection();
}

std::optional<int> GridSelection::anchorIndex() const {
    if (!m_anchor) return std::nullopt;
    const auto it = m_indexOf.constFind(*m_anchor);
    if (it == m_indexOf.constEnd()) return std::nullopt;
    return *it;
}

void GridSelection::dropAnchorIfGone() {
    if (m_anchor && !m_indexOf.contains(*m_anchor)) m_anchor.reset();
}

void GridSelection::clickAt(int index, const QString& id, bool select, bool shiftHeld) {
    const std::optional<int> anchor = shiftHeld ? anchorIndex() : std::nullopt;
    if (anchor) {
        const int from = std::max(0, std::min(*anchor, index));
        const int to = std::max(*anchor, index);
        for (int i = from; i <= to && i < m_items.size(); ++i) m_selected.insert(m_items[i]);
        m_anchor = id;
    } else if (select) {
        m_selected.insert(id);
        m_anchor = id;
    } else {
        m_selected.remove(id);
        m_anchor = id;
        if (m_selected.isEmpty()) m_anchor.reset();
    }
    publish(Timing::debounced);
}

void GridSelection::checkboxChanged(int index, const QString& id, std::optional<bool> value, bool shiftHeld) {
    clickAt(index, id, value.value_or(false), shiftHeld);
}

void GridSelection::tapInSelectionMode(int index, const QString& id, bool shiftHeld) {
    clickAt(index, id, !m_selected.contains(id), shiftHeld);
}

void GridSelection::longPress(const QString& id) {
    m_mode = true;
    m_selected.insert(id);
    if (m_indexOf.contains(id)) m_anchor = id;
    publish(Timing::afterFrame);
}

void GridSelection::leaveSelectionMode() {
    m_mode = false;
    m_selected.clear();
    m_anchor.reset();
    publish(Timing::now);
}

void GridSelection::selectAll() {
    m_selected = IdSet(m_items);
    publish(Timing::now);
}

void GridSelection::deselectAll() {
    m_selected.clear();
    m_anchor.reset();
    m_mode = true;
    publish(Timing::now);
}

bool GridSelection::followHolder() {
    if (!m_holder) return false;
    const bool flag = m_holder->selectionMode();
    bool changed = false;
    if (!flag && !m_selected.isEmpty()) {
        m_selected.clear();
        m_anchor.reset();
        changed = true;
    }
    if (flag == m_mode) return changed;
    m_mode = flag;
    if (!flag) {
        m_selected.clear();
        m_anchor.reset();
    }
    return true;
}

bool GridSelection::pruneSelection() {
    if (m_selected.isEmpty()) return false;
    const QStringList removed = m_selected.removeIf([this](const QString& id) { return !m_indexOf.contains(id); });
    if (removed.isEmpty()) return false;
    if (m_selected.isEmpty()) {
        m_mode = false;
        m_anchor.reset();
    }
    publish(Timing::afterFrame);
    return true;
}

void GridSelection::publish(Timing timing) {
    switch (timing) {
    case Timing::debounced:
        m_publishPending = true;
        m_publishTimer.start();
        return;
    case Timing::afterFrame:
        // The queued call runs once the current event, and the paint it
        // asked for, have been handled.
        QMetaObject::invokeMethod(this, &GridSelection::apply, Qt::QueuedConnection);
        return;
    case Timing::now: apply(); return;
    }
}

void GridSelection::apply() {
    m_publishPending = false;
    if (!m_holder) return;
    m_holder->setSelectedCount(int(m_selected.size()));
    m_holder->setSelectedIds(m_selected);
    m_holder->setSelectionMode(m_mode);
}

void GridSelection::install() {
    if (!m_holder) return;
    m_holder->actionsOwner = this;
    m_holder->leaveSelectionMode = [this] { leaveSelectionMode(); };
    m_holder->selectAll = [this] { selectAll(); };
    m_holder->deselectAll = [this] { deselectAll(); };
}

void GridSelection::uninstall() {
    // A grid that came later keeps the actions it installed.
    if (!m_holder || m_holder->actionsOwner != this) return;
    m_holder->actionsOwner = nullptr;
    m_holder->leaveSelectionMode = nullptr;
    m_holder->selectAll = nullptr;
    m_holder->deselectAll = nullptr;
}

} // namespace penmark::grid
