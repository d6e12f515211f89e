#pragma once

#include "app/state/Container.h"

#include <QWidget>
#include <functional>
#include <optional>

class QSpacerItem;
class QToolButton;

namespace penmark::hub {
class JumpToSectionMenu;
class SortFilterButton;
class ViewOptionsButton;
} // namespace penmark::hub

// The bar over the Book Hub's views: the way back (to the overview, or out
// of a search), the search bar, the sort and filter button of the scope in
// view, the switch between the sections and the all-books list, "Jump
// to..." and "View Options". It is built once; the search bar in it keeps
// the typed text while the views change.
namespace penmark::library {

class LibrarySearchBar;

class LibraryHeaderBar : public QWidget {
    Q_OBJECT
public:
    LibraryHeaderBar(state::Container& c, std::function<void(const QString&)> openSection,
                     std::function<void()> closeSection, QWidget* parent = nullptr);

    QToolButton* backButton() const { return m_back; }
    LibrarySearchBar* searchBar() const { return m_search; }
    hub::SortFilterButton* sortButton() const { return m_sort; }
    QToolButton* viewSwitch() const { return m_switch; }
    hub::JumpToSectionMenu* jumpMenu() const { return m_jump; }
    hub::ViewOptionsButton* viewOptionsButton() const { return m_options; }

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    state::Container& m_c;
    std::function<void()> m_closeSection;
    QToolButton* m_back;
    QSpacerItem* m_backGap;
    LibrarySearchBar* m_search;
    hub::SortFilterButton* m_sort;
    QToolButton* m_switch;
    hub::JumpToSectionMenu* m_jump;
    hub::ViewOptionsButton* m_options;
};

} // namespace penmark::library
