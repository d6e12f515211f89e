/*
 * Shows content over a window as a centred dialog or a bottom sheet, drawn as a child layer of
 * that window and not as a window of its own. Opening picks the shape from the window's width,
 * builds the panel, places it and moves the focus in; the call returns at once, and the answer
 * arrives later through the completion. Buttons, Escape, outside clicks and closeFrom() all end in
 * the layer's finish(), which answers once and hands the focus back. A shared list of open layers,
 * newest last, decides which layer holds the focus and which one counts as current.
 */
#include "ui/AdaptiveDialogPresenter.h"

#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/DialogFrame.h"

#include <QFrame>
#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::ui {

// The two limits meet without a gap: 899 is medium, 900 is wide, and 599 is neither.
bool isWideLayout(int windowWidth) { return windowWidth >= 900; }
bool isMediumLayout(int windowWidth) { return windowWidth >= 600 && windowWidth < 900; }

namespace {
// Measures the window around the widget, not the widget. Without a context the width is 0, which
// counts as neither wide nor medium.
int windowWidthOf(const QWidget* context) {
    const QWidget* w = context ? context->window() : nullptr;
    return w ? w->width() : 0;
}
} // namespace

bool isWideLayout(const QWidget* context) { return isWideLayout(windowWidthOf(context)); }
bool isMediumLayout(const QWidget* context) { return isMediumLayout(windowWidthOf(context)); }

// In a wide window the cap of 500 always wins, since 90 percent of 900 is already 810. A medium
// window of 800 gives 640, and a narrower one gives its full width.
int adaptiveDialogWidth(int windowWidth) {
    if (isWideLayout(windowWidth)) return std::min(500, static_cast<int>(windowWidth * 0.9));
    if (isMediumLayout(windowWidth)) return static_cast<int>(windowWidth * 0.8);
    return windowWidth;
}

namespace {

// Space kept free around a dialog, and the widest a fitted sheet gets.
constexpr int kDialogInset = 24;
constexpr int kSheetMaxWidth = 640;
constexpr double kSheetMaxFraction = 0.9;

class PresentationLayer;

// Open layers in the order they were opened, across all windows. The pointers turn null when a
// layer is destroyed, so readers check each entry.
QList<QPointer<PresentationLayer>>& openLayers() {
    static QList<QPointer<PresentationLayer>> layers;
    return layers;
}

// The stretch comes first and pushes the buttons to the right in the order given. Each button is
// reparented, so the panel owns it from here on.
QHBoxLayout* sheetActionRow(const QList<QAbstractButton*>& actions, QWidget* parent) {
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("sheet_actions"));
    row->setSpacing(DialogFrame::kButtonSpacing);
    row->addStretch(1);
    for (QAbstractButton* b : actions) {
        b->setParent(parent);
        row->addWidget(b);
    }
    return row;
}

// The widget, or the first one inside it, that takes the focus by Tab.
QWidget* firstFocusable(QWidget* inside) {
    auto takes = [inside](QWidget* w) {
        // Visibility is judged relative to inside, because the panel may not be on screen yet when
        // the first field is sought.
        return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && (w == inside || w->isVisibleTo(inside));
    };
    if (takes(inside)) return inside;
    // The focus chain is a ring through the whole window, so widgets outside are passed over and
    // the walk ends on coming back to its start.
    for (QWidget* w = inside->nextInFocusChain(); w && w != inside; w = w->nextInFocusChain())
        if (inside->isAncestorOf(w) && takes(w)) return w;
    return nullptr;
}

// The dimmed layer over the whole window and the panel on it: the dialog
// frame in the middle, or a sheet at the bottom. While it is open the
// window's input, focus and shortcuts stay with it.
class PresentationLayer : public QWidget {
public:
    // dialog is centred and sized by its content, draggableSheet spans the window with a height
    // the user drags, and fittedSheet is as tall as its content up to a limit. The shape is fixed
    // at opening; a later resize only places the panel again.
    enum class Shape { dialog, draggableSheet, fittedSheet };

