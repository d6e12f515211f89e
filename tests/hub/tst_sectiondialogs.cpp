// The section dialogs driven offscreen over a real library: deleting a
// section with or without its books (the delete progress dialog on the
// way), moving sections between pages, and the section status.
#include "HubDialogRig.h"
#include "app/hub/HubPageService.h"
#include "hub/SectionStatusDialog.h"
#include "hub/sections/DeleteProgressDialog.h"
#include "hub/sections/SectionFlows.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/ListEntry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace penmark;
using namespace penmark::hub;
using namespace penmark::test;

namespace {

// Five books in "s" on Main: b1 and b2 also in "t" on Main, b3 also in "u"
// on a second page; each with a document file on disk.
void fiveBookSection(HubDialogRig& rig, const QString& docs) {
    // Four books overlap nowhere by accident: b4 and b5 are the only ones held by "s" alone, so
    // deleting "s" with its books may remove just those two. The tests' numbers all follow from
    // these links.
    rig.lib.page(kDefaultPageId, 0);
    rig.lib.page("p2", 1);
    rig.lib.section("s", "my first BOOK", 0);
    rig.lib.section("t", "other", 1);
    rig.lib.section("u", "elsewhere", 0, "p2");
    for (int i = 1; i <= 5; ++i) {
        const QString id = "b" + QString::number(i);
        const QString path = docs + '/' + id + ".docx";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("words");
        f.close();
        rig.lib.book(id, path);
        // The position runs from 1 to 5 in the order of the ids, so the order within "s" is known.
        rig.lib.link("s", id, i);
    }
    rig.lib.link("t", "b1", 0);
    rig.lib.link("t", "b2", 1);
    rig.lib.link("u", "b3", 0);
}

// Reads the dialog now open, so one must be presented. Titles come in the order of the child
// widgets, which the tests compare exactly.
QStringList entryTitles() {
    QStringList out;
    for (auto* e : presented()->findChildren<ui::ListEntry*>()) out << e->title();
    return out;
}

// Gives null when no entry has the title. Callers click the result directly, so they first check
// that the entry is listed.
ui::ListEntry* entryTitled(const QString& title) {
    for (auto* e : presented()->findChildren<ui::ListEntry*>())
        if (e->title() == title) return e;
    return nullptr;
}

// Counts the paint events of one widget. It returns false from the filter, so the widget still
// gets each event and really paints.
struct PaintCounter : QObject {
    int count = 0;
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
};

} // namespace

