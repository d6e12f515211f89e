/*
 * Shows one of several views in a stacked layout: section cards, an empty page or library, search
 * results, all books or a spinner. refresh() picks the view anew from the hub, page, search, view
 * mode and sort, and runs whenever one of them signals a change. The grid's requests go out to the
 * hub, the flows and the hooks; what they change comes back through those signals. The selection
 * lives in a holder shared with the other views, so the view in front installs its own select and
 * leave actions there, and actionsOwner tells whose they are.
 */
#include "library/bookhub/PageOverview.h"

#include "app/hub/HubProviders.h"
#include "app/import/ImportProviders.h"
#include "app/notices/Notices.h"
#include "app/shell/BusyOverlay.h"
#include "app/startup/MainThreadWatchdog.h"
#include "app/state/Providers.h"
#include "data/library/LibraryUtils.h"
#include "hub/EmptyLibraryPanel.h"
#include "hub/HubPanels.h"
#include "hub/PageNavigationBar.h"
#include "hub/sections/SectionFlows.h"
#include "hub/SectionOptionsMenu.h"
#include "hub/SectionStatusDialog.h"
#include "hub/SectionTitleEditor.h"
#include "ui/widgets/Spinner.h"
#include "library/bookhub/BookHubHooks.h"
#include "library/bookhub/OverviewRules.h"
#include "library/bookhub/SectionGrid.h"
#include "library/allbooks/AllBooksView.h"
#include "library/results/SearchResultsView.h"
#include "library/grid/ContentGrid.h"
#include "library/grid/GridSelection.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace penmark::library {

