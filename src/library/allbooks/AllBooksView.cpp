/*
 * Shows the whole library as a single grid, or an empty-state panel when there is nothing to list.
 * Changes to the hub, the overview's sort and filter, the card size or the pages lead to
 * refresh(), which reads the books again and picks the panel to show. Showing the view also starts
 * a load of the sections still missing, and its end runs refresh() once more. The selection holder
 * belongs to the caller, while the floating selection bar belongs to this view and is hidden with
 * it.
 */
#include "library/allbooks/AllBooksView.h"

#include "app/hub/HubProviders.h"
#include "app/hub/LibraryCatalog.h"
#include "app/hub/LibraryViewRules.h"
#include "app/hub/SortFilterRules.h"
#include "app/state/Providers.h"
#include "library/common/BookGridWiring.h"
#include "library/common/SelectedBooks.h"
#include "library/grid/BookMenus.h"
#include "library/grid/ContentGrid.h"
#include "ui/SnackBarSink.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/EmptyState.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QTimer>
#include <QStackedLayout>

namespace penmark::library {

namespace {
constexpr char32_t kNoBooksIcon = 0xE02F;    // library_books
constexpr char32_t kFilteredOutIcon = 0xEF4F; // filter_alt_off
} // namespace

AllBooksView::AllBooksView(state::Container& c, grid::SelectionHolder& holder, QWidget* parent)
    : QWidget(parent), m_c(c), m_hub(c.read(state::contentHubProvider)), m_holder(&holder) {
    setObjectName(QStringLiteral("all_books_view"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_empty = new ui::EmptyState(kNoBooksIcon, QString(), QString(), this);
    m_stack->addWidget(m_empty);
    m_grid = new grid::ContentGrid(c, holder, this);
    m_grid->setObjectName(QStringLiteral("flat_books_grid"));
    m_stack->addWidget(m_grid);
    bindLibraryGrid(m_grid, c, this);
    // The list has no order of its own to change: the card goes back.
    m_grid->onReorder = [](int, int) { ui::showSnackBar(kReorderOnlyInSectionView, 2000); };

    // The ids are asked for through a callback when an action runs, so a filter changed after the
    // selection was made is taken into account.
    const auto actions = selectedBooksActions(this, c, m_holder, [this] { return selectedShownIds(); });
    m_bar = std::make_unique<grid::SelectionBar>(
        m_holder, [this]() -> QWidget* { return isVisible() ? this : nullptr; },
        [this] { return int(m_books.size()); }, actions, QStringLiteral("book"));
    followSelectionMode(this, m_holder, m_bar.get());

    connect(&m_hub, &state::HolderBase::changed, this, &AllBooksView::refresh);
    connect(&c.read(state::sectionSortFilterStateProvider, kOverviewSortKey), &state::HolderBase::changed, this,
            &AllBooksView::refresh);
    connect(&c.read(state::bookCardSizeProvider), &state::HolderBase::changed, this, &AllBooksView::refresh);
    connect(&c.read(state::hubPagesProvider), &state::HolderBase::changed, this, &AllBooksView::refresh);
    refresh();
}

AllBooksView::~AllBooksView() { m_bar->hide(); }

// The holder may still hold ids of books that a filter has since hidden; crossing them with
// m_books drops those. With a, b and c selected and only a and c shown, the result is a and c. A
// holder already destroyed gives an empty list.
QStringList AllBooksView::selectedShownIds() const {
    if (!m_holder) return {};
    const QStringList ids = m_holder->selectedIds().ids();
    return shownIds(selectedShownBooks(m_books, QSet<QString>(ids.cbegin(), ids.cend())));
}

void AllBooksView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_holder && m_holder->selectionMode()) m_bar->show();
    // After the first frame: every section, so the list really holds every book.
    QPointer<AllBooksView> self(this);
    // The view can be hidden or destroyed before the timer fires, so both are checked again.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible()) self->loadEverySection();
    });
}

void AllBooksView::hideEvent(QHideEvent* event) {
    m_bar->hide();
    QWidget::hideEvent(event);
}

// Sections with no book ids in sectionOrder don't count as missing, so an empty section never
// starts a load. m_loading keeps a second show from starting another load while one runs.
// refresh() doesn't call this, so the end of a load cannot set off the next one.
void AllBooksView::loadEverySection() {
    const ContentHubState& s = m_hub.state();
    if (m_loading || !s.isLoaded) return;
    bool missing = false;
    for (const QString& id : s.orderedSections)
        if (!s.loadedSectionIds.contains(id) && !s.sectionOrder.value(id).isEmpty()) missing = true;
    if (!missing) return;
    m_loading = true;
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] {
        m_loading = false;
        watcher->deleteLater();
        refresh();
    });
    watcher->setFuture(m_hub.loadAllSections());
}

// An empty result changes the wording and the icon by whether filters are active. The grid is
// updated in both cases: with no books it drops its old cards, and otherwise it is filled before
// it comes to the front.
void AllBooksView::refresh() {
    const SortFilterState sort = m_c.read(state::sectionSortFilterStateProvider, kOverviewSortKey).value();
    m_books = m_c.read(state::libraryCatalogProvider).allBooks(sort);
    if (m_books.isEmpty()) {
        m_empty->heading()->setText(allBooksEmptyText(sort));
        m_empty->icon()->setGlyph(hasActiveFilters(sort) ? kFilteredOutIcon : kNoBooksIcon, ui::EmptyState::kIconSize,
                                  ui::ColorRole::muted);
        m_stack->setCurrentWidget(m_empty);
    }
    grid::ContentGridInputs in = hubGridInputs(m_c, QStringLiteral("__flat_all_books__"));
    in.items = m_books;
    // Nothing stands above the first row here (no count, no section
    // title): it keeps the overview's distance from the header.
    in.insets = QMargins(24, 24, 24, 24);
    m_grid->updateContentGrid(in);
    if (!m_books.isEmpty()) m_stack->setCurrentWidget(m_grid);
}

} // namespace penmark::library
