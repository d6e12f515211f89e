/*
 * Matches books against lowered search terms and picks suggestions, both through one
 * contained-text scan, holds. SearchIndex lays the lowered texts of its books end to end in one
 * string and keeps spans into it per book. A search prepares its terms once, settling status
 * matches ahead of time, and then tests book after book. Suggestions work on candidate texts
 * gathered from a scope, with their lower case kept beside them.
 */
#include "app/hub/SearchRules.h"

#include <QSet>
#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace penmark {

namespace {

// The seven statuses' keys and labels, lowered once for the process.
struct LoweredStatus {
    QString key;
    QString label;
};
const std::array<LoweredStatus, kAllWritingStatuses.size()>& loweredStatuses() {
    // A function-local static is set up once even when the main thread and a worker get here
    // together.
    static const auto all = [] {
        std::array<LoweredStatus, kAllWritingStatuses.size()> out;
        for (size_t i = 0; i < kAllWritingStatuses.size(); ++i)
            out[i] = {writingStatusKey(kAllWritingStatuses[i]).toLower(),
                      writingStatusLabel(kAllWritingStatuses[i]).toLower()};
        return out;
    }();
    return all;
}

// What ends each text in the index. A term without it can never match
// across two texts, so scanning a book's texts at once finds what scanning
// each of them would.
constexpr QChar kSeparator = QChar(0);

// A length of zero gives true, which is what a two-unit term needs: its first and last unit are
// already compared and nothing lies between.
bool sameUnits(const char16_t* a, const char16_t* b, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Whether the text holds the term, code unit for code unit, as
// QString::contains compares. Most books fail most terms, so what counts is
// how fast a text is passed over: eight places at a time are tested for the
// term's first and last unit together, and only where both fit is the rest
// compared.
bool holds(QStringView text, QStringView term) {
    const qsizetype n = term.size();
    if (n == 0) return true;
    if (n > text.size()) return false;
    // The last place the term could start at and still end inside the text.
    const qsizetype last = text.size() - n;
    // For one unit, last + 1 is the whole text, so this is a plain character search. It also keeps
    // n - 2 below from going negative.
    if (n == 1) return text.first(last + 1).contains(term.front());
    const char16_t* h = text.utf16();
    const char16_t* t = term.utf16();
    const char16_t first = t[0], end = t[n - 1];
    qsizetype i = 0;
#if defined(__SSE2__)
    // The units are only tested for equality, so the change to a signed type does no harm.
    const __m128i firsts = _mm_set1_epi16(short(first));
    const __m128i ends = _mm_set1_epi16(short(end));
    // The bound keeps the second load inside the text: it ends at i + 7 + n - 1, at most the last
    // unit. With 20 units and a term of 3, last is 17, so blocks start at 0 and 8, and places 16
    // and 17 are left to the loop at the end.
    for (; i + 7 <= last; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        // Read n - 1 units further on, so the same lane in a and b holds the first and last unit
        // of one possible start.
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + n - 1));
        // Two bits per place.
        unsigned both =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, firsts), _mm_cmpeq_epi16(b, ends))));
        while (both) {
            // Both bits of a place are set together, so the lowest set bit is even and half of it
            // is the place: bit 6 means a start at i + 3.
            const int bit = std::countr_zero(both);
            if (sameUnits(h + i + bit / 2 + 1, t + 1, n - 2)) return true;
            // Clears both bits of the place just tried; clearing one would make the next round try
            // it again.
            both &= ~(3u << bit);
        }
    }
#endif
    // Takes the starts left over from the blocks, or all of them where SSE2 is not available.
    for (; i <= last; ++i)
        if (h[i] == first && h[i + n - 1] == end && sameUnits(h + i + 1, t + 1, n - 2)) return true;
    return false;
}

} // namespace

// A term with what is known of it before any book is looked at.
struct SearchIndex::Term {
    QString text;
    // Whether the status's key or label holds it, by status.
    std::array<bool, kAllWritingStatuses.size()> status{};
    // It holds no separator, so one scan over a book's texts will do.
    bool plain = true;
};

SearchIndex::SearchIndex(const QList<ContentItem>& items) {
    // A first pass adds up the lengths, one separator per text included, so that the appends below
    // seldom have to move the large string.
    qsizetype chars = 0, tags = 0;
    for (const ContentItem& item : items) {
        chars += item.title.size() + 1 + (item.summary ? item.summary->size() + 1 : 0);
        if (item.tags) {
            tags += item.tags->size();
            for (const QString& t : *item.tags) chars += t.size() + 1;
        }
    }
    // Lowering may lengthen a text a little; the reserve is a guess, not a bound.
    m_text.reserve(chars);
    m_tags.reserve(tags);
    m_entries.reserve(items.size());
    for (const ContentItem& item : items) append(item);
}

// Spans hold offsets, not pointers, so they stay right when m_text grows and moves. A book titled
// "Dune" with the single tag "SF" and no summary, added first, takes 8 units: title 0 to 4, tag 5
// to 7, all 0 to 7.
void SearchIndex::append(const ContentItem& item) {
    const auto add = [this](const QString& text) {
        Span s{m_text.size(), 0};
        m_text += text.toLower();
        // Measured after lowering, which can change the length, and before the separator, which
        // belongs to no span.
        s.to = m_text.size();
        m_text += kSeparator;
        return s;
    };
    Entry e;
    e.title = add(item.title);
    if (item.summary) e.summary = add(*item.summary);
    e.firstTag = m_tags.size();
    if (item.tags) {
        e.tagCount = item.tags->size();
        for (const QString& t : *item.tags) m_tags << add(t);
    }
    // Leaves out the separator after the last text. The title always adds one, so the end never
    // falls before the start.
    e.all = {e.title.from, m_text.size() - 1};
    e.status = item.status;
    m_entries << e;
}

