#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// The selection a library view shares with its selection bar and its keys:
// whether selection mode is on, how many books are selected and which. The
// view that shows the selectable items installs the three actions.
namespace penmark::grid {

// A set of ids that keeps the order they were added in. Copies share their
// data until one of them is written, so publishing 100,000 ids is cheap.
class IdSet {
public:
    IdSet() = default;
    explicit IdSet(const QStringList& ids);

    bool contains(const QString& id) const { return m_members.contains(id); }
    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }
    // In the order they were added.
    const QStringList& ids() const { return m_order; }
    const QSet<QString>& members() const { return m_members; }

    bool insert(const QString& id);
    bool remove(const QString& id);
    // Removes every id the predicate names; gives the removed ids in order.
    QStringList removeIf(const std::function<bool(const QString&)>& drop);
    void clear();

    bool operator==(const IdSet& other) const { return m_order == other.m_order; }

private:
    QStringList m_order;
    QSet<QString> m_members;
};

class SelectionHolder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool selectionMode() const { return m_mode; }
    int selectedCount() const { return m_count; }
    const IdSet& selectedIds() const { return m_ids; }

    // Each tells its watchers only of a real change.
    void setSelectionMode(bool on);
    void setSelectedCount(int count);
    void setSelectedIds(const IdSet& ids);

    // Installed by the grid that shows the items; empty otherwise.
    std::function<void()> leaveSelectionMode;
    std::function<void()> selectAll;
    std::function<void()> deselectAll;
    // Who installed them.
    const QObject* actionsOwner = nullptr;

signals:
    void selectionModeChanged(bool on);
    void selectedCountChanged(int count);
    void selectedIdsChanged();

private:
    bool m_mode = false;
    int m_count = 0;
    IdSet m_ids;
};

} // namespace penmark::grid
