#include "data/hub/HubPageStore.h"

namespace penmark {

QList<HubPageModel> HubPageStore::listPages() const {
    QList<HubPageModel> out;
    for (const HubPagesTableData& row : m_db.selectRows<HubPagesTableData>("ORDER BY order_index ASC"))
        out << HubPageModel::fromRow(row);
    return out;
}

} // namespace penmark
