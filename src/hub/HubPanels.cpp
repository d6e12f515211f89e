/*
 * Draws and assembles the smaller pieces of the hub: figure cells, the overlay shown while content
 * is organized, the empty state, tip lines and the sort and filter button. The painted pieces read
 * the current theme each time they paint, so a theme change needs little more than a repaint. The
 * overlay follows the widget it covers through an event filter. The button holds the sort and
 * filter state, hands it to a panel made by a factory, and passes changes on as a signal.
 */
#include "hub/HubPanels.h"

#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/Spinner.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace penmark::hub {

using namespace ui;

// ------------------------------------------------------------ figure cell

namespace {

// The text in at most two lines, the second cut with an ellipsis.
void drawTwoLines(QPainter& p, const QRectF& area, const QString& text, const QFont& font, Qt::Alignment align) {
    // Text that fits on one line is centred in the whole area and needs no layout.
    const QFontMetricsF fm(font);
    if (fm.horizontalAdvance(text) <= area.width()) {
        p.setFont(font);
        p.drawText(area, align | Qt::AlignVCenter, text);
        return;
    }
    // The layout is used just to find where the first line breaks; the drawing is done below with
    // plain drawText calls.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(area.width());
    layout.endLayout();
    // Trimming removes the space at the break, which would otherwise push a centred line off its
    // middle.
    const QString head = text.left(first.textLength()).trimmed();
    const QString rest = fm.elidedText(text.mid(first.textLength()).trimmed(), Qt::ElideRight, area.width());
    p.setFont(font);
    const double h = fm.height();
    // Centres the pair of lines. With an area 40 high and lines of 16 they start at 4 and 20. In
    // an area too low for both, the first line keeps to the top and the second runs out below.
    const double top = area.top() + std::max(0.0, (area.height() - 2 * h) / 2);
    p.drawText(QRectF(area.left(), top, area.width(), h), align | Qt::AlignVCenter, head);
    p.drawText(QRectF(area.left(), top + h, area.width(), h), align | Qt::AlignVCenter, rest);
}

} // namespace

// Centres label, a gap of 2 and one line of value as a block. With a height of 60, a label of 14
// and a value of 20, the block is 36 high: the label starts at 12 and the value's area at 28.
void paintFigureCell(QPainter& p, const QRectF& area, const FigureText& figure, const QFont& base) {
    const AppTheme& t = currentTheme();
    const QFont label = t.text.figureLabel.font(base);
    const QFont value = (figure.compact ? t.text.figureValueSmall : t.text.figureValue).font(base);
    const double lh = QFontMetricsF(label).height();
    const double vh = QFontMetricsF(value).height();
    const double top = area.top() + std::max(0.0, (area.height() - lh - 2 - vh) / 2);
    // Saved here and restored at the end, so the caller's font and pen survive and one painter can
    // draw several cells.
    p.save();
    p.setFont(label);
    p.setPen(withOpacity(t.colors.onSurface, 0.7));
    p.drawText(QRectF(area.left(), top, area.width(), lh), Qt::AlignHCenter | Qt::AlignVCenter,
               QFontMetricsF(label).elidedText(figure.label, Qt::ElideRight, area.width()));
    p.setPen(figure.compact ? t.colors.primary : t.colors.onSurface);
    const double valueTop = top + lh + 2;
    // The value gets everything down to the bottom edge, as a long one may need a second line, and
    // at least one line's height when the label has left too little.
    drawTwoLines(p, QRectF(area.left(), valueTop, area.width(), std::max(vh, area.bottom() - valueTop)), figure.value,
                 value, Qt::AlignHCenter);
    p.restore();
}

FigureCell::FigureCell(const FigureText& figure, QWidget* parent) : QWidget(parent), m_figure(figure) {
    // The paint code asks for the theme anew each time, so repainting is enough. update has
    // several overloads, and qOverload<> picks the one without arguments.
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, qOverload<>(&QWidget::update));
}

