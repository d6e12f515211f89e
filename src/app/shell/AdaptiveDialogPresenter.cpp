/*
 * Blocks the caller while a titled panel is open, then hands back the value it was closed with.
 * present() keeps a Presentation on its own stack, marks the dialog or sheet with a pointer to it
 * and runs a nested event loop. A button in the panel reaches that record through closeFrom(),
 * which climbs the parent widgets to the marked one and calls finish() to store the value and end
 * the loop. currentPresentation() holds the innermost open record; present() puts the previous one
 * back at the end, so panels can nest.
 */
#include "app/shell/AdaptiveDialogPresenter.h"

#include "app/shell/Icons.h"
#include "app/shell/ThemeManager.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::shell {

// The bounds meet without a gap: 899 is medium, 900 is wide, and 599 is neither.
bool isWideLayout(int windowWidth) { return windowWidth >= 900; }
bool isMediumLayout(int windowWidth) { return windowWidth >= 600 && windowWidth < 900; }

namespace {
// Without a context the width is 0, which counts as neither wide nor medium.
int windowWidthOf(const QWidget* context) {
    const QWidget* w = context ? context->window() : nullptr;
    return w ? w->width() : 0;
}
} // namespace

bool isWideLayout(const QWidget* context) { return isWideLayout(windowWidthOf(context)); }
bool isMediumLayout(const QWidget* context) { return isMediumLayout(windowWidthOf(context)); }

// A window of 1200 gives 500, one of 800 gives 640 and one of 500 keeps 500. On a wide window 90 %
// is at least 810, so the 500 cap decides.
int adaptiveDialogWidth(int windowWidth) {
    if (isWideLayout(windowWidth)) return std::min(500, static_cast<int>(windowWidth * 0.9));
    if (isMediumLayout(windowWidth)) return static_cast<int>(windowWidth * 0.8);
    return windowWidth;
}

namespace {

// Set on the outermost widget of either form; closeFrom() recognises a panel by it.
constexpr const char* kPresentationProperty = "penmarkAdaptivePresentation";

// What closes a presentation, whichever form it took.
class Presentation : public QObject {
public:
    // Stays empty unless finish() is given a value, so a dismissed panel returns none.
    std::optional<QVariant> result;
    bool sheet = false;
    QPointer<QWidget> surface;
    // present() sets either dialog or loop, by the form it chose, and finish() ends whichever is
    // there.
    QPointer<QDialog> dialog;
    QEventLoop* loop = nullptr;

    // The result is stored first, because ending the dialog or the loop lets present() go on and
    // read it. The widgets are not deleted here, so a button inside the panel may call this from
    // its own click handler.
    void finish(const std::optional<QVariant>& value) {
        result = value;
        if (dialog) dialog->done(value ? QDialog::Accepted : QDialog::Rejected);
        if (loop) loop->quit();
    }
};

QPointer<Presentation>& currentPresentation() {
    static QPointer<Presentation> p;
    return p;
}

// Giving the buttons the panel as parent makes them go when it is destroyed. The stretch before
// them pushes them to the end of the row.
QHBoxLayout* actionRow(const QList<QAbstractButton*>& actions, QWidget* parent) {
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    row->addStretch(1);
    for (QAbstractButton* b : actions) {
        b->setParent(parent);
        row->addWidget(b);
    }
    return row;
}

// The dimmed window behind a sheet, and the sheet itself at its bottom.
class SheetHost : public QWidget {
public:
    // The presentation is borrowed, not owned: it must outlive this widget, since the close
    // button, the scrim and Escape all call finish() on it.
    SheetHost(QWidget* window, const QString& title, QWidget* content, const QList<QAbstractButton*>& actions,
              Presentation* presentation)
        : QWidget(window), m_presentation(presentation) {
        setObjectName(QStringLiteral("adaptive_sheet_scrim"));
        // Keeps mouse events on the dimmed area from passing on to the window underneath.
        setAttribute(Qt::WA_NoMousePropagation);
        setFocusPolicy(Qt::StrongFocus);
        m_sheet = new QWidget(this);
        m_sheet->setObjectName(QStringLiteral("adaptive_sheet"));
        m_sheet->setAttribute(Qt::WA_StyledBackground);
        const AppTheme& t = currentTheme();
        // The id selector limits this style to the sheet itself, so the widgets inside it don't
        // inherit the rounded background.
        m_sheet->setStyleSheet(QStringLiteral("#adaptive_sheet { background: %1; border-top-left-radius: 28px; "
                                              "border-top-right-radius: 28px; }")
                                   .arg(cssColor(t.colors.surfaceContainerLow)));
        auto* column = new QVBoxLayout(m_sheet);
        column->setContentsMargins(24, 8, 24, 16);
        column->setSpacing(8);

        m_handle = new QWidget(m_sheet);
        m_handle->setObjectName(QStringLiteral("sheet_drag_handle"));
        m_handle->setFixedHeight(22);
        m_handle->setCursor(Qt::SizeVerCursor);
        m_handle->installEventFilter(this);
        column->addWidget(m_handle);

        auto* header = new QHBoxLayout();
        auto* heading = new QLabel(title, m_sheet);
        heading->setObjectName(QStringLiteral("sheet_title"));
        heading->setFont(t.text.titleLarge.font(font()));
        header->addWidget(heading, 1);
        auto* close = new QToolButton(m_sheet);
        close->setObjectName(QStringLiteral("sheet_close"));
        close->setIcon(icons::icon(icons::close, 24, t.colors.onSurfaceVariant));
        close->setIconSize(QSize(24, 24));
        close->setToolTip(QStringLiteral("Close"));
        connect(close, &QToolButton::clicked, this, [this] { m_presentation->finish(std::nullopt); });
        header->addWidget(close);
        column->addLayout(header);

        auto* scroll = new QScrollArea(m_sheet);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The content starts at the top of the sheet and scrolls below it.
        auto* holder = new QWidget(scroll);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        content->setParent(holder);
        holderLayout->addWidget(content);
        holderLayout->addStretch(1);
        scroll->setWidget(holder);
        scroll->viewport()->setAutoFillBackground(false);
        // QScrollArea::setWidget() turns background filling on for its widget, so this has to come
        // after it; otherwise the holder would cover the sheet's colour.
        holder->setAutoFillBackground(false);
        column->addWidget(scroll, 1);

        if (!actions.isEmpty()) {
            auto* row = actionRow(actions, m_sheet);
            row->setObjectName(QStringLiteral("sheet_actions"));
            column->addLayout(row);
        }
        // The host is a plain child outside any layout, so it must watch the window's resize
        // events to keep covering it.
        window->installEventFilter(this);
        setGeometry(window->rect());
        m_fraction = 0.9;
        placeSheet();
    }

