/*
 * Computes the hub states that follow when sections are deleted, reordered, renamed or moved and
 * when pages are added or deleted. The changes edit a copy n made by nextState and go on reading
 * the old state s, because dropSections takes the pages and loaded items of dropped sections out
 * of n. A deletion first has a plan (planSectionRemoval or planPageDelete) that decides which
 * books need a new home. Then dropSections, ensureUngroupedSection, appendToSection and
 * rehomeLoadedItems run in that order, and the sections that received books are recounted from the
 * tallies. A plan holds good only for the state it was made from.
 */
#include "data/hub/SectionChanges.h"

#include "data/log/Log.h"

namespace penmark {

namespace {

// Marks the warning about a refused rename as coming from applySectionChanges.
const LogSource kSectionManagerSource{"Library", "SectionManager", "applySectionChanges"};

// Every section key of the state: the shown order first, then the listed
// keys it lacks (sorted, for a steady result).
QStringList allSectionKeys(const ContentHubState& s) {
    // A section can have an order list without a place in orderedSections; such keys come last, so
    // callers that walk all sections do not miss their books.
    QStringList keys = s.orderedSections;
    const QSet<QString> shown(keys.begin(), keys.end());
    QStringList rest;
    for (auto it = s.sectionOrder.cbegin(); it != s.sectionOrder.cend(); ++it)
        if (!shown.contains(it.key())) rest << it.key();
    rest.sort();
    return keys + rest;
}

QString pageOf(const ContentHubState& s, const QString& sectionId) {
    // An ungrouped key yields its page by itself, so it needs no mapping entry. The legacy key is
    // excepted and goes through the mapping like an ordinary section.
    if (isUngroupedSectionId(sectionId) && sectionId != kLegacyUngroupedId) return pageOfUngroupedSection(sectionId);
    return pageOfSection(s, sectionId);
}

// Every id listed by a section outside the set.
QSet<QString> listedOutside(const ContentHubState& s, const QSet<QString>& sections) {
    QSet<QString> out;
    // Walks the order map and not orderedSections, so a section without a place in the shown order
    // still counts as listing its books.
    for (auto it = s.sectionOrder.cbegin(); it != s.sectionOrder.cend(); ++it)
        if (!sections.contains(it.key()))
            for (const QString& id : it.value()) out.insert(id);
    return out;
}

// Puts an ungrouped key into the order after its first ungrouped key (first
// when it has none), titled and mapped to its page, unless it is there.
void ensureUngroupedSection(ContentHubState& n, const QString& key) {
    if (!n.orderedSections.contains(key)) {
        int at = 0;
        // With the order [U1, A, U2, B] the search stops at U1 and the new key goes to index 1,
        // giving [U1, new, A, U2, B].
        for (int i = 0; i < n.orderedSections.size(); ++i)
            if (isUngroupedSectionId(n.orderedSections[i])) {
                at = i + 1;
                break;
            }
        n.orderedSections.insert(at, key);
    }
    // Title and list are added only when absent, so an existing section keeps its books; the page
    // mapping below is written in either case.
    if (!n.sectionTitles.contains(key)) n.sectionTitles.insert(key, kUngroupedTitle);
    if (!n.sectionOrder.contains(key)) n.sectionOrder.insert(key, {});
    n.sectionPageMapping.insert(key, pageOfUngroupedSection(key));
}

// Every trace of the sections leaves the state (the order list excepted).
void dropSections(ContentHubState& n, const QSet<QString>& ids) {
    // A map with per-section data that is added to the state needs its line here too, or entries
    // of deleted sections stay behind in it.
    for (const QString& id : ids) {
        n.sectionOrder.remove(id);
        n.sectionTitles.remove(id);
        n.sectionBookCounts.remove(id);
        n.sectionWordCounts.remove(id);
        n.sectionStatusCounts.remove(id);
        n.sectionPageMapping.remove(id);
        n.sectionColors.remove(id);
        n.sectionSummaries.remove(id);
        n.sectionStatuses.remove(id);
        n.sectionCreatedAt.remove(id);
        n.loadedSections.remove(id);
        n.loadedSectionIds.remove(id);
    }
    // stateAfterPageDelete sets no order of its own and relies on the ids leaving orderedSections
    // here; applySectionChanges replaces the result with its own list.
    if (!ids.isEmpty()) {
        QStringList order;
        for (const QString& id : n.orderedSections)
            if (!ids.contains(id)) order << id;
        n.orderedSections = order;
    }
}

// Appends the ids to the target's list (those it holds already stay where
// they are); when the target is loaded, their items (as found in the old
// state) follow, filed under it.
void appendToSection(ContentHubState& n, const ContentHubState& old, const QString& target, const QStringList& ids) {
    if (ids.isEmpty()) return;
    // With the list [a, b] and the ids [b, c, c, ""], only c is added and the list becomes [a, b,
    // c]. The set present grows along the way, which is what stops the second c.
    QStringList list = n.sectionOrder.value(target);
    QSet<QString> present(list.begin(), list.end());
    QStringList added;
    for (const QString& id : ids)
        if (!id.isEmpty() && !present.contains(id)) {
            present.insert(id);
            added << id;
        }
    list << added;
    n.sectionOrder.insert(target, list);
    // A target that is not loaded gets the longer list only. Putting items into loadedSections for
    // it would show a part of the section as if it were the whole.
    if (!n.loadedSectionIds.contains(target) || added.isEmpty()) return;
    const QSet<QString> wanted(added.begin(), added.end());
    QHash<QString, ContentItem> found;
    // The items are looked up in the old state, as the loaded lists of dropped sections are no
    // longer in n. When several lists hold an item, the first one in loadedSectionOrder wins.
    for (const ContentItem& item : collectContentItems(old))
        if (wanted.contains(item.id) && !found.contains(item.id)) found.insert(item.id, item);
    QList<ContentItem> items = n.loadedSections.value(target);
    // Going through added, not through the hash, keeps the items in the sequence of the order
    // list. An id whose item was not loaded is passed over.
    for (const QString& id : added)
        if (auto it = found.constFind(id); it != found.constEnd()) items << it->copyWith({.series = target});
    n.loadedSections.insert(target, items);
}

// Loaded items still filed under a section that is gone get the ungrouped
// section of that section's page.
void rehomeLoadedItems(ContentHubState& n, const QSet<QString>& gone, const TextMap& oldPages) {
    // This concerns books that a remaining section lists as well: they stay in that section's
    // loaded list, but their series may still name the deleted one. The old page mapping is passed
    // in because n no longer has the entries.
    if (gone.isEmpty()) return;
    for (auto it = n.loadedSections.begin(); it != n.loadedSections.end(); ++it) {
        const QList<ContentItem>& items = it.value();
        // Lists without an affected item are left alone, so only those that change are copied.
        if (std::none_of(items.begin(), items.end(),
                         [&](const ContentItem& i) { return i.series && gone.contains(*i.series); }))
            continue;
        QList<ContentItem> copy = items;
        for (ContentItem& item : copy) item = rehomeItemOfDeletedSection(item, gone, oldPages);
        it.value() = copy;
    }
}

} // namespace

bool sectionTitleTaken(const ContentHubState& s, const QString& sectionId, const QString& title) {
    // Both sides are lowered before comparing, so "Drafts" collides with "drafts". The section's
    // own entry is skipped, which lets it change just the letter case of its title.
    const QString folded = title.toLower();
    for (auto it = s.sectionTitles.cbegin(); it != s.sectionTitles.cend(); ++it)
        if (it.key() != sectionId && it.value().toLower() == folded) return true;
    return false;
}

ContentHubState applySectionChanges(const QStringList& deleted, const QStringList& newOrder,
                                    const std::optional<TextMap>& renameMap, const ContentHubState& s,
                                    const ContentTallies& tallies) {
    // The plan is made from s before anything is dropped, since it needs the order lists and pages
    // of the sections to be deleted.
    const SectionRemovalPlan plan = planSectionRemoval(s, deleted);
    // An id that is not in the state still names a page's ungrouped section.
    QStringList removed = plan.sections;
    // The plan covers only ids found in orderedSections. Other ids that are not blank join the
    // removal here, so that their entries leave the maps too; ungrouped keys are never removed
    // this way.
    QSet<QString> removedSet(removed.begin(), removed.end());
    for (const QString& id : deleted)
        if (!id.trimmed().isEmpty() && !removedSet.contains(id) && !isUngroupedSectionId(id)) {
            removed << id;
            removedSet.insert(id);
        }

    ContentHubState n = nextState(s);
    QStringList order;
    // With B deleted, the order [" A ", "B", "A", ""] becomes [A], and the default ungrouped key
    // is then put in front. The test against order keeps the first place of a repeated id.
    for (const QString& raw : newOrder) {
        const QString id = raw.trimmed();
        if (!id.isEmpty() && !removedSet.contains(id) && !order.contains(id)) order << id;
    }
    if (!order.contains(kDefaultUngroupedId)) order.prepend(kDefaultUngroupedId);
    if (!n.sectionTitles.contains(kDefaultUngroupedId)) n.sectionTitles.insert(kDefaultUngroupedId, kUngroupedTitle);

    dropSections(n, removedSet);
    n.orderedSections = order; // dropSections kept it; the new one stands
    QSet<QString> changed;
    // This has to follow the assignment of orderedSections, which would wipe the places that
    // ensureUngroupedSection gives to new keys. The page comes from s, as the mapping in n is
    // already gone; a section without one falls to the default page.
    for (const QString& id : removed) {
        const QString target = ungroupedSectionId(s.sectionPageMapping.value(id, kDefaultPageId));
        ensureUngroupedSection(n, target);
        changed.insert(target);
    }
    for (const auto& [target, ids] : plan.rehome) appendToSection(n, s, target, ids);
    rehomeLoadedItems(n, removedSet, s.sectionPageMapping);

    // Renames come last, so the title of a section deleted in the same call is free again. Each is
    // tested against the titles as they stand at that moment: exchanging the titles of A and B in
    // one call is refused for both, as each still finds its title on the other.
    if (renameMap)
        for (auto it = renameMap->cbegin(); it != renameMap->cend(); ++it) {
            if (sectionTitleTaken(n, it.key(), it.value())) {
                logWarn("Section rename blocked: duplicate name \"" + it.value() + "\" for section " + it.key(), {},
                        kSectionManagerSource);
                continue;
            }
            n.sectionTitles.insert(it.key(), it.value());
        }
    // Only the ungrouped targets had their lists changed; the deleted sections lost their counts
    // in dropSections.
    return recountSectionTallies(n, changed, tallies);
}

ContentHubState removeSectionsFromState(const ContentHubState& s, const QStringList& ids,
                                        const ContentTallies& tallies) {
    if (ids.isEmpty()) return s;
    const QSet<QString> gone(ids.begin(), ids.end());
    // applySectionChanges takes the order it is given as the whole order, so the remaining ids are
    // passed on in their present sequence.
    QStringList order;
    for (const QString& id : s.orderedSections)
        if (!gone.contains(id)) order << id;
    return applySectionChanges(ids, order, std::nullopt, s, tallies);
}

SectionRemovalPlan planSectionRemoval(const ContentHubState& s, const QStringList& ids) {
    SectionRemovalPlan plan;
    QSet<QString> valid;
    // Repeated, ungrouped and unknown ids are dropped here, and the rest keep the given order,
    // which later decides where shared books go.
    for (const QString& id : ids)
        if (!valid.contains(id) && !isUngroupedSectionId(id) && s.orderedSections.contains(id)) {
            valid.insert(id);
            plan.sections << id;
        }
    // Starts with the books that remaining sections list and then takes in each book as it is
    // assigned, so none is assigned twice. With A [1, 2] and B [2, 3] deleted and C [3] staying,
    // the exclusive books are [1, 2] and listedBooks is 4. Book 2 goes to the page of A, the first
    // section to list it.
    QSet<QString> kept = listedOutside(s, valid);
    // Maps a target key to its index in plan.rehome, so the targets stay in the order of their
    // first use.
    QHash<QString, int> slot;
    for (const QString& section : plan.sections) {
        const QString target = ungroupedSectionId(s.sectionPageMapping.value(section, kDefaultPageId));
        const QStringList& books = s.sectionOrder.value(section);
        plan.listedBooks += books.size();
        for (const QString& id : books) {
            if (id.isEmpty() || kept.contains(id)) continue;
            kept.insert(id);
            plan.exclusiveBooks << id;
            auto at = slot.constFind(target);
            if (at == slot.constEnd()) {
                // The size is read before the append below, so it is the index of the entry about
                // to be added.
                at = slot.insert(target, plan.rehome.size());
                plan.rehome.append({target, {}});
            }
            plan.rehome[*at].second << id;
        }
    }
    return plan;
}

QStringList otherSectionsOnPage(const ContentHubState& s, const QString& sectionId, const QString& pageId) {
    QStringList out;
    // The shown order may name a section that has no order list; such a section is left out.
    // pageOf lets the page's ungrouped key match even without a mapping entry.
    for (const QString& id : allSectionKeys(s))
        if (id != sectionId && s.sectionOrder.contains(id) && pageOf(s, id) == pageId) out << id;
    return out;
}

QStringList exclusiveBooks(const QStringList& bookIds, const QSet<QString>& keptIds) {
    // Order and repeats of bookIds are kept; nothing is merged here.
    QStringList out;
    for (const QString& id : bookIds)
        if (!keptIds.contains(id)) out << id;
    return out;
}

// -------------------------------------------------------------------- pages

std::optional<PageDeleteMode> pageDeleteModeFromKey(const QString& key) {
    // The match is exact, letter case included; any other text gives no mode, and the caller has
    // to deal with that before it deletes anything.
    if (key == QLatin1String("move_sections_and_books")) return PageDeleteMode::moveSectionsAndBooks;
    if (key == QLatin1String("move_books_only")) return PageDeleteMode::moveBooksOnly;
    if (key == QLatin1String("delete_all")) return PageDeleteMode::deleteAll;
    return std::nullopt;
}

// Example: the page has A [1, 2] and its ungrouped section [2, 3], and another page lists 1. Then
// ungroupedOnly is [3], pageBooks is [1, 2, 3] and exclusiveBooks is [2, 3].
PageDeletePlan planPageDelete(const ContentHubState& s, const QString& pageId) {
    PageDeletePlan plan;
    plan.pageId = pageId;
    plan.ungroupedKey = ungroupedSectionId(pageId);
    QSet<QString> onPage{plan.ungroupedKey};
    for (const QString& id : allSectionKeys(s))
        if (!isUngroupedSectionId(id) && s.sectionPageMapping.value(id) == pageId) {
            plan.pageSections << id;
            onPage.insert(id);
        }
    plan.ungroupedBooks = s.sectionOrder.value(plan.ungroupedKey);
    // Leaves out just the page's ungrouped section, so the page's other sections count as listing
    // a book. The set elsewhere further down leaves out the whole page.
    const QSet<QString> listedBySections = listedOutside(s, {plan.ungroupedKey});
    for (const QString& id : plan.ungroupedBooks)
        if (!id.isEmpty() && !listedBySections.contains(id) && !plan.ungroupedOnly.contains(id)) plan.ungroupedOnly << id;
    const QSet<QString> elsewhere = listedOutside(s, onPage);
    QSet<QString> seen;
    // The ungrouped section comes last, so a book that a titled section also lists takes its place
    // from there.
    for (const QString& section : plan.pageSections + QStringList{plan.ungroupedKey})
        for (const QString& id : s.sectionOrder.value(section)) {
            if (id.isEmpty() || seen.contains(id)) continue;
            seen.insert(id);
            plan.pageBooks << id;
            if (!elsewhere.contains(id)) plan.exclusiveBooks << id;
        }
    return plan;
}

ContentHubState stateAfterPageDelete(const ContentHubState& s, const PageDeletePlan& plan, PageDeleteMode mode,
                                     const ContentTallies& tallies) {
    ContentHubState n = nextState(s);
    // The page's ungrouped section goes in every mode; the other sections join it unless they move
    // to the default page.
    QSet<QString> gone{plan.ungroupedKey};
    if (mode == PageDeleteMode::moveSectionsAndBooks) {
        for (const QString& id : plan.pageSections) n.sectionPageMapping.insert(id, kDefaultPageId);
    } else {
        for (const QString& id : plan.pageSections) gone.insert(id);
    }
    // What moves to the default page's ungrouped section: the page's
    // ungrouped books that its moved sections do not list, or every book of
    // the page that no other page lists.
    QStringList moving;
    // In the deleteAll mode the list stays empty, and the exclusive books are removed at the end
    // instead.
    if (mode == PageDeleteMode::moveSectionsAndBooks) {
        moving = plan.ungroupedOnly;
    } else if (mode == PageDeleteMode::moveBooksOnly) {
        moving = plan.exclusiveBooks;
    }
    dropSections(n, gone);
    ensureUngroupedSection(n, kDefaultUngroupedId);
    appendToSection(n, s, kDefaultUngroupedId, moving);
    rehomeLoadedItems(n, gone, s.sectionPageMapping);
    // Sections that only change their page keep their lists and therefore their counts, so the
    // default ungrouped section is the one to recount.
    QSet<QString> changed{kDefaultUngroupedId};
    n = recountSectionTallies(n, changed, tallies);
    if (mode == PageDeleteMode::deleteAll) n = removeItemsFromState(n, plan.exclusiveBooks, tallies).first;
    return n;
}

ContentHubState stateAfterSectionsMoved(const ContentHubState& s, const QStringList& sectionIds,
                                        const QString& pageId) {
    ContentHubState n = nextState(s);
    // Only the mapping changes. Items name their section and not its page, so lists, loaded items
    // and counts stay valid.
    for (const QString& id : sectionIds) n.sectionPageMapping.insert(id, pageId);
    return n;
}

// Meant for a page that is new to the state: unlike ensureUngroupedSection it overwrites, so for
// an existing page it would empty the ungrouped section's list and set its counts to zero.
ContentHubState stateWithPage(const ContentHubState& s, const QString& pageId) {
    ContentHubState n = nextState(s);
    const QString key = ungroupedSectionId(pageId);
    if (!n.orderedSections.contains(key)) n.orderedSections << key;
    n.sectionTitles.insert(key, kUngroupedTitle);
    n.sectionOrder.insert(key, {});
    n.sectionBookCounts.insert(key, 0);
    n.sectionWordCounts.insert(key, 0);
    n.sectionStatusCounts.insert(key, {});
    n.sectionPageMapping.insert(key, pageId);
    return n;
}

} // namespace penmark
