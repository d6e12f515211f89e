/*
 * Lays out the sidebar, the page area and the optional shortcuts bar, and swaps pages with a fade.
 * Sidebar clicks and setRequested both lead to showDestination, which updates the sidebar, gets a
 * page from buildPage and gives it to PageSwitcher. Clicks switch at once and then emit
 * navigationRequested; setRequested waits for the event loop. m_shown is what is on screen,
 * m_requested what was last asked for, and m_pageBuilt set to false forces a new page even for the
 * same destination.
 */
#include "app/shell/ShellLayout.h"

#include "app/shell/ShellPages.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/ThemeManager.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace penmark::shell {

using namespace ui;

// ------------------------------------------------------------ the fade

class FadeVeil : public QWidget {
public:
    explicit FadeVeil(QWidget* parent) : QWidget(parent) {
        // The veil lies over the new page, which has to take clicks while the fade still runs.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
        m_animation.setStartValue(0.0);
        m_animation.setEndValue(1.0);
        m_animation.setDuration(PageSwitcher::kFadeMs);
        QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
        QObject::connect(&m_animation, &QVariantAnimation::finished, this, [this] {
            hide();
            // Frees the picture of the old page, which is not needed until the next fade.
            m_old = QPixmap();
        });
        m_in.setType(QEasingCurve::BezierSpline);
        m_in.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
        m_out.setType(QEasingCurve::BezierSpline);
        m_out.addCubicBezierSegment(QPointF(0.55, 0.055), QPointF(0.675, 0.19), QPointF(1.0, 1.0));
    }

    void start(const QPixmap& old) {
        m_old = old;
        setGeometry(parentWidget()->rect());
        // The new page was just made a child of the same parent and may lie above the veil.
        raise();
        show();
        // start() does nothing on a running animation, so a second switch during a fade has to
        // stop it first to begin again at 0.
        m_animation.stop();
        m_animation.start();
    }
    bool running() const { return m_animation.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent*) override {
        // At 0 the old picture covers everything; at 1 both layers have opacity 0 and the new page
        // shows alone.
        const double t = m_animation.currentValue().toDouble();
        QPainter p(this);
        // The new page below comes in: the veil over it thins out quickly.
        p.setOpacity(1.0 - m_in.valueForProgress(t));
        p.fillRect(rect(), currentTheme().colors.surface);
        // The old page leaves slowly at first.
        p.setOpacity(1.0 - m_out.valueForProgress(t));
        if (!m_old.isNull()) p.drawPixmap(0, 0, m_old);
    }

private:
    QVariantAnimation m_animation;
    QEasingCurve m_in, m_out;
    QPixmap m_old;
};

PageSwitcher::PageSwitcher(QWidget* parent) : QWidget(parent), m_veil(new FadeVeil(this)) {}

bool PageSwitcher::isFading() const { return m_veil->running(); }

void PageSwitcher::showPage(QWidget* page, bool keepPrevious) {
    if (page == m_current) return;
    QPixmap old;
    if (m_current) {
        // Taken before the page is hidden. Without a visible page of some size there is no
        // picture, and the switch happens without a fade.
        if (m_current->isVisible() && width() > 0 && height() > 0) old = m_current->grab();
        m_current->hide();
        // Deferred, so a page whose own handler led here can still finish it.
        if (!keepPrevious) m_current->deleteLater();
    }
    m_current = page;
    if (page) {
        page->setParent(this);
        page->setGeometry(rect());
        page->show();
    }
    if (!old.isNull()) m_veil->start(old);
}

void PageSwitcher::resizeEvent(QResizeEvent* event) {
    // No layout manages the pages, so they follow the switcher's size only through this.
    if (m_current) m_current->setGeometry(rect());
    m_veil->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// --------------------------------------------------------------- shell

ShellLayout::ShellLayout(QWidget* parent) : QWidget(parent) {
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);

    m_sidebar = new NavigationSidebar(this);
    m_sidebar->setDestinations(shellDestinations());
    m_sidebar->setFixedWidth(m_sidebarWidth);
    m_row->addWidget(m_sidebar);

    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QStringLiteral("page_area"));
    auto* areaLayout = new QVBoxLayout(m_pageArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_switcher = new PageSwitcher(m_pageArea);
    areaLayout->addWidget(m_switcher);
    // A closed dialog whose opener is gone leaves the focus with the page,
    // never with the sidebar's first button.
    setFocusHome(m_switcher);
    m_row->addWidget(m_pageArea, 1);

    connect(m_sidebar, &NavigationSidebar::toggleRequested, this, &ShellLayout::toggleSidebar);
    connect(m_sidebar, &NavigationSidebar::hubResetRequested, this, &ShellLayout::hubResetRequested);
    connect(m_sidebar, &NavigationSidebar::destinationSelected, this, [this](Destination d) {
        // The page and the sidebar change together, before the holder hears
        // of it; values without a page leave the holder as it is.
        showDestination(d);
        if (pageDestination(d) == d && d != Destination::characterHub) {
            // Also recorded here, so a setRequested timer still pending finds nothing left to do
            // instead of switching back.
            m_requested = d;
            emit navigationRequested(d);
        }
    });
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, [this] { update(); });
    // Shows the first page already, before setPages, so it is one of the built-in placeholders.
    layoutFor(width());
}