    double fraction() const { return m_fraction; }
    QWidget* sheet() const { return m_sheet; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), withOpacity(Qt::black, 0.32));
    }

    void mousePressEvent(QMouseEvent* e) override {
        // A tap on the dimmed window dismisses the sheet.
        if (!m_sheet->geometry().contains(e->position().toPoint())) m_presentation->finish(std::nullopt);
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            m_presentation->finish(std::nullopt);
            return;
        }
        QWidget::keyPressEvent(e);
    }

    // Serves two watched objects: the window, whose resize is followed but still passed on, and
    // the drag handle, whose paint and mouse events are used up here.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            placeSheet();
        } else if (watched == m_handle) {
            switch (event->type()) {
            case QEvent::Paint: {
                QPainter p(m_handle);
                p.setRenderHint(QPainter::Antialiasing);
                // The bar is 32 wide and centred. With 9 above it and a height of 4, it leaves 9
                // below in the handle's 22.
                const QRectF bar((m_handle->width() - 32) / 2.0, 9, 32, 4);
                QPainterPath path;
                path.addRoundedRect(bar, 2, 2);
                p.fillPath(path, withOpacity(currentTheme().colors.onSurfaceVariant, 0.4));
                return true;
            }
            case QEvent::MouseButtonPress:
                m_dragging = true;
                return true;
            case QEvent::MouseMove:
                if (m_dragging) {
                    const auto* me = static_cast<QMouseEvent*>(event);
                    // The handle moves along with the sheet during a drag, so the position is
                    // converted to the host's coordinates, which stay still.
                    const int y = m_handle->mapTo(this, me->position().toPoint()).y();
                    // The pointer marks the sheet's top edge: at y 200 in a host 800 high the
                    // fraction is 0.75. The lower bound of 1 avoids dividing by zero.
                    setFraction(1.0 - static_cast<double>(y) / std::max(1, height()));
                }
                return true;
            case QEvent::MouseButtonRelease:
                m_dragging = false;
                return true;
            default: break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

public:
    // Out-of-range values are clamped, so dragging to the very bottom leaves the sheet at half
    // height and does not dismiss it.
    void setFraction(double f) {
        m_fraction = std::clamp(f, 0.5, 0.95);
        placeSheet();
    }

private:
    // Anchors the sheet to the bottom edge: a host 800 high at 0.9 gives a sheet 720 high that
    // starts at y 80. Run again after each change of size or fraction.
    void placeSheet() {
        const int h = static_cast<int>(height() * m_fraction);
        m_sheet->setGeometry(0, height() - h, width(), h);
        update();
    }

    Presentation* m_presentation;
    QWidget* m_sheet;
    QWidget* m_handle;
    double m_fraction = 0.9;
    bool m_dragging = false;
};

} // namespace

