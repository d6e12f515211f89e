#pragma once

#include "app/hub/ContentHubNotifier.h"
#include "library/grid/BookMenus.h"
#include "library/grid/ContentCardDelegate.h"
#include "library/grid/ContentGridModel.h"
#include "library/grid/GridLayout.h"
#include "library/grid/GridSelection.h"
#include "library/grid/GridView.h"

#include <QElapsedTimer>
#include <QListView>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QStackedLayout;
class QToolButton;

namespace penmark::state {
class Container;
}

// The grid of books every library view shows: cards in rows that wrap to
// the width, grown 80 at a time as the writer scrolls, dragged to a new
// place, opened by a click, selected by a long press, a tick or Shift.
namespace penmark::grid {

class LoadingMoreIndicator;

// What the host hands the grid; it may hand new inputs at any time.
struct ContentGridInputs {
    // A section id, "search_results" or "__flat_all_books__": picks the
    // accent colour.
    QString scopeId;
    TextMap sectionTitles;
    TextMap sectionPageMapping;
    TextMap pageTitles;
    std::optional<OptionalTextMap> sectionColors;
    QList<ContentItem> items; // in display order
    QStringList orderedSectionIds;
    double cardSize = 260; // the target card width
    QMargins insets;       // around the cards inside the scroll area
};

// Two opens of one grid are at least 400 ms apart, and never overlap.
struct OpenGuard {
    bool opening = false;
    qint64 lastOpenMs = 0;
    // Whether an open may start now; when it may, both are set.
    bool tryBegin(qint64 nowMs);
};
inline constexpr int kOpenReleaseMs = 100;
inline constexpr int kTooltipDelayMs = 1000;
inline constexpr double kLoadThreshold = 800;

class ContentGrid : public QWidget {
    Q_OBJECT
public:
    ContentGrid(state::Container& container, SelectionHolder& holder, QWidget* parent = nullptr);
    ~ContentGrid() override;

    // New inputs: a new card size measures again, the selection takes the
    // new list (ids that are gone leave it); the shown count stays.
    void updateContentGrid(const ContentGridInputs& inputs);
    const ContentGridInputs& inputs() const { return m_inputs; }

    // The library's actions behind the menus (edit, move, status, delete,
    // covers). Select and open are the grid's own.
    void setBookActions(const BookActions& actions) { m_actions = actions; }
    const BookActions& bookActions() const { return m_actions; }
    // Where an opened book is shown (the lightbox).
    void setLightboxOpener(std::function<void(const LightboxView&)> open) { m_open = std::move(open); }
    // What the clock reads, for the open guard (tests step it).
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }

    // A card was dropped at another place (indices into the items), a drag
    // began on a card, a drag is over.
    std::function<void(int, int)> onReorder;
    std::function<void(int)> onReorderStarted;
    std::function<void()> onReorderEnded;

    // Opens the book in the lightbox with the hub's loaded items as its
    // neighbours; ignored while an open runs or within 400 ms of the last.
    void openContentFromGrid(const ContentItem& item);

    // The parts, for the host and the tests.
    QListView* view() const;
    ContentGridModel* model() const { return m_model; }
    GridSelection* selection() const { return m_selection; }
    const GridLayout& gridLayout() const { return m_layout; }
    const CardLook& look() const { return m_look; }
    LoadingMoreIndicator* loadingIndicator() const { return m_loading; }
    QToolButton* optionsButton() const { return m_optionsButton; }
    QWidget* emptyPlaceholder() const;
    int reorderCounter() const { return m_reorderCounter; }
    const OpenGuard& openGuard() const { return m_guard; }
    // The width the cards are laid out in: the scroll area's inside, less
    // the insets.
    int availableWidth() const;
    // The card of a row as drawn (view coordinates).
    QRectF cardRect(int row) const;
    // The book tooltip's text while it is shown; empty otherwise.
    QString shownTooltip() const;

    // The menus, as a click on "Book options" or a secondary click opens them.
    void showBookOptions(int row);
    void showContextMenu(int row, const QPoint& globalPos);

    // Takes the next step of 80 when the end of the scroll range is less
    // than 800 px away (the scroll position's changes ask for it).
    void advanceGridPaging();

signals:
    void layoutChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The start: the selection off and empty, 80 cards, the layout not
    // measured yet, the open guard free, the grid's actions in the holder.
    void initContentGrid();
    // The cards start from the holder's selection and mode.
    void bookTileSetUp();
    void relayout(bool force = false);
    void applyItems();
    void rebuildAfterReorder();
    void followHolderMode();
    void selectionCardListener();
    void setHoveredRow(int row);
    void placeOverlay();
    void showTooltipNow();
    void hideTooltip();
    void logLargeSection() const;

    // From the view's pointer handling.
    void cardTapped(int row, const QPointF& pos, bool shift);
    void emptyTapped();
    void cardLongPressed(int row);
    void dragStarted(int row);
    void dragEnded(bool moved);

    state::Container& m_c;
    QPointer<SelectionHolder> m_holder;
    ContentGridInputs m_inputs;
    GridLayout m_layout;
    CardLook m_look;
    BookActions m_actions;
    std::function<void(const LightboxView&)> m_open;
    std::function<qint64()> m_now;

    ContentGridModel* m_model;
    GridSelection* m_selection;
    GridView* m_view;
    ContentCardDelegate* m_delegate;
    LoadingMoreIndicator* m_loading;
    QLabel* m_empty;
    QStackedLayout* m_stack;
    QToolButton* m_optionsButton;
    QLabel* m_tooltip;
    QTimer m_tooltipTimer;
    QTimer m_loadingFallback;
    // One paging check and one look update per turn of the event loop, run
    // outside the model's and the holder's own notifications.
    QTimer m_pagingCheck;
    QTimer m_lookSync;

    OpenGuard m_guard;
    int m_reorderCounter = 0;
    bool m_rebuildPending = false;
    bool m_awaitingFrame = false;
    bool m_dragging = false;
};

} // namespace penmark::grid
