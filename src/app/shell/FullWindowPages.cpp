/*
 * Keeps a stack of pages laid over a top-level window, held by a QObject child of that window so
 * that it goes when the window does. The free functions reach the stack through a widget inside
 * the window, and only a push creates one. Each entry pairs a page with the widget that had the
 * focus before it, which pop uses to hand the focus back.
 */
#include "app/shell/FullWindowPages.h"

#include "ui/AdaptiveDialogPresenter.h"
#include "ui/widgets/SnackBar.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace penmark::shell {

namespace {

class PageStack : public QObject {
public:
    explicit PageStack(QWidget* window) : QObject(window), m_window(window) {
        setObjectName(QStringLiteral("full_window_pages"));
        window->installEventFilter(this);
    }

    static PageStack* of(const QWidget* context, bool make) {
        QWidget* window = context ? context->window() : nullptr;
        if (!window) return nullptr;
        // The object name set in the constructor is the key here. If the two differed, each push
        // would make another stack.
        auto* stack = window->findChild<PageStack*>(QStringLiteral("full_window_pages"), Qt::FindDirectChildrenOnly);
        if (!stack && make) stack = new PageStack(window);
        return stack;
    }

    void push(QWidget* page) {
        // The focus is read before the page is shown and focused; afterwards it could already be
        // inside the page.
        m_entries.append(Entry{page, QApplication::focusWidget()});
        page->setParent(m_window);
        page->setGeometry(m_window->rect());
        // setParent hides a widget, so it has to be shown explicitly.
        page->show();
        page->raise();
        // A short message already on show stays readable above the page.
        for (ui::SnackBar* bar : m_window->findChildren<ui::SnackBar*>(QString(), Qt::FindDirectChildrenOnly))
            bar->raise();
        page->setFocus(Qt::OtherFocusReason);
        ui::setFocusHome(page);
    }

    bool pop(QWidget* page) {
        for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
            if (m_entries[i].page != page) continue;
            const QPointer<QWidget> focus = m_entries[i].previousFocus;
            m_entries.removeAt(i);
            // The focus moves first: hiding the page that holds it would hand
            // it on along the window's chain.
            ui::dropFocusHome(page);
            ui::returnFocus(m_window, focus);
            page->hide();
            // Deferred, so that a page can pop itself from a slot of its own button.
            page->deleteLater();
            return true;
        }
        return false;
    }

    QWidget* top() const {
        // A page destroyed elsewhere leaves a null pointer in its entry and is passed over: of A,
        // B and C with C gone, B is the top.
        for (int i = int(m_entries.size()) - 1; i >= 0; --i)
            if (m_entries[i].page) return m_entries[i].page;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Resize)
            for (const Entry& e : m_entries)
                if (e.page) e.page->setGeometry(m_window->rect());
        return QObject::eventFilter(watched, event);
    }

private:
    struct Entry {
        QPointer<QWidget> page;
        QPointer<QWidget> previousFocus;
    };
    QWidget* m_window;
    QList<Entry> m_entries;
};

} // namespace

bool pushFullWindowPage(QWidget* context, QWidget* page) {
    PageStack* stack = PageStack::of(context, true);
    if (!stack || !page) {
        // Ownership is taken on failure as well: after false the caller must not touch the page.
        delete page;
        return false;
    }
    stack->push(page);
    return true;
}

void popFullWindowPage(QWidget* page) {
    if (!page) return;
    if (PageStack* stack = PageStack::of(page, false); stack && stack->pop(page)) return;
    // A page that is on no stack is still hidden and deleted.
    page->hide();
    page->deleteLater();
}

QWidget* topFullWindowPage(const QWidget* context) {
    PageStack* stack = PageStack::of(context, false);
    return stack ? stack->top() : nullptr;
}

} // namespace penmark::shell
