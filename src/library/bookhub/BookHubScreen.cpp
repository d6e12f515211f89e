/*
 * Builds the Book Hub page and keeps it in step with the state container. The open section is not
 * stored here: openSection() and closeSection() write its id to the container, and
 * followOpenSection() answers the change by building or deleting the section's view. Hub changes
 * run refresh(), which chooses between the sections, the empty library and the load failure, and
 * followBookCounts(), which closes an emptied ungrouped section. The overview and the section each
 * have their own selection holder, and the open id decides which one the shortcuts act on. Drops
 * and the empty library's button lead into the import code.
 */
#include "library/bookhub/BookHubScreen.h"

#include "app/hub/HubProviders.h"
#include "app/notices/Notices.h"
#include "app/state/LongJobs.h"
#include "app/state/Providers.h"
#include "app/import/ImportEntryPoints.h"
#include "app/import/ImportProviders.h"
#include "app/shell/OverlayHost.h"
#include "data/library/LibraryUtils.h"
#include "hub/EmptyLibraryPanel.h"
#include "hub/HubPanels.h"
#include "hub/MissingFilesBanner.h"
#include "import/actions/LibraryActions.h"
#include "import/missing/MissingFileLocationsDialog.h"
#include "library/bookhub/BookHubHooks.h"
#include "library/bookhub/OverviewRules.h"
#include "library/bookhub/PageOverview.h"
#include "library/bookhub/SectionDetailView.h"
#include "library/header/LibraryHeaderBar.h"
#include <QLineEdit>
#include "library/search/LibrarySearchBar.h"
#include "app/hub/LibrarySearch.h"
#include "data/log/Log.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/EmptyState.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::library {

namespace {
constexpr char32_t kLoadFailedIcon = 0xE001;

// Web links and other URLs that are not local are skipped, so a drag of one file and one web link
// gives one path. No mime data gives an empty list, which the drag handlers treat as nothing to
// import.
QStringList localPaths(const QMimeData* mime) {
    QStringList out;
    if (!mime) return out;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) out << url.toLocalFile();
    return out;
}
} // namespace

