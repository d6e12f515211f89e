/*
 * Shows the books of one open section under its title and accent bar. The first paint queues the
 * loading of the items, so the frame appears before the work starts; after that refresh() picks
 * the loading page, the empty state or the grid. It runs on changes of the hub, search, sort and
 * card size, and filters and sorts the section's items again each time. Edits go to the hub and
 * return as its changed signal. The section stays loaded as long as this view lives, and its
 * destructor unloads it.
 */
#include "library/bookhub/SectionDetailView.h"

#include "app/hub/HubProviders.h"
#include "app/notices/Notices.h"
#include "app/shell/BusyOverlay.h"
#include "app/startup/MainThreadWatchdog.h"
#include "import/dialogs/DeleteBooksDialog.h"
#include "app/state/Providers.h"
#include "ui/widgets/Spinner.h"
#include "library/bookhub/SectionViewRules.h"
#include "library/common/OpenContent.h"
#include "library/common/BookGridWiring.h"
#include "library/common/SelectedBooks.h"
#include "library/grid/BookMenus.h"
#include "library/grid/ContentGrid.h"
#include "library/lightbox/BookLightbox.h"
#include "ui/Icons.h"
#include "ui/SnackBarSink.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/EmptyState.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace penmark::library {

namespace {

// The accent bar under the title: 120 by 3, a gradient from left to right.
class AccentBar : public QWidget {
public:
    explicit AccentBar(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("section_accent_bar"));
        setFixedSize(120, 3);
    }
    // The section's own colour, if it has one; the theme's colours
    // otherwise, read at paint time.
    void setSectionColor(const std::optional<QString>& color) {
        m_sectionColor = color;
        update();
    }
    // Worked out at each call and not stored, so the next paint after a theme change uses the new
    // theme's colours.
    std::pair<QColor, QColor> colors() const {
        const ui::AppTheme& t = ui::currentTheme();
        return accentGradient(m_sectionColor, t.colors.primary, t.colors.secondary);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const auto [from, to] = colors();
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, from);
        g.setColorAt(1, to);
        p.fillRect(rect(), g);
    }

private:
    std::optional<QString> m_sectionColor;
};

// Reports from callbacks that may run after the screen has closed, so the screen is checked before
// the message is shown.
void tell(QWidget* screen, const std::exception& e) {
    if (isMounted(screen)) showMessage(screen, errorText(e));
}

} // namespace

