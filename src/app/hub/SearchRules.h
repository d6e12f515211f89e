#pragma once

#include "data/records/Enums.h"
#include "data/records/LibraryRecords.h"
#include "data/records/ResultRecords.h"
#include "data/records/WritingStatus.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// How the library is searched: which books match the search terms, which
// texts the search bar suggests, and the texts the search shows. One matcher
// serves the section view, the search results and the suggestions alike.
//
// Every comparison is lower-cased on both sides; "contains" is a contained
// text, and an empty term is contained in every text.
namespace penmark {

// The item matches every term under the field; no terms: every item.
// Title: the title; Tags: one of its tags (none: no match); Summary: its
// summary (none: no match); Status: the status key or its label; All
// Fields: the title, summary, tags, status key or label. The series is
// never searched.
bool matchesSearch(const ContentItem& item, const QStringList& terms, SearchField field);

// The terms as the matcher compares them: lower-cased, once each.
QStringList loweredTerms(const QStringList& terms);

// The searchable texts of a list of items, lower-cased once, so that a
// search over a large library lowers nothing per keystroke. Every item's
// title, summary and tags lie end to end in one text, each ended by a
// separator: a search reads the library in one sweep instead of chasing a
// string per field, and over All Fields it passes over a book in one scan.
class SearchIndex {
public:
    SearchIndex() = default;
    explicit SearchIndex(const QList<ContentItem>& items);

    qsizetype size() const { return m_entries.size(); }

    // Whether the item at the position matches every term under the field;
    // terms as loweredTerms gives them.
    bool matches(qsizetype at, const QStringList& lowerTerms, SearchField field) const;

private:
    friend QList<qsizetype> matchingPositions(const SearchIndex&, const QStringList&, SearchField, qsizetype,
                                              qsizetype);
    struct Span {
        qsizetype from = 0, to = 0;
    };
    struct Entry {
        Span title;
        std::optional<Span> summary;
        // Into m_tags; none for a book without tags.
        qsizetype firstTag = 0, tagCount = 0;
        // All of the item's texts above, separators between.
        Span all;
        WritingStatus status = WritingStatus::empty;
    };
    struct Term;
    static QList<Term> prepared(const QStringList& lowerTerms);
    bool matchesTerm(const Entry& e, const Term& term, SearchField field) const;
    bool matchesAll(const Entry& e, const QList<Term>& terms, SearchField field) const;
    QStringView textOf(Span s) const { return QStringView(m_text).sliced(s.from, s.to - s.from); }
    void append(const ContentItem& item);

    QString m_text;
    QList<Span> m_tags;
    QList<Entry> m_entries;
};

// The positions in [from, to) of the items that match, in order.
QList<qsizetype> matchingPositions(const SearchIndex& index, const QStringList& lowerTerms, SearchField field,
                                   qsizetype from, qsizetype to);

// The search bar's suggestions: nothing for an empty query. The candidates
// come from the scope (every given item, or inside a section those whose id
// is in the section's entry of sectionOrder), each text once at its first
// place with exact equality: Title the non-empty titles, Tags every tag,
// Summary nothing, Status the seven status labels, All Fields each item's
// title and tags and then the status labels. The result is the first five
// candidates that contain the query.
QStringList searchSuggestions(const QString& query, SearchField field, const std::optional<QString>& sectionId,
                              const IdListMap& sectionOrder, const QList<ContentItem>& items);

inline constexpr int kMaxSuggestions = 5;

// Candidate texts with their lower case, made once per scope and field.
struct SuggestionCandidates {
    QStringList texts;
    QStringList lowered;
};
SuggestionCandidates suggestionCandidates(SearchField field, const std::optional<QString>& sectionId,
                                          const IdListMap& sectionOrder, const QList<ContentItem>& items);
// The first five candidates that contain the query (none for an empty one).
QStringList suggestFrom(const SuggestionCandidates& candidates, const QString& query);

// The items of the scope of a search bar: all of them on the overview and
// the all-books view, those listed in the section's order inside one.
QList<ContentItem> itemsInScope(const std::optional<QString>& sectionId, const IdListMap& sectionOrder,
                                const QList<ContentItem>& items);

// "1 book found", "12 books found".
QString searchResultCountText(qsizetype count);

// The texts the search bar shows.
inline const QString kSearchHintFirst = QStringLiteral("Search books (press Enter to add tag)...");
inline const QString kSearchHintMore = QStringLiteral("Add another tag...");
inline const QString kNoSearchResults = QStringLiteral("No books match your search");
inline const QString kTryAnotherSearch = QStringLiteral("Try a different search term");
// The hint of the search field for the terms there are.
QString searchHint(const QStringList& terms);
// The count chip beside the first tag chip: "+N" for N further tags, none
// with fewer than two tags.
std::optional<QString> moreTagsChipText(const QStringList& terms);
// The tag dialog offers "Clear All" only when opened with three or more.
inline bool tagDialogOffersClearAll(const QStringList& termsWhenOpened) { return termsWhenOpened.size() > 2; }
// Whether the suggestion list may open for the field (never for Summary).
inline bool fieldOffersSuggestions(SearchField field) { return field != SearchField::summary; }

// The search fields in the menu's order.
inline constexpr std::array kSearchFieldsInMenuOrder = {SearchField::title, SearchField::tags, SearchField::summary,
                                                        SearchField::status, SearchField::allFields};

} // namespace penmark
