/*
 * Holds the full list of items but reports only the first m_visible of them as rows, so views
 * build cards in steps. fetchMore raises that count and leaves the model loading until
 * finishLoadingMore is called, which lets the next step begin. New items either reset the rows or
 * refresh the ones that changed, depending on whether the ids and their order are the same.
 * m_rowOf maps ids to places and has to be rebuilt whenever the order changes.
 */
#include "library/grid/ContentGridModel.h"

#include "data/log/Log.h"

#include <algorithm>

namespace penmark::grid {

ContentGridModel::ContentGridModel(QObject* parent) : QAbstractListModel(parent) {}

// Covers the items not shown yet as well. For a, b, a the loop writes a at 2, b at 1 and then a at
// 0, which is the place that stays.
void ContentGridModel::reindex() {
    m_rowOf.clear();
    m_rowOf.reserve(m_items.size());
    // A repeated id is found at its first place.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) m_rowOf.insert(m_items[i].id, int(i));
}

// The same ids in the same order keep the rows, and with them the scroll position; anything else
// is a reset. The shown count is left as it was in both cases.
void ContentGridModel::setItems(const QList<ContentItem>& items) {
    bool sameIds = items.size() == m_items.size();
    for (qsizetype i = 0; sameIds && i < items.size(); ++i) sameIds = items[i].id == m_items[i].id;
    if (!sameIds) {
        // Views fetch more from inside the reset's notifications when the
        // scroll range collapses; no step is taken until the reset is over.
        m_changing = true;
        beginResetModel();
        m_items = items;
        reindex();
        endResetModel();
        m_changing = false;
        emit rowsBuilt(rowCount());
        return;
    }
    // Rows not shown yet are replaced without a signal, as no view has them. The index stays right
    // because the ids have not moved.
    const int shown = rowCount();
    QList<int> changed;
    for (int i = 0; i < shown; ++i)
        if (!(items[i] == m_items[i])) changed << i;
    m_items = items;
    refreshRows(changed);
}

QStringList ContentGridModel::itemIds() const {
    QStringList ids;
    ids.reserve(m_items.size());
    for (const ContentItem& item : m_items) ids << item.id;
    return ids;
}

// Gives -1 for an unknown id and for one that is not shown yet: with 80 of 200 items shown, the
// item at place 120 has no row.
int ContentGridModel::rowOf(const QString& id) const {
    const int row = m_rowOf.value(id, -1);
    return row < rowCount() ? row : -1;
}

// The painted frame and the fallback timer may both call this; the first call ends the step and
// the second finds nothing to do.
void ContentGridModel::finishLoadingMore() {
    if (!m_loadingMore) return;
    m_loadingMore = false;
    emit loadingMoreChanged(false);
}

// Rows 5, 2, 3, 3, 9 are sorted and sent as 2-3, 5 and 9, with the repeated 3 skipped. The caller
// must pass valid rows, since -1 is not filtered out here.
void ContentGridModel::refreshRows(const QList<int>& rows) {
    if (rows.isEmpty()) return;
    // Runs of neighbouring rows go as one range.
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    int first = sorted.first(), last = first;
    const auto flush = [&] {
        emit dataChanged(index(first), index(last));
        emit rowsBuilt(last - first + 1);
    };
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        if (sorted[i] == last) continue;
        if (sorted[i] == last + 1) {
            last = sorted[i];
            continue;
        }
        flush();
        first = last = sorted[i];
    }
    // The loop sends a run when the next one begins, so the last run is still waiting here.
    flush();
}

void ContentGridModel::refreshAll() {
    if (rowCount() == 0) return;
    emit dataChanged(index(0), index(rowCount() - 1));
    emit rowsBuilt(rowCount());
}

// The shown count can be larger than a short list, so the smaller of the two is used.
int ContentGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(std::min<qsizetype>(m_visible, m_items.size()));
}

QVariant ContentGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const ContentItem& item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return item.title;
    case IdRole: return item.id;
    case CoverPathRole: return item.coverPath ? QVariant(*item.coverPath) : QVariant();
    case StatusRole: return writingStatusKey(item.status);
    case SummaryRole: return item.summary ? QVariant(*item.summary) : QVariant();
    default: return {};
    }
}

Qt::ItemFlags ContentGridModel::flags(const QModelIndex& index) const {
    // Books are dropped between books (or at the end), never onto one.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

bool ContentGridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_loadingMore && !m_changing && m_visible < m_items.size();
}

// With 200 items, 80 shown and a batch of 80, this adds rows 80 to 159 and the next step rows 160
// to 199. The items are already in m_items, so only the count changes.
void ContentGridModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    const int from = rowCount();
    const int to = int(std::min<qsizetype>(qsizetype(m_visible) + kBatch, m_items.size()));
    // Set before the insertion, so a view that asks for more from inside its notifications is
    // turned down.
    m_loadingMore = true;
    if (m_items.size() > kLogThreshold)
        logDebug(QStringLiteral("Virtual scroll: Loading items %1-%2 of %3").arg(from).arg(to).arg(m_items.size()),
                 QStringLiteral("Performance"));
    m_changing = true;
    beginInsertRows({}, from, to - 1);
    m_visible = to;
    endInsertRows();
    m_changing = false;
    emit loadingMoreChanged(true);
    emit rowsBuilt(to - from);
}

bool ContentGridModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                const QModelIndex& destinationParent, int destinationChild) {
    const int shown = rowCount();
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1) return false;
    if (sourceRow < 0 || sourceRow >= shown || destinationChild < 0 || destinationChild > shown) return false;
    // Before itself or right after itself is no move.
    if (destinationChild == sourceRow || destinationChild == sourceRow + 1) return false;
    if (!beginMoveRows({}, sourceRow, sourceRow, {}, destinationChild)) return false;
    // The destination is counted before the row is taken out. Moving row 1 in front of row 4
    // leaves it at 3, while moving row 4 in front of row 1 leaves it at 1.
    const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    m_changing = true;
    m_items.move(sourceRow, to);
    reindex();
    endMoveRows();
    m_changing = false;
    // Sent after the move is complete, with the card's final place, so listeners see the new
    // order.
    emit rowMoved(sourceRow, to);
    return true;
}

} // namespace penmark::grid