BookHubScreen::BookHubScreen(state::Container& c, QWidget* parent)
    : QWidget(parent), m_c(c), m_hub(c.read(state::contentHubProvider)) {
    setObjectName(QStringLiteral("book_hub"));
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this, qOverload<>(&QWidget::update));
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header: the way back, the search bar, sorting, the view switch,
    // the jump list and the view options.
    m_header = new LibraryHeaderBar(c, [this](const QString& id) { openSection(id); }, [this] { closeSection(); },
                                    this);
    // The header owns both buttons; they are kept here only for the accessors.
    m_back = m_header->backButton();
    m_sort = m_header->sortButton();
    column->addWidget(m_header);
    setSearchFocus(m_header->searchBar()->lineEdit());

    m_banner = new hub::MissingFilesBanner(this);
    m_banner->hide();
    column->addWidget(m_banner);
    connect(m_banner, &hub::MissingFilesBanner::keepRequested, this, [this] { m_hub.dismissMissingFiles(); });
    connect(m_banner, &hub::MissingFilesBanner::updateLocationRequested, this,
            [this] { import::showMissingFileLocations(this, m_c); });
    connect(m_banner, &hub::MissingFilesBanner::removeRequested, this, [this] {
        // The error ends here as a message to the user, since an exception must not travel out of
        // a slot into Qt's event loop.
        try {
            m_hub.removeMissingFiles();
        } catch (const PenmarkError& e) {
            showMessage(this, e.message());
        }
    });

    m_main = new QStackedWidget(this);
    column->addWidget(m_main, 1);
    // Two stacks are nested: m_main chooses between the sections, the empty library and the load
    // failure, and m_slots chooses between the overview and the open section. A failed reload can
    // therefore cover the sections without disturbing which of them was in front.
    m_slots = new QStackedWidget(m_main);
    m_slots->setObjectName(QStringLiteral("hub_slots"));
    m_overview = new PageOverview(c, m_overviewSelection, [this](const QString& id) { openSection(id); }, m_slots);
    m_slots->addWidget(m_overview);
    m_noSection = new QWidget(m_slots);
    m_slots->addWidget(m_noSection);
    m_main->addWidget(m_slots);
    m_emptyLibrary = new hub::EmptyLibraryPanel(m_main);
    connect(m_emptyLibrary, &hub::EmptyLibraryPanel::importRequested, this, &BookHubScreen::runImportFlow);
    m_main->addWidget(m_emptyLibrary);
    m_failed = new ui::EmptyState(kLoadFailedIcon, QStringLiteral("The library could not be loaded"), QString(), m_main);
    m_failed->setAction(QStringLiteral("Retry"), [this] { m_hub.load(); });
    m_main->addWidget(m_failed);

    m_organizing = new hub::OrganizingOverlay(m_main);
    state::LongJobs& jobs = m_hub.longJobs();
    connect(&jobs, &state::HolderBase::changed, this, [this, &jobs] {
        // Other long jobs also raise this signal; only the reorganize job shows the overlay, and
        // its end or a different job hides it.
        m_organizing->setVisible(jobs.running() == state::kReorganizeJob);
    });

    // The button keeps this check and may ask it later, so it goes through a guarded pointer and
    // answers false once the screen is gone.
    QPointer<BookHubScreen> self(this);
    m_actions = new import::ActionsButton(c, [self] { return self && self->isVisible(); }, this);

    connect(&m_hub, &state::HolderBase::changed, this, &BookHubScreen::refresh);
    connect(&m_hub, &state::HolderBase::changed, this, &BookHubScreen::followBookCounts);
    connect(&m_hub, &ContentHubNotifier::loadStatusChanged, this, &BookHubScreen::refresh);
    connect(&c.read(state::hubPagesProvider), &state::HolderBase::changed, this, &BookHubScreen::refresh);
    connect(&c.read(state::selectedSectionIdProvider), &state::HolderBase::changed, this,
            &BookHubScreen::followOpenSection);
    connect(&c.read(state::hubResetSignalProvider), &state::HolderBase::changed, this, &BookHubScreen::onHubReset);
    connect(&c.read(state::globalSearchProvider), &state::HolderBase::changed, this, &BookHubScreen::refreshHeader);
    connect(&c.read(state::sectionSortFilterProvider), &state::HolderBase::changed, this,
            &BookHubScreen::refreshHeader);
    installShortcuts();

    // Taking the counts as they stand gives followBookCounts() something to compare the first
    // change with. The selected id lives in the container and may already be set when the screen
    // is built, so followOpenSection() is called once by hand instead of waiting for a change.
    m_lastCounts = m_hub.state().sectionBookCounts;
    followOpenSection();
    refresh();
}

BookHubScreen::~BookHubScreen() {
    // The section's view unloads its items as it goes; it goes while the
    // screen that hears of it is still whole.
    delete m_detail.data();
}

SectionDetailView* BookHubScreen::detailView() const { return m_detail; }

std::optional<QString> BookHubScreen::openSectionId() const { return m_c.value(state::selectedSectionIdProvider); }

// Selection mode is left first, while the old section's view still exists, because setting the id
// can delete that view. The callback is checked since it may not be set. Nothing is built here:
// followOpenSection() reacts to the id, whoever wrote it.
void BookHubScreen::openSection(const QString& sectionId) {
    if (m_sectionSelection.leaveSelectionMode) m_sectionSelection.leaveSelectionMode();
    m_c.read(state::selectedSectionIdProvider).set(sectionId);
}

void BookHubScreen::closeSection() {
    if (m_sectionSelection.leaveSelectionMode) m_sectionSelection.leaveSelectionMode();
    m_c.read(state::selectedSectionIdProvider).set(std::nullopt);
}

// Brings the section view in line with the selected id. Going from section A to B deletes A's view
// and builds B's; the same id again keeps the view; no id deletes it and shows the overview.
void BookHubScreen::followOpenSection() {
    const std::optional<QString> id = openSectionId();
    if (m_detail && (!id || m_detail->sectionId() != *id)) {
        // A new section builds a new view; the one left unloads its items.
        m_slots->removeWidget(m_detail);
        // Deleting the view also clears the guarded pointer, which is what lets the next condition
        // build the new one.
        delete m_detail;
    }
    if (id && !m_detail) {
        m_detail = new SectionDetailView(m_c, *id, m_sectionSelection, m_slots);
        m_slots->addWidget(m_detail);
    }
    m_slots->setCurrentWidget(id ? static_cast<QWidget*>(m_detail) : m_overview);
    refreshHeader();
}