    PresentationLayer(QWidget* window, Shape shape, const QString& title, QWidget* content,
                      const QList<QAbstractButton*>& actions, PresentOptions options,
                      AdaptiveDialogPresenter::Completion done)
        : QWidget(window), m_shape(shape), m_options(options), m_done(std::move(done)) {
        setObjectName(shape == Shape::dialog ? QStringLiteral("adaptive_dialog")
                                             : QStringLiteral("adaptive_sheet_scrim"));
        setAttribute(Qt::WA_NoMousePropagation);
        setFocusPolicy(Qt::StrongFocus);
        // Taken before the panel is built and focused, as finish() offers the focus back to this
        // widget first.
        m_previousFocus = QApplication::focusWidget();
        m_content = content;
        if (shape == Shape::dialog)
            buildDialog(title, content, actions, window->width());
        else
            buildSheet(title, content, actions);
        // No layout manages the layer, so it watches the window's resize events to keep covering
        // it.
        window->installEventFilter(this);
        // The signal reports focus changes in the whole application; keepFocus() sorts out those
        // that concern this layer.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepFocus(now); });
        setGeometry(window->rect());
        // Needs both the panel built above and the layer's new size.
        place();
        openLayers().append(this);
    }

    // Covers a layer destroyed together with its window. After finish() the entry is already gone
    // and this does nothing.
    ~PresentationLayer() override { openLayers().removeAll(this); }

    bool isSheet() const { return m_shape != Shape::dialog; }

    void showAndFocus() {
        show();
        raise();
        focusFirst(Qt::PopupFocusReason);
    }

    // Closes the layer with an answer; no value means dismissed. Only the first call counts, so a
    // second click or an Escape during closing cannot answer twice.
    void finish(const std::optional<QVariant>& value) {
        if (m_finished) return;
        m_finished = true;
        // Must come before returnFocus(), which would otherwise find this closing layer as the
        // open one and put the focus back into it.
        openLayers().removeAll(this);
        // The focus moves before the panel hides: hiding the panel that holds
        // it would hand it on along the window's chain first.
        QWidget* window = parentWidget();
        const QPointer<QWidget> given = returnFocus(window, m_previousFocus);
        hide();
        // Deferred because finish() often runs inside an event handler of this layer or of a
        // button on it.
        deleteLater();
        // The completion runs last, with the layer hidden and off the list, so it can open the
        // next presentation straight away.
        auto done = std::move(m_done);
        if (done) done(value);
        // What the answer did may have taken away the widget that got the
        // focus back (a list rebuilt, the page left).
        QTimer::singleShot(0, window, [window, given] {
            // Runs once the completion's effects have settled. If a new presentation opened
            // meanwhile, the focus stays there.
            if ((!given || !given->isVisible()) && !openLayerIn(window)) returnFocus(window, nullptr);
        });
    }

    // The content's first field, else the panel's first control (the close
    // button of a sheet), else the layer itself.
    void focusFirst(Qt::FocusReason reason) {
        QWidget* w = m_content ? firstFocusable(m_content) : nullptr;
        if (!w) w = firstFocusable(m_panel);
        if (w)
            w->setFocus(reason);
        else
            setFocus(reason);
    }

