/*
 * Shows the state of the library search as one of three stacked pages: a spinner, the counted grid
 * of books, or a message that nothing was found. refresh chooses the page and runs once at
 * construction, then on changes of the results, the card size or the hub's pages. The selection
 * lives in a holder this view doesn't own, and the selection bar follows both that holder's mode
 * and the view's own visibility.
 */
#include "library/results/SearchResultsView.h"

#include "app/hub/HubProviders.h"
#include "app/hub/LibrarySearch.h"
#include "app/hub/LibraryViewRules.h"
#include "app/state/Providers.h"
#include "library/common/BookGridWiring.h"
#include "library/common/SelectedBooks.h"
#include "library/grid/BookMenus.h"
#include "library/grid/ContentGrid.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/Spinner.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace penmark::library {

namespace {
constexpr char32_t kNoResultsIcon = 0xE568;
}

SearchResultsView::SearchResultsView(state::Container& c, grid::SelectionHolder& holder, QWidget* parent)
    : QWidget(parent), m_c(c), m_search(c.read(state::librarySearchProvider)), m_holder(&holder) {
    setObjectName(QStringLiteral("search_results_view"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_busy = new QWidget(this);
    auto* spin = new QVBoxLayout(m_busy);
    spin->addStretch(1);
    spin->addWidget(new ui::Spinner(40, m_busy), 0, Qt::AlignHCenter);
    spin->addStretch(1);
    m_stack->addWidget(m_busy);

    m_found = new QWidget(this);
    auto* column = new QVBoxLayout(m_found);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    m_count = new QLabel(m_found);
    m_count->setObjectName(QStringLiteral("search_result_count"));
    m_count->setProperty("textRole", QStringLiteral("secondary"));
    m_count->setContentsMargins(24, 0, 24, 0);
    column->addWidget(m_count);
    m_grid = new grid::ContentGrid(c, holder, m_found);
    m_grid->setObjectName(QStringLiteral("search_results_grid"));
    column->addWidget(m_grid, 1);
    m_stack->addWidget(m_found);

    m_empty = new ui::EmptyState(kNoResultsIcon, kNoSearchResults, kTryAnotherSearch, this);
    m_empty->icon()->setGlyph(kNoResultsIcon, 64, ui::ColorRole::outline);
    m_stack->addWidget(m_empty);

    // Must come before onReorder is set below, so that the empty handler is the one that stays.
    bindLibraryGrid(m_grid, c, this);
    // Results have no order of their own: a drag changes nothing.
    m_grid->onReorder = [](int, int) {};

    // The ids are handed over as a function, so they can be worked out when asked for and not
    // fixed at construction.
    const auto actions = selectedBooksActions(this, c, m_holder, [this] { return selectedShownIds(); });
    // Host and total are functions too: the host is nullptr while this view is hidden, and the
    // total follows the results as they change.
    m_bar = std::make_unique<grid::SelectionBar>(
        m_holder, [this]() -> QWidget* { return isVisible() ? this : nullptr; },
        [this] { return int(m_search.results().size()); }, actions, QStringLiteral("book"));
    followSelectionMode(this, m_holder, m_bar.get());

    connect(&m_search, &LibrarySearch::resultsChanged, this, &SearchResultsView::refresh);
    connect(&c.read(state::bookCardSizeProvider), &state::HolderBase::changed, this, &SearchResultsView::refresh);
    connect(&c.read(state::hubPagesProvider), &state::HolderBase::changed, this, &SearchResultsView::refresh);
    // The signals above only report later changes, so the first page is chosen here.
    refresh();
}

// The destructor's body runs before the members are destroyed, so the bar goes down while the
// view's callbacks can still be used.
SearchResultsView::~SearchResultsView() { m_bar->hide(); }

// False for the spinner as well as for the empty message.
bool SearchResultsView::showsGrid() const { return m_stack->currentWidget() == m_found; }

QStringList SearchResultsView::selectedShownIds() const {
    // The holder may be destroyed before this view; the QPointer is then null and nothing counts
    // as selected.
    if (!m_holder) return {};
    const QStringList ids = m_holder->selectedIds().ids();
    return shownIds(selectedShownBooks(m_search.results(), QSet<QString>(ids.cbegin(), ids.cend())));
}

void SearchResultsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Selection mode may already be on when the view appears. isVisible() is true by the time a
    // show event arrives, so the bar's host function returns this view.
    if (m_holder && m_holder->selectionMode()) m_bar->show();
}

void SearchResultsView::hideEvent(QHideEvent* event) {
    m_bar->hide();
    QWidget::hideEvent(event);
}

void SearchResultsView::refresh() {
    const QList<ContentItem>& results = m_search.results();
    if (results.isEmpty()) {
        // The spinner shows only while there is nothing to display; books already found stay up
        // during a further search. The grid isn't updated on this path and keeps its former books
        // out of sight.
        m_stack->setCurrentWidget(m_search.isBusy() ? m_busy : static_cast<QWidget*>(m_empty));
        return;
    }
    // Starts from the hub's usual grid inputs, then clears the section colours and puts in the
    // found books and this view's margins.
    grid::ContentGridInputs in = hubGridInputs(m_c, QStringLiteral("search_results"));
    in.sectionColors = OptionalTextMap();
    in.items = results;
    in.insets = QMargins(24, 0, 24, 24); // as the section view's grid
    m_grid->updateContentGrid(in);
    m_count->setText(m_search.countText());
    // Brought to the front last, when the grid and the count already match the new results.
    m_stack->setCurrentWidget(m_found);
}

} // namespace penmark::library