// Each flow is started as the hub screen would start it, then answered by clicking the presented
// dialog. Questions and messages go to the rig's recorder instead of the screen, so a test reads
// them from there and sets the answer beforehand.
class SectionDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Applied once, before the first dialog is built, so that they are all made under the same
    // theme and scale.
    void initTestCase() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    // The rows differ in the fate of b4 and b5. With the books, those two rows go and b1 to b3
    // stay, being linked to "t" or "u" as well. Without them, all five rows stay and b4 and b5,
    // left with no section, become ungrouped.
    void deleteSection_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("rowsLeft");
        QTest::addColumn<QStringList>("ungrouped");
        QTest::newRow("section and books") << "Delete Section + Books" << QStringList{"b1", "b2", "b3"} << QStringList{};
        QTest::newRow("section only") << "Delete Section Only" << QStringList{"b1", "b2", "b3", "b4", "b5"}
                                      << QStringList{"b4", "b5"};
    }
    void deleteSection() {
        QFETCH(QString, button);
        QFETCH(QStringList, rowsLeft);
        QFETCH(QStringList, ungrouped);
        HubDialogRig rig;
        QTemporaryDir docs;
        fiveBookSection(rig, docs.path());
        rig.start();

        // Empty until the flow has answered, so "not finished yet" can be told from an answer of
        // false.
        std::optional<bool> deleted;
        deleteSectionsFlow(rig.screen(), *rig.c, {"s"}, [&](bool d) { deleted = d; });
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Delete section?"));
        // The body counts every book linked to the section, five, while the question that follows
        // counts only the two that would be removed.
        QCOMPARE(presented()->findChild<QLabel*>("delete_section_body")->text(), QString("This section contains 5 books."));
        presentedButton(button)->click();

        const bool withBooks = button == "Delete Section + Books";
        if (withBooks) {
            // Checked without a wait: the second question is asked and answered inside the click
            // itself.
            QCOMPARE(rig.recorded.questions.size(), 1);
            QCOMPARE(rig.recorded.questions[0].title, QString("Are you sure?"));
            QCOMPARE(rig.recorded.questions[0].message,
                     QString("This will PERMANENTLY delete this section and remove 2 books from your Content "
                             "Hub.\n\nThis cannot be undone!"));
            // The progress dialog is up before the deletion starts, and
            // neither Escape nor a click beside it closes it.
            QVERIFY(presented());
            QCOMPARE(presentedTitle(), QString("Deleting items..."));
            auto* view = presented()->findChild<DeleteProgressView*>();
            QVERIFY(view);
            // Starts with the line already shown, as the signal tells only of later changes. The
            // list is thus never empty when first() is read.
            QStringList lines{view->line()};
            QObject::connect(view, &DeleteProgressView::progressChanged, [&](const QString& l) { lines << l; });
            QTest::keyClick(presented(), Qt::Key_Escape);
            QTest::mouseClick(presented(), Qt::LeftButton, {}, QPoint(4, 4));
            // The same view must still be there; a dialog closed and opened again would not do.
            QVERIFY(presented() && presented()->findChild<DeleteProgressView*>() == view);
            QTRY_VERIFY(deleted.has_value());
            // No wait here: the dialog must be gone by the time the callback brings the answer.
            QVERIFY(!presented());
            // The total is the two books that go, not the five in the section, so a line such as
            // "0% complete (0/2)" matches.
            QVERIFY2(QRegularExpression("^\\d+% complete \\(\\d/2\\)$").match(lines.first()).hasMatch(),
                     qPrintable(lines.join(" | ")));
            QCOMPARE(lines.last(), QString("Finalizing (2/2)"));
        } else {
            QVERIFY(rig.recorded.questions.isEmpty());
            QTRY_VERIFY(deleted.has_value());
        }
        QCOMPARE(*deleted, true);

        // The hub is checked after a restart, so that the checks rest on what the library holds
        // and not on state the flow left in memory.
        rig.restart();
        QStringList left;
        for (const SqlRow& r : rig.lib.db().query("SELECT id FROM content_metadatas ORDER BY id"))
            left << sqlValueToText(r.at(0));
        QCOMPARE(left, rowsLeft);
        QVERIFY(!rig.hub().state().orderedSections.contains("s"));
        QCOMPARE(rig.hub().state().sectionOrder.value(kDefaultUngroupedId), ungrouped);
        // The other sections keep their books in their old order, whichever button was pressed.
        QCOMPARE(rig.hub().state().sectionOrder.value("t"), QStringList({"b1", "b2"}));
        QCOMPARE(rig.hub().state().sectionOrder.value("u"), QStringList({"b3"}));
        // Deleting from the hub leaves the documents on disk: five files remain in both rows.
        QCOMPARE(QDir(docs.path()).entryList(QDir::Files).size(), 5);
    }

    void refusalsAndCancel() {
        HubDialogRig rig;
        QTemporaryDir docs;
        fiveBookSection(rig, docs.path());
        rig.start();
        // The ungrouped section is refused before any dialog is shown, so the message is there as
        // soon as the call returns.
        deleteSectionsFlow(rig.screen(), *rig.c, {kDefaultUngroupedId});
        QVERIFY(!presented());
        QCOMPARE(rig.recorded.messages(), QStringList{"Ungrouped sections cannot be deleted."});

        // "Are you sure?" answered no deletes nothing.
        rig.recorded.answer = false;
        std::optional<bool> deleted;
        deleteSectionsFlow(rig.screen(), *rig.c, {"s"}, [&](bool d) { deleted = d; });
        QTRY_VERIFY(presented());
        presentedButton("Delete Section + Books")->click();
        // A refusal is reported as false; the callback is not simply left out, so a caller can
        // rely on hearing back.
        QTRY_COMPARE(deleted, std::optional(false));
        QVERIFY(!presented());
        QCOMPARE(rig.rows(), 5);
        QVERIFY(rig.hub().state().orderedSections.contains("s"));
    }

    void progressCreepsWithoutReports() {
        QWidget host;
        // The view is a child of host and both are on the stack. Declared second, it is destroyed
        // first and leaves its parent; the other way round, host would delete it as its child.
        DeleteProgressView view(50, &host);
        host.show();
        // A window that is not exposed gets no paint events, and the count below would stay at
        // zero.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The line paints within the report, like the bar: the deletion's
        // last turn gives the event loop no chance before the commit.
        PaintCounter painted(view.findChild<QLabel*>("delete_progress_line"));
        QCOMPARE(view.line(), QString("0% complete (0/50)"));
        // 20 of 50 is 40 %, and a determinate bar.
        view.report(20, 50);
        QCOMPARE(view.line(), QString("40% complete (20/50)"));
        QVERIFY(!view.isIndeterminate());
        // No report for 700 ms: the 250 ms timer creeps the bar on by 1 %.
        QTRY_COMPARE_WITH_TIMEOUT(view.line(), QString("41% complete (20/50)"), 2000);
        // Nothing turns the event loop between here and the comparison, so a higher count proves
        // that report() itself painted the line.
        const int paintsBefore = painted.count;
        // Reaching the total swaps the percentage for "Finalizing" and makes the bar
        // indeterminate, as the commit still to come has no measure.
        view.report(50, 50);
        QCOMPARE(view.line(), QString("Finalizing (50/50)"));
        QVERIFY(view.isIndeterminate());
        QVERIFY(painted.count > paintsBefore);
        // A late, lower report changes the count to 49 but does not bring the percentage back:
        // finalizing is not left again.
        view.report(49, 50);
        QCOMPARE(view.line(), QString("Finalizing (49/50)"));
    }

    // The operation's future is held by the test through a promise, so the dialog can be seen at
    // work before the failure is let loose.
    void progressDialogClosesOnFailure() {
        QWidget window;
        window.resize(1280, 800);
        window.show();
        QPromise<qint64> failing;
        failing.start();
        // The sink is called before the operation has even returned its future, and that early
        // report must still reach the view: 1 of 3 shows as 33 %.
        QFuture<qint64> result = runWithDeleteProgress(&window, 3, [&](DeleteProgressSink sink) {
            sink(1, 3);
            return failing.future();
        });
        QTRY_COMPARE(presented()->findChild<DeleteProgressView*>()->line(), QString("33% complete (1/3)"));
        // The exception has to be set before finish(), since a finished promise takes no more
        // results.
        failing.setException(std::make_exception_ptr(PenmarkError("broken")));
        failing.finish();
        QTRY_VERIFY(result.isFinished());
        // The dialog must close on failure too, and before the outer future finishes, or the
        // window would stay blocked.
        QVERIFY(!presented());
        // The error is passed on: result() throws what the operation's future held.
        QVERIFY_THROWS_EXCEPTION(PenmarkError, result.result());
    }

    void moveSectionToPage() {
        HubDialogRig rig;
        QTemporaryDir docs;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "my first BOOK", 0);
        rig.lib.section("t", "other", 1);
        rig.start();

        // Main is the only page yet, so there is nowhere to move to. Each of the three calls is
        // refused with a message of its own and opens no dialog.
        moveSectionToPageFlow(rig.screen(), *rig.c, "s");
        QVERIFY(!presented());
        moveSectionsToPageFlow(rig.screen(), *rig.c, {"s", "t"});
        moveSectionsToPageFlow(rig.screen(), *rig.c, {kDefaultUngroupedId});
        QVERIFY(!presented());
        QCOMPARE(rig.recorded.messages(), QStringList({"No other pages available. Create another page first.",
                                                      "Create another page first to move sections.",
                                                      "Ungrouped sections cannot be moved between pages."}));
        rig.recorded.notices.clear();

        // createPage() gives the id of the new page. Entries and messages show the title, but the
        // mapping and the table are compared with this id.
        const QString drafts = HubPageService::of(*rig.c).createPage("Drafts");
        moveSectionToPageFlow(rig.screen(), *rig.c, "s");
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Move Section to Page"));
        // The stored title "my first BOOK" is shown in title case.
        QCOMPARE(presented()->findChild<QLabel*>("page_picker_prompt")->text(),
                 QString("Select the page to move \"My First Book\" to:"));
        // The picker for one section leaves out the page the section is on, here Main.
        QCOMPARE(entryTitles(), QStringList{"Drafts"});
        entryTitled("Drafts")->click();
        QTRY_COMPARE(rig.recorded.messages(), QStringList{"Section moved to \"Drafts\""});
        QCOMPARE(rig.hub().state().sectionPageMapping.value("s"), drafts);

        // The bulk picker offers every page.
        rig.lib.section("v", "third", 2);
        rig.restart();
        rig.recorded.notices.clear();
        std::optional<bool> moved;
        // Three ids go in, but the ungrouped section cannot be moved and is dropped without a
        // message. The prompt and the closing message therefore speak of 2 sections.
        moveSectionsToPageFlow(rig.screen(), *rig.c, {"t", kDefaultUngroupedId, "v"}, [&](bool m) { moved = m; });
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Move Sections to Page"));
        QCOMPARE(presented()->findChild<QLabel*>("page_picker_prompt")->text(),
                 QString("Select the page to move 2 sections to:"));
        QCOMPARE(entryTitles(), QStringList({"Main", "Drafts"}));
        entryTitled("Drafts")->click();
        QTRY_COMPARE(moved, std::optional(true));
        QCOMPARE(rig.recorded.messages(), QStringList{"Moved 2 sections to \"Drafts\""});

        rig.restart();
        // "s" was moved earlier, on its own; it is checked here with the others to show that its
        // move was stored as well.
        for (const char* id : {"s", "t", "v"})
            QCOMPARE(rig.hub().state().sectionPageMapping.value(id), drafts);

        // Cancel moves nothing.
        moveSectionToPageFlow(rig.screen(), *rig.c, "s");
        QTRY_VERIFY(presented());
        // "s" is on Drafts now, so Main is the page on offer.
        QCOMPARE(entryTitles(), QStringList{"Main"});
        presentedButton("Cancel")->click();
        QTRY_VERIFY(!presented());
        // Read from the table, to show that nothing was written either.
        QCOMPARE(rig.lib.text("SELECT page_id FROM sections WHERE id = 's'"), drafts);
    }

    void statusDialogSavesTheSectionStatus() {
        HubDialogRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.section("s", "drafts", 0);
        // "active" is not one of the offered statuses, so the dialog must open on "No Status" and
        // not on an empty choice.
        rig.lib.db().execute("UPDATE sections SET status = 'active' WHERE id = 's'");
        rig.start();
        changeSectionStatusFlow(rig.screen(), rig.hub(), "s", rig.hub().state().sectionStatuses.value("s"));
        QTRY_VERIFY(presented());
        auto* choice = presented()->findChild<SectionStatusChoice*>();
        QCOMPARE(choice->choices()->currentText(), QString("No Status"));
        // Found by its label; what is stored is the key, "editing" in lower case.
        choice->choices()->setCurrentIndex(choice->choices()->findText("Editing"));
        presentedButton("Save")->click();
        QTRY_COMPARE(rig.lib.text("SELECT status FROM sections WHERE id = 's'"), QString("editing"));
        rig.restart();
        // Loaded again from the library, the key comes back unchanged.
        QCOMPARE(rig.hub().state().sectionStatuses.value("s"), std::optional<QString>("editing"));
    }
};

QTEST_MAIN(SectionDialogsTest)
#include "tst_sectiondialogs.moc"
