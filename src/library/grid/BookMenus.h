#pragma once

#include "data/records/Enums.h"
#include "data/records/LibraryRecords.h"
#include "data/records/ResultRecords.h"
#include "ui/Theme.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace penmark::state {
class Container;
}

// What a book's two menus offer and do: the "Book options" menu of the card
// and the menu of a secondary click. The grid gives the two actions that
// concern the grid itself (select, open); the others act on the library.
namespace penmark::grid {

// The actions on one book. An empty one leaves its entry out of the menus.
struct BookActions {
    std::function<void(const ContentItem&)> edit;
    std::function<void(const ContentItem&)> addCover;
    std::function<void(const ContentItem&)> removeCover;
    std::function<void(const ContentItem&)> move;
    std::function<void(const ContentItem&)> changeStatus;
    std::function<void(const ContentItem&)> deleteBook;
};

// Where a book may be moved: the sections, their titles and pages.
struct MoveContext {
    QStringList orderedSectionIds;
    TextMap sectionTitles;
    TextMap sectionPageMapping;
    TextMap pageTitles;
};

// The actions of the library for books shown on a screen: edit through
// editContentProvider, move to a section, change the status, delete after a
// confirmation. Each runs only while the screen is shown; a failure is
// told on the screen.
BookActions libraryBookActions(state::Container& c, QWidget* screen, std::function<MoveContext()> moveContext);

// ------------------------------------------------------------ Book options

enum class BookOption { select, edit, addCover, removeCover, move, changeStatus, deleteItem, cancel };

struct MenuEntry {
    std::optional<BookOption> option;       // the "Book options" menu
    std::optional<MenuAction> action;       // the secondary-click menu
    bool divider = false;
    QString label;
    char32_t icon = 0;
    bool mirrored = false;                  // mirrored in right-to-left text
    bool danger = false;                    // icon and label in the error colour
    bool operator==(const MenuEntry&) const = default;
};

// Select, Edit, Add Cover, Remove Cover (only with a cover path), Move to
// Section, Change Status, Delete, Cancel; entries whose action is empty are
// left out (select and cancel always stay).
QList<MenuEntry> bookOptionEntries(const ContentItem& book, const BookActions& actions);
// Select, Open, Edit…, Add cover…, Remove cover (with a cover path), Move to
// section…, Change status…, Delete, with their dividers.
QList<MenuEntry> bookContextMenuEntries(const ContentItem& book, const BookActions& actions);

// Runs the chosen option while the menu's screen is still shown.
void handleBookOption(BookOption option, bool mounted, const ContentItem& book, const BookActions& actions,
                      const std::function<void()>& onSelect);
void handleMenuAction(MenuAction action, bool mounted, const ContentItem& book, const BookActions& actions,
                      const std::function<void()>& onSelect, const std::function<void()>& onOpen);

// The menus as widgets. The entries are 48 px high; a danger entry's label
// and icon are drawn in the danger role's colour (the book options: error;
// the context menu: the fixed delete red, destructive).
QMenu* buildMenu(const QList<MenuEntry>& entries, ui::ColorRole danger, QWidget* parent);
inline constexpr int kMenuEntryHeight = 48;

// Opens the secondary-click menu at the pointer and returns at once; the
// choice runs while the screen is still shown. The menu deletes itself when
// it closes. Returns the menu.
QMenu* showBookContextMenu(const QPoint& globalPos, QWidget* screen, const ContentItem& book,
                           const BookActions& actions, const std::function<void()>& onSelect,
                           const std::function<void()>& onOpen);

// "Delete 1 book?" with "This removes the book link from Content Hub. (Does
// not touch your files.)"; returns at once. When confirmed while the screen
// is shown, the
// book's row and links are deleted, then the hub shows it gone. A failure
// keeps the book and is told on the screen.
void deleteBookWithConfirmation(QWidget* screen, state::Container& c, const ContentItem& book);

// The status question of changeStatusFlow, asked on the screen: "Change
// Status (N books)", none for no books.
using StatusQuestion = std::function<void(int, std::function<void(const std::optional<ContentStatus>&)>)>;
StatusQuestion askStatusOn(QWidget* screen);

// The section a book is filed under; the default ungrouped section when none.
QString currentSectionOf(const ContentItem& book);
// The first section of the hub whose links list it; the above when none
// does.
QString currentSectionOf(const ContentItem& book, const ContentHubState& state);

} // namespace penmark::grid
