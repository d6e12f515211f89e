#include "app/hub/SearchRules.h"

#include <QSet>
#include <algorithm>

namespace penmark {

namespace {

// The seven statuses' keys and labels, lowered once for the process.
struct LoweredStatus {
    QString key;
    QString label;
};
const std::array<LoweredStatus, kAllWritingStatuses.size()>& loweredStatuses() {
    static const auto all = [] {
        std::array<LoweredStatus, kAllWritingStatuses.size()> out;
        for (size_t i = 0; i < kAllWritingStatuses.size(); ++i)
            out[i] = {writingStatusKey(kAllWritingStatuses[i]).toLower(),
                      writingStatusLabel(kAllWritingStatuses[i]).toLower()};
        return out;
    }();
    return all;
}

bool tagsContain(const std::optional<QStringList>& tags, const QString& term) {
    if (!tags) return false;
    return std::any_of(tags->cbegin(), tags->cend(), [&](const QString& t) { return t.contains(term); });
}

bool statusContains(WritingStatus status, const QString& term) {
    const LoweredStatus& s = loweredStatuses()[size_t(status)];
    return s.key.contains(term) || s.label.contains(term);
}

bool matchesTerm(const SearchableItem& item, const QString& term, SearchField field) {
    switch (field) {
    case SearchField::title: return item.title.contains(term);
    case SearchField::tags: return tagsContain(item.tags, term);
    case SearchField::summary: return item.summary && item.summary->contains(term);
    case SearchField::status: return statusContains(item.status, term);
    case SearchField::allFields:
        return item.title.contains(term) || (item.summary && item.summary->contains(term)) ||
               tagsContain(item.tags, term) || statusContains(item.status, term);
    }
    return false;
}

} // namespace

SearchableItem SearchableItem::of(const ContentItem& item) {
    SearchableItem s;
    s.title = item.title.toLower();
    if (item.summary) s.summary = item.summary->toLower();
    if (item.tags) {
        QStringList lowered;
        lowered.reserve(item.tags->size());
        for (const QString& t : *item.tags) lowered << t.toLower();
        s.tags = lowered;
    }
    s.status = item.status;
    return s;
}

QStringList loweredTerms(const QStringList& terms) {
    QStringList out;
    for (const QString& t : terms) {
        const QString lower = t.toLower();
        if (!out.contains(lower)) out << lower;
    }
    return out;
}

bool matchesLowered(const SearchableItem& item, const QStringList& lowerTerms, SearchField field) {
    for (const QString& term : lowerTerms)
        if (!matchesTerm(item, term, field)) return false;
    return true;
}

QList<qsizetype> matchingPositions(const QList<SearchableItem>& items, const QStringList& lowerTerms,
                                   SearchField field, qsizetype from, qsizetype to) {
    QList<qsizetype> out;
    to = std::min(to, items.size());
    for (qsizetype i = std::max<qsizetype>(from, 0); i < to; ++i)
        if (matchesLowered(items[i], lowerTerms, field)) out << i;
    return out;
}

bool matchesSearch(const ContentItem& item, const QStringList& terms, SearchField field) {
    if (terms.isEmpty()) return true;
    return matchesLowered(SearchableItem::of(item), loweredTerms(terms), field);
}

QList<ContentItem> itemsInScope(const std::optional<QString>& sectionId, const IdListMap& sectionOrder,
                                const QList<ContentItem>& items) {
    if (!sectionId) return items;
    const auto entry = sectionOrder.constFind(*sectionId);
    if (entry == sectionOrder.cend()) return {};
    const QSet<QString> ids(entry->cbegin(), entry->cend());
    QList<ContentItem> out;
    for (const ContentItem& item : items)
        if (ids.contains(item.id)) out << item;
    return out;
}

SuggestionCandidates suggestionCandidates(SearchField field, const std::optional<QString>& sectionId,
                                          const IdListMap& sectionOrder, const QList<ContentItem>& items) {
    SuggestionCandidates out;
    QSet<QString> seen;
    const auto add = [&](const QString& text) {
        if (seen.contains(text)) return;
        seen.insert(text);
        out.texts << text;
        out.lowered << text.toLower();
    };
    const auto addStatusLabels = [&] {
        for (WritingStatus s : kAllWritingStatuses) add(writingStatusLabel(s));
    };
    if (field == SearchField::summary) return out;
    if (field == SearchField::status) {
        addStatusLabels();
        return out;
    }
    const QList<ContentItem> scope = itemsInScope(sectionId, sectionOrder, items);
    for (const ContentItem& item : scope) {
        if ((field == SearchField::title || field == SearchField::allFields) && !item.title.isEmpty()) add(item.title);
        if ((field == SearchField::tags || field == SearchField::allFields) && item.tags)
            for (const QString& t : *item.tags) add(t);
    }
    if (field == SearchField::allFields) addStatusLabels();
    return out;
}

QStringList suggestFrom(const SuggestionCandidates& candidates, const QString& query) {
    if (query.isEmpty()) return {};
    const QString q = query.toLower();
    QStringList out;
    for (qsizetype i = 0; i < candidates.lowered.size() && out.size() < kMaxSuggestions; ++i)
        if (candidates.lowered[i].contains(q)) out << candidates.texts[i];
    return out;
}

QStringList searchSuggestions(const QString& query, SearchField field, const std::optional<QString>& sectionId,
                              const IdListMap& sectionOrder, const QList<ContentItem>& items) {
    if (query.isEmpty()) return {};
    return suggestFrom(suggestionCandidates(field, sectionId, sectionOrder, items), query);
}

QString searchResultCountText(qsizetype count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" book found") : QStringLiteral(" books found"));
}

QString searchHint(const QStringList& terms) { return terms.isEmpty() ? kSearchHintFirst : kSearchHintMore; }

std::optional<QString> moreTagsChipText(const QStringList& terms) {
    if (terms.size() < 2) return std::nullopt;
    return QStringLiteral("+") + QString::number(terms.size() - 1);
}

} // namespace penmark