    // The newest open layer of this one window; topLayer() looks across all windows.
    static PresentationLayer* openLayerIn(const QWidget* window) {
        const auto& layers = openLayers();
        for (auto it = layers.crbegin(); it != layers.crend(); ++it)
            if (*it && (*it)->parentWidget() == window) return it->data();
        return nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), withOpacity(QColor::fromRgba(FixedColors::scrim), 0.32));
    }

    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        // A press on an empty part of the panel can travel up to the layer as well, so the
        // position is checked against the panel before it counts as outside.
        if (m_options.dismissOnClickOutside && !m_panel->geometry().contains(e->position().toPoint()))
            finish(std::nullopt);
    }

    // Swallowed so that the page behind does not scroll.
    void wheelEvent(QWheelEvent* e) override { e->accept(); }

    void keyPressEvent(QKeyEvent* e) override {
        // No key reaches the window behind.
        e->accept();
        if (e->key() == Qt::Key_Escape) {
            if (m_options.dismissOnEscape) finish(std::nullopt);
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Keys arrive here when the focused widget left them unused. Return then clicks a
            // focused button of this layer and does nothing for other widgets.
            auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            if (button && isAncestorOf(button) && button->isEnabled()) button->click();
        }
    }

    bool event(QEvent* e) override {
        // The window's shortcuts wait until the presentation is closed.
        if (e->type() == QEvent::ShortcutOverride) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which then
            // ends in keyPressEvent() instead of triggering a shortcut.
            e->accept();
            return true;
        }
        return QWidget::event(e);
    }

    // Serves two watched objects: the window, whose resize is only observed and passed on, and the
    // drag handle, whose painting and mouse events are handled here in full.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            place();
        } else if (watched == m_handle) {
            return handleDrag(event);
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // Wraps the content in a box so that place() can fix the width of m_box and leave the
    // content's own size settings alone.
    void buildDialog(const QString& title, QWidget* content, const QList<QAbstractButton*>& actions,
                     int windowWidth) {
        auto* frame = new DialogFrame(title, this);
        auto* box = new QWidget();
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(content);
        frame->setBody(box);
        m_box = frame->body();
        for (QAbstractButton* b : actions) frame->addAction(b);
        // The wish, kept uncapped so that a window made smaller and then larger again gets the
        // full width back. Dialogs open only in wide windows, so without contentWidth this is 500.
        m_boxWidth = m_options.contentWidth.value_or(adaptiveDialogWidth(windowWidth));
        m_panel = frame;
    }

    // Stacks handle, header, content and actions in one column. The handle and the scroll area
    // belong to the draggable sheet alone; a fitted sheet without a title gets no header and so no
    // close button.
    void buildSheet(const QString& title, QWidget* content, const QList<QAbstractButton*>& actions) {
        m_panel = new QFrame(this);
        m_panel->setObjectName(QStringLiteral("adaptive_sheet"));
        m_panel->setProperty("surface", QStringLiteral("sheet"));
        m_panel->setAttribute(Qt::WA_StyledBackground);
        auto* column = new QVBoxLayout(m_panel);
        column->setSpacing(8);
        const bool draggable = m_shape == Shape::draggableSheet;
        // A draggable sheet has its side margins here. A fitted one has none, and its header,
        // content and actions each bring their own, which lets untitled content reach the edges.
        column->setContentsMargins(draggable ? 24 : 0, 8, draggable ? 24 : 0, draggable ? 16 : 8);

        if (draggable) {
            m_handle = new QWidget(m_panel);
            m_handle->setObjectName(QStringLiteral("sheet_drag_handle"));
            m_handle->setFixedHeight(22);
            m_handle->setCursor(Qt::SizeVerCursor);
            m_handle->installEventFilter(this);
            column->addWidget(m_handle);
        }
        if (draggable || !title.isEmpty()) {
            auto* header = new QHBoxLayout();
            header->setContentsMargins(draggable ? 0 : 24, draggable ? 0 : 8, draggable ? 0 : 16, 0);
            m_title = new QLabel(title, m_panel);
            m_title->setObjectName(QStringLiteral("sheet_title"));
            m_title->setProperty("textStyle", QStringLiteral("titleLarge"));
            // Keeps a title that contains markup characters from being read as rich text.
            m_title->setTextFormat(Qt::PlainText);
            header->addWidget(m_title, 1);
            m_close = new QToolButton(m_panel);
            m_close->setObjectName(QStringLiteral("sheet_close"));
            m_close->setIconSize(QSize(24, 24));
            m_close->setToolTip(QStringLiteral("Close"));
            connect(m_close, &QToolButton::clicked, this, [this] { finish(std::nullopt); });
            header->addWidget(m_close);
            column->addLayout(header);
        }

        if (draggable) {
            // The content starts at the top of the sheet and scrolls below it.
            auto* scroll = new QScrollArea(m_panel);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto* holder = new QWidget(scroll);
            auto* holderLayout = new QVBoxLayout(holder);
            holderLayout->setContentsMargins(0, 0, 0, 0);
            content->setParent(holder);
            holderLayout->addWidget(content);
            // Takes up the spare height, so short content is not stretched to fill the sheet.
            holderLayout->addStretch(1);
            scroll->setWidget(holder);
            scroll->viewport()->setAutoFillBackground(false);
            holder->setAutoFillBackground(false);
            column->addWidget(scroll, 1);
        } else {
            // Under a title the content lines up with it; an untitled sheet
            // of entries runs from edge to edge.
            auto* holder = new QWidget(m_panel);
            auto* holderLayout = new QVBoxLayout(holder);
            const int side = title.isEmpty() ? 0 : 24;
            holderLayout->setContentsMargins(side, 0, side, 0);
            content->setParent(holder);
            holderLayout->addWidget(content);
            column->addWidget(holder);
        }

        if (!actions.isEmpty()) {
            auto* row = sheetActionRow(actions, m_panel);
            if (!draggable) row->setContentsMargins(24, 8, 24, 8);
            column->addLayout(row);
        }
        // The sheet's colour comes from the style sheet, the close glyph from
        // its role: both follow a theme change by themselves.
        if (m_close) icons::setIcon(m_close, icons::close, 24, ColorRole::onSurfaceVariant);
    }

    // Computes the panel's geometry from the layer's current size. It runs at opening, on each
    // window resize and on each drag step, so it must not depend on an earlier placement.
    void place() {
        const int w = width(), h = height();
        switch (m_shape) {
        case Shape::dialog: {
            // The width is fixed before anything is measured, because wrapped text gets its height
            // from it. The lower bound of 0 keeps a tiny window from producing a negative width.
            m_box->setFixedWidth(std::max(0, std::min(m_boxWidth, w - 2 * kDialogInset - 2 * DialogFrame::kPadding)));
            QLayout* l = m_panel->layout();
            // Brings the layout up to date with the new box width, so the size hints below are not
            // stale.
            l->activate();
            const int pw = std::min(m_panel->sizeHint().width(), w - 2 * kDialogInset);
            const int natural = l->hasHeightForWidth() ? l->totalHeightForWidth(pw) : m_panel->sizeHint().height();
            // At most the window height less 24 on both sides: in a window 700 high the panel gets
            // no more than 652.
            const int ph = std::min(natural, h - 2 * kDialogInset);
            m_panel->setGeometry((w - pw) / 2, (h - ph) / 2, pw, ph);
            break;
        }
        case Shape::draggableSheet: {
            // A layer 800 high with the fraction 0.9 gives a sheet of 720 whose top edge is at 80.
            const int ph = static_cast<int>(h * m_fraction);
            m_panel->setGeometry(0, h - ph, w, ph);
            break;
        }
        case Shape::fittedSheet: {
            // In a window 1000 wide the sheet is 640 wide and starts at 180; a window narrower
            // than 640 is filled from side to side.
            const int pw = std::min(w, kSheetMaxWidth);
            QLayout* l = m_panel->layout();
            l->activate();
            const int natural = l->hasHeightForWidth() ? l->totalHeightForWidth(pw) : m_panel->sizeHint().height();
            const int ph = std::min(natural, static_cast<int>(h * kSheetMaxFraction));
            m_panel->setGeometry((w - pw) / 2, h - ph, pw, ph);
            break;
        }
        }
        update();
    }

    // Acts for the plain handle widget, which has no class of its own: returning true means the
    // event is dealt with and the handle never sees it.
    bool handleDrag(QEvent* event) {
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter p(m_handle);
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF bar((m_handle->width() - 32) / 2.0, 9, 32, 4);
            QPainterPath path;
            path.addRoundedRect(bar, 2, 2);
            p.fillPath(path, withOpacity(currentTheme().colors.onSurfaceVariant, 0.4));
            return true;
        }
        case QEvent::MouseButtonPress: m_dragging = true; return true;
        case QEvent::MouseMove:
            if (m_dragging) {
                const auto* me = static_cast<QMouseEvent*>(event);
                // Measured in the layer's coordinates, since the handle itself moves with every
                // step.
                const int y = m_handle->mapTo(this, me->position().toPoint()).y();
                // The sheet's top follows the pointer: y 200 in a height of 800 gives 0.75, a
                // sheet of 600. At y 600 the result 0.25 is raised to 0.5, so dragging down never
                // closes the sheet, and near the top it stops at 0.95.
                m_fraction = std::clamp(1.0 - static_cast<double>(y) / std::max(1, height()), 0.5, 0.95);
                place();
            }
            return true;
        case QEvent::MouseButtonRelease: m_dragging = false; return true;
        default: return false;
        }
    }

    // Brings back focus that went to the window behind. Only the newest layer acts, or two stacked
    // layers would pull the focus back and forth.
    void keepFocus(QWidget* now) {
        if (m_finished || !now || openLayers().isEmpty() || openLayers().last() != this) return;
        // Focus in another top-level window, such as a popup, is left alone.
        if (now == this || isAncestorOf(now) || now->window() != window()) return;
        // Tab walked out of the panel: bring it back to the panel's first field.
        QTimer::singleShot(0, this, [this] {
            // The layer may have been answered between the focus change and this deferred call.
            if (!m_finished) focusFirst(Qt::TabFocusReason);
        });
    }

    Shape m_shape;
    PresentOptions m_options;
    AdaptiveDialogPresenter::Completion m_done;
    // Both are guarded pointers, as either widget may be destroyed while the layer is open.
    QPointer<QWidget> m_previousFocus;
    QPointer<QWidget> m_content;
    QWidget* m_panel = nullptr;
    // Set for the dialog shape only, as is m_boxWidth.
    QWidget* m_box = nullptr;
    int m_boxWidth = 0;
    // Null except in a draggable sheet.
    QWidget* m_handle = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
    // The draggable sheet's share of the layer's height. It is kept as a fraction so that the
    // dragged height scales with a window resize.
    double m_fraction = 0.9;
    bool m_dragging = false;
    bool m_finished = false;
};