// Builds the widgets first, then connects signals, then calls refresh(), which touches nearly all
// of them and so has to come last. Raw widget pointers are owned through Qt parents; the selection
// bar alone is held by a unique_ptr.
PageOverview::PageOverview(state::Container& c, grid::SelectionHolder& holder,
                           std::function<void(const QString&)> openSection, QWidget* parent)
    : QWidget(parent), m_c(c), m_hub(c.read(state::contentHubProvider)), m_holder(&holder),
      m_openSection(std::move(openSection)) {
    setObjectName(QStringLiteral("overview"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_loading = new QWidget(this);
    auto* spin = new QVBoxLayout(m_loading);
    spin->addStretch(1);
    spin->addWidget(new ui::Spinner(40, m_loading), 0, Qt::AlignHCenter);
    spin->addStretch(1);
    m_stack->addWidget(m_loading);

    m_grid = new SectionGridView(this);
    m_stack->addWidget(m_grid);
    m_emptyLibrary = new hub::EmptyLibraryPanel(this);
    m_stack->addWidget(m_emptyLibrary);
    m_emptyPage = new hub::ContentHubEmptyState(this);
    m_stack->addWidget(m_emptyPage);
    // Search terms, then the all-books mode, take the sections' place.
    m_results = new SearchResultsView(c, holder, this);
    m_stack->addWidget(m_results);
    m_allBooks = new AllBooksView(c, holder, this);
    m_stack->addWidget(m_allBooks);

    // The page bar and the busy overlay are not in the stack. They lie over whichever view is
    // current, and placePageBar() gives the bar its place and both their stacking order.
    m_pageBar = new hub::PageNavigationBar(c, this);
    m_pageBar->setPageMenuAction(bookHubHooks().pageMenu);
    m_busy = new shell::BusyOverlay(this, MainThreadWatchdog::instance());

    connect(m_emptyLibrary, &hub::EmptyLibraryPanel::importRequested, this, [this] {
        // The flow keeps the callback below and may ask it after the overview has gone, so it
        // looks through a QPointer and answers false then, or while the overview is hidden.
        QPointer<PageOverview> self(this);
        try {
            const state::ImportFlowAction& flow = m_c.read(state::importFlowProvider).action();
            if (flow) flow(this, m_c, [self] { return self && self->isVisible(); });
        } catch (const StateError&) {
            // A container made without the import screens offers no import.
        }
    });

    // The grid's cells call back here.
    m_grid->setMenuOffered(true);
    // Decided once, here: a renameSection hook bound after the overview is built would not make
    // the grid offer renames. The hooks therefore have to be bound first.
    m_grid->setRenameOffered(bool(bookHubHooks().renameSection));
    connect(m_grid, &SectionGridView::renameRequested, this, &PageOverview::editTitle);
    connect(m_grid, &SectionGridView::openRequested, this, [this](const QString& id) {
        if (m_openSection) m_openSection(id);
    });
    // The flow gets the section's present status as its starting value; a section with no entry
    // gives a default-constructed one.
    connect(m_grid, &SectionGridView::statusRequested, this, [this](const QString& id) {
        hub::changeSectionStatusFlow(this, m_hub, id, m_hub.state().sectionStatuses.value(id));
    });
    connect(m_grid, &SectionGridView::menuRequested, this, &PageOverview::showSectionMenu);
    // m_cards is not touched here. A move the hub accepts comes back through its changed signal
    // and refresh(); one it refuses with an error leaves the cards in place and shows the message.
    connect(m_grid, &SectionGridView::reorderRequested, this, [this](int from, int to) {
        try {
            m_hub.reorderSections(from, to);
        } catch (const PenmarkError& e) {
            showMessage(this, e.message());
        }
    });
    // The grid's selection goes into the holder as ids and as a count, which are separate values
    // with separate signals. Three selected cards give three ids and the count 3; setting one
    // without the other would leave the bar and the holder disagreeing.
    connect(m_grid, &SectionGridView::selectionPublished, this, [this](const QStringList& ids) {
        if (!m_holder) return;
        m_holder->setSelectedIds(grid::IdSet(ids));
        m_holder->setSelectedCount(int(ids.size()));
    });
    // Only the holder's mode is set here; its selectionModeChanged signal then reaches
    // followSelectionMode(), which switches the grid and the bar.
    connect(m_grid, &SectionGridView::selectionStarted, this, [this] {
        if (m_holder) m_holder->setSelectionMode(true);
    });
    // leaveSelectionMode is a replaceable function that may be unset, so it is tested before the
    // call, here and wherever else it is used.
    connect(m_grid, &SectionGridView::emptyTapped, this, [this] {
        if (m_holder && m_holder->selectionMode() && m_holder->leaveSelectionMode) m_holder->leaveSelectionMode();
    });

    // The holder's side.
    connect(m_holder, &grid::SelectionHolder::selectionModeChanged, this, &PageOverview::followSelectionMode);
    // The way back from the holder: a selection changed by someone else reaches the grid here.
    // m_bar is tested because this connection is made before the bar exists.
    connect(m_holder, &grid::SelectionHolder::selectedIdsChanged, this, [this] {
        if (!m_holder) return;
        m_grid->setSelectedIds(m_holder->selectedIds().ids());
        if (m_bar) m_bar->refresh();
    });
    connect(m_holder, &grid::SelectionHolder::selectedCountChanged, this, [this] {
        if (m_bar) m_bar->refresh();
    });
    installSelectionActions();
    // The holder is shared with the all-books list and the search results
    // that take the sections' place: the sections' bar only while they show.
    m_bar = std::make_unique<grid::SelectionBar>(
        m_holder, [this]() -> QWidget* { return sectionsShown() ? this : nullptr; },
        [this] {
            // Ungrouped sections are cards but have no section menu and are left out of the count
            // given to the bar: five cards with one ungrouped among them give 4.
            return int(std::count_if(m_cards.cbegin(), m_cards.cend(),
                                     [](const SectionData& s) { return !isUngroupedSectionId(s.id); }));
        },
        sectionSelectionActions(), QStringLiteral("section"));

    // The state it shows.
    connect(&m_hub, &state::HolderBase::changed, this, &PageOverview::refresh);
    // The load status is read from the notifier and not from its state, so it has a signal of its
    // own. Without this connection the spinner could stay after the status had moved on.
    connect(&m_hub, &ContentHubNotifier::loadStatusChanged, this, &PageOverview::refresh);
    connect(&c.read(state::hideEmptySectionsProvider), &state::HolderBase::changed, this, &PageOverview::refresh);
    connect(&c.read(state::hubPagesProvider), &state::HolderBase::changed, this, &PageOverview::refresh);
    // A page change has its own slot because the old page must be unloaded before the new one is
    // shown; that slot calls refresh() itself.
    connect(&c.read(state::currentPageIdProvider), &state::HolderBase::changed, this, &PageOverview::onPageChanged);
    connect(&c.read(state::globalSearchProvider), &state::HolderBase::changed, this, &PageOverview::refresh);
    connect(&c.read(state::libraryViewModeProvider), &state::HolderBase::changed, this, &PageOverview::refresh);
    connect(&c.read(state::sectionSortFilterStateProvider, kOverviewSortKey), &state::HolderBase::changed, this,
            &PageOverview::refresh);
    // The card size changes no choice of view or card, so it goes straight to the grid without a
    // refresh(). The lambda may hold the reference because cardSize is also the sender: once it is
    // gone, nothing calls the lambda.
    auto& cardSize = c.read(state::cardSizeProvider);
    m_grid->setCardSize(cardSize.value());
    connect(&cardSize, &state::HolderBase::changed, this, [this, &cardSize] { m_grid->setCardSize(cardSize.value()); });

    // Remembered before any change can arrive, so that the first page change already knows which
    // page it leaves.
    m_pageId = c.value(state::currentPageIdProvider);
    refresh();
}

// The installed actions capture this and the holder can outlive the overview, so they are taken
// back here. If another view has installed its own since, actionsOwner differs and those stay.
PageOverview::~PageOverview() {
    if (m_holder && m_holder->actionsOwner == this) {
        m_holder->leaveSelectionMode = nullptr;
        m_holder->selectAll = nullptr;
        m_holder->deselectAll = nullptr;
        m_holder->actionsOwner = nullptr;
    }
}

void PageOverview::installSelectionActions() {
    // The grid's own selection decides what select all takes, as in the
    // books' grid; it publishes into the holder through selectionPublished.
    QPointer<grid::SelectionHolder> holder = m_holder;
    // The grid drops its selection before the mode goes off. The holder is captured as a QPointer
    // because the function is stored inside the holder itself and is given no other sign that it
    // still exists.
    holder->leaveSelectionMode = [this, holder] {
        if (!holder) return;
        m_grid->clearSelection();
        holder->setSelectionMode(false);
    };
    holder->selectAll = [this] {
        // No cards on show (loading, an empty page): nothing to take.
        if (m_shows == Shows::sections) m_grid->selectAll();
        else m_grid->clearSelection();
    };
    holder->deselectAll = [this] { m_grid->clearSelection(); };
    // The mark by which refresh() sees whether the actions need installing again and the
    // destructor whether they are its own to clear.
    holder->actionsOwner = this;
}

// The grid follows the mode even while another view is in front, but the bar appears only over
// visible sections. A mode turned on while the overview is hidden gets its bar later, in
// showEvent().
void PageOverview::followSelectionMode(bool on) {
    m_grid->setSelectionMode(on);
    if (!on) m_bar->hide();
    else if (sectionsShown()) showBar();
}

void PageOverview::showBar() { m_bar->show(); }

// Both tests are needed: the grid stays the stack's current widget while the whole overview is
// hidden, and a visible overview may have another view in front.
bool PageOverview::sectionsShown() const { return isVisible() && m_stack->currentWidget() == m_grid; }

grid::SelectionBar::Actions PageOverview::sectionSelectionActions() {
    // Once the sections moved or went, the selection has nothing left to act on.
    const auto finished = [self = QPointer<PageOverview>(this)](bool done) {
        // When the flow reports false the selection stays, so the same cards can be acted on
        // again. The flow may finish after the overview has gone, hence the QPointer.
        if (done && self && self->m_holder && self->m_holder->selectionMode() && self->m_holder->leaveSelectionMode)
            self->m_holder->leaveSelectionMode();
    };
    grid::SelectionBar::Actions actions;
    // The ids are copied when the action is chosen, so a selection that changes while the flow
    // runs does not alter what it moves. An empty selection starts no flow.
    actions.onMove = [this, finished] {
        const QStringList ids = m_holder ? m_holder->selectedIds().ids() : QStringList();
        if (!ids.isEmpty()) hub::moveSectionsToPageFlow(this, m_c, ids, finished);
    };
    actions.onDelete = [this, finished] {
        const QStringList ids = m_holder ? m_holder->selectedIds().ids() : QStringList();
        if (!ids.isEmpty()) hub::deleteSectionsFlow(this, m_c, ids, finished);
    };
    return actions;
}

// The provider already holds the new page when this runs, so the page being left is known only
// from m_pageId. Selection mode ends first, while the old cards are still there, then the old
// page's sections are unloaded. sectionsOfPage() returns its own list, so unloading can change the
// hub's state without disturbing the loop.
void PageOverview::onPageChanged() {
    const QString left = m_pageId;
    m_pageId = m_c.value(state::currentPageIdProvider);
    // The same page announced again must not unload the sections on show.
    if (left == m_pageId) return;
    if (m_holder && m_holder->selectionMode() && m_holder->leaveSelectionMode) m_holder->leaveSelectionMode();
    // The page left keeps no items in memory.
    if (!left.isEmpty())
        for (const QString& id : sectionsOfPage(m_hub.state(), left)) m_hub.unloadSection(id);
    // Called directly, since there may have been nothing to unload and then no hub change would
    // bring the new page's cards.
    refresh();
}

// Recomputes the view from scratch and keeps no partial updates, so it may run at any time and as
// often as signals arrive. The order of the tests sets the precedence: loading, search results,
// all books, then the sections or one of the empty views.
void PageOverview::refresh() {
    const ContentHubState& s = m_hub.state();
    const QString page = m_c.value(state::currentPageIdProvider);
    const SortFilterState sort = m_c.read(state::sectionSortFilterStateProvider, kOverviewSortKey).value();
    // shownPage is written only when the grid gets cards, so it names the page the grid last held,
    // not the current one. If the grid held page A and the page becomes B during a search, the
    // property still says A when the search is cleared, and the grid restarts for B.
    const bool restart = page != m_grid->property("shownPage").toString() || !(sort == m_sort);
    m_sort = sort;

    Shows shows = Shows::sections;
    const auto status = m_hub.loadStatus();
    // The exact opposite of the loading test further down. Search and all-books mode ask it first,
    // so a term typed while the hub loads shows the spinner until the hub is ready, and the
    // results after that.
    const bool ready = !page.isEmpty() && status != ContentHubNotifier::LoadStatus::notLoaded &&
                       status != ContentHubNotifier::LoadStatus::loading && s.isLoaded;
    if (ready && !m_c.value(state::globalSearchProvider).isEmpty()) {
        shows = Shows::searchResults;
        // Without this, cards() and the selection bar's count would go on reporting sections that
        // are not on show.
        m_cards.clear();
    } else if (ready && m_c.value(state::libraryViewModeProvider) == LibraryViewMode::flatBooks) {
        shows = Shows::allBooks;
        m_cards.clear();
    } else if (page.isEmpty() || status == ContentHubNotifier::LoadStatus::notLoaded ||
        status == ContentHubNotifier::LoadStatus::loading || !s.isLoaded) {
        shows = Shows::loading;
        m_cards.clear();
    } else {
        // Empty sections are dropped before the sort, so the sort arranges just the cards that
        // will be seen.
        m_cards = sortSectionCards(buildSectionCards(s, page, m_c.value(state::hideEmptySectionsProvider)), sort,
                                   s.sectionCreatedAt);
        // No cards: the empty library; a page whose sections are all hidden
        // in a library with books says that it holds nothing to show.
        if (m_cards.isEmpty()) shows = hubHasBooks(s) ? Shows::emptyPage : Shows::emptyLibrary;
    }
    m_shows = shows;
    if (shows == Shows::sections) {
        // After a sort or a filter the cards no longer tell the hub's own order, so the grid is
        // given that order separately, ahead of the cards.
        m_grid->setOrderedSectionIds(s.orderedSections);
        m_grid->setSections(m_cards, restart);
        m_grid->setProperty("shownPage", page);
    }
    QWidget* target = shows == Shows::searchResults  ? static_cast<QWidget*>(m_results)
                      : shows == Shows::allBooks     ? static_cast<QWidget*>(m_allBooks)
                      : shows == Shows::loading      ? m_loading
                      : shows == Shows::sections     ? static_cast<QWidget*>(m_grid)
                      : shows == Shows::emptyLibrary ? static_cast<QWidget*>(m_emptyLibrary)
                                                     : static_cast<QWidget*>(m_emptyPage);
    m_stack->setCurrentWidget(target);
    // The view in place answers select all and leave in the overview's holder.
    if (m_holder) {
        // For the spinner and the empty views the overview's own actions are in force, and there
        // select all clears the selection instead of taking cards nobody sees.
        if (shows == Shows::searchResults) m_results->contentGrid()->selection()->install();
        else if (shows == Shows::allBooks) m_allBooks->contentGrid()->selection()->install();
        else if (m_holder->actionsOwner != this) installSelectionActions();
    }
    // The page bar stays wherever there are pages to go to.
    m_pageBar->setVisible(shows != Shows::loading && shows != Shows::searchResults && shows != Shows::allBooks);
    placePageBar();
}

// No layout manages the bar, so both a resize and a refresh have to place it. In an overview 800
// high, a bar whose hint is 56 starts at y 744. The bar is raised first and the busy overlay
// second; the other way round the bar would lie above the overlay.
void PageOverview::placePageBar() {
    const int h = m_pageBar->sizeHint().height();
    m_pageBar->setGeometry(0, height() - h, width(), h);
    m_pageBar->raise();
    m_busy->raise();
}

void PageOverview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePageBar();
}

void PageOverview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Makes up for a bar that followSelectionMode() held back while the overview was hidden.
    if (m_holder && m_holder->selectionMode() && sectionsShown()) showBar();
    // The settling delay belongs to the first show alone; coming back from an open section does
    // not start it again.
    if (m_firstShown) return;
    m_firstShown = true;
    QTimer::singleShot(kSettleMs, this, [this] {
        if (!isVisible()) return;
        m_settled = true;
        m_grid->setSettled(true);
    });
}