SectionDetailView::SectionDetailView(state::Container& c, const QString& sectionId, grid::SelectionHolder& holder,
                                     QWidget* parent)
    : QWidget(parent), m_c(c), m_hub(c.read(state::contentHubProvider)), m_sectionId(sectionId), m_holder(&holder) {
    setObjectName(QStringLiteral("detail_") + sectionId);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(0);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("section_title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    m_title->setProperty("textWeight", QStringLiteral("semibold"));
    m_title->setProperty("textFamily", QStringLiteral("heading"));
    m_title->setProperty("textRole", QStringLiteral("onSurface"));
    column->addWidget(m_title);
    column->addSpacing(12);
    m_accent = new AccentBar(this);
    column->addWidget(m_accent, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    // Made without a parent, since addLayout() puts it under the column; the pages themselves are
    // children of this view.
    m_stack = new QStackedLayout();
    column->addLayout(m_stack, 1);

    m_loadingPage = new QWidget(this);
    auto* loading = new QVBoxLayout(m_loadingPage);
    loading->addStretch(1);
    loading->addWidget(new ui::Spinner(40, m_loadingPage), 0, Qt::AlignHCenter);
    loading->addSpacing(16);
    m_loadingText = new QLabel(QStringLiteral("Loading books..."), m_loadingPage);
    m_loadingText->setObjectName(QStringLiteral("section_loading_text"));
    m_loadingText->setProperty("textRole", QStringLiteral("secondary"));
    loading->addWidget(m_loadingText, 0, Qt::AlignHCenter);
    loading->addStretch(1);
    m_stack->addWidget(m_loadingPage);

    m_empty = new ui::EmptyState(kEmptySectionIcon, sectionEmptyText({}), QString(), this);
    m_stack->addWidget(m_empty);

    m_placeholder = new QWidget(this);
    auto* placeholder = new QVBoxLayout(m_placeholder);
    placeholder->addStretch(1);
    placeholder->addWidget(new ui::Spinner(32, m_placeholder), 0, Qt::AlignHCenter);
    placeholder->addStretch(1);
    m_stack->addWidget(m_placeholder);
    m_stack->setCurrentWidget(m_loadingPage);

    m_busy = new shell::BusyOverlay(this, MainThreadWatchdog::instance());

    grid::SelectionBar::Actions actions;
    // The ids are read when the action is chosen, not when the bar is built.
    actions.onMove = [this] { moveBooks(this, m_c, selectedIds(), m_sectionId); };
    actions.onDelete = [this] { deleteSelected(); };
    actions.onChangeStatus = [this] { changeStatusOfSelected(); };
    // The count is that of the books left after search and filter: of 40 books with 3 matching,
    // the bar is told 3.
    m_bar = std::make_unique<grid::SelectionBar>(
        m_holder, [this]() -> QWidget* { return isVisible() ? this : nullptr; },
        [this] { return int(m_books.size()); }, actions, QStringLiteral("book"));
    // The bar has to exist by now, as its raw pointer is handed over.
    followSelectionMode(this, m_holder, m_bar.get());

    connect(&m_hub, &state::HolderBase::changed, this, &SectionDetailView::refresh);
    connect(&c.read(state::globalSearchProvider), &state::HolderBase::changed, this, &SectionDetailView::refresh);
    connect(&c.read(state::searchFieldProvider), &state::HolderBase::changed, this, &SectionDetailView::refresh);
    connect(&c.read(state::sectionSortFilterStateProvider, sectionId), &state::HolderBase::changed, this,
            &SectionDetailView::refresh);
    connect(&c.read(state::bookCardSizeProvider), &state::HolderBase::changed, this, &SectionDetailView::refresh);
    connect(&c.read(state::hubPagesProvider), &state::HolderBase::changed, this, &SectionDetailView::refresh);
    refresh();
}

// Unloading may signal a hub change that still reaches refresh(). That is why it happens in the
// destructor's body, where the members are alive; a reload queued by it is a timer bound to this
// object and goes with it.
SectionDetailView::~SectionDetailView() {
    m_bar->hide();
    // A closed section keeps none of its items in memory.
    m_hub.unloadSection(m_sectionId);
}

void SectionDetailView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Paint events keep coming, but the loading is started by the first alone. The zero timer lets
    // this paint finish; loading from here would hold up the very frame that shows the spinner.
    if (m_frameSeen) return;
    m_frameSeen = true;
    // Once, after the first frame: the section's items, then the grid.
    QTimer::singleShot(0, this, &SectionDetailView::afterFirstFrame);
}

// The bar is not offered a place while the view is hidden, so a selection mode that is already on
// gets its bar at this point.
void SectionDetailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_holder && m_holder->selectionMode()) m_bar->show();
}

// m_loading stays true while the items load, so a refresh() set off by the hub in the meantime
// keeps the loading page. The grid is then built once, by the refresh() at the end.
void SectionDetailView::afterFirstFrame() {
    if (!isVisible()) return;
    m_gridReady = true;
    loadItems();
    // Reached after a failed load too, because loadItems() catches the error and shows it.
    m_loading = false;
    refresh();
}

void SectionDetailView::loadItems() {
    try {
        m_hub.loadSection(m_sectionId);
    } catch (const std::exception& e) {
        tell(this, e);
    }
}

// A reload of the hub (after an import, for one) starts again with no
// section loaded; the open section then reads its items once more instead
// of showing itself empty.
bool SectionDetailView::needsItemsAgain() const {
    // The first load is left to afterFirstFrame(), hence the test of m_loading. A section that
    // lists 12 books but is not among the loaded ones needs its items; one that lists none has
    // nothing to read and goes on to the empty state instead of asking for a load.
    const ContentHubState& s = m_hub.state();
    return !m_loading && s.isLoaded && !s.loadedSectionIds.contains(m_sectionId) &&
           !s.sectionOrder.value(m_sectionId).isEmpty();
}

// Called by refresh() the first time there are books to show; the grid is then kept and given new
// inputs. Its callbacks hold a QPointer, so they do nothing once the view has gone.
void SectionDetailView::makeGrid() {
    m_grid = new grid::ContentGrid(m_c, *m_holder, this);
    m_grid->setObjectName(QStringLiteral("section_") + m_sectionId + QStringLiteral("_grid"));
    QPointer<SectionDetailView> self(this);
    bindLibraryGrid(m_grid, m_c, this);
    m_grid->onReorder = [self](int from, int to) {
        if (!self) return;
        // Terms and sort are read at the drop, not captured when the grid is made. from and to are
        // places among the books shown, which match the hub's order only while no search or sort
        // has rearranged them.
        const QStringList terms = self->m_c.value(state::globalSearchProvider);
        const SortFilterState sort = self->m_c.read(state::sectionSortFilterStateProvider, self->m_sectionId).value();
        if (!canReorderBooks(sort, terms)) {
            ui::showSnackBar(kResetToReorder, 2000);
            return;
        }
        try {
            self->m_hub.reorderBooks(self->m_sectionId, from, to);
        } catch (const std::exception& e) {
            tell(self, e);
        }
    };
    // Gives the grid the hub's order once more, so a drop that was refused or failed does not stay
    // on screen.
    m_grid->onReorderEnded = [self] {
        if (self && self->isVisible()) self->refresh();
    };
    m_stack->addWidget(m_grid);
}