void FigureCell::setFigure(const FigureText& figure) {
    m_figure = figure;
    update();
}

void FigureCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintFigureCell(p, rect(), m_figure, font());
}

// ------------------------------------------------------- organizing overlay

OrganizingOverlay::OrganizingOverlay(QWidget* covered) : QWidget(covered), m_covered(covered) {
    // The spinner has to exist before setGeometry below, because a resize leads to placeSpinner,
    // which moves it.
    setObjectName(QStringLiteral("organizing_overlay"));
    SpinnerLook look;
    look.size = 48;
    look.stroke = 4;
    look.inset = 2;
    look.degreesPerFrame = 30;
    look.frameMs = 50;
    m_spinner = new Spinner(look, this);
    // A new theme may bring fonts of other heights, which shifts the centred block, so the spinner
    // is moved as well as the texts repainted.
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, [this] {
        placeSpinner();
        update();
    });
    // The overlay is a child of the covered widget but in no layout, so it has to watch that
    // widget's resizes itself. Without a covered widget it keeps whatever geometry it is given.
    if (covered) {
        covered->installEventFilter(this);
        setGeometry(covered->rect());
    }
    // An explicit hide keeps the overlay hidden when its parent is shown; it appears once it is
    // shown itself.
    hide();
}

void OrganizingOverlay::setMessage(const QString& message) {
    m_message = message;
    update();
}

QString OrganizingOverlay::shownMessage() const {
    return m_message.isEmpty() ? QStringLiteral("Organizing content...") : m_message;
}

// Top of the centred block: spinner 48, gap 16, message, gap 8, small line. With a height of 400
// and texts of 24 and 16 the block is 112 high and starts at 144. The same numbers stand in
// paintEvent and placeSpinner and have to change together. The result is negative when the overlay
// is lower than the block.
double OrganizingOverlay::blockTop() const {
    const AppTheme& t = currentTheme();
    const double mh = QFontMetricsF(t.text.titleMedium.font(font())).height();
    const double sh = QFontMetricsF(t.text.bodySmall.font(font())).height();
    const double block = 48 + 16 + mh + 8 + sh;
    return (height() - block) / 2;
}

void OrganizingOverlay::placeSpinner() {
    // 24 is half of the spinner's 48, which puts its middle on the overlay's middle.
    m_spinner->move(int(std::lround(width() / 2.0 - 24)), int(std::lround(blockTop())));
}

void OrganizingOverlay::resizeEvent(QResizeEvent* e) {
    placeSpinner();
    QWidget::resizeEvent(e);
}

bool OrganizingOverlay::eventFilter(QObject* watched, QEvent* event) {
    // Just watches: the event goes on to the base class and still reaches the covered widget.
    if (watched == m_covered && event->type() == QEvent::Resize) setGeometry(m_covered->rect());
    return QWidget::eventFilter(watched, event);
}

void OrganizingOverlay::showEvent(QShowEvent* e) {
    // Fits the overlay again on each showing, then raises it above siblings that were added or
    // raised since.
    if (m_covered) setGeometry(m_covered->rect());
    raise();
    QWidget::showEvent(e);
}