// Closes an open ungrouped section when its count reaches zero. Hub changes that leave the counts
// alone stop at the comparison, so an ungrouped section opened while already empty isn't closed by
// an unrelated change.
void BookHubScreen::followBookCounts() {
    // A reload passes through the state before any load, which counts
    // nothing: that is no sign of a section emptied.
    if (!m_hub.state().isLoaded) return;
    const QHash<QString, qint64>& counts = m_hub.state().sectionBookCounts;
    if (counts == m_lastCounts) return;
    m_lastCounts = counts;
    // An ungrouped section whose books have all gone closes after this turn.
    const std::optional<QString> id = openSectionId();
    if (id && isUngroupedSectionId(*id) && counts.value(*id, 0) == 0) {
        QPointer<BookHubScreen> self(this);
        const QString open = *id;
        // Closing deletes the section's view, which may itself be handling the same change, so it
        // waits for the event loop. By then things may have moved on, so the open id and the count
        // are both checked again: a count that went from 1 to 0 and back to 2 leaves the section
        // open.
        QTimer::singleShot(0, this, [self, open] {
            if (!self || self->openSectionId() != open) return;
            const ContentHubState& now = self->m_hub.state();
            if (now.isLoaded && now.sectionBookCounts.value(open, 0) == 0) self->closeSection();
        });
    }
}

// One reset undoes one level: with a section open and a search active, the first closes the
// section and the next clears the search.
void BookHubScreen::onHubReset() {
    if (openSectionId()) closeSection();
    else if (!m_c.value(state::globalSearchProvider).isEmpty()) clearGlobalSearch(m_c);
}

// Failure is tested before emptiness, so a failed load is never presented as an empty library.
// m_shows has to be set before refreshHeader(), which hides the header in both of those cases. The
// banner depends only on the missing files, not on which panel is in front.
void BookHubScreen::refresh() {
    const ContentHubState& s = m_hub.state();
    const auto status = m_hub.loadStatus();
    if (status == ContentHubNotifier::LoadStatus::failed) {
        m_shows = Shows::loadFailed;
        m_failed->body()->setText(m_hub.loadError());
        m_failed->body()->setVisible(true);
        m_main->setCurrentWidget(m_failed);
    } else if (isLibraryEmpty(s, m_c.value(state::hubPagesProvider))) {
        m_shows = Shows::emptyLibrary;
        m_main->setCurrentWidget(m_emptyLibrary);
    } else {
        m_shows = Shows::sections;
        m_main->setCurrentWidget(m_slots);
    }
    m_banner->setVisible(!s.missingFileIds.isEmpty());
    m_banner->setCount(s.missingFileIds.size());
    refreshHeader();
}

void BookHubScreen::refreshHeader() {
    m_header->refresh();
    m_header->setVisible(m_shows == Shows::sections);
}

// Goes by the selected id, so it already gives the right holder while the views are still being
// switched.
grid::SelectionHolder& BookHubScreen::activeSelection() {
    return openSectionId() ? m_sectionSelection : m_overviewSelection;
}

void BookHubScreen::installShortcuts() {
    // Keys of this window while the screen is shown. A request on screen
    // holds them back (its layer takes every shortcut while it is up), and
    // a text field keeps the keys it edits with.
    const auto add = [this](const QKeySequence& keys, void (BookHubScreen::*act)()) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, act);
        return shortcut;
    };
    m_findShortcut = add(QKeySequence(Qt::CTRL | Qt::Key_F), &BookHubScreen::focusSearch);
    m_selectAllShortcut = add(QKeySequence(Qt::CTRL | Qt::Key_A), &BookHubScreen::selectAllInView);
    m_escapeShortcut = add(QKeySequence(Qt::Key_Escape), &BookHubScreen::leaveSelectionInView);
    // Ctrl+A and Escape are the hub's only in selection mode; otherwise they
    // go on to the focused widget.
    connect(&m_overviewSelection, &grid::SelectionHolder::selectionModeChanged, this,
            &BookHubScreen::followSelectionMode);
    connect(&m_sectionSelection, &grid::SelectionHolder::selectionModeChanged, this,
            &BookHubScreen::followSelectionMode);
    // Opening or closing a section changes which holder counts even if neither holder changes its
    // mode.
    connect(&m_c.read(state::selectedSectionIdProvider), &state::HolderBase::changed, this,
            &BookHubScreen::followSelectionMode);
    // A new QShortcut is enabled, so this first call turns off Ctrl+A and Escape until something
    // is being selected.
    followSelectionMode();
}

