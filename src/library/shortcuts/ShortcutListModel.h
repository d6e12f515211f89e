#pragma once

#include "data/records/ResultRecords.h"

#include <QAbstractListModel>

namespace penmark::library {

// The editor's working list, one row per shortcut (keyed by its id), rows
// dragged to a new place within the list.
class ShortcutListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kIdRole = Qt::UserRole + 1;
    static constexpr int kRowHeight = 72;

    explicit ShortcutListModel(QList<ShortcutItem> items, QObject* parent = nullptr);
    const QList<ShortcutItem>& items() const { return m_items; }

    // A drag from row from, dropped before row to (as a view reports it).
    void move(int from, int to);
    void replace(int row, const ShortcutItem& item);
    void remove(int row);
    void append(const ShortcutItem& item);
    QStringList ids() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // The rows changed (the view rebuilds its tiles).
    void listChanged();

private:
    QList<ShortcutItem> m_items;
};

} // namespace penmark::library
