#include "library/bookhub/SectionViewRules.h"

#include "app/hub/SortFilterRules.h"
#include "data/library/LibraryUtils.h"

namespace penmark::library {

QList<ContentItem> filterSectionBooks(const QList<ContentItem>& items, const QStringList& terms, SearchField field,
                                      const SortFilterState& f) {
    QList<ContentItem> found = items;
    if (!terms.isEmpty()) {
        const QList<qsizetype> at = matchingPositions(SearchIndex(items), loweredTerms(terms), field, 0, items.size());
        found.clear();
        found.reserve(at.size());
        for (qsizetype i : at) found << items[i];
    }
    return filterContentItems(found, f, FilterRules::sectionView);
}

QList<ContentItem> sortSectionBooks(const QList<ContentItem>& items, const SortFilterState& sort) {
    if (sort.sortBy == SortField::dateAdded && !sort.ascending) return items;
    return sortContentItems(items, sort);
}

bool canReorderBooks(const SortFilterState& sort, const QStringList& terms) {
    return sort.sortBy == SortField::dateAdded && !sort.ascending && !hasActiveFilters(sort) && terms.isEmpty();
}

QString sectionEmptyText(const QStringList& terms) {
    return terms.isEmpty() ? QStringLiteral("No books in this section yet") : QStringLiteral("No books match your search");
}

char32_t sectionEmptyIcon(const QStringList& terms) { return terms.isEmpty() ? kEmptySectionIcon : kNoResultsIcon; }

QStringList distinctTerms(const QStringList& terms) {
    QStringList out;
    for (const QString& t : terms)
        if (!out.contains(t)) out << t;
    return out;
}

std::pair<QColor, QColor> accentGradient(const std::optional<QString>& sectionColor, const QColor& primary,
                                         const QColor& secondary) {
    if (const auto c = parseHexColor(sectionColor)) {
        QColor faded = *c;
        faded.setAlphaF(c->alphaF() * 0.6f);
        return {*c, faded};
    }
    return {primary, secondary};
}

} // namespace penmark::library
