#include "library/grid/BookMenus.h"

#include "app/covers/CoverActions.h"
#include "app/hub/HubProviders.h"
#include "app/import/FilePicker.h"
#include "app/notices/Notices.h"
#include "data/library/LibraryUtils.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"
#include "import/dialogs/ChangeStatusDialog.h"
#include "import/dialogs/DeleteBooksDialog.h"
#include "import/dialogs/MoveToSectionDialog.h"
#include "library/common/OpenContent.h"
#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPointer>

namespace penmark::grid {

namespace {

namespace icons = ui::icons;

MenuEntry option(BookOption o, const QString& label, char32_t icon, bool mirrored = false, bool danger = false) {
    MenuEntry e;
    e.option = o;
    e.label = label;
    e.icon = icon;
    e.mirrored = mirrored;
    e.danger = danger;
    return e;
}

MenuEntry action(MenuAction a, char32_t icon, bool mirrored = false, bool danger = false) {
    MenuEntry e;
    e.action = a;
    e.label = menuActionLabel(a);
    e.icon = icon;
    e.mirrored = mirrored;
    e.danger = danger;
    return e;
}

MenuEntry divider() {
    MenuEntry e;
    e.divider = true;
    return e;
}

bool hasCover(const ContentItem& book) { return book.coverPath && !book.coverPath->isEmpty(); }

void run(const std::function<void(const ContentItem&)>& f, const ContentItem& book) {
    if (f) f(book);
}

QIcon menuIcon(char32_t codePoint, const QColor& color, bool mirrored) {
    QPixmap pm = ui::icons::pixmap(codePoint, 24, color, 2.0);
    if (mirrored && QGuiApplication::layoutDirection() == Qt::RightToLeft)
        pm = pm.transformed(QTransform().scale(-1, 1));
    return QIcon(pm);
}

// Tells the screen of a failed library change.
void tell(QWidget* screen, const std::exception& e) {
    if (!isMounted(screen)) return;
    const auto* pe = dynamic_cast<const PenmarkError*>(&e);
    showMessage(screen, pe ? pe->message() : QString::fromUtf8(e.what()));
}

} // namespace

QString currentSectionOf(const ContentItem& book) {
    if (book.series && !book.series->isEmpty()) return *book.series;
    if (book.sectionId && !book.sectionId->isEmpty()) return *book.sectionId;
    return kUngroupedPrefix + QStringLiteral("default-page");
}

QString currentSectionOf(const ContentItem& book, const ContentHubState& s) {
    // The links say where a book is filed; the row's own fields can lag
    // behind them (rows written before links were kept in step, a section
    // column no move rewrites).
    for (const QString& id : s.orderedSections)
        if (s.sectionOrder.value(id).contains(book.id)) return id;
    return currentSectionOf(book);
}

QList<MenuEntry> bookOptionEntries(const ContentItem& book, const BookActions& a) {
    QList<MenuEntry> out;
    out << option(BookOption::select, QStringLiteral("Select"), icons::bookOptions::select);
    if (a.edit) out << option(BookOption::edit, QStringLiteral("Edit"), icons::bookOptions::edit);
    if (a.addCover) out << option(BookOption::addCover, QStringLiteral("Add Cover"), icons::bookOptions::addCover);
    if (a.removeCover && hasCover(book))
        out << option(BookOption::removeCover, QStringLiteral("Remove Cover"), icons::bookOptions::removeCover);
    if (a.move) out << option(BookOption::move, QStringLiteral("Move to Section"), icons::bookOptions::moveToSection);
    if (a.changeStatus)
        out << option(BookOption::changeStatus, QStringLiteral("Change Status"), icons::bookOptions::changeStatus, true);
    if (a.deleteBook) out << option(BookOption::deleteItem, QStringLiteral("Delete"), icons::bookOptions::deleteBook, false, true);
    out << option(BookOption::cancel, QStringLiteral("Cancel"), icons::bookOptions::cancel);
    return out;
}

QList<MenuEntry> bookContextMenuEntries(const ContentItem& book, const BookActions& a) {
    QList<MenuEntry> out;
    out << action(MenuAction::select, icons::bookMenu::select) << divider() << action(MenuAction::open, icons::bookMenu::open, true);
    if (a.edit) out << action(MenuAction::edit, icons::bookMenu::edit);
    if (a.addCover) out << action(MenuAction::addCover, icons::bookMenu::addCover);
    if (a.removeCover && hasCover(book)) out << action(MenuAction::removeCover, icons::bookMenu::removeCover);
    if (a.move) out << divider() << action(MenuAction::move, icons::bookMenu::moveToSection);
    if (a.changeStatus) out << divider() << action(MenuAction::changeStatus, icons::bookMenu::changeStatus, true);
    if (a.deleteBook) out << divider() << action(MenuAction::deleteItem, icons::bookMenu::deleteBook, false, true);
    return out;
}

void handleBookOption(BookOption o, bool mounted, const ContentItem& book, const BookActions& a,
                      const std::function<void()>& onSelect) {
    if (!mounted) return;
    switch (o) {
    case BookOption::select:
        if (onSelect) onSelect();
        return;
    case BookOption::edit: run(a.edit, book); return;
    case BookOption::addCover: run(a.addCover, book); return;
    case BookOption::removeCover: run(a.removeCover, book); return;
    case BookOption::move: run(a.move, book); return;
    case BookOption::changeStatus: run(a.changeStatus, book); return;
    case BookOption::deleteItem: run(a.deleteBook, book); return;
    case BookOption::cancel: return;
    }
}

void handleMenuAction(MenuAction m, bool mounted, const ContentItem& book, const BookActions& a,
                      const std::function<void()>& onSelect, const std::function<void()>& onOpen) {
    if (!mounted) return;
    switch (m) {
    case MenuAction::select:
        if (onSelect) onSelect();
        return;
    case MenuAction::open:
        if (onOpen) onOpen();
        return;
    case MenuAction::edit: run(a.edit, book); return;
    case MenuAction::addCover: run(a.addCover, book); return;
    case MenuAction::removeCover: run(a.removeCover, book); return;
    case MenuAction::move: run(a.move, book); return;
    case MenuAction::changeStatus: run(a.changeStatus, book); return;
    case MenuAction::deleteItem: run(a.deleteBook, book); return;
    }
}

QMenu* buildMenu(const QList<MenuEntry>& entries, ui::ColorRole danger, QWidget* parent) {
    auto* menu = new QMenu(parent);
    const ui::AppTheme& theme = ui::currentTheme();
    // 14 px above and below a 20 px line make the 48 px entries; the one
    // danger entry is the menu's default item, drawn in its colour.
    menu->setProperty("variant", QStringLiteral("tall"));
    menu->setProperty("tone", ui::colorRoleName(danger));
    // The menu lives while it is shown, so its icons take the colours of
    // the theme it opened in.
    const QColor dangerColor = theme.color(danger);
    for (const MenuEntry& e : entries) {
        if (e.divider) {
            menu->addSeparator();
            continue;
        }
        QAction* act = menu->addAction(menuIcon(e.icon, e.danger ? dangerColor : theme.colors.onSurfaceVariant,
                                                e.mirrored),
                                       e.label);
        if (e.option) act->setData(QVariant::fromValue(int(*e.option)));
        else if (e.action) act->setData(QVariant::fromValue(100 + int(*e.action)));
        if (e.danger) menu->setDefaultAction(act);
    }
    return menu;
}

QMenu* showBookContextMenu(const QPoint& globalPos, QWidget* screen, const ContentItem& book, const BookActions& a,
                           const std::function<void()>& onSelect, const std::function<void()>& onOpen) {
    QMenu* menu = buildMenu(bookContextMenuEntries(book, a), ui::ColorRole::destructive, screen);
    menu->setObjectName(QStringLiteral("bookContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guard(screen);
    // The menu is the screen's child: it goes with the screen, and so does
    // this connection.
    QObject::connect(menu, &QMenu::triggered, menu, [guard, book, a, onSelect, onOpen](QAction* chosen) {
        const int value = chosen->data().toInt();
        if (value < 100) return;
        handleMenuAction(static_cast<MenuAction>(value - 100), guard && isMounted(guard), book, a, onSelect, onOpen);
    });
    menu->popup(globalPos);
    return menu;
}

void deleteBookWithConfirmation(QWidget* screen, state::Container& c, const ContentItem& book) {
    if (!isMounted(screen)) return;
    QPointer<QWidget> guard(screen);
    import::askConfirmDeleteBooks(screen, 1, [&c, guard, id = book.id](bool confirmed) {
        if (!confirmed || !guard || !isMounted(guard)) return;
        try {
            c.read(state::contentHubProvider).deleteContent(id);
        } catch (const std::exception& e) {
            tell(guard, e);
        }
    });
}

StatusQuestion askStatusOn(QWidget* screen) {
    return [guard = QPointer<QWidget>(screen)](int count, const ContentHubNotifier::StatusAnswer& answer) {
        if (!guard) {
            if (answer) answer(std::nullopt);
            return;
        }
        import::askChangeStatus(guard, count, answer);
    };
}

BookActions libraryBookActions(state::Container& c, QWidget* screen, std::function<MoveContext()> moveContext) {
    QPointer<QWidget> guard(screen);
    const auto mounted = [guard] { return guard && isMounted(guard); };
    BookActions a;
    // "Edit" is offered once a book editor is bound; before that the menus
    // leave the entry out rather than answer with an error.
    bool editor = false;
    try {
        editor = bool(c.read(state::editContentProvider).service());
    } catch (const StateError&) {
        editor = false;
    }
    if (editor)
        a.edit = [&c, guard, mounted](const ContentItem& book) {
            if (!mounted()) return;
            try {
                const state::EditContent& edit = c.read(state::editContentProvider).service();
                if (edit) (void)edit(guard, c, contentItemToMetadata(book), mounted);
            } catch (const std::exception& e) {
                tell(guard, e);
            }
        };
    a.addCover = [&c, guard, mounted](const ContentItem& book) {
        if (mounted()) pickCoverImage(c.read(state::contentHubProvider), filePicker(), book.id);
    };
    a.removeCover = [&c, guard, mounted](const ContentItem& book) {
        if (mounted()) removeBookCover(c.read(state::contentHubProvider), book.id);
    };
    a.move = [&c, guard, mounted, moveContext](const ContentItem& book) {
        if (!mounted()) return;
        const QString current = currentSectionOf(book, c.read(state::contentHubProvider).state());
        const MoveContext m = moveContext ? moveContext() : MoveContext{};
        import::askMoveToSection(guard, {m.orderedSectionIds, current, m.pageTitles, m.sectionPageMapping, m.sectionTitles},
                                 [&c, guard, mounted, current, id = book.id](const std::optional<QString>& target) {
                                     if (!target || *target == current || !mounted()) return;
                                     try {
                                         c.read(state::contentHubProvider).moveContent(id, *target);
                                     } catch (const std::exception& e) {
                                         tell(guard, e);
                                     }
                                 });
    };
    a.changeStatus = [&c, guard, mounted](const ContentItem& book) {
        if (!mounted()) return;
        try {
            c.read(state::contentHubProvider)
                .changeStatusFlow(mounted, askStatusOn(guard), {book.id})
                .onFailed(guard.data(), [guard](const std::exception& e) { tell(guard, e); });
        } catch (const std::exception& e) {
            tell(guard, e);
        }
    };
    a.deleteBook = [&c, guard](const ContentItem& book) {
        if (guard) deleteBookWithConfirmation(guard, c, book);
    };
    return a;
}

} // namespace penmark::grid
