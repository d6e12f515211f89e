#pragma once

#include "data/records/LibraryRecords.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

// The books of one grid as an item model: one row per shown book, id first.
// Only a prefix of the list is shown, 80 rows at first and 80 more at each
// fetchMore, so a section of thousands of books starts small.
namespace penmark::grid {

class ContentGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, CoverPathRole, StatusRole, SummaryRole };
    static constexpr int kBatch = 80;
    // Lists longer than this log each step to the developer log.
    static constexpr int kLogThreshold = 500;

    explicit ContentGridModel(QObject* parent = nullptr);

    // The host's new list. The shown count stays (within the new length).
    // The same ids in the same order only refresh the rows that changed.
    void setItems(const QList<ContentItem>& items);
    const QList<ContentItem>& items() const { return m_items; }
    QStringList itemIds() const;
    const ContentItem& itemAt(int row) const { return m_items.at(row); }
    // The row of the id, or -1 when it is not shown.
    int rowOf(const QString& id) const;

    int visibleCount() const { return m_visible; }
    // A step is under way: set by fetchMore, cleared by finishLoadingMore
    // once the new rows have been drawn. No further step is taken meanwhile.
    bool loadingMore() const { return m_loadingMore; }
    void finishLoadingMore();

    // Tells the view the rows need drawing again (their selection or hover).
    void refreshRows(const QList<int>& rows);
    void refreshAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    // One row at a time, inside the shown rows; reports the move with the
    // old and the new index of the book in the list.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;

signals:
    void rowMoved(int from, int to);
    void loadingMoreChanged(bool on);
    // Rows were made or made again, for the build monitor.
    void rowsBuilt(int count);

private:
    void reindex();

    QList<ContentItem> m_items;
    QHash<QString, int> m_rowOf;
    int m_visible = kBatch;
    bool m_loadingMore = false;
    bool m_changing = false;
};

} // namespace penmark::grid