// Opens at most one current editor: an earlier one is scheduled for deletion and m_titleEditor
// moves on to the new one. titleRect has to be in the coordinates of the grid's viewport, which is
// the editor's parent.
void PageOverview::editTitle(const QString& sectionId, const QRect& titleRect) {
    const auto& rename = bookHubHooks().renameSection;
    if (!rename) return;
    if (m_titleEditor) m_titleEditor->deleteLater();
    const ContentHubState& s = m_hub.state();
    auto* editor = new hub::SectionTitleEditor(sectionId, s.sectionTitles.value(sectionId), false, m_grid->viewport());
    m_titleEditor = editor;
    QPointer<PageOverview> self(this);
    // The rename hook is copied into the callback, so the editor does not depend on the hooks
    // object. The titles are fetched at each call, so they are the hub's present ones and not
    // those from when the editor opened.
    editor->setRename(
        [self, rename](const QString& id, const QString& title) {
            if (self) rename(self, self->m_c, id, title);
        },
        [self]() { return self ? self->m_hub.state().sectionTitles : TextMap(); });
    // The card paints its title row without the title and its controls,
    // so the editor sits on the card's own surface.
    m_grid->setTitleEditing(sectionId);
    editor->setGeometry(titleRect);
    editor->show();
    editor->raise();
    // Connected before startEditing(), so an edit that ends at once is heard too. The card gets
    // its title back only if this editor is still the current one; a replaced editor finishing
    // late must not uncover the title beneath its successor.
    connect(editor, &hub::SectionTitleEditor::editingChanged, editor, [self, editor](bool editing) {
        if (editing) return;
        if (self && self->m_titleEditor == editor) self->m_grid->setTitleEditing(QString());
        editor->deleteLater();
    });
    editor->startEditing();
}

