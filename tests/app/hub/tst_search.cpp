// The library's search: the one matcher over the search fields, the
// suggestions, and the search holder over a real library, which loads the
// sections nobody opened before it matches.
#include "Awaited.h"
#include "HubFixture.h"
#include "app/hub/HubProviders.h"
#include "app/hub/LibraryCatalog.h"
#include "app/hub/LibrarySearch.h"
#include "app/hub/SearchRules.h"
#include "app/state/Providers.h"

#include <QSignalSpy>
#include <QtTest>

using namespace penmark;
using namespace penmark::state;
using namespace penmark::test;

// Needed to use the enum as a column type in the data tables below.
Q_DECLARE_METATYPE(penmark::SearchField)

namespace {

// Summary, tags and series default to no value, which the matcher treats differently from an empty
// one: a book without a summary is skipped by a search in that field, even for an empty term.
ContentItem book(const QString& id, const QString& title, std::optional<QString> summary = {},
                 std::optional<QStringList> tags = {}, WritingStatus status = WritingStatus::empty,
                 std::optional<QString> series = {}) {
    ContentItem item;
    item.id = id;
    item.title = title;
    item.summary = std::move(summary);
    item.tags = std::move(tags);
    item.status = status;
    item.series = std::move(series);
    return item;
}

// A small shelf with one book of each kind the rules tell apart.
const QList<ContentItem>& shelf() {
    // Built once and kept in this order: matching() turns the positions found in the index back
    // into books through shelf()[i]. Adding or reordering books changes the expected ids of many
    // rows.
    static const QList<ContentItem> books = {
        book("war", "The Dragon War", QString("Fire over the keep"), QStringList{"fantasy", "Epic"},
             WritingStatus::onHold),
        book("songs", "Dragon Songs", std::nullopt, QStringList{"Fanfiction"}, WritingStatus::editing),
        book("plain", "Plain Notes", QString("Notes about editing"), std::nullopt, WritingStatus::drafting,
             QString("Dragon Series")),
        book("bare", "", std::nullopt, std::nullopt, WritingStatus::idea),
    };
    return books;
}

QStringList idsMatching(const QStringList& terms, SearchField field) {
    QStringList out;
    for (const ContentItem& item : shelf())
        if (matchesSearch(item, terms, field)) out << item.id;
    return out;
}

} // namespace

class SearchTest : public QObject {
    Q_OBJECT
private slots:
    void matching_data() {
        QTest::addColumn<QStringList>("terms");
        QTest::addColumn<SearchField>("field");
        QTest::addColumn<QStringList>("found");
        using F = SearchField;
        QTest::newRow("no terms: every book") << QStringList{} << F::title << QStringList{"war", "songs", "plain", "bare"};
        // Case is ignored and terms are joined by and: both dragon titles match the first term,
        // but "Dragon Songs" has no "war".
        QTest::newRow("title, every term must match") << QStringList{"dragon", "WAR"} << F::title << QStringList{"war"};
        QTest::newRow("title, a repeated term") << QStringList{"dragon", "dragon"} << F::title
                                               << QStringList{"war", "songs"};
        QTest::newRow("tags, part of a tag") << QStringList{"Fan"} << F::tags << QStringList{"war", "songs"};
        // An empty term is found in any text, so the books left out are exactly those without
        // tags.
        QTest::newRow("tags skip books without") << QStringList{""} << F::tags << QStringList{"war", "songs"};
        QTest::newRow("summary skips books without") << QStringList{""} << F::summary << QStringList{"war", "plain"};
        QTest::newRow("summary") << QStringList{"keep"} << F::summary << QStringList{"war"};
        // A status can be found by its key onHold or its label "On Hold". The space in the next
        // row fits the label alone, and ONHOLD in the one after fits the key alone.
        QTest::newRow("status through its key") << QStringList{"hold"} << F::status << QStringList{"war"};
        QTest::newRow("status through its label") << QStringList{"on hold"} << F::status << QStringList{"war"};
        QTest::newRow("status key in any case") << QStringList{"ONHOLD"} << F::status << QStringList{"war"};
        // "songs" is found through its status editing, "plain" through the summary "Notes about
        // editing".
        QTest::newRow("all fields: title, summary or status") << QStringList{"edit"} << F::allFields
                                                             << QStringList{"songs", "plain"};
        QTest::newRow("all fields: tags") << QStringList{"epic"} << F::allFields << QStringList{"war"};
        // "plain" has the series "Dragon Series", yet the word must not lead to it.
        QTest::newRow("all fields never search the series") << QStringList{"series"} << F::allFields
                                                           << QStringList{};
        // Each term may be met by a field of its own: fire by the summary, fantasy by a tag, hold
        // by the status.
        QTest::newRow("all fields, terms from different fields") << QStringList{"fire", "fantasy", "hold"}
                                                                << F::allFields << QStringList{"war"};
        QTest::newRow("title does not search tags") << QStringList{"epic"} << F::title << QStringList{};
        // If the fields were put into one text with a null character between them, the end of the
        // title and the start of the summary would read as this term. No match may run across such
        // a border; the next row asks the same of two neighbouring tags.
        QTest::newRow("all fields never join two fields")
            << QStringList{QStringLiteral("war") + QChar(0) + QStringLiteral("fire")} << F::allFields << QStringList{};
        QTest::newRow("all fields never join two tags")
            << QStringList{QStringLiteral("fantasy") + QChar(0) + QStringLiteral("epic")} << F::allFields
            << QStringList{};
    }
    void matching() {
        QFETCH(QStringList, terms);
        QFETCH(SearchField, field);
        QFETCH(QStringList, found);
        QCOMPARE(idsMatching(terms, field), found);
        // The lowered form the search holder uses gives the same books.
        QStringList viaLowered;
        // The second route goes through an index lowered beforehand and terms lowered once, over
        // the whole range from 0 to size(). It must agree with matchesSearch() for every row,
        // order included.
        const SearchIndex lowered(shelf());
        for (qsizetype i : matchingPositions(lowered, loweredTerms(terms), field, 0, lowered.size()))
            viaLowered << shelf()[i].id;
        QCOMPARE(viaLowered, found);
    }

