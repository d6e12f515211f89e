#pragma once

#include "app/state/Container.h"
#include "data/records/ResultRecords.h"
#include "library/grid/SelectionBar.h"
#include "library/grid/SelectionHolder.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QStackedLayout;

namespace penmark {
class ContentHubNotifier;
namespace grid {
class ContentGrid;
}
namespace ui {
class EmptyState;
}
} // namespace penmark

// Every book of the library in one grid, without sections, narrowed and
// ordered by the overview's sort and filter. Sections not loaded yet are
// loaded after its first frame. Select all, move and delete act on the
// books shown, never on ones the filters hide.
namespace penmark::library {

class AllBooksView : public QWidget {
    Q_OBJECT
public:
    AllBooksView(state::Container& c, grid::SelectionHolder& holder, QWidget* parent = nullptr);
    ~AllBooksView() override;

    const QList<ContentItem>& books() const { return m_books; }
    grid::ContentGrid* contentGrid() const { return m_grid; }
    ui::EmptyState* emptyState() const { return m_empty; }
    grid::SelectionBar* selectionBar() const { return m_bar.get(); }
    // The selected books among those shown.
    QStringList selectedShownIds() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void loadEverySection();

    state::Container& m_c;
    ContentHubNotifier& m_hub;
    QPointer<grid::SelectionHolder> m_holder;
    QStackedLayout* m_stack;
    ui::EmptyState* m_empty;
    grid::ContentGrid* m_grid;
    std::unique_ptr<grid::SelectionBar> m_bar;
    QList<ContentItem> m_books;
    bool m_loading = false;
};

} // namespace penmark::library
