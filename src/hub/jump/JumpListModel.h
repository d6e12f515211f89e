#pragma once

#include "app/hub/LibraryViewRules.h"

#include <QAbstractListModel>

// The rows of the jump list: one per section offered, its title shown and
// its id under Qt::UserRole.
namespace penmark::hub {

class JumpListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QList<JumpEntry>& entries);
    const QList<JumpEntry>& entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<JumpEntry> m_entries;
};

} // namespace penmark::hub
