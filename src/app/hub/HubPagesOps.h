#pragma once

#include "app/state/Providers.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Small operations on the hub pages state.
namespace penmark::state {

// A new state with the given pages and current page, each kept from the old
// state when not given.
inline HubPagesState copyHubPagesState(const HubPagesState& s, const std::optional<QList<HubPageModel>>& pages = {},
                                       const std::optional<QString>& currentPageId = {}) {
    return {pages.value_or(s.pages), currentPageId.value_or(s.currentPageId)};
}

// Page id -> page title.
inline QHash<QString, QString> pageTitlesById(const HubPagesState& s) {
    QHash<QString, QString> out;
    for (const HubPageModel& p : s.pages) out.insert(p.id, p.title);
    return out;
}

} // namespace penmark::state
