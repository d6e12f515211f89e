// The texts and small rules the section and page dialogs draw.
#include "app/hub/SectionPageTexts.h"
#include "data/hub/HubIds.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::hubtexts;

// These tests call plain functions and compare their results, so they need neither a library nor
// an event loop.
class SectionTextsTest : public QObject {
    Q_OBJECT
private slots:
    void displayTitles_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // Each word gets a capital first letter and small letters after it, so "BOOK" becomes
        // "Book".
        QTest::newRow("words") << "s" << "my first BOOK" << "My First Book";
        QTest::newRow("blanks kept") << "s" << " a  b" << " A  B";
        // The id decides here: an ungrouped section shows its fixed name whatever title is stored.
        QTest::newRow("ungrouped") << kDefaultUngroupedId << "whatever" << "Ungrouped";
    }
    void displayTitles() {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QCOMPARE(sectionDisplayTitle(id, title), shown);
    }

    void statusDialogOpensOnAKnownStatus() {
        // "active" is not a status the dialog offers, so it falls back to "empty", just as a
        // missing status does. A known key such as "onHold" is kept.
        QCOMPARE(sectionStatusForDialog(QString("active")), QString("empty"));
        QCOMPARE(sectionStatusForDialog(std::nullopt), QString("empty"));
        QCOMPARE(sectionStatusForDialog(QString("onHold")), QString("onHold"));
        QCOMPARE(sectionStatusLabel("empty"), QString("No Status"));
        QCOMPARE(sectionStatusKeys().size(), 7);
    }

    void deleteProgress_data() {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("finalizing");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("line");
        // With a total of 0 there is no fraction to show, so the part in brackets is dropped.
        QTest::newRow("no total") << 0.0 << false << qint64(0) << qint64(0) << "0% complete";
        // 0.29 * 100 lies just below 29 in a double, so plain truncation would show 28.
        QTest::newRow("part") << 0.29 << false << qint64(29) << qint64(100) << "29% complete (29/100)";
        // Plain rounding would show 100% here although one item is still open. Together with the
        // row above, this rules out both simple conversions.
        QTest::newRow("almost") << 0.999 << false << qint64(999) << qint64(1000) << "99% complete (999/1000)";
        QTest::newRow("finalizing") << 1.0 << true << qint64(50) << qint64(50) << "Finalizing (50/50)";
    }
    void deleteProgress() {
        QFETCH(double, progress);
        QFETCH(bool, finalizing);
        QFETCH(qint64, current);
        QFETCH(qint64, total);
        QFETCH(QString, line);
        QCOMPARE(deleteProgressLine({progress, finalizing, current, total}), line);
    }

    void progressReportsAndCreep() {
        DeleteProgress p = reportDeleteProgress({}, 50, 50);
        QVERIFY(p.finalizing);
        // A later, lower report must not take the line back from "Finalizing" to a percentage.
        // Only the flag stays; the count follows the newest report and reads 49/50.
        p = reportDeleteProgress(p, 49, 50);
        QVERIFY(p.finalizing); // stays on
        QCOMPARE(deleteProgressLine(p), QString("Finalizing (49/50)"));
        DeleteProgress q = reportDeleteProgress({}, 40, 100);
        // The limit is exclusive: 700 changes nothing, while 701 adds one step of 0.01 and takes
        // 0.40 to 0.41.
        QCOMPARE(creepDeleteProgress(q, 700), q);
        q = creepDeleteProgress(q, 701);
        QVERIFY(qAbs(q.progress - 0.41) < 1e-9);
        // A hundred more steps would pass 1.0, but the creep stops at 0.96, so a bar without new
        // reports never looks complete. The comparison allows a tiny difference because repeated
        // steps of 0.01 are not exact in a double.
        for (int i = 0; i < 100; ++i) q = creepDeleteProgress(q, 5000);
        QVERIFY(qAbs(q.progress - 0.96) < 1e-9);
        // p is finalizing, so it no longer creeps however long the wait.
        QCOMPARE(creepDeleteProgress(p, 5000), p);
    }

    void confirmations() {
        const ConfirmTexts one = confirmDeleteEverything(1, 1);
        QCOMPARE(one.title, QString("Are you sure?"));
        QCOMPARE(one.message, QString("This will PERMANENTLY delete this section and remove 1 book from your "
                                      "Content Hub.\n\nThis cannot be undone!"));
        QCOMPARE(one.confirm, QString("Delete Everything"));
        // The order of the arguments shows here: books come first and sections second, so (0, 3)
        // means no books and three sections. A single section is worded "this section", without a
        // number.
        QCOMPARE(confirmDeleteEverything(0, 3).message,
                 QString("This will PERMANENTLY delete 3 sections and remove 0 books from your Content Hub.\n\n"
                         "This cannot be undone!"));
        QCOMPARE(deleteBooksTexts(2), (ConfirmTexts{"Delete Books", "Delete 2 book(s)?", "Delete"}));
        QCOMPARE(confirmDeleteBooks(1),
                 std::optional<ConfirmTexts>({"Delete 1 book?",
                                              "This removes the book link from Content Hub. (Does not touch your files.)",
                                              "Delete"}));
        QCOMPARE(confirmDeleteBooks(2)->message,
                 QString("This removes 2 book links from Content Hub. (Does not touch your files.)"));
        // With no books there is nothing to confirm, so the result is an empty optional and must
        // be tested before it is read.
        QVERIFY(!confirmDeleteBooks(0));
    }

    void changeStatus() {
        QCOMPARE(changeStatusTitle(1), std::optional<QString>("Change Status (1 book)"));
        QCOMPARE(changeStatusTitle(2), std::optional<QString>("Change Status (2 books)"));
        QVERIFY(!changeStatusTitle(0));
        const QList<StatusChoice> choices = changeStatusChoices();
        QCOMPARE(choices.size(), 7);
        // The entry that clears comes first and carries ContentStatus::empty. Its label is "Clear
        // Status", while the section dialog calls the same state "No Status".
        QCOMPARE(choices.first(), (StatusChoice{"Clear Status", ContentStatus::empty}));
        QCOMPARE(choices.last(), (StatusChoice{"On Hold", ContentStatus::onHold}));
    }

    void moves() {
        QCOMPARE(movePickerForSection("Tales"),
                 (PagePickerTexts{"Move Section to Page", "Select the page to move \"Tales\" to:"}));
        QCOMPARE(movePickerForSections(1).prompt, QString("Select the page to move 1 section to:"));
        QCOMPARE(movePickerForSections(2), (PagePickerTexts{"Move Sections to Page", "Select the page to move 2 sections to:"}));
        QCOMPARE(sectionMovedNotice("Drafts"), QString("Section moved to \"Drafts\""));
        QCOMPARE(sectionsMovedNotice(1, "Drafts"), QString("Moved 1 section to \"Drafts\""));
        QCOMPARE(sectionsMovedNotice(2, "Drafts"), QString("Moved 2 sections to \"Drafts\""));
        QCOMPARE(moveRowLabel("Tales", true), QString("Tales (current)"));
        QVERIFY(!moveEnabled("s", "s"));
        // An empty first id is refused just like one equal to the second, so a move needs a target
        // that is set and different.
        QVERIFY(!moveEnabled("", "s"));
        QVERIFY(moveEnabled("t", "s"));
    }

    void pages() {
        QCOMPARE(pageCreatedNotice("Drafts"), QString("Page \"Drafts\" created"));
        QCOMPARE(pageMenuEntries(kDefaultPageId).size(), 2);
        QCOMPARE(pageMenuEntries("p").last(), (MenuEntry{"delete", "Delete Page", true}));
        // The arguments are title, sections and books. One section is enough to offer the choice,
        // and the message then leaves out the 4 books.
        const DeletePageTexts choice = deletePageTexts("X", 1, 4);
        QVERIFY(choice.choice);
        QCOMPARE(choice.title, QString("Delete Page \"X\"?"));
        QCOMPARE(choice.message, QString("This page has 1 section.\n\nWhat would you like to do?"));
        // The second string of each button is the answer HubPageService::deletePage takes, so a
        // change here must be made there too. "cancel" leaves the page alone.
        QCOMPARE(choice.buttons, (QList<ChoiceButton>{{"Cancel", "cancel"},
                                                      {"Delete Everything", "delete_all"},
                                                      {"Move Books Only", "move_books_only"},
                                                      {"Move Sections + Books", "move_sections_and_books"}}));
        QCOMPARE(deletePageTexts("X", 2, 0).message, QString("This page has 2 sections.\n\nWhat would you like to do?"));
        // Without sections there is nothing to move section by section, so a plain confirmation
        // replaces the choice. Its Delete button still answers "delete_all".
        const DeletePageTexts plain = deletePageTexts("X", 0, 3);
        QVERIFY(!plain.choice);
        QCOMPARE(plain.message, QString("Are you sure you want to delete this page?\n\nIts 3 books will be removed "
                                        "from Content Hub. (Does not touch your files.)"));
        QCOMPARE(plain.buttons.last(), (ChoiceButton{"Delete", "delete_all"}));
        // With no books either, the whole second paragraph is dropped, so the text never speaks of
        // 0 books.
        QCOMPARE(deletePageTexts("X", 0, 0).message, QString("Are you sure you want to delete this page?"));
    }
};

QTEST_GUILESS_MAIN(SectionTextsTest)
#include "tst_section_texts.moc"
