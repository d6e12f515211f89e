#include "data/hub/HubPageStore.h"

#include "data/hub/HubIds.h"

namespace penmark {

QList<HubPageModel> HubPageStore::listPages() const {
    QList<HubPageModel> out;
    for (const HubPagesTableData& row :
         m_db.selectRows<HubPagesTableData>("ORDER BY order_index ASC, created_at ASC, rowid ASC"))
        out << HubPageModel::fromRow(row);
    return out;
}

void HubPageStore::ensureDefaultPage() const {
    HubPagesTableCompanion page;
    page.id = kDefaultPageId;
    page.title = kDefaultPageTitle;
    page.orderIndex = qint64(0);
    // A default page that exists already (under another order) stays as it is.
    m_db.insert(page, InsertMode::ignore);
}

} // namespace penmark
