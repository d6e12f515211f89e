/*
 * Each operation that changes rows runs in the same order: bad input is refused, the rows are
 * written by the page store or by the hub, and then a freshly read page list is put in the pages
 * holder. The object keeps only references to the database, the hub and that holder, so several
 * instances work on the same state. The current page is kept in the holder alone and is carried
 * over by hand whenever the list is replaced.
 */
#include "app/hub/HubPageService.h"

#include "app/hub/HubPagesOps.h"
#include "app/hub/HubProviders.h"
#include "data/hub/HubPageStore.h"
#include "data/log/Log.h"

namespace penmark {

HubPageService HubPageService::of(state::Container& c) {
    return HubPageService(c.read(state::appDatabaseProvider).require(), c.read(state::contentHubProvider),
                          c.read(state::hubPagesProvider));
}

// A loaded value is returned as it is and a failed one is thrown as PenmarkError. While the value
// is still loading, the list is read here on the spot and put in the holder, so the next caller
// finds data.
state::HubPagesState HubPageService::pages() const {
    const auto value = m_pages.value();
    if (value.hasData()) return value.data();
    if (!value.isLoading()) throw PenmarkError(value.error());
    const state::HubPagesState loaded = state::loadHubPages(m_db);
    m_pages.set(state::AsyncValue<state::HubPagesState>::data(loaded));
    return loaded;
}

QHash<QString, QString> HubPageService::pageTitles() const { return state::pageTitlesById(pages()); }

// No row is written. The id is taken as given, so callers pass one from the page list.
void HubPageService::selectPage(const QString& pageId) {
    m_pages.set(state::AsyncValue<state::HubPagesState>::data(state::copyHubPagesState(pages(), std::nullopt, pageId)));
}

qint64 HubPageService::countSections(const QString& pageId) const {
    return planPageDelete(m_hub.state(), pageId).pageSections.size();
}

PageDeleteCounts HubPageService::deleteCounts(const QString& pageId) const {
    const PageDeletePlan plan = planPageDelete(m_hub.state(), pageId);
    // The values fill PageDeleteCounts by position, so their order must follow the order of its
    // fields.
    return {plan.pageSections.size(), plan.pageBooks.size(), plan.exclusiveBooks.size()};
}

void HubPageService::reloadPages() {
    const state::HubPagesState current = pages();
    m_pages.set(state::AsyncValue<state::HubPagesState>::data(
        state::copyHubPagesState(current, HubPageStore(m_db).listPages())));
}

QString HubPageService::createPage(const QString& title) {
    const QString name = title.trimmed();
    if (name.isEmpty()) throw PenmarkError(QStringLiteral("A page needs a name."));
    pages(); // the list is there to reload
    QString id;
    try {
        id = HubPageStore(m_db).createPage(name);
    } catch (const std::exception& e) {
        logError("page_create_failed", {{"error", errorText(e)}});
        throw PenmarkError(errorText(e));
    }
    // The section needs the id the store has just given. It is added before the list is reloaded,
    // so whoever watches the list finds the new page's section already in the hub.
    m_hub.addPageSection(id);
    reloadPages();
    logInfo("page_created", {{"page_id", id}});
    return id;
}

void HubPageService::renamePage(const QString& pageId, const QString& title) {
    const QString name = title.trimmed();
    if (name.isEmpty()) throw PenmarkError(QStringLiteral("A page needs a name."));
    // A page list that failed to load throws here, before the row is written.
    pages();
    try {
        HubPageStore(m_db).renamePage(pageId, name);
    } catch (const std::exception& e) {
        logError("page_rename_failed", {{"page_id", pageId}, {"error", errorText(e)}});
        throw PenmarkError(errorText(e));
    }
    reloadPages();
}

qint64 HubPageService::deletePage(const QString& pageId, const QString& choice) {
    const state::HubPagesState before = pages();
    // Checked first, so a default page that stands alone is refused as the last page.
    if (before.pages.size() < 2) throw PenmarkError(QStringLiteral("Cannot delete the last page"));
    if (pageId == kDefaultPageId) throw PenmarkError(QStringLiteral("Cannot delete the default page"));
    qint64 deleted = 0;
    if (const auto mode = pageDeleteModeFromKey(choice)) deleted = m_hub.deletePageContents(pageId, *mode);
    QString current = before.currentPageId;
    // The replacement is picked from the list read before the deletion: with pages A, B, C and B
    // current, A becomes current; with A current, B does. The minimum of two pages leaves one to
    // pick.
    if (current == pageId) {
        current.clear();
        for (const HubPageModel& p : before.pages)
            if (p.id != pageId) {
                current = p.id;
                break;
            }
    }
    m_pages.set(state::AsyncValue<state::HubPagesState>::data({HubPageStore(m_db).listPages(), current}));
    return deleted;
}

void HubPageService::moveSectionToPage(const QString& sectionId, const QString& pageId) {
    moveSectionsToPage({sectionId}, pageId);
}

int HubPageService::moveSectionsToPage(const QStringList& sectionIds, const QString& pageId) {
    // A refusal or failed write throws out of this call, and the page list is then left as it was.
    const int moved = m_hub.moveSectionsToPage(sectionIds, pageId);
    reloadPages();
    return moved;
}

} // namespace penmark
