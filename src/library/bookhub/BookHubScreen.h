#pragma once

#include "app/state/Container.h"
#include "library/grid/SelectionHolder.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QShortcut;
class QStackedWidget;
class QToolButton;

namespace penmark {
class ContentHubNotifier;
namespace hub {
class MissingFilesBanner;
class EmptyLibraryPanel;
class OrganizingOverlay;
class SortFilterButton;
} // namespace hub
namespace shell {
class OverlayHost;
}
namespace ui {
class EmptyState;
}
} // namespace penmark

// The page of the "Book Hub" destination: the library as pages of sections
// of books. Two views share its main area: the page overview and, while a
// section is open, that section's books; both stay built, so the overview
// comes back as it was left. Above them the header and, while documents are
// missing, the missing-files banner; over them the Actions button. Files
// and folders dropped on it are imported.
namespace penmark::library {

class LibraryHeaderBar;
class PageOverview;
class SectionDetailView;

class BookHubScreen : public QWidget {
    Q_OBJECT
public:
    enum class Shows { sections, emptyLibrary, loadFailed };

    BookHubScreen(state::Container& c, QWidget* parent = nullptr);
    ~BookHubScreen() override;

    void openSection(const QString& sectionId);
    void closeSection();
    std::optional<QString> openSectionId() const;

    Shows shows() const { return m_shows; }
    grid::SelectionHolder& overviewSelection() { return m_overviewSelection; }
    grid::SelectionHolder& sectionSelection() { return m_sectionSelection; }
    PageOverview* overview() const { return m_overview; }
    SectionDetailView* detailView() const;
    QStackedWidget* hubSlots() const { return m_slots; }
    hub::MissingFilesBanner* missingFilesBanner() const { return m_banner; }
    hub::EmptyLibraryPanel* emptyLibraryPanel() const { return m_emptyLibrary; }
    ui::EmptyState* loadFailure() const { return m_failed; }
    QToolButton* backButton() const { return m_back; }
    hub::SortFilterButton* sortFilterButton() const { return m_sort; }
    LibraryHeaderBar* header() const { return m_header; }
    QWidget* actionsButton() const { return m_actions; }
    hub::OrganizingOverlay* organizingOverlay() const { return m_organizing; }
    // Where Ctrl+F puts the keyboard focus (the header's search field).
    void setSearchFocus(QWidget* target) { m_searchFocus = target; }


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void followOpenSection();
    void followBookCounts();
    void onHubReset();
    void refreshHeader();
    void placeFloating();
    void runImportFlow();
    grid::SelectionHolder& activeSelection();
    // The screen's keys, shortcuts of its window: Ctrl+F always; Ctrl+A and
    // Escape only while the side in view is in selection mode.
    void installShortcuts();
    void followSelectionMode();
    void focusSearch();
    void selectAllInView();
    void leaveSelectionInView();

    state::Container& m_c;
    ContentHubNotifier& m_hub;
    grid::SelectionHolder m_overviewSelection;
    grid::SelectionHolder m_sectionSelection;

    LibraryHeaderBar* m_header;
    QToolButton* m_back;
    hub::SortFilterButton* m_sort;
    hub::MissingFilesBanner* m_banner;
    QStackedWidget* m_main;
    QStackedWidget* m_slots;
    hub::EmptyLibraryPanel* m_emptyLibrary;
    ui::EmptyState* m_failed;
    PageOverview* m_overview;
    QWidget* m_noSection;
    QPointer<SectionDetailView> m_detail;
    QWidget* m_actions = nullptr;
    QPointer<shell::OverlayHost> m_overlay;
    hub::OrganizingOverlay* m_organizing;
    QPointer<QWidget> m_searchFocus;
    QShortcut* m_findShortcut = nullptr;
    QShortcut* m_selectAllShortcut = nullptr;
    QShortcut* m_escapeShortcut = nullptr;

    Shows m_shows = Shows::sections;
    QHash<QString, qint64> m_lastCounts;
};

} // namespace penmark::library
