#pragma once

#include "app/state/Providers.h"
#include "ui/widgets/ClickableSurface.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>

class QHBoxLayout;

// The bar under the hub's sections: the previous and next page buttons, and
// between them a strip of one dot per page and the "Page Options" button.
namespace penmark::hub {

// The page menu of a page (its sheet and dialogs come with the page
// writes); the bar offers it only once one is given.
using PageMenuAction = std::function<void(QWidget* context, const HubPageModel& page)>;

// One page's dot: 10 px, the primary colour for the current page, a muted
// outline colour otherwise; the page title as its tooltip and accessible
// name. A click (or Space, Enter) selects the page, a long press (of the
// pointer or of Space) asks for its menu.
class PageDot : public ui::ClickableSurface {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;
    PageDot(const HubPageModel& page, bool current, QWidget* parent = nullptr);
    const HubPageModel& page() const { return m_page; }
    bool isCurrent() const { return m_current; }
    QSize sizeHint() const override { return {18, 18}; }

signals:
    void selected(const QString& pageId);
    void longPressed(const penmark::HubPageModel& page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HubPageModel m_page;
    bool m_current;
    bool m_longPressed = false;
    QTimer m_hold;
};

// A round step button in the accent colour with a white border: with a
// tooltip and full opacity when enabled, without a tooltip at 30 % when not.
class PageStepButton : public ui::ClickableSurface {
    Q_OBJECT
public:
    PageStepButton(char32_t icon, const QString& tooltip, QWidget* parent = nullptr);
    void setStepEnabled(bool enabled);
    double shownOpacity() const { return isEnabled() ? 1.0 : 0.3; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_icon;
    QString m_tooltip;
};

class PageNavigationBar : public QWidget {
    Q_OBJECT
public:
    PageNavigationBar(state::Container& container, QWidget* parent = nullptr);

    void setPageMenuAction(PageMenuAction action);

    PageStepButton* previousButton() const { return m_previous; }
    PageStepButton* nextButton() const { return m_next; }
    QToolButton* pageOptionsButton() const { return m_options; }
    QList<PageDot*> dots() const { return m_dots; }
    // The strip and buttons are shown (the pages have loaded).
    bool hasPages() const { return m_hasPages; }

private:
    void rebuild();
    void step(int delta);

    state::HubPagesHolder& m_pages;
    PageMenuAction m_menu;
    PageStepButton* m_previous;
    PageStepButton* m_next;
    QToolButton* m_options;
    QWidget* m_strip;
    QHBoxLayout* m_dotRow;
    QList<PageDot*> m_dots;
    bool m_hasPages = false;
};

} // namespace penmark::hub
