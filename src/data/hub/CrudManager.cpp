/*
 * Works out the hub state that follows an edit, without touching the database: each edit reads the
 * old state by const reference and returns a new one. A section can appear in the state twice, as
 * an ordered list of ids and, once loaded, as a list of items, so a move has to change both before
 * the counts are made again. Moves and removals also report the affected sections.
 */
#include "data/hub/CrudManager.h"

#include "data/log/Log.h"

namespace penmark {

// "id=count" for every entry of an order map, by id, joined by ", ".
QString orderCountsText(const IdListMap& order) {
    // Sorted so that equal maps give equal text: b with two ids and a with none read "a=0, b=2".
    QStringList ids = order.keys();
    ids.sort();
    QStringList pairs;
    pairs.reserve(ids.size());
    for (const QString& id : ids) pairs << id + '=' + QString::number(order.value(id).size());
    return pairs.join(", ");
}

ContentHubState CrudManager::replaceItem(const ContentHubState& s, const ContentItem& item) {
    ContentHubState n = nextState(s);
    for (const QString& section : loadedSectionOrder(s)) {
        const QList<ContentItem>& items = s.loadedSections[section];
        for (int i = 0; i < items.size(); ++i) {
            // The search ends at the first copy found in loaded order. An id in no loaded section
            // leaves the lists as they were.
            if (items[i].id != item.id) continue;
            QList<ContentItem> copy = items;
            copy[i] = item;
            n.loadedSections.insert(section, copy);
            return n;
        }
    }
    return n;
}

HubStateChange CrudManager::moveContents(const ContentHubState& s, const QStringList& ids, const QString& target,
                                         const ContentTallies& tallies) {
    HubStateChange change{s, {}, {}};
    QStringList moving;
    QSet<QString> movingSet;
    // Empty and repeated ids are dropped while the order is kept, as it decides the order in the
    // target: a, "", b, a becomes a, b.
    for (const QString& id : ids)
        if (!id.isEmpty() && !movingSet.contains(id)) {
            moving << id;
            movingSet.insert(id);
        }
    if (moving.isEmpty()) return change;

    const bool debug = isLogLevelEnabled(LogLevel::debug);
    if (debug)
        logDebugEvent(QStringLiteral("CrudManager.movecontentsToSection: moving=%1 sample=[%2] target=%3")
                          .arg(moving.size())
                          .arg(moving.mid(0, 5).join(", "), target));

    ContentHubState n = nextState(s);
    // The moved items leave every loaded list (the order lists lose them
    // everywhere too); the copy that follows them is the first one found.
    QHash<QString, ContentItem> moved;
    for (const QString& section : loadedSectionOrder(s)) {
        const QList<ContentItem>& items = s.loadedSections[section];
        bool touched = false;
        QList<ContentItem> kept;
        for (const ContentItem& item : items) {
            if (movingSet.contains(item.id)) {
                // The copy's series becomes the target's key, so the item agrees with the section
                // it lands in.
                if (!moved.contains(item.id))
                    moved.insert(item.id, item.copyWith({.series = std::optional<QString>(target)}));
                touched = true;
                continue;
            }
            kept << item;
        }
        if (touched) {
            n.loadedSections.insert(section, kept);
            change.affectedSections.insert(section);
        }
    }
    // Items are added only to a target that is loaded; otherwise just its id list grows. The list
    // is read from n, where the moved items are already gone, so one that was in the target before
    // moves to its end instead of showing twice.
    if (n.loadedSectionIds.contains(target) && !moved.isEmpty()) {
        QList<ContentItem> list = n.loadedSections.value(target);
        for (const QString& id : moving)
            if (moved.contains(id)) list << moved.value(id);
        n.loadedSections.insert(target, list);
    }

    for (auto it = n.sectionOrder.begin(); it != n.sectionOrder.end(); ++it) {
        const QStringList& list = it.value();
        // Looked for first, so that a list without a moved id is neither rebuilt nor reported as
        // affected.
        bool hit = false;
        for (const QString& id : list)
            if (movingSet.contains(id)) {
                hit = true;
                break;
            }
        if (!hit) continue;
        QStringList kept;
        kept.reserve(list.size());
        for (const QString& id : list)
            if (!movingSet.contains(id)) kept << id;
        it.value() = kept;
        change.affectedSections.insert(it.key());
    }
    // Appended after the loop, which has cleared the moved ids from every list, the target's
    // included: a, b, c with b and d moving in becomes a, c, b, d. A target without a list yet
    // gets one here.
    QStringList targetList = n.sectionOrder.value(target);
    targetList << moving;
    n.sectionOrder.insert(target, targetList);
    change.affectedSections.insert(target);
    if (debug) logDebugEvent("CrudManager.movecontentsToSection: result counts: " + orderCountsText(n.sectionOrder));

    // Comes last, when the id lists are final, and is given just the affected sections.
    change.state = recountSectionTallies(n, change.affectedSections, tallies);
    return change;
}

HubStateChange CrudManager::removeItem(const ContentHubState& s, const QString& id, const ContentTallies& tallies) {
    auto [state, ids] = removeItemsFromState(s, {id}, tallies);
    HubStateChange change{state, ids, {}};
    // Taken from the old state s, since the new one no longer lists the id. Loaded lists are
    // searched as well, so a section that holds the item only there is reported too.
    for (const QString& section : sectionsListing(s, {id})) change.affectedSections.insert(section);
    for (auto it = s.loadedSections.begin(); it != s.loadedSections.end(); ++it)
        for (const ContentItem& item : it.value())
            if (item.id == id) change.affectedSections.insert(it.key());
    return change;
}

} // namespace penmark
