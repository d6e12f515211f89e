/*
 * Runs the page menu as a chain of callbacks: a sheet or dialog answers, the page service writes,
 * and a notice or error message follows. The screen is held in a QPointer and checked again after
 * each answer, because it can go away while a dialog is open. The container is captured by
 * reference and must therefore outlive the pending answers.
 */
#include "hub/pages/PageMenuFlow.h"

#include "app/hub/HubPageService.h"
#include "app/hub/SectionPageTexts.h"
#include "app/notices/Notices.h"
#include "hub/pages/DeletePageDialog.h"
#include "hub/pages/PageActionsSheet.h"
#include "hub/pages/PageNameDialog.h"

#include <QPointer>

namespace penmark::hub {

using namespace hubtexts;

namespace {

// The pointer is tested first, so isMounted is not called for a widget that has already been
// destroyed.
bool shown(const QPointer<QWidget>& screen) { return screen && isMounted(screen); }

} // namespace

void showPageMenu(QWidget* screenWidget, state::Container& c, const HubPageModel& page) {
    QPointer<QWidget> screen(screenWidget);
    if (!shown(screen)) return;
    // The page is captured by value, as the caller's reference need not last until the sheet
    // answers.
    askPageAction(screen, page, [screen, &c, page](const std::optional<QString>& action) {
        if (!action || !shown(screen)) return;
        if (*action == QLatin1String("create")) createPageFlow(screen, c);
        else if (*action == QLatin1String("rename")) renamePageFlow(screen, c, page);
        else if (*action == QLatin1String("delete")) deletePageFlow(screen, c, page);
    });
}

void createPageFlow(QWidget* screenWidget, state::Container& c) {
    QPointer<QWidget> screen(screenWidget);
    if (!shown(screen)) return;
    askCreatePageName(screen, [screen, &c](const std::optional<QString>& name) {
        if (!name || !shown(screen)) return;
        try {
            HubPageService::of(c).createPage(*name);
        } catch (const std::exception& e) {
            // Checked once more after the write, so that no message is put on a screen that went
            // away during it.
            if (shown(screen)) showMessage(screen, kCreatePageFailed + failureText(e));
            return;
        }
        if (shown(screen)) showSuccessNotice(screen, pageCreatedNotice(*name));
    });
}

void renamePageFlow(QWidget* screenWidget, state::Container& c, const HubPageModel& page) {
    QPointer<QWidget> screen(screenWidget);
    if (!shown(screen)) return;
    // Only the id is kept for the write; the old title just fills the field, and the notice names
    // the new one.
    askRenamePageName(screen, page.title, [screen, &c, id = page.id](const std::optional<QString>& name) {
        if (!name || !shown(screen)) return;
        try {
            HubPageService::of(c).renamePage(id, *name);
        } catch (const std::exception& e) {
            if (shown(screen)) showMessage(screen, kRenamePageFailed + failureText(e));
            return;
        }
        if (shown(screen)) showSuccessNotice(screen, pageRenamedNotice(*name));
    });
}

void deletePageFlow(QWidget* screenWidget, state::Container& c, const HubPageModel& page) {
    QPointer<QWidget> screen(screenWidget);
    if (!shown(screen)) return;
    DeletePageTexts texts;
    // Counting comes before the question, because its wording depends on the result. With 2
    // sections, 5 books and 1 exclusive book the texts get 5; with no sections and the same books
    // they get 1.
    try {
        const PageDeleteCounts counts = HubPageService::of(c).deleteCounts(page.id);
        // The plain confirmation names what "delete_all" removes: the books
        // that no other page lists.
        texts = deletePageTexts(page.title, counts.sections, counts.sections >= 1 ? counts.books : counts.exclusiveBooks);
    } catch (const std::exception& e) {
        showMessage(screen, kDeletePageFailed + failureText(e));
        return;
    }
    askDeletePage(screen, texts, [screen, &c, page](const std::optional<QString>& mode) {
        // "cancel" arrives as an ordinary answer while a dismissal arrives as nullopt, so both are
        // tested before the mode reaches deletePage.
        if (!mode || *mode == QLatin1String("cancel") || !shown(screen)) return;
        try {
            HubPageService::of(c).deletePage(page.id, *mode);
        } catch (const std::exception& e) {
            if (shown(screen)) showMessage(screen, kDeletePageFailed + failureText(e));
            return;
        }
        if (shown(screen)) showSuccessNotice(screen, pageDeletedNotice(page.title));
    });
}

} // namespace penmark::hub