PresentationLayer* topLayer() {
    auto& layers = openLayers();
    for (auto it = layers.crbegin(); it != layers.crend(); ++it)
        if (*it) return it->data();
    return nullptr;
}

// Takes ownership of content and actions in every case: they go into the layer, or are deleted
// here when there is no window or no content. It does not call done on failure; open() sees to
// that.
PresentationLayer* openLayer(const QString& title, QWidget* context, QWidget* content,
                             const QList<QAbstractButton*>& actions, AdaptiveDialogPresenter::Completion done,
                             PresentOptions options) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window || !content) {
        delete content;
        qDeleteAll(actions);
        return nullptr;
    }
    using Shape = PresentationLayer::Shape;
    // A requested sheet is fitted at any width. Otherwise the width at this moment decides: 900
    // opens a dialog, 899 a draggable sheet.
    const Shape shape = options.form == PresentOptions::Form::sheet ? Shape::fittedSheet
                        : isWideLayout(window->width())             ? Shape::dialog
                                                                    : Shape::draggableSheet;
    auto* layer = new PresentationLayer(window, shape, title, content, actions, options, std::move(done));
    layer->showAndFocus();
    return layer;
}

// Widgets that may receive the focus when nothing better is left, the latest registered last.
QList<QPointer<QWidget>>& focusHomes() {
    static QList<QPointer<QWidget>> homes;
    return homes;
}

} // namespace

