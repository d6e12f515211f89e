// The move-to-section dialog and the bulk dialogs of a selection driven
// offscreen: their texts, what each answer gives, and, over a real
// library, the status and deletion they lead to.
#include "HubFixture.h"
#include "Presented.h"
#include "app/hub/ContentHubNotifier.h"
#include "import/dialogs/ChangeStatusDialog.h"
#include "import/dialogs/DeleteBooksDialog.h"
#include "import/dialogs/MoveToSectionDialog.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/ListEntry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::import;
using namespace penmark::test;

// Lets the optional map be a column of the test data. The macro has to stand outside any
// namespace, hence the full name.
Q_DECLARE_METATYPE(std::optional<penmark::TextMap>)

namespace {

// A shown window of fixed size for the dialogs to open over. It must outlive them, so each test
// declares it before asking.
struct Window {
    QWidget w;
    Window() {
        w.resize(1280, 800);
        w.show();
    }
};

// Finds a row by its section id, because the label changes with "(current)". Gives null if the
// section is not offered.
QRadioButton* row(const QString& sectionId) {
    for (QRadioButton* r : presented()->findChildren<QRadioButton*>("move_to_section_row"))
        if (r->property("sectionId").toString() == sectionId) return r;
    return nullptr;
}

// Titles of the open dialog's entries, in the order of the child widgets.
QStringList entryTitles() {
    QStringList out;
    for (auto* e : presented()->findChildren<ui::ListEntry*>()) out << e->title();
    return out;
}

const TextMap kTitles{{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}};

} // namespace

