#pragma once

#include "library/grid/CardSelection.h"
#include "library/grid/SelectionHolder.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <optional>

// The selection of the cards of one grid: the working set of selected ids,
// selection mode, and the anchor of a Shift range. It publishes into the
// view's SelectionHolder, which the bar and every card follow.
namespace penmark::grid {

class GridSelection : public QObject {
    Q_OBJECT
public:
    enum class Timing { afterFrame, debounced, now };
    static constexpr int kDebounceMs = 16;

    explicit GridSelection(SelectionHolder* holder, QObject* parent = nullptr);
    // Cancels a waiting publication, empties the set and takes the actions
    // out of the holder.
    ~GridSelection() override;

    // The ids of the grid's items in display order; indices refer to them.
    void setItemIds(const QStringList& ids);
    // A new item list from the host: an empty list ends selection mode, and
    // ids that are gone leave the selection.
    void setItems(const QStringList& ids);
    const QStringList& itemIds() const { return m_cards.itemIds(); }

    // The click rule: with Shift held and an anchor, the range from the
    // anchor to the index is added (nothing removed); otherwise the id is
    // added or removed. The anchor becomes the clicked card.
    void clickAt(int index, const QString& id, bool select, bool shiftHeld);
    // The card's tick box; none counts as off.
    void checkboxChanged(int index, const QString& id, std::optional<bool> value, bool shiftHeld);
    void tapInSelectionMode(int index, const QString& id, bool shiftHeld);
    // Selection mode on with the id selected.
    void longPress(const QString& id);

    void leaveSelectionMode();
    // Every item, also those the grid has not shown yet; the mode stays.
    void selectAll();
    // Nothing selected, selection mode on (the bar stays).
    void deselectAll();

    // The holder's flag changed: follows it. Gives whether the selection
    // changed.
    bool followHolder();
    // Drops the selected ids that are no longer items. With nothing left
    // selected, selection mode ends. Gives whether something was dropped.
    bool pruneSelection();

    void publish(Timing timing = Timing::afterFrame);
    bool publishPending() const { return m_publishPending; }

    bool selectionMode() const { return m_mode; }
    const IdSet& selectedIds() const { return m_cards.selected(); }
    // The card a Shift range starts from, while it is an item.
    std::optional<QString> anchorId() const { return m_cards.anchorId(); }
    std::optional<int> anchorIndex() const { return m_cards.anchorIndex(); }

    // Puts leaveSelectionMode, selectAll and deselectAll into the holder;
    // uninstall sets them to none.
    void install();
    void uninstall();

    SelectionHolder* holder() const { return m_holder; }

private:
    void apply();

    QPointer<SelectionHolder> m_holder;
    CardSelection m_cards;
    bool m_mode = false;
    bool m_publishPending = false;
    QTimer m_publishTimer;
};

} // namespace penmark::grid
