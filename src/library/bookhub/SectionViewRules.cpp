#include "library/bookhub/SectionViewRules.h"

#include "data/library/LibraryUtils.h"

#include <algorithm>

namespace penmark::library {

namespace {

bool contains(const QString& text, const QString& term) { return text.toLower().contains(term); }

bool matchesTerm(const ContentItem& item, const QString& term, SearchField field) {
    const auto tagsMatch = [&] {
        if (!item.tags) return false;
        return std::any_of(item.tags->cbegin(), item.tags->cend(), [&](const QString& t) { return contains(t, term); });
    };
    const auto statusMatches = [&] {
        return contains(writingStatusKey(item.status), term) || contains(writingStatusLabel(item.status), term);
    };
    switch (field) {
    case SearchField::title: return contains(item.title, term);
    case SearchField::tags: return tagsMatch();
    case SearchField::summary: return item.summary && contains(*item.summary, term);
    case SearchField::status: return statusMatches();
    case SearchField::allFields:
        return contains(item.title, term) || (item.summary && contains(*item.summary, term)) || tagsMatch() ||
               statusMatches();
    }
    return false;
}

QDateTime orEpoch(const std::optional<QDateTime>& t) {
    return t.value_or(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime));
}

int compareTitles(const ContentItem& a, const ContentItem& b) {
    return QString::compare(a.title.toLower(), b.title.toLower(), Qt::CaseSensitive);
}

template <class T> int compareValues(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

bool matchesSearch(const ContentItem& item, const QStringList& terms, SearchField field) {
    for (const QString& term : terms)
        if (!matchesTerm(item, term.toLower(), field)) return false;
    return true;
}

QList<ContentItem> filterSectionBooks(const QList<ContentItem>& items, const QStringList& terms, SearchField field,
                                      const SortFilterState& f) {
    if (terms.isEmpty() && !f.minWordCount && !f.maxWordCount && f.selectedTags.isEmpty() &&
        f.selectedStatuses.isEmpty())
        return items;
    QList<ContentItem> out;
    for (const ContentItem& item : items) {
        if (!matchesSearch(item, terms, field)) continue;
        if (!f.selectedTags.isEmpty()) {
            const QStringList tags = item.tags.value_or(QStringList());
            if (!std::all_of(f.selectedTags.cbegin(), f.selectedTags.cend(),
                             [&](const QString& t) { return tags.contains(t); }))
                continue;
        }
        if (!f.selectedStatuses.isEmpty() && !f.selectedStatuses.contains(item.status)) continue;
        if (f.minWordCount || f.maxWordCount) {
            if (!item.wordCount) continue;
            if (f.minWordCount && *item.wordCount < *f.minWordCount) continue;
            if (f.maxWordCount && *item.wordCount > *f.maxWordCount) continue;
        }
        out << item;
    }
    return out;
}

QList<ContentItem> sortSectionBooks(const QList<ContentItem>& items, const SortFilterState& sort) {
    if (sort.sortBy == SortField::dateAdded && !sort.ascending) return items;
    auto compare = [&](const ContentItem& a, const ContentItem& b) -> int {
        switch (sort.sortBy) {
        case SortField::dateAdded: return compareValues(orEpoch(a.addedAt), orEpoch(b.addedAt));
        case SortField::dateOpened: return compareValues(orEpoch(a.lastOpenedAt), orEpoch(b.lastOpenedAt));
        case SortField::series: {
            const int c = QString::compare(a.series.value_or(QString()).toLower(), b.series.value_or(QString()).toLower(),
                                           Qt::CaseSensitive);
            return c != 0 ? c : compareTitles(a, b);
        }
        case SortField::wordCount: return compareValues(a.wordCount.value_or(0), b.wordCount.value_or(0));
        default: return compareTitles(a, b);
        }
    };
    QList<ContentItem> out = items;
    std::stable_sort(out.begin(), out.end(), [&](const ContentItem& a, const ContentItem& b) {
        const int c = compare(a, b);
        return sort.ascending ? c < 0 : c > 0;
    });
    return out;
}

bool canReorderBooks(const SortFilterState& sort, const QStringList& terms) {
    return sort.sortBy == SortField::dateAdded && !sort.ascending && sort.selectedTags.isEmpty() &&
           sort.selectedStatuses.isEmpty() && !sort.minWordCount && !sort.maxWordCount && terms.isEmpty();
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
