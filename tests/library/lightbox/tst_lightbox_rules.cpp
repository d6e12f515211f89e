// The lightbox's rules without a widget: the book a save writes from the
// editor's fields, what the words field takes, the status entries, the
// close questions and their answers, and the steps to the neighbours.
#include "library/lightbox/LightboxRules.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::lightbox;

namespace {

// Each call builds a fresh, equal book, so a test can take its edits from one call and save them
// against another, as titleAndWords does. A test that changes a stored value here must also look
// at the rows expecting "Old Title" and 4200.
ContentItem book() {
    ContentItem b;
    b.id = "b1";
    b.title = "Old Title";
    b.docPath = "/docs/b1.md";
    b.coverPath = "/covers/b1.jpg";
    b.series = "novels";
    b.tags = QStringList{"fantasy"};
    b.summary = "A summary";
    b.status = ContentStatus::idea;
    b.wordCount = 4200;
    return b;
}

ContentItem item(const QString& id) {
    ContentItem i;
    i.id = id;
    i.title = id;
    return i;
}

} // namespace

class LightboxRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The round trip must change nothing: editsFrom turns the book into field values, editedItem
    // writes them back, and the whole item is compared, not just chosen fields.
    void untouchedFieldsSaveTheBookAsItIs() {
        const ContentItem b = book();
        QCOMPARE(editsFrom(b).status, ContentStatus::idea); // shown as stored
        QCOMPARE(editedItem(b, editsFrom(b)), b);
        ContentItem huge = b;
        // Eleven digits, where the words field takes nine. A save that parsed the untouched text
        // would end with no count, as in the "ten digits" row below, so an unedited count has to
        // survive as stored.
        huge.wordCount = 12345678901LL; // more digits than the field takes
        QCOMPARE(editedItem(huge, editsFrom(huge)).wordCount, huge.wordCount);
    }

    void titleAndWords_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("savedTitle");
        QTest::addColumn<std::optional<qint64>>("savedWords");
        // A title that is empty after trimming falls back to the stored one, so a save can't leave
        // a book unnamed.
        QTest::newRow("empty title") << ""
                                     << "4200"
                                     << "Old Title" << std::optional<qint64>(4200);
        QTest::newRow("blank title") << "   "
                                     << "4200"
                                     << "Old Title" << std::optional<qint64>(4200);
        QTest::newRow("trimmed title") << "  New  "
                                       << "4200"
                                       << "New" << std::optional<qint64>(4200);
        // An inner space makes the text no number at save time, so the count is cleared. The
        // typing filter in wordsInput differs: it turns the same "12 500" into "12500" before a
        // save sees it.
        QTest::newRow("space inside") << "T"
                                      << "12 500"
                                      << "T" << std::optional<qint64>();
        QTest::newRow("spaces around") << "T"
                                       << " 12500 "
                                       << "T" << std::optional<qint64>(12500);
        QTest::newRow("letters") << "T"
                                 << "abc"
                                 << "T" << std::optional<qint64>();
        // Unlike the title, empty words don't fall back: the stored 4200 is replaced by no count.
        QTest::newRow("empty") << "T"
                               << ""
                               << "T" << std::optional<qint64>();
        QTest::newRow("nine digits") << "T"
                                     << "999999999"
                                     << "T" << std::optional<qint64>(999999999);
        // The limit is on digits, not on the integer type: 1000000000 would still fit in 32 bits,
        // yet it saves as no count, while 999999999 is kept.
        QTest::newRow("ten digits") << "T"
                                    << "1000000000"
                                    << "T" << std::optional<qint64>();
        QTest::newRow("sign") << "T"
                              << "-5"
                              << "T" << std::optional<qint64>();
    }

    void titleAndWords() {
        QFETCH(QString, title);
        QFETCH(QString, words);
        QFETCH(QString, savedTitle);
        QFETCH(std::optional<qint64>, savedWords);
        // Starting from the book's own edits means only the two fields set below can differ from
        // what is stored.
        LightboxEdits e = editsFrom(book());
        e.title = title;
        e.words = words;
        const ContentItem saved = editedItem(book(), e);
        QCOMPARE(saved.title, savedTitle);
        QCOMPARE(saved.wordCount, savedWords);
    }

    // Clears or replaces the fields titleAndWords leaves alone. Cleared tags, cover and series
    // become absent values, while the first status entry is saved as ContentStatus::empty, a
    // status of its own.
    void otherFields() {
        LightboxEdits e = editsFrom(book());
        e.tags.clear();
        e.status = statusEntries().at(0).status; // "Status..."
        e.shownCover.reset();
        e.chosenDocument = "/docs/other.md";
        e.series.reset();
        e.summary.clear();
        const ContentItem saved = editedItem(book(), e);
        QVERIFY(!saved.tags);
        QCOMPARE(saved.status, ContentStatus::empty);
        QVERIFY(!saved.coverPath);
        QCOMPARE(saved.docPath, QStringLiteral("/docs/other.md"));
        QVERIFY(!saved.series);
        // A cleared summary is stored as an optional holding an empty string. That isn't equal to
        // std::nullopt, so a save that dropped the summary would fail here.
        QCOMPARE(saved.summary, std::optional<QString>(QString()));
        // The edits carry no change to these two, so they must come from the book passed to
        // editedItem.
        QCOMPARE(saved.id, book().id);
        QCOMPARE(saved.addedAt, book().addedAt);
    }

    void wordsInput_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letters dropped") << "12a3b"
                                         << "123";
        QTest::newRow("space dropped") << "12 500"
                                       << "12500";
        // Digits beyond the ninth are cut from the end: the first nine stay, and the input isn't
        // refused as a whole.
        QTest::newRow("at most nine") << "123456789012"
                                      << "123456789";
        QTest::newRow("nothing") << "words"
                                 << "";
    }

    void wordsInput() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(acceptWordsInput(typed), kept);
    }

    void tags() {
        // The new tag is trimmed before it is added; a duplicate or blank one leaves the list as
        // it was. The parentheses around the two-element list keep the preprocessor from reading
        // its comma as another macro argument.
        QCOMPARE(addTag({"a"}, "  b "), (QStringList{"a", "b"}));
        QCOMPARE(addTag({"a"}, "a"), QStringList{"a"});
        QCOMPARE(addTag({"a"}, "   "), QStringList{"a"});
        QCOMPARE(removeTag({"a", "b"}, "a"), QStringList{"b"});
    }

    void statusEntriesAndSummary() {
        const QList<StatusEntry> entries = statusEntries();
        QCOMPARE(entries.size(), 7);
        QCOMPARE(entries.first(), (StatusEntry{ContentStatus::empty, "Status..."}));
        QCOMPARE(entries.at(1), (StatusEntry{ContentStatus::idea, "Idea"}));
        QCOMPARE(entries.last(), (StatusEntry{ContentStatus::onHold, "On Hold"}));
        // The index must follow the order of statusEntries(), where the "Status..." entry takes
        // place 0 and so pushes "Idea" to 1.
        QCOMPARE(statusEntryIndex(ContentStatus::idea), 1);
        QCOMPARE(statusEntryIndex(ContentStatus::empty), 0);
        // The log line uses the enum's name, onHold, not the label "On Hold" shown in the
        // dropdown.
        QCOMPARE(statusChangeLogLine(ContentStatus::onHold),
                 QStringLiteral("Status dropdown changed to: onHold"));
        // Absent and blank summaries both show nothing. Other text is trimmed, but its Markdown
        // marks stay: " *Hi* " gives "*Hi*".
        QCOMPARE(shownSummary(std::nullopt), std::optional<QString>());
        QCOMPARE(shownSummary(QString("   ")), std::optional<QString>());
        QCOMPARE(shownSummary(QString(" *Hi* ")), std::optional<QString>("*Hi*"));
        QVERIFY(opensSummaryLink("https://example.org/a"));
        QVERIFY(opensSummaryLink("mailto:a@example.org"));
        // Summary text can hold links of any scheme, so local files and scripts are refused, while
        // the web and mail links above open.
        QVERIFY(!opensSummaryLink("file:///etc/passwd"));
        QVERIFY(!opensSummaryLink("javascript:alert(1)"));
    }

    void debugLines() {
        QCOMPARE(saveTagsDebugLine({"a", "b"}),
                 QStringLiteral("DEBUG Save: tags = [a, b] (isEmpty: false)"));
        QCOMPARE(saveTagsDebugLine({}), QStringLiteral("DEBUG Save: tags = [] (isEmpty: true)"));
        // The status being saved comes first, the one stored before it second; swapping the
        // arguments would still compile.
        QCOMPARE(saveStatusDebugLine(ContentStatus::empty, ContentStatus::idea),
                 QStringLiteral("DEBUG Save: status = empty (current was: idea)"));
    }

    void closing_data() {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<CloseQuestion>("question");
        QTest::newRow("viewing, asks") << false << true << CloseQuestion::confirmClose;
        QTest::newRow("viewing, turned off") << false << false << CloseQuestion::none;
        // Turning off the close reminder doesn't silence the question about unsaved changes:
        // confirm is false here and the question is still asked.
        QTest::newRow("editing") << true << false << CloseQuestion::unsavedChanges;
    }

    void closing() {
        QFETCH(bool, editing);
        QFETCH(bool, confirm);
        QFETCH(CloseQuestion, question);
        QCOMPARE(closeQuestion(editing, confirm), question);
    }

    void closeAnswers() {
        QCOMPARE(afterConfirmClose(true), CloseStep::close);
        QCOMPARE(afterConfirmClose(false), CloseStep::stay);
        // No answer at all counts as staying, here and for unsaved changes below, so only an
        // explicit choice closes the lightbox.
        QCOMPARE(afterConfirmClose(std::nullopt), CloseStep::stay);
        // Answers are matched as lower-case ids, not as the button texts "Save" and "Discard"
        // checked below.
        QCOMPARE(afterUnsavedChanges(QString("save")), CloseStep::saveAndClose);
        QCOMPARE(afterUnsavedChanges(QString("discard")), CloseStep::discardAndClose);
        QCOMPARE(afterUnsavedChanges(QString("cancel")), CloseStep::stay);
        QCOMPARE(afterUnsavedChanges(std::nullopt), CloseStep::stay);
        QCOMPARE(closeLightboxTexts().title, QStringLiteral("Close Lightbox?"));
        QCOMPARE(closeLightboxTexts().checkBox, QStringLiteral("Don't remind me again"));
        QCOMPARE(unsavedChangesTexts().buttons, (QStringList{"Cancel", "Discard", "Save"}));
    }

    void neighbours() {
        // The id "b" stands at places 1 and 3. Lookup goes by id and takes the first, so next("b")
        // is "c" from place 2, while next("c") reaches the second "b" at place 3.
        const NeighbourList list({item("a"), item("b"), item("c"), item("b")});
        QCOMPARE(list.previous("a"), std::optional<ContentItem>());
        QCOMPARE(list.next("a")->id, QStringLiteral("b"));
        QCOMPARE(list.previous("b")->id, QStringLiteral("a")); // the first place of a repeated id
        QCOMPARE(list.next("b")->id, QStringLiteral("c"));
        QCOMPARE(list.next("c")->id, QStringLiteral("b"));
        // An id not in the list has no neighbour, and an empty list answers the same way.
        QCOMPARE(list.next("z"), std::optional<ContentItem>());
        QCOMPARE(NeighbourList().next("a"), std::optional<ContentItem>());
    }
};

// The test class is declared in a .cpp, so its moc file has to be included after it; without that
// the Q_OBJECT members would have no definitions at link time.
QTEST_MAIN(LightboxRulesTest)
#include "tst_lightbox_rules.moc"