    // The matcher scans several places at once; at every length and offset
    // around those steps it finds what QString::contains finds, near misses
    // (first and last unit right, a middle one wrong) included.
    void scanAgreesWithContains() {
        // The texts are picked for the scan: empty and very short ones, one whose first letter
        // repeats so that nearly every place looks like a start, one with its match at the very
        // end, and one with letters outside ASCII.
        const QStringList titles = {"",
                                    "a",
                                    "ab",
                                    "abcabcabd",
                                    "aaaaaaaaaaaaaaaaab",
                                    "xxxxxxxxxxxxxxxxxxxxxxxxab",
                                    QString::fromUtf8("Été à l'ÎLE, ünïcödé déjà vu"),
                                    "The long winter of Book 12 and 120"};
        for (const QString& title : titles) {
            const QString lowered = title.toLower();
            const ContentItem item = book("x", title);
            // Both terms are one unit longer than the title, so neither can be found and the scan
            // must not read past the end.
            QStringList terms = {lowered + "x", "x" + lowered};
            for (qsizetype from = 0; from < lowered.size(); ++from)
                for (qsizetype n = 1; from + n <= lowered.size(); ++n) {
                    // Takes every part of the title at every offset and length. The upper case
                    // copy checks that the term is lowered too.
                    const QString part = lowered.mid(from, n);
                    terms << part << part.toUpper();
                    // Changes the second unit, so "abc" becomes "a#c". Below three units there is
                    // no middle between a correct first and last one.
                    if (n > 2) terms << part.left(1) + QChar(u'#') + part.mid(2);
                }
            for (const QString& term : terms)
                QVERIFY2(matchesSearch(item, {term}, SearchField::title) == lowered.contains(term.toLower()),
                         qPrintable(title + " / " + term));
        }
    }

