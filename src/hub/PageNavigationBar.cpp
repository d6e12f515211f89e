/*
 * Shows the hub's pages as dots between two step buttons and turns clicks into page selections.
 * The bar keeps no current page of its own: a click asks the pages holder to select a page, the
 * holder's change signal runs rebuild, and rebuild makes all dots anew and sets the buttons from
 * the holder's value. A theme change or a new menu action takes the same path. The menu itself is
 * a callback given from outside, reached by a long press on a dot or by the options button.
 */
#include "hub/PageNavigationBar.h"

#include "app/hub/HubPagesOps.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace penmark::hub {

using namespace ui;

namespace {
constexpr char32_t kPreviousIcon = 0xE092;
constexpr char32_t kNextIcon = 0xE09B;
constexpr char32_t kPageOptionsIcon = 0xE402;
} // namespace

// ------------------------------------------------------------------ dots

PageDot::PageDot(const HubPageModel& page, bool current, QWidget* parent)
    : ClickableSurface(parent), m_page(page), m_current(current) {
    setObjectName(QStringLiteral("page_dot"));
    setFixedSize(18, 18);
    setToolTip(page.title);
    setAccessibleName(page.title);
    // The keyboard stops here; a click does not leave a focus ring behind.
    setFocusPolicy(Qt::TabFocus);
    // One press gives at most one long press, however long the button is held.
    m_hold.setSingleShot(true);
    m_hold.setInterval(kLongPressMs);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        emit longPressed(m_page);
    });
    // Each press starts with a cleared flag, so a long press does not swallow the next click.
    connect(this, &QAbstractButton::pressed, this, [this] {
        m_longPressed = false;
        m_hold.start();
    });
    // Qt emits released before clicked. Let go after 300 ms, the timer stops short of 500 and the
    // click selects the page; let go after 700 ms, longPressed has already gone out at 500 and the
    // flag keeps the click from selecting as well.
    connect(this, &QAbstractButton::released, &m_hold, &QTimer::stop);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_longPressed) emit selected(m_page.id);
    });
}

void PageDot::paintEvent(QPaintEvent*) {
    const AppTheme& t = currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // 10 pixels centred in the 18 of the widget; the margin of 4 leaves room for the pressed disc
    // and the focus ring, which are painted first so that the dot stays on top.
    const QRectF dot(4, 4, 10, 10);
    if (isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(QColor::fromRgba(FixedColors::onScrim), 0.3));
        p.drawEllipse(rect());
    }
    if (hasKeyboardFocus()) {
        p.setPen(QPen(withOpacity(t.colors.primary, 0.6), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(m_current ? t.colors.primary : t.colors.outlineVariant);
    p.drawEllipse(dot);
}

// ---------------------------------------------------------- step buttons

PageStepButton::PageStepButton(char32_t icon, const QString& tooltip, QWidget* parent)
    : ClickableSurface(parent), m_icon(icon), m_tooltip(tooltip) {
    setFixedSize(40, 40);
    setAccessibleName(tooltip);
    setFocusPolicy(Qt::TabFocus);
    // Both step buttons start disabled and without a glow until the bar's rebuild knows the
    // position of the current page.
    setStepEnabled(false);
}

// The glow's colour is read once, when the effect is made, so this must be called again after a
// theme change, even if the enabled state stays the same. setGraphicsEffect deletes the effect it
// replaces, so repeated calls do not pile up.
void PageStepButton::setStepEnabled(bool enabled) {
    setEnabled(enabled);
    setToolTip(enabled ? m_tooltip : QString());
    if (enabled) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(12);
        shadow->setOffset(0, 2);
        shadow->setColor(withOpacity(currentTheme().colors.primary, 0.35));
        setGraphicsEffect(shadow);
    } else {
        setGraphicsEffect(nullptr);
    }
    update();
}

void PageStepButton::paintEvent(QPaintEvent*) {
    const AppTheme& t = currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so that disc, border and glyph all fade together when the button is
    // disabled.
    p.setOpacity(shownOpacity());
    // The inset of 2 keeps the border, 1.5 wide, inside the widget and leaves the outer edge to
    // the focus ring.
    const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setBrush(isHovered() && isEnabled() ? t.colors.primary.lighter(120) : t.colors.primary);
    p.setPen(QPen(QColor::fromRgba(FixedColors::onScrim), 1.5));
    p.drawEllipse(circle);
    if (hasKeyboardFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withOpacity(t.colors.primary, 0.6), 1.5));
        p.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    }
    // The glyph with a slight shadow.
    p.setFont(icons::font(22));
    p.setPen(withOpacity(QColor::fromRgba(FixedColors::scrim), 0.25));
    p.drawText(circle.translated(0, 1), Qt::AlignCenter, icons::glyph(m_icon));
    p.setPen(t.colors.onPrimary);
    p.drawText(circle, Qt::AlignCenter, icons::glyph(m_icon));
}

// ------------------------------------------------------------------- bar

