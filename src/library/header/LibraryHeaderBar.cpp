/*
 * Builds the row of controls over the library views once and then keeps it in step with the shared
 * state. The controls write into the container or call the callbacks given at construction; the
 * watched holders and the theme report changes, and refresh sets the controls anew from what the
 * container holds then. The bar stores no section or view mode of its own, so click handlers and
 * refresh read the same source. paintEvent draws the background behind the controls.
 */
#include "library/header/LibraryHeaderBar.h"

#include "app/hub/HubProviders.h"
#include "app/hub/LibraryCatalog.h"
#include "app/hub/LibrarySearch.h"
#include "app/hub/LibraryViewRules.h"
#include "app/hub/SortFilterRules.h"
#include "app/state/DisplayPreferences.h"
#include "app/state/Providers.h"
#include "hub/HubPanels.h"
#include "hub/jump/JumpToSectionMenu.h"
#include "hub/viewoptions/ViewOptionsButton.h"
#include "library/bookhub/BookHubHooks.h"
#include "library/bookhub/OverviewRules.h"
#include "library/search/LibrarySearchBar.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/ThemeManager.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

namespace penmark::library {

namespace {
constexpr char32_t kBackIcon = 0xE5C4;
constexpr char32_t kAllBooksIcon = 0xE8EF;  // view_list
constexpr char32_t kSectionsIcon = 0xE8F0;  // view_module
} // namespace

LibraryHeaderBar::LibraryHeaderBar(state::Container& c, std::function<void(const QString&)> openSection,
                                   std::function<void()> closeSection, QWidget* parent)
    : QWidget(parent), m_c(c), m_closeSection(std::move(closeSection)) {
    setObjectName(QStringLiteral("library_header"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(0);

    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("header_back"));
    m_back->setAutoRaise(true);
    ui::icons::setIcon(m_back, kBackIcon, 24, ui::ColorRole::onSurface);
    m_back->setIconSize(QSize(24, 24));
    m_back->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_back);
    // The search bar keeps 8 from the start or from the back button.
    m_backGap = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // The layout owns the spacer; m_backGap is kept so that refresh can resize it.
    row->addSpacerItem(m_backGap);

    // The search bar is the one part of the bar that grows: it takes all
    // the width the fixed controls leave.
    m_search = new LibrarySearchBar(c, this);
    row->addWidget(m_search, 1);
    row->addSpacing(16);
    m_sort = new hub::SortFilterButton(this);
    m_sort->setPanelFactory(bookHubHooks().sortFilterPanel);
    row->addWidget(m_sort);
    row->addSpacing(8);

    m_switch = new QToolButton(this);
    m_switch->setObjectName(QStringLiteral("library_view_switch"));
    m_switch->setAutoRaise(true);
    m_switch->setCursor(Qt::PointingHandCursor);
    m_switch->setIconSize(QSize(24, 24));
    row->addWidget(m_switch);
    row->addSpacing(8);
    m_jump = new hub::JumpToSectionMenu(c, std::move(openSection), this);
    // The list runs as the overview's cards do, its sort included.
    m_jump->setSectionOrder([this] {
        // Read anew at each call, so the menu gets the order that holds when it asks, not the one
        // from construction.
        return overviewSectionIds(m_c.read(state::contentHubProvider).state(), m_c.value(state::currentPageIdProvider),
                                  m_c.value(state::hideEmptySectionsProvider),
                                  m_c.read(state::sectionSortFilterStateProvider, kOverviewSortKey).value());
    });
    row->addWidget(m_jump);
    row->addSpacing(8);
    m_options = new hub::ViewOptionsButton(c, this);
    row->addWidget(m_options);

    // The target is worked out at the click, by the same rule refresh uses for the button's
    // visibility and tooltip. m_closeSection may be empty, so the rule is told whether there is
    // one.
    connect(m_back, &QToolButton::clicked, this, [this] {
        const HeaderBack back = headerBackButton(m_c.value(state::selectedSectionIdProvider).has_value(),
                                                 bool(m_closeSection), m_c.value(state::globalSearchProvider));
        if (back == HeaderBack::toOverview) m_closeSection();
        else if (back == HeaderBack::toSections) clearGlobalSearch(m_c);
    });
    // The key comes from the section selected at the moment of the change, so one button serves
    // whichever scope is in view.
    connect(m_sort, &hub::SortFilterButton::stateChanged, this, [this](const SortFilterState& s) {
        storeSectionSortFilterState(m_c, sortFilterKey(m_c.value(state::selectedSectionIdProvider)), s);
    });
    connect(m_switch, &QToolButton::clicked, this, [this] { state::toggleLibraryViewMode(m_c); });

    // The holders differ in type, so each address is cast to the common base to form one list.
    // With the bar as receiver, Qt drops the connections when it is destroyed.
    for (const state::HolderBase* holder :
         {static_cast<const state::HolderBase*>(&c.read(state::globalSearchProvider)),
          static_cast<const state::HolderBase*>(&c.read(state::sectionSortFilterProvider)),
          static_cast<const state::HolderBase*>(&c.read(state::selectedSectionIdProvider)),
          static_cast<const state::HolderBase*>(&c.read(state::libraryViewModeProvider)),
          static_cast<const state::HolderBase*>(&c.read(state::contentHubProvider))})
        connect(holder, &state::HolderBase::changed, this, &LibraryHeaderBar::refresh);
    connect(&ui::ThemeManager::instance(), &ui::ThemeManager::changed, this, &LibraryHeaderBar::refresh);
    refresh();
}

void LibraryHeaderBar::refresh() {
    const std::optional<QString> section = m_c.value(state::selectedSectionIdProvider);
    const HeaderBack back = headerBackButton(section.has_value(), bool(m_closeSection),
                                             m_c.value(state::globalSearchProvider));
    m_back->setVisible(back != HeaderBack::none);
    // isVisibleTo asks whether the button would show if the bar did. isVisible is false while the
    // bar itself is hidden, as during the constructor's call, and would give a gap of 0 beside a
    // back button that is about to appear. A resized spacer counts only once the layout is
    // invalidated, hence the next line.
    m_backGap->changeSize(m_back->isVisibleTo(this) ? 8 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout()->invalidate();
    m_back->setToolTip(headerBackTooltip(back));
    m_search->setSectionId(section);
    m_jump->refresh();

    const SortFilterPanelInputs in = sortFilterPanelInputs(m_c, section);
    m_sort->setState(in.state, in.showFilters);
    m_sort->setTags(QSet<QString>(in.tags.cbegin(), in.tags.cend()));
    m_sort->setVisible(m_sort->hasPanel());

    const LibraryViewMode mode = m_c.value(state::libraryViewModeProvider);
    // Inside a section there is no choice between the two top-level views, so the switch goes.
    m_switch->setVisible(!section);
    m_switch->setToolTip(state::viewSwitchTooltip(mode));
    m_switch->setAccessibleName(state::viewSwitchTooltip(mode));
    // The icon shows where a click leads, not the view now open: in flatBooks it is kSectionsIcon,
    // in the primary colour.
    ui::icons::setIcon(m_switch, mode == LibraryViewMode::flatBooks ? kSectionsIcon : kAllBooksIcon, 24,
                       mode == LibraryViewMode::flatBooks ? ui::ColorRole::primary : ui::ColorRole::onSurfaceVariant);
}

void LibraryHeaderBar::paintEvent(QPaintEvent*) {
    // The background fades to 95 % towards the bottom, closed by a 1 px line.
    const ui::AppTheme& t = ui::currentTheme();
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, t.colors.surface);
    QColor end = t.colors.surface;
    end.setAlphaF(0.95f);
    g.setColorAt(1, end);
    p.fillRect(rect(), g);
    // Drawn after the gradient so that it stays on top; in a bar 64 high it fills the row y = 63.
    p.fillRect(QRect(0, height() - 1, width(), 1), t.colors.outlineVariant);
}

} // namespace penmark::library
