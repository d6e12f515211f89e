#pragma once

#include "app/hub/ContentHubNotifier.h"
#include "app/state/Providers.h"

#include <QString>
#include <QStringList>

// The hub's pages: creating, renaming, switching and deleting them, and
// moving sections between them. Each change is written first, in one
// transaction; the hub state and then the page list are published after it.
// Failures throw PenmarkError whose message is the cause, for the screens
// to show after their "Failed to ... : " prefix.
namespace penmark {

// What a page's deletion would take, from the hub state the deletion uses.
struct PageDeleteCounts {
    qint64 sections = 0;       // its sections, ungrouped excepted
    qint64 books = 0;          // every book its sections list
    qint64 exclusiveBooks = 0; // those that no other page lists
};

class HubPageService {
public:
    HubPageService(AppDatabase& db, ContentHubNotifier& hub, state::HubPagesNotifier& pages)
        : m_db(db), m_hub(hub), m_pages(pages) {}
    // Over the holders of the container.
    static HubPageService of(state::Container& c);

    // The page list: the holder's value, read from the database first when
    // it is still loading. Throws the load's failure.
    state::HubPagesState pages() const;
    // Page id -> title, in page order.
    QHash<QString, QString> pageTitles() const;

    void selectPage(const QString& pageId);
    // The page's sections in the hub state (ungrouped excepted).
    qint64 countSections(const QString& pageId) const;
    PageDeleteCounts deleteCounts(const QString& pageId) const;

    // A page after every other, with its empty ungrouped section last in
    // the hub; the current page stays. Gives its id. An empty (trimmed)
    // title is refused.
    QString createPage(const QString& title);
    void renamePage(const QString& pageId, const QString& title);
    // Refuses "Cannot delete the last page" (fewer than two pages) and
    // "Cannot delete the default page" before any change. The choice is one
    // of "move_sections_and_books", "move_books_only", "delete_all"; any
    // other text changes nothing. Then the pages are reloaded, and a deleted
    // current page gives way to the first other page. Gives the book rows
    // deleted.
    qint64 deletePage(const QString& pageId, const QString& choice);

    // One section, or several at once, onto the page: rows in one
    // transaction, then the hub, then the pages reloaded once. Ungrouped
    // sections are refused with "Cannot move Ungrouped sections between
    // pages" before anything is written. Gives the number moved.
    void moveSectionToPage(const QString& sectionId, const QString& pageId);
    int moveSectionsToPage(const QStringList& sectionIds, const QString& pageId);

    // The pages read again; the current page stays.
    void reloadPages();

private:
    AppDatabase& m_db;
    ContentHubNotifier& m_hub;
    state::HubPagesNotifier& m_pages;
};

} // namespace penmark
