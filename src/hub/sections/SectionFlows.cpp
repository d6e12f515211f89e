/*
 * Runs deleting and moving of sections as chains of callbacks: check the selection, ask, write
 * through the hub notifier or the page service, then tell the outcome. The screen is held in a
 * QPointer and checked again after each answer, while the container is captured by reference and
 * must outlive the open dialogs. Flows that take a done callback report false on their early
 * exits, so a caller can wait for the outcome in one place.
 */
#include "hub/sections/SectionFlows.h"

#include "app/hub/HubPageService.h"
#include "app/hub/HubProviders.h"
#include "app/hub/SectionPageTexts.h"
#include "app/notices/Notices.h"
#include "data/hub/HubIds.h"
#include "hub/DeleteSectionDialog.h"
#include "hub/sections/DeleteProgressDialog.h"
#include "hub/sections/MoveSectionToPageDialog.h"

#include <QCoreApplication>
#include <QPointer>

namespace penmark::hub {

using namespace hubtexts;

namespace {

// The null test guards isMounted against a widget that was destroyed while a dialog was open.
bool shown(const QPointer<QWidget>& screen) { return screen && isMounted(screen); }

// Drops ungrouped ids and repeats but keeps the order: A, ungrouped, B, A becomes A, B. The
// questions count the resulting list, so a repeat left in would inflate the number they name.
QStringList withoutUngrouped(const QStringList& ids) {
    QStringList out;
    for (const QString& id : ids)
        if (!isUngroupedSectionId(id) && !out.contains(id)) out << id;
    return out;
}

// done is optional in the public flows, and calling an empty std::function would throw.
void report(const std::function<void(bool)>& done, bool value) {
    if (done) done(value);
}

// Runs the deletion and tells a failure; the progress dialog is up while
// books are deleted.
void runDeletion(const QPointer<QWidget>& screen, state::Container& c, const QStringList& ids,
                 SectionDeleteMode mode, qint64 exclusiveBooks, const std::function<void(bool)>& done) {
    ContentHubNotifier& hub = c.read(state::contentHubProvider);
    // Guarded because the progress runner starts the work on a later turn of the event loop, when
    // the notifier may no longer exist. The exception thrown in that case comes back as a failed
    // future and is told like any other failure.
    QPointer<ContentHubNotifier> holder(&hub);
    QFuture<qint64> running;
    // Without exclusive books there is nothing for the bar to count, so even deleteBooks then runs
    // directly and without the dialog.
    if (mode == SectionDeleteMode::deleteBooks && exclusiveBooks > 0)
        running = runWithDeleteProgress(screen, exclusiveBooks, [holder, ids](DeleteProgressSink sink) {
            if (!holder) throw PenmarkError(QStringLiteral("The library is closed."));
            return holder->deleteSections(ids, SectionDeleteMode::deleteBooks, std::move(sink));
        });
    else
        running = hub.deleteSections(ids, mode);
    // A failure skips the first handler and goes to the second. Both run on qApp and not on the
    // screen, so done still hears the outcome after the screen has gone; only the message depends
    // on it.
    running
        .then(qApp, [done](qint64) { report(done, true); })
        .onFailed(qApp, [screen, done](const std::exception& e) {
            if (shown(screen)) showMessage(screen, failureText(e));
            report(done, false);
        });
}

} // namespace

void deleteSectionsFlow(QWidget* screenWidget, state::Container& c, const QStringList& sectionIds,
                        std::function<void(bool)> done) {
    QPointer<QWidget> screen(screenWidget);
    if (!shown(screen)) return report(done, false);
    const QStringList ids = withoutUngrouped(sectionIds);
    // The warning appears only when nothing else was selected; in a mixed selection the ungrouped
    // ids are left out silently.
    if (ids.isEmpty()) {
        showWarningDialog(screen, kUngroupedNotDeletable);
        return report(done, false);
    }
    ContentHubNotifier& hub = c.read(state::contentHubProvider);
    // The ids are captured after filtering, so the question, the plan and the deletion all work on
    // the same list.
    askDeleteSections(screen, hub.state(), ids, [screen, &c, ids, done](SectionDeleteChoice choice) {
        if (choice == SectionDeleteChoice::cancel || !shown(screen)) return report(done, false);
        if (choice == SectionDeleteChoice::deleteSectionOnly)
            return runDeletion(screen, c, ids, SectionDeleteMode::keepBooks, 0, done);
        // The count the question names is the one the deletion will take:
        // books that another section, on any page, lists stay.
        const qint64 exclusive = c.read(state::contentHubProvider).sectionRemovalPlan(ids).exclusiveBooks.size();
        // This one number words the question, decides whether the progress dialog appears and sets
        // its total. It is carried through the confirmation and not counted again after the yes.
        const ConfirmTexts sure = confirmDeleteEverything(exclusive, int(ids.size()));
        showConfirmDialog(sure.confirm, screen, sure.message, sure.title, [screen, &c, ids, exclusive, done](bool yes) {
            if (!yes || !shown(screen)) return report(done, false);
            runDeletion(screen, c, ids, SectionDeleteMode::deleteBooks, exclusive, done);
        });
    });
}

// Everything the picker needs is gathered before it opens, and a failure while gathering is told
// with the same prefix as a failed move.
void moveSectionToPageFlow(QWidget* screenWidget, state::Container& c, const QString& sectionId) {
    QPointer<QWidget> screen(screenWidget);
    if (!shown(screen)) return;
    QList<HubPageModel> others;
    QString title;
    try {
        HubPageService service = HubPageService::of(c);
        const ContentHubState& s = c.read(state::contentHubProvider).state();
        // A section without a mapping counts as being on the default page, so that page is then
        // left out of the choices.
        const QString current = s.sectionPageMapping.value(sectionId, kDefaultPageId);
        title = sectionDisplayTitle(sectionId, s.sectionTitles.value(sectionId));
        for (const HubPageModel& page : service.pages().pages)
            if (page.id != current) others << page;
    } catch (const std::exception& e) {
        showMessage(screen, kMoveSectionFailed + failureText(e));
        return;
    }
    if (others.isEmpty()) {
        showWarningDialog(screen, kNoOtherPages);
        return;
    }
    askPageForSections(screen, movePickerForSection(title), others, kMoveToPageIcon,
                       [screen, &c, sectionId, others](const std::optional<QString>& pageId) {
                           if (!pageId || !shown(screen)) return;
                           // Starts as the id, so the notice has something to name if no title
                           // matches. The titles come from the list captured when the picker
                           // opened.
                           QString pageTitle = *pageId;
                           for (const HubPageModel& p : others)
                               if (p.id == *pageId) pageTitle = p.title;
                           try {
                               HubPageService::of(c).moveSectionToPage(sectionId, *pageId);
                           } catch (const std::exception& e) {
                               if (shown(screen)) showMessage(screen, kMoveSectionFailed + failureText(e));
                               return;
                           }
                           if (shown(screen)) showSuccessNotice(screen, sectionMovedNotice(pageTitle));
                       });
}

// Unlike the flow for one section, this offers all pages, including those that selected sections
// are already on.
void moveSectionsToPageFlow(QWidget* screenWidget, state::Container& c, const QStringList& sectionIds,
                            std::function<void(bool)> done) {
    QPointer<QWidget> screen(screenWidget);
    if (!shown(screen)) return report(done, false);
    const QStringList movable = withoutUngrouped(sectionIds);
    if (movable.isEmpty()) {
        showWarningDialog(screen, kUngroupedNotMovable);
        return report(done, false);
    }
    QList<HubPageModel> pages;
    try {
        pages = HubPageService::of(c).pages().pages;
    } catch (const std::exception& e) {
        showMessage(screen, kMoveSectionsFailed + failureText(e));
        return report(done, false);
    }
    // As the current page is not filtered out, a library with one page still gives a list of one;
    // the test is therefore for fewer than two, not for an empty list.
    if (pages.size() < 2) {
        showWarningDialog(screen, kCreateAnotherPageFirst);
        return report(done, false);
    }
    askPageForSections(screen, movePickerForSections(int(movable.size())), pages, kPageIcon,
                       [screen, &c, movable, pages, done](const std::optional<QString>& pageId) {
                           if (!pageId || !shown(screen)) return report(done, false);
                           QString pageTitle = *pageId;
                           for (const HubPageModel& p : pages)
                               if (p.id == *pageId) pageTitle = p.title;
                           int moved = 0;
                           try {
                               // The whole selection goes to the service in a single call, and the
                               // notice names the count it returns, not the size of the selection.
                               moved = HubPageService::of(c).moveSectionsToPage(movable, *pageId);
                           } catch (const std::exception& e) {
                               if (shown(screen)) showMessage(screen, kMoveSectionsFailed + failureText(e));
                               return report(done, false);
                           }
                           if (shown(screen)) showSuccessNotice(screen, sectionsMovedNotice(moved, pageTitle));
                           report(done, true);
                       });
}

} // namespace penmark::hub