PageNavigationBar::PageNavigationBar(state::Container& container, QWidget* parent)
    : QWidget(parent), m_pages(container.read(state::hubPagesProvider)) {
    setObjectName(QStringLiteral("page_navigation_bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(16);
    row->addStretch(1);
    m_previous = new PageStepButton(kPreviousIcon, QStringLiteral("Previous Page"), this);
    m_previous->setObjectName(QStringLiteral("previous_page"));
    row->addWidget(m_previous);

    m_strip = new QFrame(this);
    m_strip->setObjectName(QStringLiteral("page_strip"));
    m_strip->setProperty("surface", QStringLiteral("pill"));
    auto* stripRow = new QHBoxLayout(m_strip);
    stripRow->setContentsMargins(8, 4, 8, 4);
    stripRow->setSpacing(4);
    m_dotRow = new QHBoxLayout();
    m_dotRow->setSpacing(0);
    stripRow->addLayout(m_dotRow);
    m_options = new QToolButton(m_strip);
    m_options->setObjectName(QStringLiteral("page_options"));
    m_options->setToolTip(QStringLiteral("Page Options"));
    m_options->setIconSize(QSize(18, 18));
    m_options->setProperty("variant", QStringLiteral("bare"));
    icons::setIcon(m_options, kPageOptionsIcon, 18, ColorRole::onSurfaceVariant);
    m_options->setCursor(Qt::PointingHandCursor);
    // Hidden until rebuild finds both a menu action and a current page.
    m_options->hide();
    stripRow->addWidget(m_options);
    auto* shadow = new QGraphicsDropShadowEffect(m_strip);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 1);
    shadow->setColor(withOpacity(QColor::fromRgba(FixedColors::scrim), 0.08));
    m_strip->setGraphicsEffect(shadow);
    row->addWidget(m_strip);

    m_next = new PageStepButton(kNextIcon, QStringLiteral("Next Page"), this);
    m_next->setObjectName(QStringLiteral("next_page"));
    row->addWidget(m_next);
    row->addStretch(1);

    connect(m_previous, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { step(1); });
    // The page is looked up at the time of the click, so the menu gets the page as the holder has
    // it now. If no page has the current id, nothing opens.
    connect(m_options, &QToolButton::clicked, this, [this] {
        if (!m_menu || !m_pages.value().hasData()) return;
        const state::HubPagesState& s = m_pages.value().data();
        for (const HubPageModel& page : s.pages)
            if (page.id == s.currentPageId) m_menu(this, page);
    });
    connect(&m_pages, &state::HolderBase::changed, this, &PageNavigationBar::rebuild);
    // The step buttons' glow is made in the primary colour of the theme.
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, &PageNavigationBar::rebuild);
    rebuild();
}

// The options button depends on whether an action is set, hence the rebuild; an empty action hides
// the button again.
void PageNavigationBar::setPageMenuAction(PageMenuAction action) {
    m_menu = std::move(action);
    rebuild();
}

void PageNavigationBar::rebuild() {
    // deleteLater keeps an old dot alive until control is back in the event loop, so a rebuild set
    // off by that dot's own signal does not destroy it while it is still emitting.
    for (PageDot* dot : m_dots) dot->deleteLater();
    m_dots.clear();
    const auto& value = m_pages.value();
    m_hasPages = value.hasData();
    // While the pages load, or when they failed, the bar shows nothing.
    for (QWidget* w : {static_cast<QWidget*>(m_previous), m_strip, static_cast<QWidget*>(m_next)})
        w->setVisible(m_hasPages);
    if (!m_hasPages) return;
    const state::HubPagesState& s = value.data();
    int current = -1;
    for (int i = 0; i < s.pages.size(); ++i) {
        const HubPageModel& page = s.pages[i];
        if (page.id == s.currentPageId) current = i;
        auto* dot = new PageDot(page, page.id == s.currentPageId, m_strip);
        connect(dot, &PageDot::selected, this, [this](const QString& id) { m_pages.selectHubPage(id); });
        // The action is tested when the press happens; without one a long press opens nothing, and
        // it still does not select the page.
        connect(dot, &PageDot::longPressed, this, [this](const HubPageModel& p) {
            if (m_menu) m_menu(this, p);
        });
        m_dotRow->addWidget(dot);
        m_dots << dot;
    }
    // A current page that is not among the pages counts as the first, so
    // that the way to the others stays open.
    const int at = current < 0 ? 0 : current;
    // With three pages and the second current, 1 > 0 and 1 < 2 enable both buttons. With an
    // unknown current page, -1 disables "previous" while 0 < 2 leaves "next" open. An empty list
    // disables both, as 0 < -1 fails.
    m_previous->setStepEnabled(current > 0);
    m_next->setStepEnabled(at < s.pages.size() - 1);
    m_options->setVisible(bool(m_menu) && current >= 0);
}

void PageNavigationBar::step(int delta) {
    const auto& value = m_pages.value();
    if (!value.hasData()) return;
    const state::HubPagesState& s = value.data();
    // Starts at 0 to match rebuild's rule for an unknown current page: "next" then leads to the
    // second page.
    int current = 0;
    for (int i = 0; i < s.pages.size(); ++i)
        if (s.pages[i].id == s.currentPageId) current = i;
    const int target = current + delta;
    // There is no wrapping round: a step past either end is ignored.
    if (target < 0 || target >= s.pages.size()) return;
    m_pages.selectHubPage(s.pages[target].id);
}

} // namespace penmark::hub