// The ask functions return at once and answer through a callback, so each test keeps the answer in
// a variable, presses a button and waits for it. Only the last test with a library changes any
// data.
class BulkDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }

    // An empty current id stands for a selection with no single section. The last two columns are
    // the page groups shown and the ids of those standing open.
    void moveToSection_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<std::optional<TextMap>>("mapping");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("expanded");
        // Without a mapping the list is flat; with one it is grouped by page.
        const std::optional<TextMap> flat;
        const std::optional<TextMap> grouped = TextMap{{"a", "p2"}, {"b", "default-page"}};
        // The current section moves to the front and is marked; the others keep the order they
        // were given in.
        QTest::newRow("flat, current first") << "b" << flat << QStringList{"Beta (current)", "Alpha", "Gamma"} << "b"
                                             << QStringList{} << QStringList{};
        QTest::newRow("no single section") << "" << flat << QStringList{"Alpha", "Beta", "Gamma"} << "a"
                                           << QStringList{} << QStringList{};
        // A current section that is not in the list counts for nothing: no row is marked and the
        // first one is preselected.
        QTest::newRow("current not offered") << "z" << flat << QStringList{"Alpha", "Beta", "Gamma"} << "a"
                                             << QStringList{} << QStringList{};
        // Groups in text order of their keys; a page without a title shows
        // its id; "c" has no page and joins "default-page", shut.
        QTest::newRow("grouped") << "a" << grouped << QStringList{"Beta", "Gamma", "Alpha (current)"} << "a"
                                 << QStringList{"Main", "p2"} << QStringList{"p2"};
        // "c" is preselected although its group is shut: having no page of its own, it opens none.
        QTest::newRow("grouped, current unpaged") << "c" << grouped << QStringList{"Beta", "Gamma (current)", "Alpha"}
                                                  << "c" << QStringList{"Main", "p2"} << QStringList{};
    }
    void moveToSection() {
        QFETCH(QString, current);
        QFETCH(std::optional<TextMap>, mapping);
        QFETCH(QStringList, labels);
        QFETCH(QString, selected);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, expanded);
        Window win;
        // The outer optional tells whether the callback has run, the inner one whether a section
        // was chosen.
        std::optional<std::optional<QString>> answer;
        askMoveToSection(&win.w, {{"a", "b", "c"}, current, {{"default-page", "Main"}}, mapping, kTitles},
                         [&](const std::optional<QString>& id) { answer = id; });
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Move selected to section"));
        auto* view = presented()->findChild<MoveToSectionView*>();
        QCOMPARE(view->rowLabels(), labels);
        QCOMPARE(view->selected(), std::optional(selected));
        // The radio button must agree with what the view reports as selected.
        QVERIFY(row(selected)->isChecked());
        QStringList shownGroups;
        for (QToolButton* g : view->groups()) shownGroups << g->text();
        QCOMPARE(shownGroups, groups);
        QStringList open(view->expandedPages().begin(), view->expandedPages().end());
        QCOMPARE(open, expanded);

        QAbstractButton* move = presentedButton("Move");
        // True for the rows whose current section is offered: "b", "a" and "c". For "" and "z" the
        // preselected "a" is a real move, and the button is enabled from the start.
        const bool inCurrent = selected == current;
        QCOMPARE(move->isEnabled(), !inCurrent);
        QCOMPARE(move->toolTip(), inCurrent ? QString("Already in this section") : QString());
        if (inCurrent) {
            // Another row enables it; the current row again disables it.
            view->setExpanded("default-page", true);
            // Any offered section but the current one: "a" when that is "b", else "b".
            const QString other = current == "b" ? "a" : "b";
            row(other)->click();
            QVERIFY(move->isEnabled());
            QCOMPARE(move->toolTip(), QString());
            row(current)->click();
            QVERIFY(!move->isEnabled());
            QCOMPARE(move->toolTip(), QString("Already in this section"));
            row(other)->click();
            // The answer below is compared with the row clicked last.
            selected = other;
        }
        move->click();
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, std::optional(selected));

        answer.reset();
        // Asked again to see Escape. The callback must still run, with an empty choice, so the
        // caller learns that nothing is to be moved.
        askMoveToSection(&win.w, {{"a", "b"}, current, {}, mapping, kTitles},
                         [&](const std::optional<QString>& id) { answer = id; });
        QTRY_VERIFY(presented());
        QTest::keyClick(presented(), Qt::Key_Escape);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, std::optional<QString>());
    }

    // The two rows cover the singular and plural of the title.
    void changeStatusDialog_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("one") << 1 << "Change Status (1 book)";
        QTest::newRow("two") << 2 << "Change Status (2 books)";
    }
    void changeStatusDialog() {
        QFETCH(int, count);
        QFETCH(QString, title);
        Window win;
        // A list and not a single value, so that a callback run twice would show in its size.
        QList<std::optional<ContentStatus>> answers;
        askChangeStatus(&win.w, count, [&](const std::optional<ContentStatus>& s) { answers << s; });
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), title);
        QCOMPARE(presented()->findChild<QLabel*>("change_status_prompt")->text(), QString("Select the new status:"));
        QCOMPARE(entryTitles(),
                 QStringList({"Clear Status", "Idea", "Drafting", "Editing", "Publishing", "Completed", "On Hold"}));
        presented()->findChild<ui::ListEntry*>("change_status_clear")->click();
        QTRY_COMPARE(answers.size(), 1);
        // Clearing is an answer of its own, ContentStatus::empty. It must not be mixed up with the
        // empty optional that Cancel gives below.
        QCOMPARE(answers[0], std::optional(ContentStatus::empty));
        askChangeStatus(&win.w, count, [&](const std::optional<ContentStatus>& s) { answers << s; });
        QTRY_VERIFY(presented());
        presentedButton("Cancel")->click();
        QTRY_COMPARE(answers.size(), 2);
        QCOMPARE(answers[1], std::optional<ContentStatus>());
    }

    void noStatusDialogForNoBooks() {
        Window win;
        std::optional<std::optional<ContentStatus>> answer;
        askChangeStatus(&win.w, 0, [&](const std::optional<ContentStatus>& s) { answer = s; });
        QVERIFY(!presented());
        // The answer still comes, with no status, so a caller waiting for it is not left hanging.
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, std::optional<ContentStatus>());
    }

    void deleteBooksDialogs() {
        Window win;
        // Three outcomes are kept apart: false for Cancel, true for Delete and no value for
        // Escape. They are compared together at the end, in the order they were asked.
        QList<std::optional<bool>> answers;
        askDeleteBooks(&win.w, 2, [&](const std::optional<bool>& a) { answers << a; });
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Delete Books"));
        QCOMPARE(presented()->findChild<QLabel*>("delete_books_message")->text(), QString("Delete 2 book(s)?"));
        presentedButton("Cancel")->click();
        QTRY_COMPARE(answers.size(), 1);
        askDeleteBooks(&win.w, 1, [&](const std::optional<bool>& a) { answers << a; });
        QTRY_VERIFY(presented());
        QCOMPARE(presented()->findChild<QLabel*>("delete_books_message")->text(), QString("Delete 1 book(s)?"));
        presentedButton("Delete")->click();
        QTRY_COMPARE(answers.size(), 2);
        askDeleteBooks(&win.w, 1, [&](const std::optional<bool>& a) { answers << a; });
        QTRY_VERIFY(presented());
        QTest::keyClick(presented(), Qt::Key_Escape);
        QTRY_COMPARE(answers.size(), 3);
        QCOMPARE(answers, (QList<std::optional<bool>>{false, true, std::nullopt}));
    }

    // The flow of the hub and the dialogs are joined here as callbacks: the hub counts the books
    // and asks, the dialog answers, and the hub writes.
    void selectionThroughTheDialogsOverALibrary() {
        HubLibrary lib;
        QTemporaryDir docs;
        lib.page(kDefaultPageId, 0);
        lib.section("s", "mine", 0);
        for (int i = 0; i < 3; ++i) {
            const QString id = "b" + QString::number(i);
            QFile f(docs.path() + '/' + id + ".md");
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The files are left empty, as only their presence is counted at the end.
            f.close();
            lib.book(id, f.fileName());
            lib.link("s", id, i);
        }
        ContentHubNotifier hub(lib.db());
        auto loaded = hub.load(true);
        // The load must be done before the flow starts, for the hub works on the books it has
        // loaded.
        QTRY_VERIFY(loaded.isFinished());
        Window win;

        // The question callback is handed the count and a function to answer with, which goes
        // straight to the dialog. The window it captures has to live until the future finishes.
        auto changed = hub.changeStatusFlow(
            [] { return true; },
            [&](int count, const ContentHubNotifier::StatusAnswer& answer) { askChangeStatus(&win.w, count, answer); },
            {"b0", "b1"});
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Change Status (2 books)"));
        for (auto* e : presented()->findChildren<ui::ListEntry*>())
            if (e->title() == "Editing") e->click();
        QTRY_VERIFY(changed.isFinished());
        // Two of the three books were named, so b2 keeps its status.
        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas WHERE status = 'editing'"), 2);

        std::optional<bool> confirmed;
        // This only asks; the deletion is a separate call made below, once the answer is yes.
        askConfirmDeleteBooks(&win.w, 1, [&](bool yes) { confirmed = yes; });
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QString("Delete 1 book?"));
        QCOMPARE(presented()->findChild<QLabel*>("delete_books_message")->text(),
                 QString("This removes the book link from Content Hub. (Does not touch your files.)"));
        presentedButton("Delete")->click();
        QTRY_COMPARE(confirmed, std::optional(true));
        hub.deleteContents({"b2"});
        // b2 is gone from the table, leaving 3 - 1 = 2 rows, while its file is among the three
        // still on disk.
        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas"), 2);
        QCOMPARE(QDir(docs.path()).entryList(QDir::Files).size(), 3);

        // No books: no question, and no.
        confirmed.reset();
        askConfirmDeleteBooks(&win.w, 0, [&](bool yes) { confirmed = yes; });
        QVERIFY(!presented());
        QTRY_COMPARE(confirmed, std::optional(false));
    }
};

QTEST_MAIN(BulkDialogsTest)
#include "tst_bulkdialogs.moc"