void OrganizingOverlay::paintEvent(QPaintEvent*) {
    const AppTheme& t = currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The veil is slightly transparent, so the covered content stays faintly visible. The spinner
    // is a child widget and paints itself on top.
    p.fillRect(rect(), withOpacity(t.colors.surface, 0.85));
    QFont message = t.text.titleMedium.font(font());
    QFont small = t.text.bodySmall.font(font());
    const double mh = QFontMetricsF(message).height(), sh = QFontMetricsF(small).height();
    const double top = blockTop();
    p.setFont(message);
    p.setPen(t.colors.onSurface);
    // 64 is the spinner's 48 and the gap of 16, counted from the same top that placeSpinner uses.
    p.drawText(QRectF(0, top + 64, width(), mh), Qt::AlignHCenter | Qt::AlignTop, shownMessage());
    p.setFont(small);
    p.setPen(t.colors.onSurfaceVariant);
    p.drawText(QRectF(0, top + 64 + mh + 8, width(), sh), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Please wait"));
}

// ---------------------------------------------------------- empty state

ContentHubEmptyState::ContentHubEmptyState(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    // This stretch and the one after the box share the spare height equally, which centres the box
    // vertically.
    outer->addStretch(1);
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("hub_empty_state"));
    box->setFixedWidth(400);
    box->setProperty("surface", QStringLiteral("hubBox"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    m_state = new EmptyState(kIcon, QStringLiteral("No content yet"),
                             QStringLiteral("Import documents or create new content to get started"), box);
    column->addWidget(m_state);
    outer->addWidget(box, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

// -------------------------------------------------------------- tip line

TipLine::TipLine(char32_t icon, const QString& text, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    // The margin below belongs to the line itself, so it adds to the spacing of whatever layout
    // holds it.
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(12);
    // Aligned to the top, so the icon stays beside the first line when the text wraps.
    row->addWidget(new icons::IconLabel(icon, 16, ColorRole::primary, this), 0, Qt::AlignTop);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("tip_text"));
    m_text->setWordWrap(true);
    m_text->setProperty("textStyle", QStringLiteral("bodyMedium"));
    row->addWidget(m_text, 1);
}

QString TipLine::text() const { return m_text->text(); }

// ------------------------------------------------------- sort and filter

bool filtersActive(const SortFilterState& s) {
    // A word count limit counts as soon as it is set, even at 0, since the test is for a value and
    // not for its size. The sort order plays no part.
    return !s.selectedTags.isEmpty() || !s.selectedStatuses.isEmpty() || s.minWordCount.has_value() ||
           s.maxWordCount.has_value();
}

SortFilterButton::SortFilterButton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("sort_filter_button"));
    setAutoRaise(true);
    setIconSize(QSize(24, 24));
    connect(this, &QToolButton::clicked, this, &SortFilterButton::openPanel);
    connect(&ThemeManager::instance(), &ThemeManager::changed, this, &SortFilterButton::refresh);
    refresh();
}

// Takes the state from outside and emits nothing, so a listener of stateChanged can call it
// without starting a loop. A panel that is already open is not told.
void SortFilterButton::setState(const SortFilterState& state, bool filtersOffered) {
    m_state = state;
    m_filters = filtersOffered;
    refresh();
}

void SortFilterButton::refresh() {
    const AppTheme& t = currentTheme();
    const bool active = filtersActive(m_state);
    // With filters offered, one selected tag gives the active icon and none gives the plain one;
    // without them it is the sort icon in either case.
    m_icon = m_filters ? (active ? kFilterActiveIcon : kFilterIcon) : kSortIcon;
    setToolTip(m_filters ? QStringLiteral("Sort and Filter") : QStringLiteral("Sort"));
    setIcon(icons::icon(m_icon, 24, active ? t.colors.primary : t.colors.onSurfaceVariant));
}

void SortFilterButton::openPanel() {
    // Without a factory there is no panel to show, and a click does nothing.
    if (!m_factory) return;
    // A pop-up of its own rather than a menu: it stays open while the
    // writer changes one setting after another.
    auto* popup = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
    popup->setObjectName(QStringLiteral("sort_filter_popup"));
    popup->setProperty("surface", QStringLiteral("popup"));
    // Each opening builds a new pop-up, so a closed one deletes itself, along with the panel
    // inside it; otherwise they would pile up as children of the button.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // The callback stores the new state and refreshes the icon before it emits, so listeners find
    // the button already up to date.
    QWidget* panel = m_factory(popup, m_state, [this](const SortFilterState& s) {
        m_state = s;
        refresh();
        emit stateChanged(s);
    }, m_tags, m_filters);
    // The factory may decline. The pop-up was never shown, so it is deleted directly, as no close
    // would do it.
    if (!panel) {
        delete popup;
        return;
    }
    auto* box = new QVBoxLayout(popup);
    box->setContentsMargins(1, 1, 1, 1);
    // The panel keeps its columns whole; where the window is narrower than
    // they need, it scrolls sideways rather than cutting their texts.
    auto* scroll = new QScrollArea(popup);
    scroll->setObjectName(QStringLiteral("sort_filter_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(panel);
    // Has to follow setWidget, which turns the background filling on for the widget it takes.
    panel->setAutoFillBackground(false);
    box->addWidget(scroll);

    // The panel grows and shrinks as rows come and go ("Clear All"): the
    // pop-up follows it.
    panel->installEventFilter(this);
    m_popup = popup;
    m_panel = panel;
    // Sized and placed before it is shown, so the pop-up does not jump after appearing. fitPopup
    // reads the two members set just above.
    fitPopup();
    popup->show();
}

void SortFilterButton::fitPopup() {
    QWidget* popup = m_popup;
    QWidget* panel = m_panel;
    if (!popup || !panel) return;
    auto* scroll = popup->findChild<QScrollArea*>(QStringLiteral("sort_filter_scroll"));
    constexpr int kWindowMargin = 8;
    constexpr int kMaxHeight = 500;
    const QWidget* shell = window();
    // In global coordinates, because the pop-up is a window of its own and is moved in them.
    const QRect room(shell->mapToGlobal(QPoint(0, 0)), shell->size());
    // The pop-up's 1 px margins and the frames the style gives it and the
    // scroll area.
    popup->ensurePolished();
    const auto* frame = qobject_cast<const QFrame*>(popup);
    // The 2 stands for the layout's margin of 1 on both sides; each frame width counts twice for
    // the same reason. The widths are read after polishing, since a style sheet can change them.
    const int chrome = 2 + 2 * (scroll->frameWidth() + (frame ? frame->frameWidth() : 0));
    const QSize wanted = panel->sizeHint().expandedTo(panel->minimumSizeHint()) + QSize(chrome, chrome);
    // The least width wins over the window. With filters, a window of 450 caps the pop-up at 434,
    // but one of 300 still gives 400 rather than 284.
    const int cap = std::max(m_filters ? 400 : 200, room.width() - 2 * kWindowMargin);
    const int width = std::min(std::max(wanted.width(), m_filters ? 400 : 200), cap);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    // A panel wanting 504 fits a window of 1000 as it is. In a window of 450 it gets 434 and
    // scrolls sideways, and the height grows by the bar so that the bar covers no row.
    const bool sideways = wanted.width() > width;
    const int tall = std::min(wanted.height() + (sideways ? bar : 0), kMaxHeight);
    // The bars are set from the sizes known here: left to decide for
    // themselves, each one's room makes the other show.
    scroll->setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The sideways bar counts here too: 490 of content with a bar of 16 makes 506, over the limit
    // of 500, so the upright bar is shown.
    scroll->setVerticalScrollBarPolicy(wanted.height() + (sideways ? bar : 0) > kMaxHeight ? Qt::ScrollBarAlwaysOn
                                                                                           : Qt::ScrollBarAlwaysOff);
    popup->setFixedSize(width, tall);
    QPoint at = mapToGlobal(QPoint(0, height()));
    // Starts under the button's left edge and shifts left where the right margin would be crossed.
    // For a window from 100 to 1100 and a width of 504, a button at 900 puts the pop-up at 588.
    // The left limit is applied last, so a pop-up wider than the window keeps its left edge
    // inside.
    at.setX(std::max(room.left() + kWindowMargin, std::min(at.x(), room.right() + 1 - kWindowMargin - width)));
    popup->move(at);
}

bool SortFilterButton::eventFilter(QObject* watched, QEvent* event) {
    // A layout request reaches the panel when its rows change, and that is the moment its size
    // hint may differ.
    if (watched == m_panel && event->type() == QEvent::LayoutRequest) fitPopup();
    return QToolButton::eventFilter(watched, event);
}

} // namespace penmark::hub
