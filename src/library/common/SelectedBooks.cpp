#include "library/common/SelectedBooks.h"

#include "app/hub/HubPagesOps.h"
#include "app/hub/HubProviders.h"
#include "app/hub/LibraryViewRules.h"
#include "app/notices/Notices.h"
#include "app/state/Providers.h"
#include "import/dialogs/DeleteBooksDialog.h"
#include "import/dialogs/MoveToSectionDialog.h"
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
    try {
        hub.changeStatusFlow(mounted, grid::askStatusOn(view), ids)
            .then(view, [h] { leave(h); })
            .onFailed(view, [self](const std::exception& e) { tell(self, e); });
    } catch (const std::exception& e) {
        tell(view, e);
    }
}

void moveBooks(QWidget* view, state::Container& c, const QStringList& ids, const QString& currentSectionId) {
    if (ids.isEmpty()) return;
    ContentHubNotifier& hub = c.read(state::contentHubProvider);
    const ContentHubState& s = hub.state();
    const auto pages = c.value(state::hubPagesProvider).dataOr();
    QStringList candidates = s.orderedSections;
    if (!currentSectionId.isEmpty()) candidates.removeAll(currentSectionId);
    QPointer<QWidget> self(view);
    import::askMoveToSection(view,
                             {candidates, currentSectionId, pages ? state::pageTitlesById(*pages) : TextMap(),
                              s.sectionPageMapping, s.sectionTitles},
                             [self, &hub, ids](const std::optional<QString>& target) {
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
    import::askDeleteBooks(view, int(ids.size()), [self, h, &hub, ids](const std::optional<bool>& confirmed) {
        if (!confirmed.value_or(false) || !self || !isMounted(self)) return;
        leave(h);
        try {
            hub.deleteContents(ids);
        } catch (const std::exception& e) {
            tell(self, e);
        }
    });
}

grid::SelectionBar::Actions selectedBooksActions(QWidget* view, state::Container& c, grid::SelectionHolder* holder,
                                                 std::function<QStringList()> chosen) {
    QPointer<grid::SelectionHolder> h(holder);
    grid::SelectionBar::Actions actions;
    actions.onMove = [view, &c, chosen] { moveBooks(view, c, chosen()); };
    actions.onDelete = [view, &c, h, chosen] { deleteBooks(view, c, h, chosen()); };
    actions.onChangeStatus = [view, &c, h, chosen] { changeStatusOfBooks(view, c, h, chosen()); };
    return actions;
}

} // namespace penmark::library
