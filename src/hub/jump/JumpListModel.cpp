/*
 * Presents a list of entries as a flat, read-only model that is replaced as a whole.
 */
#include "hub/jump/JumpListModel.h"

namespace penmark::hub {

void JumpListModel::setEntries(const QList<JumpEntry>& entries) {
    // An unchanged list causes no reset, so an attached view keeps its selection and scroll
    // position.
    if (entries == m_entries) return;
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

int JumpListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

QVariant JumpListModel::data(const QModelIndex& index, int role) const {
    // Turns away invalid indexes, rows out of range and indexes of another model before the
    // lookup.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const JumpEntry& e = m_entries.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return e.title;
    if (role == Qt::UserRole) return e.sectionId;
    return {};
}

} // namespace penmark::hub
