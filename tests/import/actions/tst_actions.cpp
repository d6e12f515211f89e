// The Actions button's sheet, the import choice sheet and the writer's new
// sections, over a real library file.
#include "KeyboardReach.h"
#include "Presented.h"
#include "SnackBarRecorder.h"
#include "TestSupport.h"

#include "app/hub/HubProviders.h"
#include "app/import/ImportProviders.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/hub/HubIds.h"
#include "data/log/Log.h"
#include "import/ImportPages.h"
#include "import/actions/LibraryActions.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::import;

namespace {

// Finds an entry of the open sheet by its object name. Gives null when nothing is presented or the
// sheet lacks the entry, so it also serves to wait for one.
QWidget* entry(const QString& action) {
    QWidget* p = presented();
    return p ? p->findChild<QWidget*>("library_action_" + action) : nullptr;
}

// The list follows the order written here, not the order on the sheet. Comparing it shows which
// entries exist, and says nothing of how they are arranged.
QStringList entriesShown() {
    QStringList out;
    for (const QString& a : {kCreateSectionAction, kImportDocumentsAction, kImportFolderAction, kCheckForChangesAction})
        if (entry(a)) out << a;
    return out;
}

// Sends a real mouse click to the middle of the entry, so that a greyed entry can be seen to
// ignore it.
void clickEntry(const QString& action) {
    QWidget* e = entry(action);
    QVERIFY(e);
    QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
}

// Section titles in the order the hub shows them, so that positions can be compared.
QStringList titles(const ContentHubState& s) {
    QStringList out;
    for (const QString& id : s.orderedSections) out << s.sectionTitles.value(id);
    return out;
}

} // namespace

