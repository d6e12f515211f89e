#pragma once

#include "data/hub/HubState.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The structural changes of the hub, sections and pages, as pure state
// transformations and the plans the hub's state holder writes before it
// publishes them. Membership follows the links: a book belongs to every
// section whose order list names it, and a book that no section lists any
// more goes to its page's ungrouped section, never out of view.
namespace penmark {

// The case-insensitive uniqueness rule of section titles: whether another
// section than sectionId already carries the title in any letter case.
bool sectionTitleTaken(const ContentHubState& s, const QString& sectionId, const QString& title);

// Sections removed, reordered and renamed in one step:
// - deleted: ids that stand in the state, ungrouped keys excepted; each
//   leaves every map of the state; the ids it listed that no remaining
//   section lists move to its page's ungrouped section (which is made, titled
//   "Ungrouped", when the state lacks it), their loaded items with them;
// - newOrder: the new orderedSections (trimmed, empty ids dropped, deleted
//   ones dropped; the default ungrouped section stands first when missing);
// - renames: a title that another section has in any case is refused and
//   logged; the others apply.
// Book, word and status counts of every changed section are recounted.
ContentHubState applySectionChanges(const QStringList& deleted, const QStringList& newOrder,
                                    const std::optional<TextMap>& renameMap, const ContentHubState& s,
                                    const ContentTallies& tallies);
// The sections gone from the state (applySectionChanges with the order
// without them and no renames). No ids: the very same state.
ContentHubState removeSectionsFromState(const ContentHubState& s, const QStringList& ids,
                                        const ContentTallies& tallies);

// What a deletion of sections does to their books.
struct SectionRemovalPlan {
    QStringList sections;                           // the ids removed, in the given order
    QList<std::pair<QString, QStringList>> rehome;  // ungrouped key -> ids that no remaining section lists
    QStringList exclusiveBooks;                     // all of those, first seen first
    qint64 listedBooks = 0;                         // the lengths of the sections' lists, summed
};
// Valid ids are those in orderedSections that are not ungrouped; the
// exclusive books are the ids of their lists that no other section, on any
// page, lists.
SectionRemovalPlan planSectionRemoval(const ContentHubState& s, const QStringList& ids);

// The filters of a single section's delete, by its page: the other sections
// of the page (the order map's sections other than it, mapped to the page)
// and the section's books that none of the kept ids names.
QStringList otherSectionsOnPage(const ContentHubState& s, const QString& sectionId, const QString& pageId);
QStringList exclusiveBooks(const QStringList& bookIds, const QSet<QString>& keptIds);

// ------------------------------------------------------------------ pages

// The three ways of deleting a page, by their answer texts.
enum class PageDeleteMode { moveSectionsAndBooks, moveBooksOnly, deleteAll };
std::optional<PageDeleteMode> pageDeleteModeFromKey(const QString& key);

struct PageDeletePlan {
    QString pageId;
    QString ungroupedKey;          // the page's ungrouped section
    QStringList pageSections;      // its sections, ungrouped excepted, in display order
    QStringList ungroupedBooks;    // the books of its ungrouped section
    QStringList ungroupedOnly;     // those that no other section lists
    QStringList pageBooks;         // every book its sections list, first seen first
    // The page's books that no section on another page lists: what
    // "delete_all" deletes, and what "move_books_only" moves.
    QStringList exclusiveBooks;
};
PageDeletePlan planPageDelete(const ContentHubState& s, const QString& pageId);

// The state after the page is deleted in the given mode (the plan of the
// same state): its sections move to the default page, or leave with their
// books filed in the default page's ungrouped section, or leave with their
// exclusive books deleted. The page's ungrouped section always leaves; its
// books go to the default page's ungrouped section except when deleted.
ContentHubState stateAfterPageDelete(const ContentHubState& s, const PageDeletePlan& plan, PageDeleteMode mode,
                                     const ContentTallies& tallies);
// The state with the sections on the page.
ContentHubState stateAfterSectionsMoved(const ContentHubState& s, const QStringList& sectionIds,
                                        const QString& pageId);
// The state with a new page's empty ungrouped section last.
ContentHubState stateWithPage(const ContentHubState& s, const QString& pageId);

} // namespace penmark