// Settles once per term which statuses it fits, so that testing a book's status is a single array
// read.
QList<SearchIndex::Term> SearchIndex::prepared(const QStringList& lowerTerms) {
    QList<Term> out;
    out.reserve(lowerTerms.size());
    for (const QString& t : lowerTerms) {
        Term term{t, {}, !t.contains(kSeparator)};
        for (size_t i = 0; i < kAllWritingStatuses.size(); ++i)
            term.status[i] = holds(loweredStatuses()[i].key, t) || holds(loweredStatuses()[i].label, t);
        out << term;
    }
    return out;
}

bool SearchIndex::matchesTerm(const Entry& e, const Term& term, SearchField field) const {
    const auto inTags = [&] {
        for (qsizetype i = e.firstTag; i < e.firstTag + e.tagCount; ++i)
            if (holds(textOf(m_tags[i]), term.text)) return true;
        return false;
    };
    const auto inSummary = [&] { return e.summary && holds(textOf(*e.summary), term.text); };
    switch (field) {
    case SearchField::title: return holds(textOf(e.title), term.text);
    case SearchField::tags: return inTags();
    case SearchField::summary: return inSummary();
    // Read by the enum's value but filled by position in kAllWritingStatuses, so that list has to
    // stay in the order of the enum values.
    case SearchField::status: return term.status[size_t(e.status)];
    case SearchField::allFields:
        // The cheapest test goes first and can spare the scan of the texts.
        if (term.status[size_t(e.status)]) return true;
        if (term.plain) return holds(textOf(e.all), term.text);
        // A term holding the separator could match across two neighbouring texts in the joined
        // span, so each text is scanned by itself.
        return holds(textOf(e.title), term.text) || inSummary() || inTags();
    }
    return false;
}

// Each term may be met by a different text: under All Fields, "dune" in the title and "sf" in a
// tag match together. No terms match every book.
bool SearchIndex::matchesAll(const Entry& e, const QList<Term>& terms, SearchField field) const {
    for (const Term& term : terms)
        if (!matchesTerm(e, term, field)) return false;
    return true;
}

// Prepares the terms on each call; over many books matchingPositions does that once. The position
// must be below size().
bool SearchIndex::matches(qsizetype at, const QStringList& lowerTerms, SearchField field) const {
    return matchesAll(m_entries[at], prepared(lowerTerms), field);
}

QStringList loweredTerms(const QStringList& terms) {
    QStringList out;
    for (const QString& t : terms) {
        const QString lower = t.toLower();
        // Compared after lowering, so "War" and "war" leave one term to match.
        if (!out.contains(lower)) out << lower;
    }
    return out;
}

QList<qsizetype> matchingPositions(const SearchIndex& index, const QStringList& lowerTerms, SearchField field,
                                   qsizetype from, qsizetype to) {
    const QList<SearchIndex::Term> terms = SearchIndex::prepared(lowerTerms);
    QList<qsizetype> out;
    // Both ends are cut to the index, so a caller may pass a range that runs past it; an empty
    // range gives no positions.
    to = std::min(to, index.size());
    for (qsizetype i = std::max<qsizetype>(from, 0); i < to; ++i)
        if (index.matchesAll(index.m_entries[i], terms, field)) out << i;
    return out;
}

bool matchesSearch(const ContentItem& item, const QStringList& terms, SearchField field) {
    if (terms.isEmpty()) return true;
    // Builds an index for this one item, so a list is better searched through a shared
    // SearchIndex.
    return SearchIndex({item}).matches(0, loweredTerms(terms), field);
}

QList<ContentItem> itemsInScope(const std::optional<QString>& sectionId, const IdListMap& sectionOrder,
                                const QList<ContentItem>& items) {
    if (!sectionId) return items;
    const auto entry = sectionOrder.constFind(*sectionId);
    // A section without an entry has no books in scope, rather than all of them.
    if (entry == sectionOrder.cend()) return {};
    // A set makes each test quick. The result follows the order of items, not that of the section.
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
    // Adds to both lists together, since suggestFrom pairs them by position. The exact comparison
    // lets "Dune" and "dune" both become candidates.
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
    // Added after the books' texts, so with the limit of five a status label is suggested only
    // when fewer than five of those contain the query.
    if (field == SearchField::allFields) addStatusLabels();
    return out;
}

QStringList suggestFrom(const SuggestionCandidates& candidates, const QString& query) {
    if (query.isEmpty()) return {};
    const QString q = query.toLower();
    QStringList out;
    // Stops at the fifth hit, so the order of the candidates decides which are shown. The match is
    // on the lowered text, but the original spelling is returned.
    for (qsizetype i = 0; i < candidates.lowered.size() && out.size() < kMaxSuggestions; ++i)
        if (holds(candidates.lowered[i], q)) out << candidates.texts[i];
    return out;
}

QStringList searchSuggestions(const QString& query, SearchField field, const std::optional<QString>& sectionId,
                              const IdListMap& sectionOrder, const QList<ContentItem>& items) {
    // Returns before the candidates are gathered, which would walk the whole scope for nothing.
    if (query.isEmpty()) return {};
    return suggestFrom(suggestionCandidates(field, sectionId, sectionOrder, items), query);
}

QString searchResultCountText(qsizetype count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" book found") : QStringLiteral(" books found"));
}

QString searchHint(const QStringList& terms) { return terms.isEmpty() ? kSearchHintFirst : kSearchHintMore; }

std::optional<QString> moreTagsChipText(const QStringList& terms) {
    if (terms.size() < 2) return std::nullopt;
    // The first term has its own chip, so four terms give "+3".
    return QStringLiteral("+") + QString::number(terms.size() - 1);
}

} // namespace penmark