// Clears out destroyed entries on the way. Registering a widget again keeps its old place in the
// order, and null only clears.
void setFocusHome(QWidget* home) {
    auto& homes = focusHomes();
    homes.removeAll(QPointer<QWidget>());
    if (home && !homes.contains(home)) homes.append(home);
}

void dropFocusHome(QWidget* home) {
    focusHomes().removeAll(QPointer<QWidget>());
    focusHomes().removeAll(home);
}

// Tries the previous widget if it is still usable in this window, then an open layer there, then
// the focus homes from the newest back, and at last the window itself. Returns the widget that was
// given the focus.
QWidget* returnFocus(QWidget* window, QWidget* previous) {
    if (!window) return nullptr;
    QWidget* target = nullptr;
    if (previous && previous->window() == window && previous->isVisible() && previous->isEnabled()) {
        target = previous;
    } else if (PresentationLayer* below = PresentationLayer::openLayerIn(window)) {
        below->focusFirst(Qt::PopupFocusReason);
        // focusFirst() picks the widget itself, so the outcome is read back from the window.
        return window->focusWidget();
    } else {
        const auto& homes = focusHomes();
        for (auto it = homes.crbegin(); it != homes.crend() && !target; ++it)
            if (*it && (*it)->window() == window && (*it)->isVisible() && (*it)->isEnabled()) target = it->data();
        if (!target) target = window;
    }
    target->setFocus(Qt::PopupFocusReason);
    return target;
}

QWidget* AdaptiveDialogPresenter::open(const QString& title, QWidget* context, QWidget* content,
                                       const QList<QAbstractButton*>& actions, Completion done,
                                       PresentOptions options) {
    // Kept aside: a request that cannot be shown still answers, but later,
    // as a shown one would.
    auto shared = std::make_shared<Completion>(std::move(done));
    // The layer's completion shares ownership of done. When openLayer() fails, that completion is
    // destroyed, but the callable survives for the deferred answer below.
    QWidget* layer = openLayer(title, context, content, actions,
                               [shared](const std::optional<QVariant>& v) {
                                   if (*shared) (*shared)(v);
                               },
                               options);
    if (!layer)
        QTimer::singleShot(0, qApp, [shared] {
            // Sent from the event loop, so the caller has the null result from open() before the
            // completion runs.
            if (*shared) (*shared)(std::nullopt);
        });
    return layer;
}

// Climbs from the widget, itself included, to the nearest layer around it. True means a layer was
// found; one that was already answered ignores the new value.
bool AdaptiveDialogPresenter::closeFrom(QWidget* inside, const std::optional<QVariant>& value) {
    for (QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* layer = dynamic_cast<PresentationLayer*>(w)) {
            layer->finish(value);
            return true;
        }
    }
    return false;
}

// Prefers the layer around context and otherwise answers the newest one open. A false value still
// arrives as an answer, distinct from the empty one of a dismissal.
bool confirmDialogResult(QWidget* context, bool value) {
    if (AdaptiveDialogPresenter::closeFrom(context, QVariant(value))) return true;
    QWidget* shown = AdaptiveDialogPresenter::current();
    return shown && AdaptiveDialogPresenter::closeFrom(shown, QVariant(value));
}

QWidget* AdaptiveDialogPresenter::current() { return topLayer(); }

bool AdaptiveDialogPresenter::currentIsSheet() {
    PresentationLayer* layer = topLayer();
    return layer && layer->isSheet();
}

} // namespace penmark::ui
