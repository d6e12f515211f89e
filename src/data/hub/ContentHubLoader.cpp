/*
 * Turns stored sections, links, pages and one scan of the contents into the state the hub shows.
 * When neither sections nor links exist, load first creates sections from the folder categories of
 * the live books and reads them back. The state is then put together in memory: ungrouped sections
 * are merged and added per page, what belongs to missing pages moves to the default page, and live
 * books that no shown section lists are appended there. Of these changes, only the legacy group
 * and the unfiled books are written back to the database.
 */
#include "data/hub/ContentHubLoader.h"

#include "data/db/Conversions.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"

namespace penmark {

ContentHubState ensurePageUngroupedSections(const ContentHubState& s, const QList<HubPageModel>& pages) {
    // Without pages the state comes back untouched, a legacy group included, since there is no
    // section that could take its members.
    if (pages.isEmpty()) return s;
    ContentHubState n = s;
    // The legacy group may be known from the section list, from the member map or from just one of
    // them, so both are asked.
    const bool hasLegacy = n.orderedSections.contains(kLegacyUngroupedId) || n.sectionOrder.contains(kLegacyUngroupedId);
    const QStringList legacyIds = hasLegacy ? n.sectionOrder.value(kLegacyUngroupedId) : QStringList();
    for (const HubPageModel& page : pages) {
        const QString key = ungroupedSectionId(page.id);
        // A section already listed keeps its title, page and members, so running this again on its
        // own result adds nothing.
        if (n.orderedSections.contains(key)) continue;
        n.orderedSections << key;
        n.sectionTitles.insert(key, kUngroupedTitle);
        n.sectionPageMapping.insert(key, page.id);
        // Links already stored under the key stay its members.
        QStringList members = n.sectionOrder.value(key);
        // Legacy members go to the default page alone and join behind those already there without
        // repeats: stored [a, b] and legacy [b, c] give [a, b, c].
        if (page.id == kDefaultPageId && !legacyIds.isEmpty()) {
            for (const QString& id : legacyIds)
                if (!members.contains(id)) members << id;
            logInfo("migrated_legacy_ungrouped",
                    {{"books_migrated", legacyIds.size()}, {"from", kLegacyUngroupedId}, {"to", key}});
        }
        n.sectionOrder.insert(key, members);
        n.sectionBookCounts.insert(key, members.size());
    }
    // The legacy group goes even when the loop moved nothing, as when the default page's section
    // was listed already. Its live books are then found by the search for unfiled books in
    // loadSectionMetadataOnly, unless another section lists them.
    if (hasLegacy) {
        n.orderedSections.removeAll(kLegacyUngroupedId);
        n.sectionTitles.remove(kLegacyUngroupedId);
        n.sectionOrder.remove(kLegacyUngroupedId);
        n.sectionBookCounts.remove(kLegacyUngroupedId);
        n.sectionPageMapping.remove(kLegacyUngroupedId);
        if (!legacyIds.isEmpty())
            logInfo("removed_legacy_ungrouped_after_migration",
                    {{"books_migrated", legacyIds.size()}, {"sections_loaded", n.loadedSections.size()}});
        else
            logInfo("removed_empty_main_ungrouped", {{"reason", "prevent_duplicate_with_page_specific"}});
    }
    return n;
}

HubLoad ContentHubLoader::load() {
    logDebugEvent("contenthub_load_start");
    try {
        // Links to rows that are gone go first, so nothing below reads them.
        m_sections.cleanupOrphanedItems();
        QList<Section> rows = m_sections.loadSectionRows();
        IdListMap links = m_sections.loadLinks();
        ContentScan scan = m_contents.scan();
        // Both have to be empty. Ungrouped sections have links but no row, so a library with links
        // alone has been organised before and must not get automatic sections again.
        if (rows.isEmpty() && links.isEmpty()) {
            if (scan.liveIds.isEmpty()) return {emptyLibraryState(), scan.tallies};
            autoCreateSectionsMetadataOnly(scan.liveIds);
            // Read again instead of using the result of the creation, so the state is built from
            // what was really stored; a category whose insert failed does not show up as a
            // section.
            rows = m_sections.loadSectionRows();
            links = m_sections.loadLinks();
        }
        return loadSectionMetadataOnly(rows, links, scan);
    } catch (const std::exception& e) {
        logError("contenthub_load_failed", {{"error", errorText(e)}});
        logWarn("contentHubLoader.load failed: " + errorText(e) + '\n');
        throw;
    }
}

// Items come in the order of liveDocPaths, not of ids, and carry just an id and a path. Ids that
// are not live are left out without notice. A failure is logged and what was gathered so far is
// returned; the books missed that way get no category and are filed as ungrouped later in the
// load.
QList<ContentItem> ContentHubLoader::loadContentFromDb(const QStringList& ids) {
    const qint64 total = ids.size();
    if (total > 100) logInfo("content_load_from_db_start", {{"total", total}, {"includeDeleted", false}});
    QList<ContentItem> items;
    try {
        const QSet<QString> wanted(ids.begin(), ids.end());
        // Only the path is needed to find a category.
        for (const auto& [id, path] : m_contents.liveDocPaths()) {
            if (!wanted.contains(id)) continue;
            ContentItem item;
            item.id = id;
            item.docPath = fromPortablePath(path);
            items << item;
        }
        // Called once, after the loop, with the number found and the number asked for; 118 of 120
        // means two ids had no live row.
        if (m_progress) m_progress(items.size(), total);
    } catch (const std::exception& e) {
        logError("content_load_from_db_failed", {{"error", errorText(e)}});
    }
    if (total > 100) logInfo("content_load_db_complete", {{"loaded", items.size()}, {"total", total}});
    return items;
}

void ContentHubLoader::autoCreateSectionsMetadataOnly(const QStringList& liveIds) {
    logDebugEvent("contenthub_auto_creating_sections_metadata_only", {{"contentCount", liveIds.size()}});
    const QList<ContentItem> items = dedupeById(loadContentFromDb(liveIds));
    createSectionsFromCategories(groupIdsByFolderCategory(items));
}

AutoSectionResult ContentHubLoader::createSectionsFromCategories(const CategoryGroups<QString>& groups) {
    AutoSectionResult r;
    QStringList ungrouped;
    AppDatabase& db = m_sections.database();
    db.transaction([&] {
        // Read inside the transaction that also inserts the sections, so the new ones are numbered
        // on from those the default page already has.
        qint64 orderIndex = m_sections.nextOrderIndex(kDefaultPageId);
        for (const QString& category : groups.keys) {
            const QStringList& ids = groups.members[category];
            // An ungrouped category is itself a section key: its links are stored under that key
            // and no section row is inserted.
            if (isUngroupedSectionId(category)) {
                try {
                    db.transaction([&] {
                        for (int j = 0; j < ids.size(); ++j) m_sections.upsertSectionItem(category, ids[j], j);
                    });
                } catch (const std::exception& e) {
                    // Unlinked rows still reach this section at load.
                    logError("contenthub_section_creation_failed", {{"category", category}, {"error", errorText(e)}});
                }
                ungrouped << category;
                r.sectionTitles.insert(category, kUngroupedTitle);
                r.sectionOrder.insert(category, ids);
                r.sectionPageMap.insert(category, pageOfUngroupedSection(category));
                continue;
            }
            const QString id = newUuid();
            try {
                // The row and its links share an inner transaction, so a section is not kept with
                // half its books. The failure is caught outside it, which lets the loop go on with
                // the next category.
                db.transaction([&] {
                    m_sections.insertSection(SectionsCompanion{.id = id,
                                                               .title = category,
                                                               .description = std::optional<QString>(QString()),
                                                               .pageId = kDefaultPageId,
                                                               .orderIndex = orderIndex,
                                                               .createdAt = currentTime()});
                    for (int j = 0; j < ids.size(); ++j) m_sections.upsertSectionItem(id, ids[j], j);
                });
            } catch (const std::exception& e) {
                logError("contenthub_section_creation_failed", {{"category", category}, {"error", errorText(e)}});
                continue;
            }
            // Moves on only after a successful insert, so a failed category leaves no gap:
            // starting at 4 with the second of three failing, the others get 4 and 5.
            ++orderIndex;
            r.orderedSections << id;
            r.sectionTitles.insert(id, category);
            r.sectionOrder.insert(id, ids);
            r.sectionPageMap.insert(id, kDefaultPageId);
            logInfo("contenthub_section_created", {{"sectionId", id}, {"title", category}, {"itemCount", ids.size()}});
        }
    });
    // Ungrouped sections are held back during the loop so that they follow the named ones,
    // whatever order the categories came in.
    r.orderedSections << ungrouped;
    return r;
}

// A failure is logged and not passed on, because the state in memory already shows the books in
// place. With the links not stored, the next load meets the same books again and tries once more.
void ContentHubLoader::persistFiling(const QStringList& ids, const QString& sectionId, const char* event) {
    if (ids.isEmpty()) return;
    try {
        m_sections.fileContents(ids, sectionId);
        logInfo(QString::fromLatin1(event), {{"count", ids.size()}, {"section_id", sectionId}});
    } catch (const std::exception& e) {
        logError("contenthub_filing_failed", {{"section_id", sectionId}, {"error", errorText(e)}});
    }
}

// The order of the steps matters. Unfiled books are searched for last, when the legacy group,
// strays and hidden lists are settled; searched for earlier, books that merely lack a visible page
// would be stored under the default page.
HubLoad ContentHubLoader::loadSectionMetadataOnly(const QList<Section>& rows, const IdListMap& links,
                                                  const ContentScan& scan) {
    const SectionLoadResult r = SectionStore::sectionLoadResult(rows, links);
    logDebugEvent("loader_loading_section_metadata_only",
                  {{"sections_count", r.sections.size()}, {"total_book_ids", totalMembers(r.sectionOrderMap)}});

    // Ungrouped sections have no row: their members are the links under
    // their keys.
    IdListMap order = r.sectionOrderMap;
    for (auto it = links.begin(); it != links.end(); ++it)
        if (isUngroupedSectionId(it.key()) && !order.contains(it.key())) order.insert(it.key(), it.value());

    const ConsolidationResult merged = consolidateUngroupedSections(r.orderedSections, order, r.sectionTitlesMap);
    ContentHubState s;
    s.isLoaded = true;
    s.orderedSections = merged.orderedSections;
    // Filtered by allIds, while the search for unfiled books below goes through liveIds: a scanned
    // row that is not live may keep a place it has but is not given a new one.
    s.sectionOrder = filterSectionOrder(merged.sectionOrder, scan.allIds);
    s.sectionTitles = merged.sectionTitles;
    s.sectionPageMapping = r.sectionPageMap;
    s.sectionColors = r.sectionColorsMap;
    s.sectionSummaries = r.sectionSummariesMap;
    s.sectionStatuses = r.sectionStatusesMap;
    s.sectionCreatedAt = r.sectionCreatedAtMap;

    // A page read that fails ends the load: without the pages every other
    // page's books would look unfiled below and be written to the default
    // page for good.
    const QList<HubPageModel> pages = HubPageStore(m_sections.database()).listPages();
    const bool hasDefaultRow =
        std::any_of(pages.begin(), pages.end(), [](const HubPageModel& p) { return p.id == kDefaultPageId; });
    // The default page is shown whether or not its row is there; the legacy
    // group is written over to it only when it is.
    QList<HubPageModel> shownPages = pages;
    if (!hasDefaultRow) shownPages.prepend(HubPageModel{kDefaultPageId, kDefaultPageTitle, 0, {}});
    // Worked out before the call below, which removes the legacy group. The test on the default
    // section mirrors that function, which moves nothing when the section is already listed.
    const bool legacyHadIds = !s.sectionOrder.value(kLegacyUngroupedId).isEmpty() &&
                              !s.orderedSections.contains(kDefaultUngroupedId) && hasDefaultRow;
    const QStringList legacyIds = s.sectionOrder.value(kLegacyUngroupedId);
    s = ensurePageUngroupedSections(s, shownPages);
    if (legacyHadIds) persistFiling(legacyIds, kDefaultUngroupedId, "contenthub_legacy_ungrouped_filed");

    // What belongs to a page without a row (deleted, or a pages table that
    // is empty) is shown on the default page, which always exists. Only the
    // state changes: the links and rows keep their page, so nothing moves
    // for good and a page row put back finds its books again.
    QSet<QString> pageIds{kDefaultPageId};
    for (const HubPageModel& p : pages) pageIds.insert(p.id);
    // Ungrouped keys come from the order (the legacy group) and from the
    // stored links; a page's own key is in the order only once its page is.
    QStringList strays;
    // The default section is never a stray, as it is where strays go. The last test keeps a key
    // found by both loops below from being taken twice.
    const auto isStray = [&](const QString& id) {
        return isUngroupedSectionId(id) && id != kDefaultUngroupedId && !pageIds.contains(pageOfUngroupedSection(id)) &&
               !strays.contains(id);
    };
    for (const QString& id : s.orderedSections)
        if (isStray(id)) strays << id;
    QStringList linkedKeys = s.sectionOrder.keys();
    // Sorted so that strays, and with them the books they add to the default section, come in the
    // same order at each load, independent of how the map orders its keys.
    linkedKeys.sort();
    for (const QString& id : linkedKeys)
        if (isStray(id)) strays << id;
    qint64 sectionsWithoutPage = 0;
    for (const QString& id : s.orderedSections) {
        if (isUngroupedSectionId(id)) continue;
        auto page = s.sectionPageMapping.find(id);
        // A section with no page at all is treated like one whose page is gone.
        if (page != s.sectionPageMapping.end() && pageIds.contains(*page)) continue;
        s.sectionPageMapping.insert(id, kDefaultPageId);
        ++sectionsWithoutPage;
    }
    if (sectionsWithoutPage > 0 || !strays.isEmpty())
        logWarn("contenthub_pages_missing_shown_on_default",
                {{"sections", sectionsWithoutPage}, {"ungrouped_sections", strays.size()}});
    // Every state has the default page's ungrouped section.
    if (!s.orderedSections.contains(kDefaultUngroupedId)) {
        s.orderedSections << kDefaultUngroupedId;
        s.sectionTitles.insert(kDefaultUngroupedId, kUngroupedTitle);
    }
    // A working copy that goes back into the state only after the unfiled books are added; until
    // then sectionOrder still holds the shorter list.
    QStringList target = s.sectionOrder.value(kDefaultUngroupedId);
    QSet<QString> inTarget(target.begin(), target.end());
    // Members join in stray order without repeats: a target of [a, b] and a stray with [b, c] give
    // [a, b, c].
    for (const QString& stray : strays) {
        for (const QString& id : s.sectionOrder.value(stray))
            if (!inTarget.contains(id)) {
                inTarget.insert(id);
                target << id;
            }
        s.orderedSections.removeAll(stray);
        s.sectionOrder.remove(stray);
        s.sectionTitles.remove(stray);
        s.sectionPageMapping.remove(stray);
    }
    // Only sections that are shown keep member lists.
    const QSet<QString> shown(s.orderedSections.begin(), s.orderedSections.end());
    // This has to come before the search for unfiled books: a list left under a hidden section
    // would make its books count as listed although they appear nowhere.
    for (auto it = s.sectionOrder.begin(); it != s.sectionOrder.end();)
        it = shown.contains(it.key()) ? std::next(it) : s.sectionOrder.erase(it);
    for (const QString& id : s.orderedSections)
        if (isUngroupedSectionId(id) && !s.sectionPageMapping.contains(id))
            s.sectionPageMapping.insert(id, pageOfUngroupedSection(id));

    // A live row that no shown section lists is filed under the default
    // page's ungrouped section, in row order.
    QSet<QString> listed;
    listed.reserve(scan.allIds.size());
    for (const QStringList& ids : s.sectionOrder)
        for (const QString& id : ids) listed.insert(id);
    // The books taken over from strays are in target alone by now, since their own lists were
    // removed. Without this line they would look unfiled and be written to the default page,
    // losing the way back to their own page.
    for (const QString& id : target) listed.insert(id);
    QStringList unfiled;
    for (const QString& id : scan.liveIds)
        if (!listed.contains(id)) unfiled << id;
    target << unfiled;
    s.sectionOrder.insert(kDefaultUngroupedId, target);
    persistFiling(unfiled, kDefaultUngroupedId, "contenthub_unfiled_books_filed");

    // Counted after the last change to sectionOrder; this replaces the counts set by
    // ensurePageUngroupedSections, which did not yet include strays and unfiled books.
    s.sectionBookCounts = countBooksPerSection(s.sectionOrder);
    // Words and statuses from one pass over each section's ids.
    s.sectionWordCounts.clear();
    s.sectionStatusCounts.clear();
    s.sectionWordCounts.reserve(s.sectionOrder.size());
    s.sectionStatusCounts.reserve(s.sectionOrder.size());
    for (auto it = s.sectionOrder.cbegin(); it != s.sectionOrder.cend(); ++it) {
        // Uses the tallies of the scan made at the start of the load, so no section needs a query
        // of its own.
        const SectionTally t = tallySection(it.value(), scan.tallies);
        s.sectionWordCounts.insert(it.key(), t.words);
        s.sectionStatusCounts.insert(it.key(), t.statuses);
    }
    return {s, scan.tallies};
}

} // namespace penmark
