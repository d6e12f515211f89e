#pragma once

#include "app/state/Container.h"
#include "data/records/ResultRecords.h"
#include "library/grid/SelectionBar.h"
#include "library/grid/SelectionHolder.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QStackedLayout;

namespace penmark {
class ContentHubNotifier;
namespace shell {
class BusyOverlay;
}
namespace grid {
class ContentGrid;
}
namespace ui {
class EmptyState;
}
} // namespace penmark

// The books of one section: its title and colour over the content grid,
// filtered by the search terms and the section's own sort and filter. The
// section's items are read after the view's first frame and taken out of
// the hub's state again when the view goes.
namespace penmark::library {

class SectionDetailView : public QWidget {
    Q_OBJECT
public:
    enum class Shows { loading, empty, placeholder, grid };

    SectionDetailView(state::Container& c, const QString& sectionId, grid::SelectionHolder& holder,
                      QWidget* parent = nullptr);
    ~SectionDetailView() override;

    const QString& sectionId() const { return m_sectionId; }
    Shows shows() const { return m_shows; }
    bool isLoading() const { return m_loading; }
    bool gridReady() const { return m_gridReady; }
    // The books shown, filtered and in their order.
    const QList<ContentItem>& books() const { return m_books; }

    QLabel* titleLabel() const { return m_title; }
    QWidget* accentBar() const { return m_accent; }
    QLabel* loadingText() const { return m_loadingText; }
    ui::EmptyState* emptyState() const { return m_empty; }
    grid::ContentGrid* contentGrid() const { return m_grid; }
    grid::SelectionBar* selectionBar() const { return m_bar.get(); }
    shell::BusyOverlay* busyOverlay() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void afterFirstFrame();
    void loadItems();
    bool needsItemsAgain() const;
    void refresh();
    void makeGrid();
    void deleteSelected();
    void changeStatusOfSelected();
    QStringList selectedIds() const;

    state::Container& m_c;
    ContentHubNotifier& m_hub;
    QString m_sectionId;
    QPointer<grid::SelectionHolder> m_holder;

    QLabel* m_title;
    QWidget* m_accent;
    QStackedLayout* m_stack;
    QWidget* m_loadingPage;
    QLabel* m_loadingText;
    ui::EmptyState* m_empty;
    QWidget* m_placeholder;
    grid::ContentGrid* m_grid = nullptr;
    shell::BusyOverlay* m_busy;
    std::unique_ptr<grid::SelectionBar> m_bar;

    Shows m_shows = Shows::loading;
    QList<ContentItem> m_books;
    bool m_loading = true;
    bool m_gridReady = false;
    bool m_frameSeen = false;
    bool m_reloadQueued = false;
};

} // namespace penmark::library