    void suggestions_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<SearchField>("field");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("expected");
        using F = SearchField;
        QTest::newRow("empty query") << "" << F::allFields << "" << QStringList{};
        QTest::newRow("summary never suggests") << "notes" << F::summary << "" << QStringList{};
        // Two books are called "The Dragon War", but the title is suggested once.
        QTest::newRow("title, exact case kept, each once") << "dragon" << F::title << ""
                                                          << QStringList{"The Dragon War", "Dragon Songs", "dragon lore"};
        // Repeats are told apart by exact text, so "Fantasy" and "fantasy" of the same book both
        // stay.
        QTest::newRow("tags, both cases kept") << "fan" << F::tags << "" << QStringList{"Fantasy", "fantasy", "Fanfiction"};
        QTest::newRow("status labels") << "ON" << F::status << "" << QStringList{"On Hold"};
        // Three titles leave room for two labels, since five suggestions is the limit. No tag here
        // contains a d.
        QTest::newRow("all fields: titles and tags before labels") << "d" << F::allFields << ""
                                                                  << QStringList{"The Dragon War", "Dragon Songs", "dragon lore",
                                                                                 "Idea", "Drafting"};
        // Suggestions go book by book, each title followed by that book's tags. The first two
        // books already fill the five places, so "dragon lore" and the status labels are not
        // reached.
        QTest::newRow("the first five") << "a" << F::allFields << ""
                                        << QStringList{"The Dragon War", "Fantasy", "fantasy", "Dragon Songs",
                                                       "Fanfiction"};
        QTest::newRow("inside a section only its books") << "dragon" << F::title << "s2"
                                                         << QStringList{"Dragon Songs"};
        // An unknown section suggests nothing; it does not fall back to the whole library.
        QTest::newRow("a section without an entry") << "dragon" << F::title << "none" << QStringList{};
    }
    void suggestions() {
        QFETCH(QString, query);
        QFETCH(SearchField, field);
        QFETCH(QString, section);
        QFETCH(QStringList, expected);
        const QList<ContentItem> items = {
            book("a", "The Dragon War", {}, QStringList{"Fantasy", "fantasy"}),
            book("b", "Dragon Songs", {}, QStringList{"Fanfiction"}),
            book("c", "The Dragon War"),
            book("d", "dragon lore", {}, QStringList{"Lonely"}),
        };
        const IdListMap order = {{"s2", {"b"}}};
        // An empty cell in the table stands for no section, which means searching all items.
        const std::optional<QString> sectionId = section.isEmpty() ? std::nullopt : std::optional(section);
        QCOMPARE(searchSuggestions(query, field, sectionId, order, items), expected);
    }

    void textsOfTheSearch() {
        QCOMPARE(searchResultCountText(1), QString("1 book found"));
        QCOMPARE(searchResultCountText(12), QString("12 books found"));
        QCOMPARE(searchHint({}), QString("Search books (press Enter to add tag)..."));
        QCOMPARE(searchHint({"x"}), QString("Add another tag..."));
        // The chip counts the tags beyond the first: none for one tag, "+1" for two.
        QCOMPARE(moreTagsChipText({"x"}), std::nullopt);
        QCOMPARE(moreTagsChipText({"x", "y"}), std::optional<QString>("+1"));
        QVERIFY(!tagDialogOffersClearAll({"a", "b"}) && tagDialogOffersClearAll({"a", "b", "c"}));
    }

    void searchTermsAreAddedTrimmedAndOnce() {
        HubLibrary lib;
        Container c({overrideDatabase(lib.db())});
        // The return value tells whether the field is to be emptied. Blank text returns false and
        // adds no term.
        QVERIFY(!submitSearchText(c, "   "));
        QVERIFY(c.value(globalSearchProvider).isEmpty());
        QVERIFY(submitSearchText(c, " dragon "));
        QVERIFY(submitSearchText(c, "dragon")); // the field empties all the same
        addSearchTag(c, "Dragon");              // another case is another term
        QCOMPARE(c.value(globalSearchProvider), QStringList({"dragon", "Dragon"}));
        removeSearchTag(c, "dragon");
        QCOMPARE(c.value(globalSearchProvider), QStringList({"Dragon"}));
        clearGlobalSearch(c);
        QVERIFY(c.value(globalSearchProvider).isEmpty());
    }

    // Since a restart no section is loaded; the search loads them and finds
    // books of sections nobody opened.
    void searchFindsBooksOfSectionsNotOpened() {
        HubLibrary lib;
        lib.section("s1", "Novels", 0);
        lib.section("s2", "Poems", 1);
        lib.section("s3", "Notes", 2);
        int position = 0;
        for (const auto& [id, section] : QList<std::pair<QString, QString>>{{"n1", "s1"}, {"n2", "s1"}, {"p1", "s2"}, {"x1", "s3"}}) {
            lib.book(id);
            lib.link(section, id, position++);
        }
        // Tags are stored as a JSON array in a text column. In the next statement the doubled
        // quote is SQL's way to write an apostrophe.
        lib.db().execute("UPDATE content_metadatas SET title = 'Dragon Rising', tags = '[\"fantasy\"]' WHERE id = 'p1'");
        lib.db().execute("UPDATE content_metadatas SET title = 'The dragon''s egg' WHERE id = 'x1'");
        Container c({overrideDatabase(lib.db())});
        ContentHubNotifier& hub = c.read(contentHubProvider);
        QTRY_VERIFY(hub.state().isLoaded);
        // A loaded hub knows the order and counts of its sections but holds no books yet, so a
        // match over memory alone would find nothing here.
        QVERIFY(hub.state().loadedSectionIds.isEmpty());
        LibrarySearch& search = c.read(librarySearchProvider);
        QSignalSpy spy(&search, &LibrarySearch::resultsChanged);

        addSearchTag(c, "dragon");
        // The two hits are in Poems and Notes, and p1 comes first because Poems stands before
        // Notes.
        QTRY_COMPARE(search.results().size(), 2);
        QVERIFY(!search.isBusy());
        QCOMPARE(search.countText(), QString("2 books found"));
        QCOMPARE(search.results().first().id, QString("p1"));
        addSearchTag(c, "fantasy");
        QTRY_COMPARE(search.countText(), QString("1 book found"));
        // Changing the field alone starts a new search. The word fantasy is a tag of p1 and not in
        // its title, so no book is left.
        c.read(searchFieldProvider).set(SearchField::title);
        QTRY_VERIFY(search.results().isEmpty());
        // Without terms the result list is empty, although the matcher itself accepts every book
        // when there are no terms.
        clearGlobalSearch(c);
        c.read(searchFieldProvider).set(SearchField::allFields);
        QTRY_VERIFY(search.results().isEmpty());

        // A section left unloads its books; the next search loads them again.
        hub.unloadSection("s2");
        addSearchTag(c, "rising");
        QTRY_COMPARE(search.countText(), QString("1 book found"));
        QVERIFY(hub.state().loadedSectionIds.contains("s2"));
        QVERIFY(spy.size() > 0);
    }

    // Above the inline limit the match runs in a worker; a newer search
    // wins over an older one still running.
    void aLargeLibraryIsMatchedOffTheMainThread() {
        HubLibrary lib;
        lib.section("s1", "Big", 0);
        lib.db().transaction([&] {
            // The 500 extra books put the library above the limit, so the match is not done
            // inline.
            for (int i = 0; i < LibrarySearch::kInlineLimit + 500; ++i) {
                const QString id = QStringLiteral("b%1").arg(i);
                lib.book(id);
                lib.link("s1", id, i);
            }
        });
        Container c({overrideDatabase(lib.db())});
        QTRY_VERIFY(c.read(contentHubProvider).state().isLoaded);
        LibrarySearch& search = c.read(librarySearchProvider);
        addSearchTag(c, "title b1");
        // Lets the first search start before the second term arrives; without this turn the two
        // changes could become a single search.
        QCoreApplication::processEvents();
        addSearchTag(c, "b12");
        // b12, b120-b129, b1200-b1299 and b12000-b12499 are beyond the library.
        QTRY_COMPARE(search.results().size(), 1 + 10 + 100 + 0);
        QTRY_VERIFY(!search.isBusy());
        QCOMPARE(search.results().first().id, QString("b12"));
    }

    void catalogFollowsTheHubState() {
        HubLibrary lib;
        lib.section("s1", "Novels", 0);
        lib.section("s2", "Poems", 1);
        lib.book("a");
        lib.link("s1", "a", 0);
        lib.book("b");
        lib.link("s2", "b", 0);
        lib.db().execute("UPDATE content_metadatas SET tags = '[\"zebra\",\"Apple\"]' WHERE id = 'a'");
        lib.db().execute("UPDATE content_metadatas SET tags = '[\"apple\"]' WHERE id = 'b'");
        Container c({overrideDatabase(lib.db())});
        ContentHubNotifier& hub = c.read(contentHubProvider);
        QTRY_VERIFY(hub.state().isLoaded);
        LibraryCatalog& catalog = c.read(libraryCatalogProvider);
        // The catalog draws on loaded books, so it offers no tags before a section is loaded and
        // more with each one that is.
        QVERIFY(catalog.offeredTags(std::nullopt).isEmpty());
        hub.loadSection("s1");
        QCOMPARE(catalog.offeredTags(std::nullopt), QStringList({"Apple", "zebra"}));
        awaited(hub.loadAllSections());
        // "Apple" from a and "apple" from b are two tags, because case counts here as it does in
        // the suggestions.
        QCOMPARE(catalog.offeredTags(std::nullopt), QStringList({"Apple", "apple", "zebra"}));
        QCOMPARE(catalog.offeredTags(QString("s2")), QStringList({"apple"}));
        // Both titles begin with "Title", so the section is what narrows the answer to b.
        QCOMPARE(catalog.suggestions("titl", SearchField::title, QString("s2")), QStringList({"Title b"}));
        QCOMPARE(catalog.suggestions("titl", SearchField::summary, std::nullopt), QStringList());
    }
};

// No window is needed, and the QCoreApplication made here provides the event loop that the QTRY
// macros and the worker's results depend on.
QTEST_GUILESS_MAIN(SearchTest)
#include "tst_search.moc"
