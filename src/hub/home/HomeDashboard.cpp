/*
 * Builds the home screen as a centred column in a scroll area and keeps two things current: the
 * statistics slot and the width of the quick action tiles. followHub runs once at construction and
 * again on each change of the content hub, swapping placeholder and panel as its loaded state
 * flips. applyTileWidth runs at construction, on resize and on show, and passes a new width on to
 * the quick actions.
 */
#include "hub/home/HomeDashboard.h"

#include "app/home/HomeStats.h"
#include "app/hub/HubProviders.h"
#include "app/shell/HomeEntries.h"
#include "hub/home/HomeFooter.h"
#include "hub/home/LibraryStatsPanel.h"
#include "hub/home/LibraryStatsPlaceholder.h"
#include "hub/home/QuickActionsSection.h"
#include "hub/home/WelcomePanel.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace penmark::hub {

HomeDashboard::HomeDashboard(state::Container& c, QWidget* parent) : QScrollArea(parent), m_container(c) {
    setObjectName(QStringLiteral("home_dashboard"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(this);
    page->setProperty("surface", QStringLiteral("screen"));
    page->setAttribute(Qt::WA_StyledBackground);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(24, 24, 24, 24);
    m_column = new QWidget(page);
    m_column->setMaximumWidth(kMaxColumnWidth);
    // The column takes the width up to its maximum whatever its content
    // asks, centred by the two stretches beyond it: aligned, it would shrink
    // to its size hint and change width as the statistics arrive.
    m_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addStretch(0);
    centre->addWidget(m_column, 1, Qt::AlignTop);
    centre->addStretch(0);
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(32);

    m_welcome = new WelcomePanel(c.read(shell::viewTutorialCallbackProvider).value(), m_column);
    m_layout->addWidget(m_welcome);
    const QList<shell::HomeEntry>& entries = c.read(shell::homeEntriesProvider).value();
    if (!entries.isEmpty()) {
        m_actions = new QuickActionsSection(entries, c.read(shell::homeActionsProvider).value(), m_column);
        m_layout->addWidget(m_actions);
    }
    m_layout->addWidget(new HomeFooter(m_column));
    m_layout->addStretch(1);
    setWidget(page);

    auto& hub = c.read(state::contentHubProvider);
    connect(&hub, &state::HolderBase::changed, this, &HomeDashboard::followHub);
    followHub();
    applyTileWidth();
}

void HomeDashboard::followHub() {
    const bool loaded = m_container.read(state::contentHubProvider).state().isLoaded;
    // The right widget is already in place: hub changes that leave isLoaded as it was must not
    // rebuild the panel.
    if (loaded ? bool(m_stats) : bool(m_placeholder)) return;
    QWidget* old = loaded ? static_cast<QWidget*>(m_placeholder) : static_cast<QWidget*>(m_stats);
    if (old) {
        m_layout->removeWidget(old);
        // Deletion waits for the event loop, so the old widget is hidden now, or it would stay
        // visible outside the layout.
        old->hide();
        old->deleteLater();
    }
    QWidget* next = nullptr;
    if (loaded) {
        // Cleared by hand, because the QPointer clears itself only at the deferred deletion. Until
        // then a switch back would take the outgoing widget for a present one.
        m_placeholder = nullptr;
        next = m_stats = new LibraryStatsPanel(m_container, m_column);
    } else {
        m_stats = nullptr;
        next = m_placeholder = new LibraryStatsPlaceholder(m_column);
    }
    // After the welcome panel and the quick actions.
    m_layout->insertWidget(m_actions ? 2 : 1, next);
}

void HomeDashboard::applyTileWidth() {
    // Measured on the window, not on this scroll area. Until the dashboard sits in its final
    // window, window() is another widget, so the width found at construction may not last.
    const int w = home::quickActionTileWidth(window()->width());
    // An unchanged width stops here, as setTileWidth measures the height of all cards again.
    if (w == m_tileWidth) return;
    m_tileWidth = w;
    if (m_actions) m_actions->setTileWidth(w);
}

void HomeDashboard::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    applyTileWidth();
}

void HomeDashboard::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // By now the dashboard is in the window it is shown in, which may have come without a resize.
    applyTileWidth();
}

} // namespace penmark::hub