void ShellLayout::setPages(state::Container* container, const PageRegistry* registry) {
    // Both are used again for later page builds, so they have to stay alive until setPages
    // replaces them.
    m_container = container;
    m_registry = registry;
    for (const auto& page : std::as_const(m_keptPages))
        if (page && page != currentPage()) page->deleteLater();
    // With the list empty, showDestination no longer sees the current page as kept, and the
    // switcher deletes it on the swap.
    m_keptPages.clear();
    if (container && registry && registry->shortcutsBar()) setShortcutsBar(registry->shortcutsBar()(*container, this));
    if (m_pageBuilt) {
        m_pageBuilt = false;
        showDestination(m_shown);
    }
}

void ShellLayout::setShortcutsBar(QWidget* bar) {
    if (m_shortcutsBar) {
        m_row->removeWidget(m_shortcutsBar);
        m_shortcutsBar->deleteLater();
    }
    m_shortcutsBar = bar;
    if (bar) {
        bar->setParent(this);
        m_row->addWidget(bar);
        // Applies a visibility chosen before this bar existed.
        bar->setVisible(m_shortcutsBarVisible);
    }
}

void ShellLayout::setShortcutsBarVisible(bool visible) {
    m_shortcutsBarVisible = visible;
    if (m_shortcutsBar) m_shortcutsBar->setVisible(visible);
}

bool ShellLayout::isShortcutsBarShown() const {
    // isHidden() looks at the bar's own flag, so the answer holds even before the window is shown.
    return m_shortcutsBar && m_shortcutsBarVisible && !m_shortcutsBar->isHidden();
}

void ShellLayout::setRequested(Destination destination) {
    m_requested = destination;
    if (destination == m_shown && m_pageBuilt) return;
    // The timer reads m_requested when it fires. If Book Hub and then Settings are requested in
    // one go, the first timer shows Settings and the second does nothing.
    QTimer::singleShot(0, this, [this] {
        if (m_requested != m_shown || !m_pageBuilt) showDestination(m_requested);
    });
}

QWidget* ShellLayout::buildPage(Destination page, bool& kept) {
    kept = false;
    // The stored pointer turns null when its page was deleted elsewhere; the page is then built
    // again.
    if (auto it = m_keptPages.constFind(destinationIndex(page)); it != m_keptPages.constEnd() && *it) {
        kept = true;
        return *it;
    }
    if (m_container && m_registry) {
        if (auto registered = m_registry->page(page)) {
            // A factory that returns nullptr falls through to the placeholder, so showDestination
            // gets a widget either way.
            if (QWidget* widget = registered->factory(*m_container, m_switcher)) {
                if (registered->lifetime == PageLifetime::kept) {
                    kept = true;
                    m_keptPages.insert(destinationIndex(page), widget);
                }
                return widget;
            }
        }
    }
    switch (page) {
    case Destination::bookHub: return new TitlePage(QStringLiteral("Book Hub"), m_switcher);
    case Destination::characterHub: return new CharacterHubPlaceholder(m_switcher);
    case Destination::settings: return new TitlePage(QStringLiteral("Settings"), m_switcher);
    default: return new TitlePage(QStringLiteral("Home"), m_switcher);
    }
}

void ShellLayout::showDestination(Destination destination) {
    // Compared before m_shown changes. Two destinations with the same page update only the
    // sidebar.
    const bool samePage = m_pageBuilt && pageDestination(destination) == pageDestination(m_shown);
    m_shown = destination;
    m_sidebar->setCurrent(destination);
    if (samePage) return;
    const Destination page = pageDestination(destination);
    // Read while currentPage() is still the outgoing page; it decides whether the switcher hides
    // or deletes it.
    const bool previousKept = m_keptPages.values().contains(QPointer<QWidget>(currentPage()));
    bool kept = false;
    QWidget* widget = buildPage(page, kept);
    widget->setObjectName(destinationPageKey(page));
    m_pageBuilt = true;
    m_switcher->showPage(widget, previousKept);
}

void ShellLayout::toggleSidebar() {
    const bool autoExpanded = width() >= 1100;
    // The first toggle reverses the automatic state and from then on the override wins at every
    // width: collapsed at 1200, the bar stays collapsed at 1600. The limit of 1100 must match the
    // one in layoutFor.
    m_expandedOverride = !m_expandedOverride.value_or(autoExpanded);
    layoutFor(width());
}

void ShellLayout::layoutFor(int w) {
    if (!m_pageBuilt) showDestination(m_shown);
    const bool autoExpanded = w >= 1100;
    const bool expanded = m_expandedOverride.value_or(autoExpanded);
    // Skips the work when neither width nor state changed; toggleSidebar gets past it at an equal
    // width because expanded differs.
    if (m_lastWidth && *m_lastWidth == w && expanded == m_lastExpanded) return;
    m_lastWidth = w;
    m_lastExpanded = expanded;
    // A width of 1000 gives a 24 icon, a label of 13 and, without an override, the collapsed bar
    // of 80; 1400 gives 28, 15 and 240.
    m_iconSize = w >= 1400 ? 28 : (w >= 900 ? 24 : 22);
    m_labelStyle = LabelStyle{w >= 1400 ? 15.0 : (w >= 900 ? 13.0 : 12.0), 600};
    m_sidebarWidth = expanded ? 240 : 80;
    m_sidebar->setFixedWidth(m_sidebarWidth);
    m_sidebar->setExpanded(expanded);
    m_sidebar->setItemStyle(m_iconSize, m_labelStyle);
}

void ShellLayout::resizeEvent(QResizeEvent* event) {
    layoutFor(event->size().width());
    QWidget::resizeEvent(event);
}

void ShellLayout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), currentTheme().colors.surface);
}

} // namespace penmark::shell