// Content and buttons are destroyed with the panel before this returns, so whatever the caller
// needs from them must travel in the closing value or be saved earlier.
std::optional<QVariant> AdaptiveDialogPresenter::present(const QString& title, QWidget* context, QWidget* content,
                                                         const QList<QAbstractButton*>& actions) {
    QPointer<QWidget> window = context ? context->window() : nullptr;
    // Ownership has already passed to this call, so content and buttons are deleted even when
    // nothing can be shown.
    if (!window || !content) {
        delete content;
        qDeleteAll(actions);
        return std::nullopt;
    }
    Presentation presentation;
    // Remembers the outer panel when this one is opened from inside another.
    QPointer<Presentation> previous = currentPresentation();
    currentPresentation() = &presentation;
    const AppTheme& t = currentTheme();

    // The form is chosen once, on opening; resizing the window later does not turn a sheet into a
    // dialog or back.
    if (isWideLayout(window->width())) {
        QDialog dialog(window);
        dialog.setObjectName(QStringLiteral("adaptive_dialog"));
        dialog.setProperty("role", QStringLiteral("dialog"));
        dialog.setWindowTitle(title);
        // Stored as a plain QObject pointer, which a QVariant can carry without owning it.
        dialog.setProperty(kPresentationProperty, QVariant::fromValue(static_cast<QObject*>(&presentation)));
        auto* column = new QVBoxLayout(&dialog);
        column->setContentsMargins(24, 24, 24, 20);
        column->setSpacing(16);
        auto* heading = new QLabel(title, &dialog);
        heading->setObjectName(QStringLiteral("dialog_title"));
        heading->setFont(t.text.headlineSmall.font(dialog.font()));
        column->addWidget(heading);
        auto* box = new QWidget(&dialog);
        box->setObjectName(QStringLiteral("dialog_content"));
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        content->setParent(box);
        boxLayout->addWidget(content);
        box->setFixedWidth(adaptiveDialogWidth(window->width()));
        column->addWidget(box, 1);
        if (!actions.isEmpty()) column->addLayout(actionRow(actions, &dialog));
        presentation.dialog = &dialog;
        presentation.surface = &dialog;
        // Escape or the title bar's close button ends this without finish(), which leaves the
        // result empty.
        dialog.exec();
    } else {
        presentation.sheet = true;
        auto* host = new SheetHost(window, title, content, actions, &presentation);
        host->setProperty(kPresentationProperty, QVariant::fromValue(static_cast<QObject*>(&presentation)));
        presentation.surface = host;
        host->show();
        host->raise();
        // Gives the host the keyboard, so that Escape reaches its keyPressEvent().
        host->setFocus();
        QEventLoop loop;
        presentation.loop = &loop;
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::DialogExec);
        presentation.loop = nullptr;
        // Deleted only after the loop has ended, when the click handler that called finish() has
        // returned.
        delete host;
    }
    currentPresentation() = previous;
    return presentation.result;
}

// Starts at the widget itself and stops at the nearest marked ancestor, so with nested panels the
// inner one closes. A null widget gives false.
bool AdaptiveDialogPresenter::closeFrom(QWidget* inside, const std::optional<QVariant>& value) {
    for (QWidget* w = inside; w; w = w->parentWidget()) {
        const QVariant v = w->property(kPresentationProperty);
        if (!v.isValid()) continue;
        // The cast holds because present() alone sets this property, with the address of a
        // Presentation.
        if (auto* p = static_cast<Presentation*>(v.value<QObject*>())) {
            p->finish(value);
            return true;
        }
    }
    return false;
}

bool confirmDialogResult(QWidget* context, bool value) {
    if (AdaptiveDialogPresenter::closeFrom(context, QVariant(value))) return true;
    // Covers a context outside the panel, such as the page that opened it. The shown surface
    // carries the mark itself, so the search succeeds at its first step.
    QWidget* shown = AdaptiveDialogPresenter::current();
    return shown && AdaptiveDialogPresenter::closeFrom(shown, QVariant(value));
}

// Null when nothing is open, or when the surface has already been destroyed.
QWidget* AdaptiveDialogPresenter::current() {
    auto p = currentPresentation();
    return p ? p->surface.data() : nullptr;
}

bool AdaptiveDialogPresenter::currentIsSheet() {
    auto p = currentPresentation();
    return p && p->sheet;
}

} // namespace penmark::shell
