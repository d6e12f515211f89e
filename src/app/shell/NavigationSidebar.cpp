/*
 * Builds and paints the shell's left bar and turns clicks on its rows into signals. A change of
 * the current destination, the expanded state or the item style ends in refreshItems, which hands
 * the rows their full content again, so a row does not work out its own selection. A click goes
 * through navigateTo, which moves the selection first and announces it afterwards; setCurrent
 * moves it without a signal, so a listener can call it back without starting a loop. m_items
 * follows m_destinations index by index, and rebuildItems keeps the two in step.
 */
#include "app/shell/NavigationSidebar.h"

#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::shell {

using namespace ui;

namespace {
constexpr int kItemRadius = 12;
constexpr int kItemHorizontalMargin = 12;
constexpr int kItemVerticalPadding = 12;
constexpr int kIconLabelGap = 12;
} // namespace

QList<NavDestination> shellDestinations() {
    // The order counts: rebuildItems pins the last entry, here Settings, at the bottom and puts
    // the others in the scrolling list.
    return {{icons::home, icons::homeSelected, QStringLiteral("Home"), Destination::home},
            {icons::bookHub, icons::bookHubSelected, QStringLiteral("Book Hub"), Destination::bookHub},
            {icons::settings, icons::settingsSelected, QStringLiteral("Settings"), Destination::settings}};
}

// ------------------------------------------------------------------ item

SidebarNavItem::SidebarNavItem(QWidget* parent) : ClickableSurface(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarNavItem::setContent(char32_t icon, const QString& label, bool selected, bool expanded, int iconSize,
                                const LabelStyle& labelStyle) {
    // Compared before the fields are overwritten. Only the icon size and the label style enter the
    // size hints, so a new label or selection needs a repaint but no new layout.
    const bool sizeChanged = iconSize != m_iconSize || !(labelStyle == m_labelStyle);
    m_icon = icon;
    m_label = label;
    m_selected = selected;
    m_expanded = expanded;
    m_iconSize = iconSize;
    m_labelStyle = labelStyle;
    setAccessibleName(label);
    // While collapsed the label is not painted, so the tooltip carries it.
    setToolTip(expanded ? QString() : label);
    if (selected) m_hovering = false;
    if (sizeChanged) updateGeometry();
    update();
}

namespace {
// Label sizes are given in logical pixels and follow the font scale like
// every other text (once).
QFont labelFont(const QFont& base, const LabelStyle& style, int weight) {
    // A size of 13 at a font scale of 1.2 gives 15.6.
    return TextStyle{style.size * ThemeManager::instance().fontScale(), weight}.font(base);
}
} // namespace

QSize SidebarNavItem::sizeHint() const {
    const QFont f = labelFont(font(), m_labelStyle, m_labelStyle.weight);
    const int textHeight = QFontMetrics(f).height();
    return {m_iconSize + 2 * kItemVerticalPadding, std::max(m_iconSize, textHeight) + 2 * kItemVerticalPadding};
}

// Narrower than the hint on purpose of fit: a collapsed bar of 80 leaves its rows 80 - 6 - 2 * 12
// = 50, while a 28 icon hints at 52. The minimum of 28 + 16 = 44 lets the layout squeeze the row.
QSize SidebarNavItem::minimumSizeHint() const { return {m_iconSize + 16, sizeHint().height()}; }

void SidebarNavItem::stateChanged() {
    // A selected row does not react to the pointer.
    const bool hovering = isHovered() && !m_selected;
    if (hovering == m_hovering) return;
    m_hovering = hovering;
    update();
}

void SidebarNavItem::paintEvent(QPaintEvent*) {
    const ColorScheme& c = currentTheme().colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in from the edges, because the focus outline is drawn centred on this path and
    // would otherwise lose its outer half.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, kItemRadius, kItemRadius);
    QColor fg = c.onSurface;
    if (m_selected) {
        p.fillPath(path, c.primary);
        fg = c.onPrimary;
    } else if (m_hovering || isDown()) {
        p.fillPath(path, withOpacity(c.onSurface, isDown() ? 0.12 : 0.08));
    }
    // A selected row is already filled with the primary colour, on which this outline would not
    // show.
    if (hasFocus() && !m_selected) {
        p.setPen(QPen(withOpacity(c.primary, 0.6), 1.5));
        p.drawPath(path);
    }

    // Collapsed, the icon is centred: a row of 50 with a 24 icon puts it at 13.
    const int iconLeft = m_expanded ? 16 : (width() - m_iconSize) / 2;
    const QRect iconRect(iconLeft, (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    p.setPen(fg);
    p.setFont(icons::font(m_iconSize));
    p.drawText(iconRect, Qt::AlignCenter, icons::glyph(m_icon));

    if (m_expanded) {
        // The same font measures and draws the text. A selected row uses weight 600, so eliding
        // with the plain style could cut the label at the wrong place.
        const QFont f = labelFont(font(), m_labelStyle, m_selected ? 600 : m_labelStyle.weight);
        p.setFont(f);
        // QRect::right() is the last column inside the rectangle, hence the + 1. A 24 icon at 16
        // ends in column 39, and the label starts at 52.
        const int left = iconRect.right() + 1 + kIconLabelGap;
        const QRect textRect(left, 0, std::max(0, width() - left - 12), height());
        const QString text = QFontMetrics(f).elidedText(m_label, Qt::ElideRight, textRect.width());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    }
}

// ---------------------------------------------------------------- header

namespace {
// One line of text, cut with an ellipsis when the row is too narrow.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // QLabel would ask for the whole text's width as its minimum; zero lets the row shrink the
    // title until the ellipsis is needed.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        // Only the painted string is shortened; text() keeps the full title, which titleText()
        // returns.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
    }
};
} // namespace

SidebarHeader::SidebarHeader(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 8, 8);
    row->setSpacing(8);
    m_icon = new icons::IconLabel(icons::product, 28, ColorRole::primary, this);
    m_title = new ElidedLabel(QStringLiteral("Penmark"), this);
    m_title->setObjectName(QStringLiteral("sidebar_title"));
    m_title->setProperty("textStyle", QStringLiteral("titleLarge"));
    m_title->setProperty("textWeight", QStringLiteral("bold"));
    m_title->setProperty("textRole", colorRoleName(ColorRole::onSurface));
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("sidebar_toggle"));
    m_toggle->setAutoRaise(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_icon);
    row->addWidget(m_title, 1);
    row->addWidget(m_toggle);
    connect(m_toggle, &QToolButton::clicked, this, &SidebarHeader::toggleRequested);
    // Gives the button its first icon, tooltip and accessible name, which nothing above sets.
    refreshColors();
}

