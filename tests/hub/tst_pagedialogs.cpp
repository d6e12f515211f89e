// The page menu and the page dialogs driven offscreen over a real library:
// the actions sheet, creating and renaming a page, the delete-page choice
// dialog and its three modes, and the refusals the deletion gives.
#include "HubDialogRig.h"
#include "hub/pages/PageMenuFlow.h"
#include "hub/pages/PageNameDialog.h"
#include "ui/Theme.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/ListEntry.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace penmark;
using namespace penmark::hub;
using namespace penmark::test;

namespace {

// Titles come in the order of the widget tree, so comparing with a list checks the order of the
// entries too.
QStringList entryTitles() {
    QStringList out;
    for (auto* e : presented()->findChildren<ui::ListEntry*>()) out << e->title();
    return out;
}

void chooseEntry(const QString& title) {
    // Leaves the loop with the click: the choice can close the sheet, and the remaining pointers
    // in the list may not outlive it.
    for (auto* e : presented()->findChildren<ui::ListEntry*>())
        if (e->title() == title) return e->click();
    // Marks the test as failed but returns only from this helper, so the calling test goes on to
    // its next check.
    QFAIL(qPrintable("no entry " + title));
}

// Returns a copy from the loaded state, which later changes don't touch. An unknown id gives a
// default-constructed model.
HubPageModel pageOf(HubDialogRig& rig, const QString& id) {
    for (const HubPageModel& p : rig.pages().pages)
        if (p.id == id) return p;
    return {};
}

// Reads the first column straight from the database, past the container, and so shows what was
// stored rather than what the state holds.
QStringList column(HubDialogRig& rig, const QString& sql) {
    QStringList out;
    for (const SqlRow& r : rig.lib.db().query(sql)) out << sqlValueToText(r.at(0));
    return out;
}

QStringList buttonTexts() {
    QStringList out;
    // Picks the choice buttons by the start of their object names, so other buttons in the dialog
    // don't enter the comparison.
    for (QAbstractButton* b : presented()->findChildren<QAbstractButton*>())
        if (b->objectName().startsWith("delete_page_")) out << b->text();
    return out;
}

// Pixels of a rendered widget close to a colour (anti-aliased glyph edges
// blend into the background, their cores do not).
int redPixels(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // All three channels have to be within 23 of the wanted colour: for a channel of 200,
            // the values 177 to 223 count.
            if (qAbs(c.red() - color.red()) < 24 && qAbs(c.green() - color.green()) < 24 &&
                qAbs(c.blue() - color.blue()) < 24)
                ++n;
        }
    return n;
}

} // namespace

class PageDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Set once for the whole class, as no test here changes the theme.
    void initTestCase() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    void sheetCreateAndRename() {
        HubDialogRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.start();

        // "Main" offers no "Delete Page".
        showPageMenu(rig.screen(), *rig.c, pageOf(rig, kDefaultPageId));
        QTRY_VERIFY(presented());
        QVERIFY(ui::AdaptiveDialogPresenter::currentIsSheet());
        QCOMPARE(entryTitles(), QStringList({"Create New Page", "Rename Page"}));
        chooseEntry("Create New Page");
        QTRY_COMPARE(presentedTitle(), QString("Create New Page"));
        auto* field = presented()->findChild<QLineEdit*>("page_name_field");
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->placeholderText(), QString("Enter page name"));
        QCOMPARE(presented()->findChild<QLabel*>("page_name_label")->text(), QString("Page Name"));
        // The field has to take the focus by itself, so that a name can be typed without clicking
        // into it first.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // A blank name keeps the dialog open.
        field->setText("   ");
        presentedButton("Create")->click();
        QCOMPARE(presentedTitle(), QString("Create New Page"));
        // Return is a second way to confirm, so the blank name has to be refused here as well as
        // on the button.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(presentedTitle(), QString("Create New Page"));
        // The spaces around the name are dropped: both the notice and the stored title say
        // "Drafts".
        field->setText("  Drafts ");
        presentedButton("Create")->click();
        QTRY_VERIFY(!presented());
        QCOMPARE(rig.recorded.messages(), QStringList{"Page \"Drafts\" created"});
        // Its dot comes last; the current page stays.
        QCOMPARE(rig.pages().pages.size(), 2);
        QCOMPARE(rig.pages().pages.last().title, QString("Drafts"));
        QCOMPARE(rig.pages().currentPageId, kDefaultPageId);
        // A copy from before the rename. It keeps the title "Drafts", and later steps use it to
        // open the sheet and to find the page by its id.
        const HubPageModel drafts = rig.pages().pages.last();

        // The sheet of another page ends in the destructive "Delete Page".
        showPageMenu(rig.screen(), *rig.c, drafts);
        QTRY_VERIFY(presented());
        QCOMPARE(entryTitles(), QStringList({"Create New Page", "Rename Page", "Delete Page"}));
        chooseEntry("Rename Page");
        QTRY_COMPARE(presentedTitle(), QString("Rename Page"));
        field = presented()->findChild<QLineEdit*>("page_name_field");
        QCOMPARE(field->text(), QString("Drafts"));
        field->setText(" Ideas ");
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!presented());
        QCOMPARE(rig.recorded.messages().last(), QString("Page renamed to \"Ideas\""));

        // Dismissing the sheet runs nothing.
        showPageMenu(rig.screen(), *rig.c, drafts);
        QTRY_VERIFY(presented());
        QTest::keyClick(presented(), Qt::Key_Escape);
        QTRY_VERIFY(!presented());

        rig.restart();
        // The title now comes from the reopened library, so the rename was stored and not just
        // shown.
        QCOMPARE(pageOf(rig, drafts.id).title, QString("Ideas"));
    }

    void deleteRefusals() {
        HubDialogRig rig;
        rig.lib.page(kDefaultPageId, 0);
        // The section is what brings up the dialog with "Delete Everything"; a page without
        // sections gets only the plain "Delete".
        rig.lib.section("m", "mine", 0);
        rig.start();
        deletePageFlow(rig.screen(), *rig.c, pageOf(rig, kDefaultPageId));
        QTRY_VERIFY(presented());
        presentedButton("Delete Everything")->click();
        QTRY_COMPARE(rig.recorded.messages(), QStringList{"Failed to delete page: Cannot delete the last page"});

        // With one page, being the last is the reason given, although it is the default page too.
        // A second page takes that reason away and lets the other refusal show. It is written
        // straight into the library, so the restart is needed to load it.
        rig.lib.page("p2", 1);
        rig.restart();
        // The recorder lives on through restart(), and the comparison below expects a list with
        // just the new message.
        rig.recorded.notices.clear();
        deletePageFlow(rig.screen(), *rig.c, pageOf(rig, kDefaultPageId));
        QTRY_VERIFY(presented());
        presentedButton("Delete Everything")->click();
        QTRY_COMPARE(rig.recorded.messages(), QStringList{"Failed to delete page: Cannot delete the default page"});
        QCOMPARE(rig.lib.count("SELECT COUNT(*) FROM hub_pages"), 2);
    }

    void plainConfirmationForAPageWithoutSections() {
        HubDialogRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.page("x", 1);
        rig.lib.book("b1");
        // The book sits in the page's ungrouped group, which doesn't count as a section. The
        // dialog therefore asks the plain question and names the one book.
        rig.lib.link(ungroupedSectionId("x"), "b1", 0);
        rig.start();
        deletePageFlow(rig.screen(), *rig.c, pageOf(rig, "x"));
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Delete Page \"x\"?"));
        QCOMPARE(presented()->findChild<QLabel*>("delete_page_message")->text(),
                 QString("Are you sure you want to delete this page?\n\nIts 1 book will be removed from Content Hub. "
                         "(Does not touch your files.)"));
        QCOMPARE(buttonTexts(), QStringList({"Cancel", "Delete"}));
        presentedButton("Delete")->click();
        QTRY_COMPARE(rig.recorded.messages(), QStringList{"Page \"x\" deleted"});
        // "b1" was listed on this page alone, so its row goes with the page.
        QCOMPARE(rig.rows(), 0);
    }

    void deleteModes_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("rowsLeft");
        QTest::addColumn<QString>("sectionPage");
        QTest::addColumn<QStringList>("defaultUngrouped");
        // "xs" moves as it is and keeps its books, so only b5, which was in no section, lands in
        // the default page's ungrouped group.
        QTest::newRow("move sections and books")
            << "Move Sections + Books" << QStringList{"b1", "b2", "b3", "b4", "b5"} << kDefaultPageId
            << QStringList{"b5"};
        // "xs" is gone and its books go to the default page's ungrouped group, with one exception:
        // b3 already has a place in "m" on that page and isn't listed a second time.
        QTest::newRow("move books only") << "Move Books Only" << QStringList{"b1", "b2", "b3", "b4", "b5"} << QString()
                                         << QStringList{"b2", "b4", "b5"};
        // b2, b4 and b5 were on page X only and lose their rows. b3 was there too but survives, as
        // "m" still lists it.
        QTest::newRow("delete all") << "Delete Everything" << QStringList{"b1", "b3"} << QString() << QStringList{};
    }
    void deleteModes() {
        QFETCH(QString, button);
        QFETCH(QStringList, rowsLeft);
        QFETCH(QString, sectionPage);
        QFETCH(QStringList, defaultUngrouped);
        // Main holds "m" (b1, b3); page X holds "xs" (b2, b3, b4) and b5 in
        // its ungrouped group. b3 is listed on another page too.
        HubDialogRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.page("x", 1);
        // Gives the page a title that differs from its id, so the dialog and the notice can be
        // seen to use the title. It runs before start(), which loads it.
        rig.lib.db().execute("UPDATE hub_pages SET title = 'X' WHERE id = 'x'");
        rig.lib.section("m", "mine", 0);
        rig.lib.section("xs", "theirs", 0, "x");
        for (const char* id : {"b1", "b2", "b3", "b4", "b5"}) rig.lib.book(id);
        rig.lib.link("m", "b1", 0);
        rig.lib.link("m", "b3", 1);
        rig.lib.link("xs", "b2", 0);
        rig.lib.link("xs", "b3", 1);
        rig.lib.link("xs", "b4", 2);
        rig.lib.link(ungroupedSectionId("x"), "b5", 0);
        rig.start();

        deletePageFlow(rig.screen(), *rig.c, pageOf(rig, "x"));
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Delete Page \"X\"?"));
        QCOMPARE(presented()->findChild<QLabel*>("delete_page_message")->text(),
                 QString("This page has 1 section.\n\nWhat would you like to do?"));
        QCOMPARE(buttonTexts(),
                 QStringList({"Cancel", "Delete Everything", "Move Books Only", "Move Sections + Books"}));
        presentedButton(button)->click();
        QTRY_COMPARE(rig.recorded.messages(), QStringList{"Page \"X\" deleted"});

        // The checks below run on a reopened library, and the hub state is loaded from it again,
        // so they cover what the deletion stored.
        rig.restart();
        QCOMPARE(column(rig, "SELECT id FROM content_metadatas ORDER BY id"), rowsLeft);
        QCOMPARE(column(rig, "SELECT id FROM hub_pages ORDER BY order_index"), QStringList{kDefaultPageId});
        // An empty sectionPage means that the section's row is gone: the query then has no rows,
        // which is an empty list and not a list with an empty text.
        QCOMPARE(column(rig, "SELECT page_id FROM sections WHERE id = 'xs'"),
                 sectionPage.isEmpty() ? QStringList() : QStringList{sectionPage});
        QCOMPARE(column(rig, "SELECT content_id FROM section_items WHERE section_id = '" + kDefaultUngroupedId +
                                 "' ORDER BY content_id"),
                 defaultUngrouped);
        // The default page's own section must come through each of the three modes with its books
        // and their order unchanged.
        QCOMPARE(rig.hub().state().sectionOrder.value("m"), QStringList({"b1", "b3"}));
        QCOMPARE(bookMissingFromView(rig.lib.db(), rig.hub().state()), QString());
    }

    void choiceLooksAndCancel() {
        HubDialogRig rig;
        rig.lib.page(kDefaultPageId, 0);
        rig.lib.page("x", 1);
        // One section is enough to bring up the dialog with all four buttons, which the table
        // below goes through.
        rig.lib.section("xs", "theirs", 0, "x");
        rig.start();
        deletePageFlow(rig.screen(), *rig.c, pageOf(rig, "x"));
        QTRY_VERIFY(presented());

        // Only "Delete Everything" draws its label in the fixed destructive
        // red, and it stays a text button.
        const QColor red = QColor::fromRgba(ui::FixedColors::destructive);
        const struct {
            const char* text;
            const char* variant;
            bool red;
        } looks[] = {{"Cancel", "text", false},
                     {"Delete Everything", "text", true},
                     {"Move Books Only", "text", false},
                     {"Move Sections + Books", "filled", false}};
        for (const auto& look : looks) {
            QAbstractButton* b = presentedButton(look.text);
            QVERIFY2(b, look.text);
            QCOMPARE(b->property("variant").toString(), QString(look.variant));
            QCOMPARE(b->property("tone").toString(), look.red ? QString("destructive") : QString());
            // Compared as two truth values, so the test fails if the destructive button lacks the
            // red and also if one of the others has it.
            QCOMPARE(b->palette().color(QPalette::ButtonText) == red, look.red);
            // The palette only says which colour is meant. Rendering the button shows whether its
            // label is really painted in it, and that no red appears on the other three.
            QCOMPARE(redPixels(b->grab().toImage(), red) > 0, look.red);
        }

        presentedButton("Cancel")->click();
        QTRY_VERIFY(!presented());
        // Cancelling gives no notice at all, and the count below shows both pages still stored.
        QVERIFY(rig.recorded.notices.isEmpty());
        QCOMPARE(rig.lib.count("SELECT COUNT(*) FROM hub_pages"), 2);
    }
};

QTEST_MAIN(PageDialogsTest)
#include "tst_pagedialogs.moc"
