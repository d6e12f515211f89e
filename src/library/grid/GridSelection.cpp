/*
 * Clicks and commands first change the local set of ids and the mode flag; publish then copies
 * both into the shared holder, at once, after a short debounce or through the event queue.
 * followHolder runs the other way: it takes over the holder's flag and publishes nothing back.
 * install lends the holder callbacks into this object, and uninstall takes them out while this
 * object still owns them.
 */
#include "library/grid/GridSelection.h"

namespace penmark::grid {

GridSelection::GridSelection(SelectionHolder* holder, QObject* parent) : QObject(parent), m_holder(holder) {
    m_publishTimer.setSingleShot(true);
    m_publishTimer.setInterval(kDebounceMs);
    // An immediate or queued apply may run while the timer is still counting. It clears the
    // pending flag, so the later tick publishes nothing twice.
    connect(&m_publishTimer, &QTimer::timeout, this, [this] {
        if (m_publishPending) apply();
    });
}

// Nothing is published here, so the holder keeps the ids it was last given. The callbacks must go,
// because they capture this object.
GridSelection::~GridSelection() {
    m_publishTimer.stop();
    m_publishPending = false;
    m_cards.clear();
    uninstall();
}

void GridSelection::setItemIds(const QStringList& ids) { m_cards.setItemIds(ids); }

// The new ids go in first, since both the empty check and the pruning read them.
void GridSelection::setItems(const QStringList& ids) {
    setItemIds(ids);
    if (m_mode && m_cards.itemIds().isEmpty()) leaveSelectionMode();
    else if (m_mode && !m_cards.selected().isEmpty()) pruneSelection();
}

void GridSelection::clickAt(int index, const QString& id, bool select, bool shiftHeld) {
    m_cards.click(index, id, select, shiftHeld);
    publish(Timing::debounced);
}

void GridSelection::checkboxChanged(int index, const QString& id, std::optional<bool> value, bool shiftHeld) {
    clickAt(index, id, value.value_or(false), shiftHeld);
}

// The wanted state is the opposite of the present one: a selected card passes false, an unselected
// one true.
void GridSelection::tapInSelectionMode(int index, const QString& id, bool shiftHeld) {
    clickAt(index, id, !m_cards.selected().contains(id), shiftHeld);
}

void GridSelection::longPress(const QString& id) {
    m_mode = true;
    m_cards.add(id);
    publish(Timing::afterFrame);
}

void GridSelection::leaveSelectionMode() {
    m_mode = false;
    m_cards.clear();
    publish(Timing::now);
}

void GridSelection::selectAll() {
    m_cards.selectAll();
    publish(Timing::now);
}

void GridSelection::deselectAll() {
    m_cards.clear();
    m_mode = true;
    publish(Timing::now);
}

// A true result also covers a change of mode alone: with the flag on and m_mode off, the mode
// turns on and the ids stay. With the flag off and two ids selected, the set is emptied and the
// result is true even if m_mode was already off.
bool GridSelection::followHolder() {
    if (!m_holder) return false;
    const bool flag = m_holder->selectionMode();
    bool changed = false;
    if (!flag && !m_cards.selected().isEmpty()) {
        m_cards.clear();
        changed = true;
    }
    if (flag == m_mode) return changed;
    m_mode = flag;
    if (!flag) m_cards.clear();
    return true;
}

bool GridSelection::pruneSelection() {
    if (!m_cards.prune()) return false;
    if (m_cards.selected().isEmpty()) {
        m_mode = false;
        m_cards.clear();
    }
    publish(Timing::afterFrame);
    return true;
}

void GridSelection::publish(Timing timing) {
    switch (timing) {
    case Timing::debounced:
        m_publishPending = true;
        // Starting a running timer restarts it, so clicks at 0 and 10 ms give one publication at
        // about 26 ms.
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
    // The mode goes last, so that a bar opened by the mode signal reads the count and ids already
    // written.
    m_holder->setSelectedCount(int(m_cards.selected().size()));
    m_holder->setSelectedIds(m_cards.selected());
    m_holder->setSelectionMode(m_mode);
}

void GridSelection::install() {
    if (!m_holder) return;
    // A later install replaces the actions of an earlier grid, and the owner mark lets uninstall
    // tell whose they are.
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