// The tests run from loading through empty to the grid, and each earlier case returns. m_books is
// left alone while loading.
void SectionDetailView::refresh() {
    const ContentHubState& s = m_hub.state();
    // The fallback serves a section with no title entry; a stored title is shown as it is.
    m_title->setText(s.sectionTitles.value(m_sectionId, QStringLiteral("Untitled")));
    static_cast<AccentBar*>(m_accent)->setSectionColor(s.sectionColors.value(m_sectionId));

    if (m_loading || !s.isLoaded || needsItemsAgain()) {
        m_shows = Shows::loading;
        m_stack->setCurrentWidget(m_loadingPage);
        // This often runs inside the hub's own changed signal, so the load waits for the event
        // loop and does not change the hub in the middle of its announcement. m_reloadQueued folds
        // several refreshes into one load.
        if (needsItemsAgain() && !m_reloadQueued) {
            m_reloadQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_reloadQueued = false;
                // Asked again because the section may have been loaded or emptied since the timer
                // was set.
                if (needsItemsAgain()) loadItems();
            });
        }
        return;
    }
    const QStringList terms = distinctTerms(m_c.value(state::globalSearchProvider));
    const SortFilterState sort = m_c.read(state::sectionSortFilterStateProvider, m_sectionId).value();
    // Filtered first, so only the matches are sorted. The result also serves as the selection
    // bar's count.
    m_books = sortSectionBooks(
        filterSectionBooks(sectionItems(s, m_sectionId), terms, m_c.value(state::searchFieldProvider), sort), sort);

    if (m_books.isEmpty()) {
        m_shows = Shows::empty;
        // The same view serves an empty section and a search without matches; the terms decide
        // which text and icon it shows.
        m_empty->heading()->setText(sectionEmptyText(terms));
        m_empty->icon()->setGlyph(sectionEmptyIcon(terms), ui::EmptyState::kIconSize, ui::ColorRole::outline);
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    if (!m_gridReady) {
        m_shows = Shows::placeholder;
        m_stack->setCurrentWidget(m_placeholder);
        return;
    }
    if (!m_grid) makeGrid();
    // The common inputs come first, and the section's own colours, books and insets are set over
    // them.
    grid::ContentGridInputs in = hubGridInputs(m_c, m_sectionId);
    in.sectionColors = s.sectionColors;
    in.items = m_books;
    in.insets = QMargins(24, 0, 24, 24);
    m_grid->updateContentGrid(in);
    m_shows = Shows::grid;
    m_stack->setCurrentWidget(m_grid);
}

// ------------------------------------------------------- selection actions

QStringList SectionDetailView::selectedIds() const { return m_holder ? m_holder->selectedIds().ids() : QStringList(); }

// Errors can come in two ways: thrown before the future exists, caught below, or carried by the
// future, caught in onFailed. Selection mode ends only on success, so after an error the same
// books are still selected. With this as context, the continuations do not run once the view is
// destroyed.
void SectionDetailView::changeStatusOfSelected() {
    const QStringList ids = selectedIds();
    QPointer<SectionDetailView> self(this);
    const auto mounted = [self] { return self && isMounted(self); };
    try {
        m_hub.changeStatusFlow(mounted, grid::askStatusOn(this), ids).then(this, [self] {
            if (self && self->m_holder && self->m_holder->leaveSelectionMode) self->m_holder->leaveSelectionMode();
        }).onFailed(this, [self](const std::exception& e) { tell(self, e); });
    } catch (const std::exception& e) {
        tell(this, e);
    }
}

// The ids are copied before the question is asked, so the number in the dialog and the books
// deleted are the same even if the selection changes meanwhile. Nothing selected asks nothing.
void SectionDetailView::deleteSelected() {
    const QStringList ids = selectedIds();
    if (ids.isEmpty()) return;
    QPointer<SectionDetailView> self(this);
    import::askConfirmDeleteBooks(this, int(ids.size()), [self, ids](bool confirmed) {
        // The answer may come after the section was closed, and then nothing is deleted.
        if (!confirmed || !self || !isMounted(self)) return;
        // Leaving selection mode clears the holder's ids, which does no harm because the deletion
        // works from the copy.
        if (self->m_holder && self->m_holder->leaveSelectionMode) self->m_holder->leaveSelectionMode();
        try {
            self->m_hub.deleteContents(ids);
        } catch (const std::exception& e) {
            tell(self, e);
        }
    });
}

} // namespace penmark::library
