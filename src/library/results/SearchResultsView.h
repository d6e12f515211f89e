#pragma once

#include "app/state/Container.h"
#include "library/grid/SelectionBar.h"
#include "library/grid/SelectionHolder.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QStackedLayout;

namespace penmark {
class LibrarySearch;
namespace grid {
class ContentGrid;
}
namespace ui {
class EmptyState;
}
} // namespace penmark

// The books of the whole library that match every search term, under a
// line that counts them ("1 book found"), in place of the overview's
// sections while there are terms. Dragging a card changes nothing.
namespace penmark::library {

class SearchResultsView : public QWidget {
    Q_OBJECT
public:
    SearchResultsView(state::Container& c, grid::SelectionHolder& holder, QWidget* parent = nullptr);
    ~SearchResultsView() override;

    QLabel* countLabel() const { return m_count; }
    grid::ContentGrid* contentGrid() const { return m_grid; }
    ui::EmptyState* emptyState() const { return m_empty; }
    bool showsGrid() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    QStringList selectedShownIds() const;

    state::Container& m_c;
    LibrarySearch& m_search;
    QPointer<grid::SelectionHolder> m_holder;
    QStackedLayout* m_stack;
    QWidget* m_busy;
    QWidget* m_found;
    QLabel* m_count;
    grid::ContentGrid* m_grid;
    ui::EmptyState* m_empty;
    std::unique_ptr<grid::SelectionBar> m_bar;
};

} // namespace penmark::library