// isVisible() also needs the parents to be shown, so this is empty before the window appears, even
// when expanded.
QString SidebarHeader::titleText() const { return m_title->isVisible() ? m_title->text() : QString(); }

void SidebarHeader::setExpanded(bool expanded) {
    m_expanded = expanded;
    m_title->setVisible(expanded);
    auto* row = static_cast<QHBoxLayout*>(layout());
    // The collapsed header is 80 - 6 = 74 wide. The tighter margins leave 58 for icon and button,
    // where the wide ones would leave 50.
    row->setContentsMargins(expanded ? 16 : 10, 16, expanded ? 8 : 6, 8);
    row->setSpacing(expanded ? 8 : 2);
    refreshColors();
}

void SidebarHeader::refreshColors() {
    // Colours and the title's text style come from the style sheet and the
    // icon's role, so a theme change restyles the header by itself.
    const char32_t glyph = m_expanded ? icons::collapseSidebar : icons::expandSidebar;
    icons::setIcon(m_toggle, glyph, 20, ColorRole::onSurfaceVariant);
    m_toggle->setIconSize(QSize(20, 20));
    m_toggle->setToolTip(m_expanded ? QStringLiteral("Collapse sidebar") : QStringLiteral("Expand sidebar"));
    // Reads the tooltip back, so it has to come after the line that sets it.
    m_toggle->setAccessibleName(m_toggle->toolTip());
}

// --------------------------------------------------------------- sidebar

NavigationSidebar::NavigationSidebar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("app_sidebar"));
    setAutoFillBackground(false);
    auto* column = new QVBoxLayout(this);
    // The right edge is kept free for the shadow and the border line.
    column->setContentsMargins(0, 0, 6, 16);
    column->setSpacing(0);

    m_header = new SidebarHeader(this);
    column->addWidget(m_header);
    column->addSpacing(8);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sidebar_list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listHost = new QWidget(scroll);
    m_listHost->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_listHost);
    m_listLayout->setContentsMargins(kItemHorizontalMargin, 0, kItemHorizontalMargin, 0);
    m_listLayout->setSpacing(4);
    // This stretch keeps the rows at the top and stays the last item: rebuildItems inserts at
    // count() - 1, directly before it.
    m_listLayout->addStretch(1);
    scroll->setWidget(m_listHost);
    scroll->viewport()->setAutoFillBackground(false);
    // The list takes the spare height, which pushes the pinned row to the bottom.
    column->addWidget(scroll, 1);

    m_pinnedLayout = new QVBoxLayout();
    m_pinnedLayout->setContentsMargins(kItemHorizontalMargin, 0, kItemHorizontalMargin, 0);
    column->addLayout(m_pinnedLayout);

    // Only passed on. The bar does not collapse itself; its owner answers by calling setExpanded.
    connect(m_header, &SidebarHeader::toggleRequested, this, &NavigationSidebar::toggleRequested);
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, [this] {
        update();
        // The labels' size follows the font scale.
        for (auto* item : m_items) {
            // The row's height comes from the scaled font, so a repaint alone would leave the old
            // height in the layout.
            item->updateGeometry();
            item->update();
        }
    });
}

