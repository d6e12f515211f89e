#pragma once

#include "data/hub/HubState.h"

#include <QSet>
#include <QStringList>

// The content hub's item changes as pure state transformations. The hub's
// state holder publishes their results after it has written the database.
namespace penmark {

// The debug form of an order map: "id=count" per entry, by id, joined by ", ".
QString orderCountsText(const IdListMap& order);

struct HubStateChange {
    ContentHubState state;
    QStringList affectedIds;       // the removed id of a removal; empty for a move
    QSet<QString> affectedSections; // sections whose members or counts changed
};

class CrudManager {
public:
    // The first loaded item with the same id replaced at its place.
    static ContentHubState replaceItem(const ContentHubState& s, const ContentItem& item);

    // The ids leave every order list and every loaded list; they are
    // appended to the target's order list in the given order (an id already
    // there moves to the end), and to its loaded list when it is loaded, with
    // their series set to the target. Book, word and status counts of every
    // section that lost or gained an id are recounted from the tallies.
    static HubStateChange moveContents(const ContentHubState& s, const QStringList& ids, const QString& target,
                                       const ContentTallies& tallies);

    // The id leaves every loaded list and every order list.
    static HubStateChange removeItem(const ContentHubState& s, const QString& id, const ContentTallies& tallies);
};

// The section-level changes that need no database.
class SectionOperations {
public:
    static void reorderInSection(IdListMap& order, const QString& sectionId, int from, int to) {
        penmark::reorderInSection(order, sectionId, from, to);
    }
};

} // namespace penmark
