/*
 * Pure rules for the overview, computed from the hub state passed in without changing it.
 * overviewSectionIds() chains the two main steps: buildSectionCards() picks the sections of a page
 * and gathers their figures, then sortSectionCards() orders them. The rest answers smaller
 * questions about empty libraries, pages and menu placement.
 */
#include "library/bookhub/OverviewRules.h"

#include "data/hub/HubIds.h"
#include "data/library/LibraryUtils.h"

#include <algorithm>

namespace penmark::library {

// An empty page id takes the sections of every page. Counts come from the hub's totals and covers
// from the loaded books, so a section not loaded yet shows its count without covers. Seven loaded
// books give four covers, two give two.
QList<SectionData> buildSectionCards(const ContentHubState& s, const QString& currentPageId, bool hideEmpty) {
    QList<SectionData> cards;
    for (const QString& id : s.orderedSections) {
        if (!currentPageId.isEmpty() && s.sectionPageMapping.value(id) != currentPageId) continue;
        const qint64 books = s.sectionBookCounts.value(id, 0);
        if (hideEmpty && books <= 0) continue;
        SectionData card;
        card.id = id;
        card.title = s.sectionTitles.value(id, QStringLiteral("Untitled"));
        card.bookCount = books;
        const QList<ContentItem> loaded = s.loadedSections.value(id);
        for (int i = 0; i < std::min<qsizetype>(4, loaded.size()); ++i) card.previewCovers << loaded[i].coverPath;
        card.statusCounts = s.sectionStatusCounts.value(id);
        card.totalWordCount = s.sectionWordCounts.value(id, 0);
        card.status = s.sectionStatuses.value(id);
        card.sectionColor = s.sectionColors.value(id);
        cards << card;
    }
    return cards;
}

QList<SectionData> sortSectionCards(const QList<SectionData>& cards, const SortFilterState& sort,
                                    const QHash<QString, QDateTime>& createdAt) {
    // Newest first is taken as the order the cards arrive in, and a card has no opening date to
    // sort by, so both cases return the input unchanged.
    if (sort.sortBy == SortField::dateAdded && !sort.ascending) return cards;
    if (sort.sortBy == SortField::dateOpened) return cards;
    // Ungrouped sections stay where they stand; the others are sorted into
    // the places left.
    QList<SectionData> movable;
    for (const SectionData& c : cards)
        if (!isUngroupedSectionId(c.id)) movable << c;
    // A section without a creation date counts as newest and so lands at the end of the ascending
    // order.
    const QDateTime newest = QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::max() / 2);
    auto compare = [&](const SectionData& a, const SectionData& b) -> int {
        switch (sort.sortBy) {
        case SortField::dateAdded: {
            const QDateTime ta = createdAt.value(a.id, newest), tb = createdAt.value(b.id, newest);
            return ta < tb ? -1 : (tb < ta ? 1 : 0);
        }
        case SortField::wordCount:
            return a.totalWordCount < b.totalWordCount ? -1 : (b.totalWordCount < a.totalWordCount ? 1 : 0);
        case SortField::bookCount: return a.bookCount < b.bookCount ? -1 : (b.bookCount < a.bookCount ? 1 : 0);
        default: return QString::compare(a.title.toLower(), b.title.toLower(), Qt::CaseSensitive);
        }
    };
    // Descending flips the test instead of reversing the result, so equal cards keep their order
    // both ways.
    std::stable_sort(movable.begin(), movable.end(), [&](const SectionData& a, const SectionData& b) {
        const int c = compare(a, b);
        return sort.ascending ? c < 0 : c > 0;
    });
    QList<SectionData> out;
    out.reserve(cards.size());
    int next = 0;
    // With U ungrouped, the cards C, U, A sorted by title become A, U, C. movable has one entry
    // for each other card, so next stays in range.
    for (const SectionData& c : cards) out << (isUngroupedSectionId(c.id) ? c : movable[next++]);
    return out;
}

QStringList overviewSectionIds(const ContentHubState& s, const QString& currentPageId, bool hideEmpty,
                               const SortFilterState& sort) {
    QStringList ids;
    for (const SectionData& card : sortSectionCards(buildSectionCards(s, currentPageId, hideEmpty), sort,
                                                    s.sectionCreatedAt))
        ids << card.id;
    return ids;
}

bool hubHasBooks(const ContentHubState& s) {
    return std::any_of(s.sectionBookCounts.cbegin(), s.sectionBookCounts.cend(), [](qint64 n) { return n > 0; });
}

// True only when the data is loaded, no books are counted, a single ungrouped section remains and
// the default page is current. An empty page in a library with other sections doesn't qualify.
bool isLibraryEmpty(const ContentHubState& s, const state::AsyncValue<state::HubPagesState>& pages) {
    return s.isLoaded && !hubHasBooks(s) && s.orderedSections.size() == 1 &&
           isUngroupedSectionId(s.orderedSections.first()) && pages.hasData() &&
           pages.data().currentPageId == kDefaultPageId;
}

// The ids follow the mapping's order, not orderedSections.
QStringList sectionsOfPage(const ContentHubState& s, const QString& pageId) {
    QStringList out;
    for (auto it = s.sectionPageMapping.cbegin(); it != s.sectionPageMapping.cend(); ++it)
        if (it.value() == pageId) out << it.key();
    return out;
}

// With a right edge of 1000 and a width of 200, a corner at 800 stays at 800, while one at 900
// opens leftwards from 700.
int sectionMenuLeft(int cornerX, int menuWidth, int rightEdge) {
    return cornerX + menuWidth > rightEdge ? cornerX - menuWidth : cornerX;
}

} // namespace penmark::library