void BookHubScreen::followSelectionMode() {
    const bool selecting = activeSelection().selectionMode();
    m_selectAllShortcut->setEnabled(selecting);
    m_escapeShortcut->setEnabled(selecting);
}

void BookHubScreen::focusSearch() {
    if (m_searchFocus) m_searchFocus->setFocus(Qt::ShortcutFocusReason);
}

// The holder's callbacks may be unset, so both the mode and the callback are checked before the
// call.
void BookHubScreen::selectAllInView() {
    grid::SelectionHolder& holder = activeSelection();
    if (holder.selectionMode() && holder.selectAll) holder.selectAll();
}

void BookHubScreen::leaveSelectionInView() {
    grid::SelectionHolder& holder = activeSelection();
    if (holder.selectionMode() && holder.leaveSelectionMode) holder.leaveSelectionMode();
}

// Follows the floating piece as it moves, resizes or hides, so that the button keeps its distance.
// The filter isn't removed from earlier pieces, hence the comparison with the current one. The
// event is passed on, never consumed.
bool BookHubScreen::eventFilter(QObject* watched, QEvent* event) {
    if (m_overlay && watched == m_overlay->current() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Hide))
        placeFloating();
    return QWidget::eventFilter(watched, event);
}

// Qt delivers a drop only where the drag was accepted, so entering and moving apply the same test
// as dropEvent().
void BookHubScreen::dragEnterEvent(QDragEnterEvent* event) {
    if (!localPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void BookHubScreen::dragMoveEvent(QDragMoveEvent* event) {
    if (!localPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void BookHubScreen::dropEvent(QDropEvent* event) {
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    QPointer<BookHubScreen> self(this);
    try {
        // The import can go on after this handler has returned, so its check on the screen uses
        // the guarded pointer.
        ImportContext& ctx = m_c.read(state::importContextProvider).startFrom(this, [self] { return self && self->isVisible(); });
        importDroppedPaths(ctx, paths);
    } catch (const StateError& e) {
        // A container made without the import screens imports nothing.
        logWarn("dropped_files_not_imported", {{"error", e.message()}});
    }
}

// An unset flow does nothing, and a StateError from the container is logged instead of leaving the
// slot.
void BookHubScreen::runImportFlow() {
    QPointer<BookHubScreen> self(this);
    try {
        const state::ImportFlowAction& flow = m_c.read(state::importFlowProvider).action();
        if (flow) flow(this, m_c, [self] { return self && self->isVisible(); });
    } catch (const StateError& e) {
        logWarn("import_flow_unavailable", {{"error", e.message()}});
    }
}

// Puts the button 24 pixels from the right and bottom edges, or 16 above a visible bar that would
// overlap it. In a 1000 by 700 screen a 120 by 48 button has its left at 856 and its bottom at
// 676; a bar across that range with its top at 620 lifts the bottom to 604, so the button's top is
// at 556. A bar that ends left of 856 changes nothing.
void BookHubScreen::placeFloating() {
    if (!m_actions) return;
    const QSize size = m_actions->size();
    const int left = width() - size.width() - 24;
    int bottom = height() - 24;
    // The selection bar floats along the bottom of the window; the button
    // rises above it instead of hiding behind it.
    if (QWidget* bar = m_overlay ? m_overlay->current() : nullptr; bar && bar->isVisible()) {
        // The bar's position is taken in window coordinates and the button's in those of this
        // screen, so it is mapped before the two are compared.
        const QRect r(mapFrom(window(), bar->geometry().topLeft()), bar->size());
        if (r.left() < left + size.width() && r.right() > left && r.top() < bottom) bottom = std::min(bottom, r.top() - 16);
    }
    m_actions->setGeometry(left, bottom - size.height(), size.width(), size.height());
    m_actions->raise();
}

void BookHubScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFloating();
}

void BookHubScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The host belongs to the window, which is known only once the screen sits inside one, so the
    // lookup waits for the first show. A host made here is a child of the window and can outlive
    // this screen. Later shows reuse it and don't connect again.
    if (!m_overlay && window() != this) {
        m_overlay = shell::OverlayHost::of(this);
        if (!m_overlay) m_overlay = new shell::OverlayHost(window());
        connect(m_overlay, &shell::OverlayHost::currentChanged, this, [this](QWidget* piece) {
            if (piece) piece->installEventFilter(this);
            placeFloating();
        });
    }
    placeFloating();
}

void BookHubScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::currentTheme().colors.surface);
}

} // namespace penmark::library
