#include "library/common/SelectedBooks.h"

#include "app/hub/HubPagesOps.h"
#include "app/hub/HubProviders.h"
#include "app/hub/LibraryViewRules.h"
#include "app/notices/Notices.h"
#include "app/state/Providers.h"
#include "library/common/OpenContent.h"
#include "library/grid/BookMenus.h"
#include "library/grid/SelectionHolder.h"

#include <QPointer>
#include <QWidget>

namespace penmark::library {

namespace {
void tell(QWidget* view, const std::exception& e) {
    if (isMounted(view)) showMessage(view, errorText(e));
}
void leave(grid::SelectionHolder* holder) {
    if (holder && holder->leaveSelectionMode) holder->leaveSelectionMode();
}
} // namespace

void changeStatusOfBooks(QWidget* view, state::Container& c, grid::SelectionHolder* holder, const QStringList& ids) {
    if (ids.isEmpty()) return;
    QPointer<QWidget> self(view);
    QPointer<grid::SelectionHolder> h(holder);
    ContentHubNotifier& hub = c.read(state::contentHubProvider);
    const auto mounted = [self] { return self && isMounted(self); };
    const auto ask = [self](int count, const ContentHubNotifier::StatusAnswer& answer) {
        askStatus(
            count,
            [self](const ContentHubNotifier::StatusAnswer& answer) {
                grid::chooseFromList(self, QStringLiteral("Change Status"), grid::statusChoices(),
                                     QStringLiteral("Apply"), [answer](const std::optional<QString>& key) {
                                         answer(key ? std::optional(writingStatusFromKey(*key)) : std::nullopt);
                                     });
            },
            answer);
    };
    try {
        hub.changeStatusFlow(mounted, ask, ids)
            .then(view, [h] { leave(h); })
            .onFailed(view, [self](const std::exception& e) { tell(self, e); });
    } catch (const std::exception& e) {
        tell(view, e);
    }
}

void moveBooks(QWidget* view, state::Container& c, const QStringList& ids) {
    if (ids.isEmpty()) return;
    ContentHubNotifier& hub = c.read(state::contentHubProvider);
    const ContentHubState& s = hub.state();
    const auto pages = c.value(state::hubPagesProvider).dataOr();
    grid::MoveContext context{s.orderedSections, s.sectionTitles, s.sectionPageMapping,
                              pages ? state::pageTitlesById(*pages) : TextMap()};
    QPointer<QWidget> self(view);
    grid::chooseFromList(view, QStringLiteral("Move to Section"), grid::sectionChoices(context, QString()),
                         QStringLiteral("Move"), [self, &hub, ids](const std::optional<QString>& target) {
                             if (!target || !self || !isMounted(self)) return;
                             try {
                                 hub.bulkMoveContent(ids, *target);
                             } catch (const std::exception& e) {
                                 tell(self, e);
                             }
                         });
}

void deleteBooks(QWidget* view, state::Container& c, grid::SelectionHolder* holder, const QStringList& ids) {
    if (ids.isEmpty()) return;
    QPointer<QWidget> self(view);
    QPointer<grid::SelectionHolder> h(holder);
    ContentHubNotifier& hub = c.read(state::contentHubProvider);
    showConfirmDialog(QStringLiteral("Delete"), view, deleteBooksQuestion(ids.size()), kDeleteBooksTitle,
                      [self, h, &hub, ids](bool confirmed) {
                          if (!confirmed || !self || !isMounted(self)) return;
                          leave(h);
                          try {
                              hub.deleteContents(ids);
                          } catch (const std::exception& e) {
                              tell(self, e);
                          }
                      });
}

} // namespace penmark::library