// Ungrouped sections have no menu, and while a selection is under way no card has one.
void PageOverview::showSectionMenu(const QString& sectionId, const QPoint& globalPos) {
    if (isUngroupedSectionId(sectionId) || (m_holder && m_holder->selectionMode())) return;
    // The overview can always start a selection with the card.
    QMenu* menu = hub::buildSectionOptionsMenu(true, this);
    menu->setObjectName(QStringLiteral("section_options"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu is the overview's child: the choice never outlives it.
    connect(menu, &QMenu::triggered, this, [this, sectionId](QAction* chosen) {
        if (!isMounted(this)) return;
        const BookHubHooks& hooks = bookHubHooks();
        switch (hub::SectionOption(chosen->data().toInt())) {
        case hub::SectionOption::select: {
            // The row is looked up when the entry is chosen, not when the menu opens, because a
            // refresh() in between may have sorted or rebuilt m_cards. The id stays valid where a
            // stored row would not.
            const int row = int(std::find_if(m_cards.cbegin(), m_cards.cend(),
                                             [&](const SectionData& s) { return s.id == sectionId; }) -
                                m_cards.cbegin());
            m_grid->startSelectionWith(row);
            break;
        }
        case hub::SectionOption::moveToPage:
            // The hooks are optional; an unset one makes the entry do nothing.
            if (hooks.moveSectionToPage) hooks.moveSectionToPage(this, m_c, sectionId);
            break;
        case hub::SectionOption::deleteSection:
            if (hooks.deleteSection) hooks.deleteSection(this, m_c, sectionId);
            break;
        case hub::SectionOption::cancel: break;
        }
    });
    // The style has to be applied before the size is asked for, or the width used below could
    // differ from the width shown.
    menu->ensurePolished();
    // All three values are global or plain widths. With the overview's right edge at 1200 and a
    // menu 200 wide, a corner at 1000 still fits, while one at 1100 would reach 1300, so the menu
    // opens to the left of it.
    const int left = sectionMenuLeft(globalPos.x(), menu->sizeHint().width(), mapToGlobal(QPoint(width(), 0)).x());
    menu->popup(QPoint(left, globalPos.y()));
}

} // namespace penmark::library
