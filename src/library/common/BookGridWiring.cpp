#include "library/common/BookGridWiring.h"

#include "app/hub/HubPagesOps.h"
#include "app/hub/HubProviders.h"
#include "app/state/Providers.h"
#include "library/grid/ContentGrid.h"
#include "library/grid/SelectionBar.h"
#include "library/grid/SelectionHolder.h"
#include "library/lightbox/BookLightbox.h"

#include <QPointer>

namespace penmark::library {

grid::MoveContext hubMoveContext(state::Container& c) {
    const ContentHubState& s = c.read(state::contentHubProvider).state();
    const auto pages = c.value(state::hubPagesProvider).dataOr();
    return {s.orderedSections, s.sectionTitles, s.sectionPageMapping, pages ? state::pageTitlesById(*pages) : TextMap()};
}

grid::ContentGridInputs hubGridInputs(state::Container& c, const QString& scopeId) {
    const ContentHubState& s = c.read(state::contentHubProvider).state();
    const auto pages = c.value(state::hubPagesProvider).dataOr();
    grid::ContentGridInputs in;
    in.scopeId = scopeId;
    in.sectionTitles = s.sectionTitles;
    in.sectionPageMapping = s.sectionPageMapping;
    in.pageTitles = pages ? state::pageTitlesById(*pages) : TextMap();
    in.orderedSectionIds = s.orderedSections;
    in.cardSize = c.value(state::bookCardSizeProvider);
    return in;
}

void bindLibraryGrid(grid::ContentGrid* grid, state::Container& c, QWidget* view) {
    QPointer<QWidget> guard(view);
    QPointer<grid::ContentGrid> g(grid);
    grid->setBookActions(grid::libraryBookActions(c, view, [guard, &c]() -> grid::MoveContext {
        return guard ? hubMoveContext(c) : grid::MoveContext{};
    }));
    grid->setLightboxOpener([guard, g, &c](const LightboxView& shown) {
        if (!guard || !g) return;
        c.read(state::contentHubProvider).noteIfFileMissing(shown.item);
        lightbox::openBookLightbox(guard, c, shown.item, g->inputs().items);
    });
}

void followSelectionMode(QWidget* view, grid::SelectionHolder* holder, grid::SelectionBar* bar) {
    QObject::connect(holder, &grid::SelectionHolder::selectionModeChanged, view, [view, bar](bool on) {
        if (!view->isVisible()) return;
        if (on) bar->show();
        else bar->hide();
    });
    const auto refresh = [view, bar] {
        if (view->isVisible()) bar->refresh();
    };
    QObject::connect(holder, &grid::SelectionHolder::selectedIdsChanged, view, refresh);
    QObject::connect(holder, &grid::SelectionHolder::selectedCountChanged, view, refresh);
}

} // namespace penmark::library
