/*
 * Holds an editable list of shortcuts for a view and lets its rows be dragged to new places. Each
 * change goes through the Qt model signals first and emits listChanged last, so a listener finds
 * the finished list. A drag carries just a row number, which mimeData writes and dropMimeData
 * reads back and hands to move.
 */
#include "library/shortcuts/ShortcutListModel.h"

#include "app/shortcuts/Shortcuts.h"

#include <QMimeData>
#include <QSize>

namespace penmark::library {

namespace {
// Drops that lack this format are refused, so dragged text or files cannot land in the list.
const QString kMime = QStringLiteral("application/x-penmark-shortcut-row");
}

ShortcutListModel::ShortcutListModel(QList<ShortcutItem> items, QObject* parent)
    : QAbstractListModel(parent), m_items(std::move(items)) {}

// The new order is worked out on a copy, and a drop that changes nothing emits nothing. The reset
// makes a view drop its selection and the widgets set on its rows, so the listener to listChanged
// has to put the tiles back.
void ShortcutListModel::move(int from, int to) {
    QList<ShortcutItem> next = shortcuts::reorderShortcuts(m_items, from, to);
    if (next == m_items) return;
    beginResetModel();
    m_items = std::move(next);
    endResetModel();
    emit listChanged();
}

// Rows out of range are ignored without a signal, here and in remove, so the -1 of a failed lookup
// does no harm.
void ShortcutListModel::replace(int row, const ShortcutItem& item) {
    if (row < 0 || row >= m_items.size()) return;
    m_items[row] = item;
    emit dataChanged(index(row), index(row));
    emit listChanged();
}

void ShortcutListModel::remove(int row) {
    if (row < 0 || row >= m_items.size()) return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
    emit listChanged();
}

void ShortcutListModel::append(const ShortcutItem& item) {
    // The range is given before the item goes in: with three items the new row is 3, both first
    // and last.
    beginInsertRows({}, int(m_items.size()), int(m_items.size()));
    m_items << item;
    endInsertRows();
    emit listChanged();
}

QStringList ShortcutListModel::ids() const {
    QStringList out;
    for (const ShortcutItem& s : m_items) out << s.id;
    return out;
}

// A row has no children: counting rows under a valid parent would turn the list into a tree.
int ShortcutListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

// The display role falls through to the empty default, as the tiles laid over the rows show the
// texts.
QVariant ShortcutListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) return {};
    const ShortcutItem& s = m_items[index.row()];
    switch (role) {
    case Qt::AccessibleTextRole: return s.label;
    case Qt::ToolTipRole: return s.url;
    case kIdRole: return s.id;
    // Room for the tile: the icon, the label and two lines of address.
    case Qt::SizeHintRole: return QSize(0, kRowHeight);
    default: return {};
    }
}

Qt::ItemFlags ShortcutListModel::flags(const QModelIndex& index) const {
    // Drops land between rows, never on one.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ShortcutListModel::mimeTypes() const { return {kMime}; }

QMimeData* ShortcutListModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    // Takes the first index alone, written as text: row 2 travels as "2". The number holds only
    // while the list keeps its order during the drag.
    data->setData(kMime, QByteArray::number(indexes.first().row()));
    return data;
}

bool ShortcutListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                     const QModelIndex& parent) {
    if (action != Qt::MoveAction || !data || !data->hasFormat(kMime)) return false;
    bool ok = false;
    const int from = data->data(kMime).toInt(&ok);
    if (!ok) return false;
    // Between rows the view gives the row to insert before. On a row it gives -1 and that row as
    // parent; in the empty space both are unset, and with three rows the target becomes 3, the
    // end.
    int to = row >= 0 ? row : parent.isValid() ? parent.row() : int(m_items.size());
    move(from, to);
    // The move is done here: the view must not remove the dragged row.
    return false;
}

} // namespace penmark::library
