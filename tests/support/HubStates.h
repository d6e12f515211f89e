#pragma once

// Hub states made in memory for the rules and panels that read them.

#include "data/hub/HubState.h"

#include <QList>
#include <QStringList>
#include <utility>

namespace penmark::test {

// A state of the given sections (in this order, each with its books) whose
// counts come from the tallies, as the loader makes them.
inline ContentHubState stateOfSections(const QList<std::pair<QString, QStringList>>& sections,
                                       const ContentTallies& tallies) {
    ContentHubState s = emptyLibraryState();
    s.orderedSections.clear();
    s.sectionOrder.clear();
    for (const auto& [id, ids] : sections) {
        s.orderedSections << id;
        s.sectionOrder.insert(id, ids);
    }
    s.sectionBookCounts = countBooksPerSection(s.sectionOrder);
    s.sectionWordCounts = computeSectionWordCounts(s.sectionOrder, tallies);
    s.sectionStatusCounts = computeSectionStatusCounts(s.sectionOrder, tallies);
    return s;
}

} // namespace penmark::test
