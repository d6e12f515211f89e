#pragma once

#include "app/state/Container.h"
#include "data/records/ResultRecords.h"
#include "library/grid/SelectionBar.h"
#include "library/grid/SelectionHolder.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QStackedLayout;

namespace penmark {
class ContentHubNotifier;
namespace shell {
class BusyOverlay;
}
namespace hub {
class PageNavigationBar;
class EmptyLibraryPanel;
class ContentHubEmptyState;
} // namespace hub
} // namespace penmark

// The left slot of the Book Hub: the sections of the current hub page as
// cards, over the page navigation bar. It is built once and kept while a
// section is open, so it comes back as it was left.
namespace penmark::library {

class AllBooksView;
class SearchResultsView;
class SectionGridView;

class PageOverview : public QWidget {
    Q_OBJECT
public:
    // The grid neither scrolls nor pages until this long after the first frame.
    static constexpr int kSettleMs = 500;

    enum class Shows { loading, sections, emptyLibrary, emptyPage, searchResults, allBooks };

    PageOverview(state::Container& c, grid::SelectionHolder& holder, std::function<void(const QString&)> openSection,
                 QWidget* parent = nullptr);
    ~PageOverview() override;

    Shows shows() const { return m_shows; }
    // The cards shown, in their order.
    const QList<SectionData>& cards() const { return m_cards; }
    bool isSettled() const { return m_settled; }

    SectionGridView* grid() const { return m_grid; }
    hub::PageNavigationBar* pageBar() const { return m_pageBar; }
    hub::EmptyLibraryPanel* emptyLibraryPanel() const { return m_emptyLibrary; }
    grid::SelectionBar* selectionBar() const { return m_bar.get(); }
    shell::BusyOverlay* busyOverlay() const { return m_busy; }
    SearchResultsView* searchResults() const { return m_results; }
    AllBooksView* allBooks() const { return m_allBooks; }

    // The section menu of a card, as its button or a secondary click opens
    // it: "Select", the page and delete entries once they exist, "Cancel".
    void showSectionMenu(const QString& sectionId, const QPoint& globalPos);
    // The title editor over a card's title, once renames exist.
    void editTitle(const QString& sectionId, const QRect& titleRect);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void onPageChanged();
    void installSelectionActions();
    void followSelectionMode(bool on);
    void placePageBar();
    // The sections grid is what the overview shows now.
    bool sectionsShown() const;
    void showBar();
    grid::SelectionBar::Actions sectionSelectionActions();

    state::Container& m_c;
    ContentHubNotifier& m_hub;
    QPointer<grid::SelectionHolder> m_holder;
    std::function<void(const QString&)> m_openSection;

    QStackedLayout* m_stack;
    QWidget* m_loading;
    SectionGridView* m_grid;
    hub::EmptyLibraryPanel* m_emptyLibrary;
    hub::ContentHubEmptyState* m_emptyPage;
    SearchResultsView* m_results;
    AllBooksView* m_allBooks;
    hub::PageNavigationBar* m_pageBar;
    shell::BusyOverlay* m_busy;
    std::unique_ptr<grid::SelectionBar> m_bar;
    QPointer<QWidget> m_titleEditor;

    Shows m_shows = Shows::loading;
    QList<SectionData> m_cards;
    QString m_pageId;
    SortFilterState m_sort;
    bool m_settled = false;
    bool m_firstShown = false;
};

} // namespace penmark::library