// Every test gets a data root, database, container and window of its own. A test that wants to see
// what was stored, or has written rows behind the hub's back, calls close() and open() in the
// middle, which loads the same library afresh.
class ActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The data root must exist before open(), which initializes the database in it.
    void init() {
        m_root = std::make_unique<TempDataRoot>();
        open();
    }
    // The database and the logger are closed first, so that neither still has a file open in the
    // folder when it is removed.
    void cleanup() {
        close();
        closeLogger();
        m_root.reset();
    }

    void withoutBooksCheckForChangesIsGreyedAndIgnoresClicks() {
        // The window owns the button, and close() destroys the window before the container the
        // button refers to.
        ActionsButton* button = new ActionsButton(*m_container, [] { return true; }, m_window.get());
        QCOMPARE(button->toolTip(), QStringLiteral("Actions"));
        button->click();
        QTRY_VERIFY(presented());
        QVERIFY(presentedIsSheet());
        QCOMPARE(entriesShown(), (QStringList{kCreateSectionAction, kImportDocumentsAction, kImportFolderAction,
                                              kCheckForChangesAction}));
        QWidget* check = entry(kCheckForChangesAction);
        // The greyed state is read from the entry's own property, since the entry still takes the
        // click and has a tooltip to show.
        QVERIFY(!check->property("entryEnabled").toBool());
        QCOMPARE(check->toolTip(), QStringLiteral("Add books to your library to enable this option"));
        QCOMPARE(check->findChild<QLabel*>("library_action_subtitle")->text(),
                 QStringLiteral("Add books to your library to enable this"));
        // An entry closes the sheet within its own click: the sheet stays open.
        clickEntry(kCheckForChangesAction);
        QVERIFY(presented());

        // Closing it with no choice runs nothing.
        QTest::keyClick(presented(), Qt::Key_Escape);
        QTRY_VERIFY(!presented());
    }

    // Space and Return are both tried, because either must work as a click on a focused entry.
    void theSheetsEntriesAnswerTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void theSheetsEntriesAnswerTheKeyboard() {
        QFETCH(int, key);
        // Keyboard focus is given only within an active window.
        QVERIFY(test::activate(m_window.get()));
        std::optional<QString> chosen;
        // Kept apart from the choice, because a sheet closed with no choice also answers, with an
        // empty one.
        bool answered = false;
        // Called with these arguments, the sheet offers Create Section and greys out Check for
        // Changes.
        openLibraryActionsSheet(m_window.get(), false, true, [&](const std::optional<QString>& action) {
            answered = true;
            chosen = action;
        });
        QTRY_VERIFY(presented());
        // The tab chain belongs to the whole window, so it is taken from there and not from the
        // sheet.
        const QList<QWidget*> chain = test::tabChain(presented()->window());
        for (const QString& a : {kCreateSectionAction, kImportDocumentsAction, kImportFolderAction}) {
            // An entry that is missing altogether fails here too: the lookup gives null, which the
            // chain does not hold.
            QVERIFY2(chain.contains(entry(a)), qPrintable(a));
            QVERIFY(!test::accessibleName(entry(a)).isEmpty());
        }
        QCOMPARE(test::accessibleName(entry(kImportFolderAction)), QStringLiteral("Import Folder"));
        // Greyed out, it is passed by.
        QVERIFY(!chain.contains(entry(kCheckForChangesAction)));
        QWidget* folder = entry(kImportFolderAction);
        folder->setFocus(Qt::TabFocusReason);
        QTest::keyClick(folder, Qt::Key(key));
        QTRY_VERIFY(answered);
        // The sheet answers with the action's id, not its label.
        QCOMPARE(chosen, std::optional<QString>(kImportFolderAction));
        QTRY_VERIFY(!presented());
    }

    void theImportChoiceSheetHasOnlyTheImports() {
        // One book linked to one section is enough to enable Check for Changes. The rows bypass
        // the hub, which has already loaded, so the library is closed and opened again below.
        AppDatabase::instance().execute(
            "INSERT INTO content_metadatas (id, title, doc_path, status, added_at) VALUES ('b', 'B', '/b.md', 'empty', 0)");
        AppDatabase::instance().execute("INSERT INTO sections (id, title, page_id, order_index, created_at) "
                                        "VALUES ('s', 'Shelf', 'default-page', 0, 0)");
        AppDatabase::instance().execute(
            "INSERT INTO section_items (section_id, content_id, position, added_at) VALUES ('s', 'b', 0, 0)");
        close();
        open();
        // The flow is reached through its provider, as bound in open(), and not by calling the
        // sheet directly.
        m_container->read(state::importFlowProvider).action()(m_window.get(), *m_container, [] { return true; });
        QTRY_VERIFY(presented());
        // Create Section is missing here; the other sheet has it.
        QCOMPARE(entriesShown(), (QStringList{kImportDocumentsAction, kImportFolderAction, kCheckForChangesAction}));
        QWidget* check = entry(kCheckForChangesAction);
        QVERIFY(check->property("entryEnabled").toBool());
        QCOMPARE(check->findChild<QLabel*>("library_action_subtitle")->text(),
                 QStringLiteral("Scan a folder and only import new files"));
        QTest::keyClick(presented(), Qt::Key_Escape);
        QTRY_VERIFY(!presented());
    }

    void aCreatedSectionIsWrittenAndStandsBeforeUngrouped() {
        // Made before the flow starts, so that it is there when the message is shown.
        SnackBarRecorder bars;
        showLibraryActions(m_window.get(), *m_container, [] { return true; });
        QTRY_VERIFY(entry(kCreateSectionAction));
        clickEntry(kCreateSectionAction);
        // Waits for the title and not just for something presented, since the sheet itself is
        // still presented until the dialog takes its place.
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Create New Section"));
        auto* field = presented()->findChild<QLineEdit*>("section_name_field");
        // The name can be typed at once, with no click on the field.
        QVERIFY(field->hasFocus());
        QCOMPARE(field->placeholderText(), QStringLiteral("Enter section name"));
        // A click beside the dialog does not close it; a blank name does nothing.
        QTest::mouseClick(presented(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(presented());
        QTest::keyClicks(field, "   ");
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(presented());
        // The spaces around the name are cut off: the message and the section both say "Notes".
        field->setText("  Notes  ");
        presentedButton("Create")->click();
        QTRY_VERIFY(!presented());
        QCOMPARE(bars.texts(), QStringList{"Section \"Notes\" created"});
        const QStringList shown = titles(m_container->read(state::contentHubProvider).state());
        // The new section stands directly before "Ungrouped": with "Notes" at 0 and "Ungrouped" at
        // 1, both sides are 1.
        QCOMPARE(shown.indexOf("Notes") + 1, shown.indexOf("Ungrouped"));

        // The same title again adds nothing and says nothing.
        createSectionFlow(m_window.get(), *m_container, [] { return true; });
        QTRY_VERIFY(presented());
        presented()->findChild<QLineEdit*>("section_name_field")->setText("Notes");
        presentedButton("Create")->click();
        QTRY_VERIFY(!presented());
        // Still the one message from the first time.
        QCOMPARE(bars.texts().size(), 1);

        close();
        open();
        const QStringList after = titles(m_container->read(state::contentHubProvider).state());
        // The count also makes the next check meaningful, as a missing title would have index -1
        // and pass as smaller.
        QCOMPARE(after.count("Notes"), 1);
        QVERIFY(after.indexOf("Notes") < after.indexOf("Ungrouped"));
    }

    void aSectionThatCannotBeWrittenIsTold() {
        SnackBarRecorder bars;
        // The trigger makes SQLite abort every insert into sections while reading still works. It
        // lives in this test's own database and goes with the data root.
        AppDatabase::instance().execute("CREATE TRIGGER refuse BEFORE INSERT ON sections "
                                        "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        createSectionFlow(m_window.get(), *m_container, [] { return true; });
        QTRY_VERIFY(presented());
        presented()->findChild<QLineEdit*>("section_name_field")->setText("Notes");
        presentedButton("Create")->click();
        QTRY_VERIFY(!presented());
        // The dialog closes on failure as well, and exactly one message tells of it.
        QCOMPARE(bars.texts().size(), 1);
        // Only the beginning is compared, as the rest comes from the error.
        QVERIFY(bars.texts().first().startsWith("Failed to create section: "));
        // The hub must not show a section that was never written.
        QVERIFY(!titles(m_container->read(state::contentHubProvider).state()).contains("Notes"));
    }

private:
    // Tells the sheet from a dialog; both are found by presented().
    static bool presentedIsSheet() { return ui::AdaptiveDialogPresenter::currentIsSheet(); }

    // Builds everything in order of need: the database, the container bound to it, then the
    // window. The first read of the hub starts its load, and the wait ends only when that is done,
    // so tests begin with a full state.
    void open() {
        AppDatabase& db = AppDatabase::initialize();
        m_container = std::make_unique<state::Container>(QList<state::Override>{
            state::overrideDatabase(db), overrideImportContext(), state::overrideImportFlow(&runImportChoiceSheet)});
        m_window = std::make_unique<QWidget>();
        m_window->resize(1280, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(m_container->read(state::contentHubProvider).loadStatus() ==
                    ContentHubNotifier::LoadStatus::loaded);
    }
    // Takes things down in the reverse order of open(): widgets refer to the container, and the
    // container to the database. The data root stays, so open() finds the same library again.
    void close() {
        m_window.reset();
        m_container.reset();
        AppDatabase::resetInstance();
    }

    // Declared first and so destroyed last, after the container and window that depend on it.
    std::unique_ptr<TempDataRoot> m_root;
    std::unique_ptr<state::Container> m_container;
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(ActionsTest)
#include "tst_actions.moc"