void NavigationSidebar::setDestinations(const QList<NavDestination>& destinations) {
    m_destinations = destinations;
    rebuildItems();
}

void NavigationSidebar::rebuildItems() {
    // Deletes the rows at once, which also takes them out of their layouts. It must therefore not
    // run from inside a row's own clicked signal.
    qDeleteAll(m_items);
    m_items.clear();
    for (int i = 0; i < m_destinations.size(); ++i) {
        const NavDestination d = m_destinations.at(i);
        auto* item = new SidebarNavItem(this);
        item->setObjectName(QStringLiteral("nav_item_%1").arg(destinationIndex(d.id)));
        // Captures the id by value, as d ends with this pass of the loop.
        connect(item, &SidebarNavItem::clicked, this, [this, id = d.id] { navigateTo(id); });
        // With three destinations, index 2 is pinned; a single destination is pinned too and
        // leaves the list empty.
        const bool pinned = i == m_destinations.size() - 1;
        if (pinned) m_pinnedLayout->addWidget(item);
        else m_listLayout->insertWidget(m_listLayout->count() - 1, item);
        m_items.append(item);
    }
    refreshItems();
}

void NavigationSidebar::refreshItems() {
    for (int i = 0; i < m_items.size() && i < m_destinations.size(); ++i) {
        const NavDestination& d = m_destinations.at(i);
        const bool selected = d.id == m_currentId;
        m_items.at(i)->setContent(selected ? d.selectedIcon : d.icon, d.label, selected, m_expanded, m_iconSize,
                                  m_labelStyle);
    }
}

SidebarNavItem* NavigationSidebar::itemFor(Destination id) const {
    for (int i = 0; i < m_destinations.size(); ++i)
        if (m_destinations.at(i).id == id) return m_items.value(i);
    return nullptr;
}

// An id without a row, such as characterHub with the shell's list, leaves no row selected.
void NavigationSidebar::setCurrent(Destination id) {
    if (id == m_currentId) return;
    m_currentId = id;
    refreshItems();
}

void NavigationSidebar::setExpanded(bool expanded) {
    if (expanded == m_expanded) return;
    m_expanded = expanded;
    m_header->setExpanded(expanded);
    refreshItems();
}

void NavigationSidebar::setItemStyle(int iconSize, const LabelStyle& labelStyle) {
    if (iconSize == m_iconSize && labelStyle == m_labelStyle) return;
    m_iconSize = iconSize;
    m_labelStyle = labelStyle;
    refreshItems();
}

// From Home, the first click on Book Hub selects and announces it; a second click emits only
// hubResetRequested. Choosing Settings while it is current still emits destinationSelected.
void NavigationSidebar::navigateTo(Destination id) {
    if (id == Destination::bookHub && m_currentId == Destination::bookHub) {
        emit hubResetRequested();
        return;
    }
    // Done before the signal, so a slot that reads current() sees the new destination.
    setCurrent(id);
    emit destinationSelected(id);
}

void NavigationSidebar::paintEvent(QPaintEvent*) {
    const AppTheme& t = currentTheme();
    QPainter p(this);
    p.fillRect(rect(), t.colors.surface);
    // A soft shadow falling towards the page, then the border line.
    QLinearGradient shade(width() - 6, 0, width(), 0);
    shade.setColorAt(0, Qt::transparent);
    shade.setColorAt(1, withOpacity(t.shadowColor, t.shadowColor.alphaF() * 0.6));
    p.fillRect(QRect(width() - 6, 0, 6, height()), shade);
    // Drawn last, over the darkest column of the shadow. Both lie in the 6 pixels the column
    // layout keeps free.
    p.fillRect(QRect(width() - 1, 0, 1, height()), withOpacity(t.colors.primary, 0.10));
}

} // namespace penmark::shell
