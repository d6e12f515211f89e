/*
 * Checks the screen where files are reviewed before an import, together with the state and the
 * list model behind it. ImportReviewState holds the files, the enabled types, the checks, the
 * selection and the edited details; the screen, its list and its details panel show that state and
 * change it. Files are sorted, narrowed by type and grouped by category, and the checked ones end
 * up in the summary handed to the import. Some tests click through the widgets and read the state
 * back, others drive the state or the model without a screen. Tests that click on rows show the
 * screen first, because row rectangles need a finished layout.
 */
#include "import/details/BookDetailsPanel.h"
#include "import/filelist/ImportFileListModel.h"
#include "import/filelist/ImportFileListPanel.h"
#include "import/review/ImportReviewScreen.h"
#include "import/review/ImportReviewState.h"
#include "ui/ThemeManager.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

using namespace penmark;
using namespace penmark::import;

namespace {

QStringList chipTexts(const ImportReviewScreen& s) {
    QStringList out;
    for (QPushButton* chip : s.typeChips()) out << chip->text();
    return out;
}

// The bulk selection is compared as a set, so a test row may name its files in any order.
QSet<QString> setOf(const QStringList& l) { return QSet<QString>(l.cbegin(), l.cend()); }

// Files in two categories, so the shown order differs from the sorted one.
const QStringList kTwoFolders = {"/lib/apple/a1.md", "/lib/apple/a2.md", "/lib/Zebra/z1.md", "/lib/Zebra/z2.md",
                                 "/lib/Zebra/z3.md"};

} // namespace

class ReviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fileTypes_data();
    void fileTypes();
    void chipsNarrowTheListAndTheCount();
    void turningATypeOnChecksItsFilesAgain();
    void clicksSelect_data();
    void clicksSelect();
    void bulkEditsReachTheSelection();
    void rowTitlesDropDocumentEndings();
    void summaryCarriesTheChoices();
    void tagsAreTrimmedAndNotDoubled();
    void categoryCheckBoxAndCollapse();
    void shorterListSettlesTheCurrentFile();
    void progressRedrawsOnlyTheBottomBar();
    void progressFigureFitsFromTheStart();
    void modelPassesTheTester();
};

// The program's style sheet: the progress figure is semi-bold by it.
void ReviewTest::initTestCase() { ui::ThemeManager::instance().apply(ThemeMode::light, 1.0); }

void ReviewTest::fileTypes_data() {
    QTest::addColumn<QString>("path");
    // A missing type and an empty one look the same in this table, because the test turns "none"
    // into an empty string.
    QTest::addColumn<QString>("type"); // empty: none
    QTest::newRow("suffix") << "/a/b/c.md" << "md";
    QTest::newRow("upper case") << "/a/Chapter.DOCX" << "docx";
    // Only a dot in the last path component counts. Searching the whole path for the last dot
    // would give "2/notes" here.
    QTest::newRow("dotted folder, no suffix") << "/a/v1.2/notes" << "";
    QTest::newRow("dotted folder, suffix") << "/a/v1.2/notes.txt" << "txt";
    // A dot with nothing after it gives no type.
    QTest::newRow("ends with a dot") << "/a/draft." << "";
    // A backslash separates folders on every platform, so the dot in v1.2 is not taken for the
    // start of an ending.
    QTest::newRow("windows folder") << "C:\\v1.2\\notes" << "";
}

void ReviewTest::fileTypes() {
    QFETCH(QString, path);
    QFETCH(QString, type);
    QCOMPARE(importFileType(path).value_or(QString()), type);
}

void ReviewTest::chipsNarrowTheListAndTheCount() {
    // The files are passed out of order to show that the state sorts them. The one without an
    // ending gets no chip but still counts, which makes 4 books under two chips.
    ImportReviewScreen s({"/d/c.pdf", "/d/a.md", "/d/b.md", "/d/v1.2/notes"});
    QCOMPARE(chipTexts(s), (QStringList{".MD", ".PDF"}));
    QCOMPARE(s.importButton()->text(), QStringLiteral("Import 4 Books"));
    QCOMPARE(s.state()->files(), (QStringList{"/d/a.md", "/d/b.md", "/d/c.pdf", "/d/v1.2/notes"}));

    // Hiding the one PDF also takes it out of the import: 4 books become 3.
    s.typeChip("pdf")->click();
    QVERIFY(!s.typeChip("pdf")->isChecked());
    QCOMPARE(s.importButton()->text(), QStringLiteral("Import 3 Books"));
    QVERIFY(!s.state()->visibleFiles().contains("/d/c.pdf"));

    s.typeChip("md")->click();
    // The file without a type stays.
    QCOMPARE(s.state()->visibleFiles(), QStringList{"/d/v1.2/notes"});
    QCOMPARE(s.importButton()->text(), QStringLiteral("Import 1 Book"));

    // Here every file has a type, so turning all chips off leaves the list empty, which the
    // untyped file prevented above.
    ImportReviewScreen typed({"/d/a.md", "/d/b.md", "/d/c.pdf"});
    QCOMPARE(typed.importButton()->text(), QStringLiteral("Import 3 Books"));
    typed.typeChip("pdf")->click();
    QCOMPARE(typed.importButton()->text(), QStringLiteral("Import 2 Books"));
    typed.typeChip("md")->click();
    QVERIFY(typed.showsEmptyNotice());
    QCOMPARE(typed.emptyTitle()->text(), QStringLiteral("No files match the selected file types"));
    QCOMPARE(typed.emptyHint()->text(), QStringLiteral("Enable at least one file type to see files"));
    QCOMPARE(typed.importButton()->text(), QStringLiteral("Import 0 Books"));
    QVERIFY(!typed.importButton()->isEnabled());
    bool started = false;
    typed.onStart = [&](const ImportSummaryResult&) { started = true; };
    // Calls the start directly, past the disabled button: with nothing checked it must not reach
    // onStart by any route.
    typed.startImport();
    QVERIFY(!started);
}

void ReviewTest::turningATypeOnChecksItsFilesAgain() {
    ImportReviewState st({"/d/a.md", "/d/b.md", "/d/c.pdf"});
    // Files start out checked, so these two toggles uncheck a.md and c.pdf and leave only b.md.
    st.toggleFile("/d/a.md");
    st.toggleFile("/d/c.pdf");
    QCOMPARE(st.checkedCount(), 1);
    // Hidden files lose their checks, so b.md no longer counts either.
    st.setTypeEnabled("md", false);
    QCOMPARE(st.checkedCount(), 0);
    // Turning the type back on checks all its files, a.md included, although it had been unchecked
    // by hand. The PDF keeps its unchecked state because its type was not touched.
    st.setTypeEnabled("md", true);
    QCOMPARE(st.checkedFiles(), (QSet<QString>{"/d/a.md", "/d/b.md"}));
    // Select all checks exactly the visible files; then everything is
    // checked and the same button empties the checks.
    st.setTypeEnabled("pdf", false);
    // With only b.md checked, the first toggleAll() has something left to check and fills in a.md.
    // The hidden c.pdf stays out.
    st.toggleFile("/d/a.md");
    st.toggleAll();
    QCOMPARE(st.checkedFiles(), (QSet<QString>{"/d/a.md", "/d/b.md"}));
    st.toggleAll();
    QCOMPARE(st.checkedCount(), 0);
}

void ReviewTest::clicksSelect_data() {
    // Clicks as "file:keys" ("c" Ctrl, "m" Meta, "s" Shift), on kTwoFolders,
    // whose shown order is Zebra (z1 z2 z3) then apple (a1 a2).
    QTest::addColumn<QStringList>("clicks");
    // The bulk selection is kept apart from the current file: a plain click sets the current file
    // and leaves the selection empty.
    QTest::addColumn<QStringList>("bulk");
    QTest::addColumn<QString>("current");
    QTest::newRow("plain") << QStringList{"z2:"} << QStringList{} << "z2";
    // The first file, z1, stays current but does not join the selection; only the files clicked
    // with Ctrl do.
    QTest::newRow("ctrl adds, current stays") << QStringList{"z1:", "a2:c", "z3:c"} << QStringList{"a2", "z3"} << "z1";
    QTest::newRow("meta counts as ctrl") << QStringList{"z1:", "a1:m"} << QStringList{"a1"} << "z1";
    // The second Ctrl click takes a1 out again and empties the selection. The current file then
    // moves to a1, the file just clicked, and does not stay on z1.
    QTest::newRow("ctrl removes the last: focus moves") << QStringList{"z1:", "a1:c", "a1:c"} << QStringList{}
                                                        << "a1";
    QTest::newRow("shift from the anchor in shown order")
        << QStringList{"z2:", "a1:s"} << QStringList{"z2", "z3", "a1"} << "a1";
    // The range may run upwards: a1 follows z3 directly in the shown order, so exactly these two
    // are taken.
    QTest::newRow("shift upwards") << QStringList{"a1:", "z3:s"} << QStringList{"z3", "a1"} << "z3";
    QTest::newRow("shift without anchor is a ctrl-less plain click")
        << QStringList{"z3:s"} << QStringList{} << "z3";
    // The anchor stays at z1 after the first range. If it had moved to a1, the last click would
    // select z2, z3 and a1 instead.
    QTest::newRow("shift keeps the anchor") << QStringList{"z1:", "a1:s", "z2:s"} << QStringList{"z1", "z2"} << "z2";
    QTest::newRow("plain clears the selection") << QStringList{"z1:", "a1:s", "z2:"} << QStringList{} << "z2";
}

void ReviewTest::clicksSelect() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, bulk);
    QFETCH(QString, current);
    ImportReviewScreen s(kTwoFolders);
    s.resize(1280, 800);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // Turns a short name into its path: z2 becomes /lib/Zebra/z2.md and a1 becomes
    // /lib/apple/a1.md.
    auto pathOf = [](const QString& name) {
        return QStringLiteral("/lib/%1/%2.md").arg(name.startsWith('z') ? "Zebra" : "apple", name);
    };
    for (const QString& click : clicks) {
        // "a2:c" splits into the name a2 and the keys "c"; "z2:" leaves the keys empty, which is a
        // plain click.
        const QString name = click.section(':', 0, 0);
        const QString keys = click.section(':', 1);
        Qt::KeyboardModifiers mods;
        if (keys.contains('c')) mods |= Qt::ControlModifier;
        if (keys.contains('m')) mods |= Qt::MetaModifier;
        if (keys.contains('s')) mods |= Qt::ShiftModifier;
        const QRect row = s.fileList()->rowRect(pathOf(name));
        QVERIFY(row.isValid());
        // Item views take mouse events on their viewport, so the click is sent there and not to
        // the view.
        QTest::mouseClick(s.fileList()->view()->viewport(), Qt::LeftButton, mods, row.center() + QPoint(60, 0));
    }
    QStringList expected;
    for (const QString& b : bulk) expected << pathOf(b);
    QCOMPARE(s.state()->bulkSelection(), setOf(expected));
    QCOMPARE(s.state()->currentFile(), pathOf(current));
    // Clicking rows never touches the checks.
    QCOMPARE(s.state()->checkedCount(), kTwoFolders.size());
    // The model must mark the same file as current, as the list draws its rows from the model's
    // roles.
    const QModelIndex row = s.fileList()->model()->indexOfFile(pathOf(current));
    QVERIFY(row.data(ImportFileListModel::IsCurrentRole).toBool());
}

void ReviewTest::bulkEditsReachTheSelection() {
    ImportReviewScreen s(kTwoFolders);
    s.resize(1000, 700);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    ImportFileListPanel* list = s.fileList();
    // The plain click sets the anchor on z1 and the Shift click extends to z3, so all three Zebra
    // files are selected and z3 is current.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->rowRect("/lib/Zebra/z1.md").center());
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      list->rowRect("/lib/Zebra/z3.md").center());
    BookDetailsPanel* d = s.details();
    QCOMPARE(d->heading()->text(), QStringLiteral("Bulk Edit (3 selected)"));
    QVERIFY(d->sectionShown("category") && d->sectionShown("status") && d->sectionShown("tags"));
    // A title, a summary and a cover belong to one file, so a bulk edit does not offer them.
    QVERIFY(!d->sectionShown("title") && !d->sectionShown("summary") && !d->sectionShown("cover"));

    const int editing = d->statusBox()->findText("Editing");
    d->statusBox()->setCurrentIndex(editing);
    // Changing the index from code does not emit activated(), which Qt keeps for choices made by
    // the user, so the test emits it itself.
    emit d->statusBox()->activated(editing);
    const QColor orange(0xFF, 0x98, 0x00);
    for (const char* f : {"/lib/Zebra/z1.md", "/lib/Zebra/z2.md", "/lib/Zebra/z3.md"})
        QCOMPARE(list->model()->indexOfFile(f).data(ImportFileListModel::StatusColorRole).value<QColor>(), orange);
    // A file outside the selection keeps the grey of its untouched status.
    QCOMPARE(list->model()->indexOfFile("/lib/apple/a1.md").data(ImportFileListModel::StatusColorRole).value<QColor>(),
             QColor(0xBD, 0xBD, 0xBD));
    QCOMPARE(d->statusDot(), orange);

    // A tag and a category go to the three, the focused file z3 included.
    s.askTag = [](auto answer) { answer(QString("  saga ")); };
    d->addTagButton()->click();
    QCOMPARE(s.state()->tags("/lib/Zebra/z2.md"), QStringList{"saga"});
    QCOMPARE(s.state()->tags("/lib/apple/a2.md"), QStringList{});
    // A tag shared by the three files shows as one chip, not three.
    QCOMPARE(d->tagChips().size(), 1);
    // No file is in category "lib" yet, but the box offers it all the same. findText() gives -1
    // for a missing entry, which must not be sent on as an index.
    const int lib = d->categoryBox()->findText("lib");
    QVERIFY(lib >= 0);
    // Only the signal is sent, without changing the box's own index, so the handler has to go by
    // the index it receives.
    emit d->categoryBox()->activated(lib);
    QCOMPARE(s.state()->category("/lib/Zebra/z1.md"), QStringLiteral("lib"));
    QCOMPARE(s.state()->category("/lib/apple/a1.md"), QStringLiteral("apple"));
    // All three Zebra files have moved, and a category left without files disappears.
    QCOMPARE(s.state()->groups().size(), 2); // apple, lib
}

void ReviewTest::rowTitlesDropDocumentEndings() {
    // The ending is dropped whatever its case, but only for certain types: .docx, .pdf and .txt
    // go, while .md stays in the title.
    QCOMPARE(fileRowTitle(QString("Chapter.DOCX"), "/x/Chapter.DOCX"), QStringLiteral("Chapter"));
    QCOMPARE(fileRowTitle(QString("notes.md"), "/x/notes.md"), QStringLiteral("notes.md"));
    // Blanks count as a title and are returned as they are. Only an empty string becomes
    // "Untitled", and a title that was never set falls back to the file name.
    QCOMPARE(fileRowTitle(QString("   "), "/x/a.pdf"), QStringLiteral("   "));
    QCOMPARE(fileRowTitle(QString(""), "/x/a.pdf"), QStringLiteral("Untitled"));
    QCOMPARE(fileRowTitle(std::nullopt, "/x/Draft.pdf"), QStringLiteral("Draft"));

    ImportReviewScreen s({"/x/Chapter.DOCX", "/x/notes.md"});
    ImportFileListModel* m = s.fileList()->model();
    QCOMPARE(m->indexOfFile("/x/Chapter.DOCX").data().toString(), QStringLiteral("Chapter"));
    QCOMPARE(m->indexOfFile("/x/notes.md").data().toString(), QStringLiteral("notes.md"));
    // Typing a title shows in its row at once.
    s.details()->titleField()->clear();
    QTest::keyClicks(s.details()->titleField(), "Prologue.txt");
    QCOMPARE(m->indexOfFile("/x/Chapter.DOCX").data().toString(), QStringLiteral("Prologue"));
}

void ReviewTest::summaryCarriesTheChoices() {
    ImportReviewState st({"/p/Poems/b.md", "/p/Poems/a.md", "/p/c.txt"});
    // Unchecks the file, which keeps it out of the whole summary, not just out of the list of
    // paths.
    st.toggleFile("/p/c.txt");
    // Makes a.md current. The status and cover calls below take no path and go to the current
    // file, so this has to come before them.
    st.tap("/p/Poems/a.md", st.displayOrder(), false, false);
    st.setTitle("/p/Poems/a.md", "  First  ");
    st.setTitle("/p/Poems/b.md", "   ");
    st.setSummary("/p/Poems/a.md", "About a");
    st.changeStatus("drafting"); // the current file, a.md
    st.setCover(QString("/covers/a.png"));
    const ImportSummaryResult plan = st.buildSummary();
    // The paths come out sorted, although b.md was passed in before a.md.
    QCOMPARE(plan.filePaths, (QStringList{"/p/Poems/a.md", "/p/Poems/b.md"}));
    QCOMPARE(plan.titles.value("/p/Poems/a.md"), QStringLiteral("First"));
    // A title cleared to spaces goes out as the file name.
    QCOMPARE(plan.titles.value("/p/Poems/b.md"), QStringLiteral("b.md"));
    // The category nobody edited comes from the name of the folder that holds the file.
    QCOMPARE(plan.categories.value("/p/Poems/a.md"), QStringLiteral("Poems"));
    // Only files with a summary get an entry. Tags and covers work the same way, while every
    // imported file has a status, "empty" if none was chosen.
    QCOMPARE(plan.summaries, (TextMap{{"/p/Poems/a.md", "About a"}}));
    QVERIFY(plan.tags.isEmpty());
    QCOMPARE(plan.coverImagePaths.value("/p/Poems/a.md"), std::optional<QString>("/covers/a.png"));
    QVERIFY(!plan.coverImagePaths.contains("/p/Poems/b.md"));
    QCOMPARE(plan.statuses.value("/p/Poems/a.md"), QStringLiteral("drafting"));
    QCOMPARE(plan.statuses.value("/p/Poems/b.md"), QStringLiteral("empty"));
    QVERIFY(!plan.reorganizeExisting);
}

void ReviewTest::tagsAreTrimmedAndNotDoubled() {
    ImportReviewState st({"/t/a.md", "/t/b.md"});
    // Nothing is left of this tag after trimming, so it is not added.
    st.addTag("   ");
    QVERIFY(st.tags("/t/a.md").isEmpty());
    // No file has been tapped yet, so the tag goes to the first file, which is current from the
    // start.
    st.addTag(" poetry ");
    st.tap("/t/a.md", st.displayOrder(), false, false);
    // The first flag acts as Ctrl: b.md joins the selection while a.md stays current. Edits from
    // here on reach both files.
    st.tap("/t/b.md", st.displayOrder(), true, false);
    // a.md already has this tag, so only b.md gains it. The next tag differs in case alone and
    // counts as a different one.
    st.addTag("poetry");
    st.addTag("Poetry");
    QCOMPARE(st.tags("/t/a.md"), (QStringList{"poetry", "Poetry"}));
    QCOMPARE(st.tags("/t/b.md"), (QStringList{"poetry", "Poetry"}));
    st.removeTag("poetry");
    QCOMPARE(st.tags("/t/b.md"), QStringList{"Poetry"});
}

void ReviewTest::categoryCheckBoxAndCollapse() {
    ImportReviewScreen s(kTwoFolders);
    s.resize(1280, 800);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    ImportFileListPanel* list = s.fileList();
    ImportFileListModel* m = list->model();
    // Zebra is listed before apple.
    QCOMPARE(m->categoryName(m->indexOfCategory(0)), QStringLiteral("Zebra"));
    QCOMPARE(m->categoryName(m->indexOfCategory(1)), QStringLiteral("apple"));

    // A click on the check box changes the check. With one of five files unchecked, Zebra is
    // partly checked, 4 remain and the button offers Select All.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->checkBoxRect("/lib/Zebra/z2.md").center());
    QVERIFY(!s.state()->isChecked("/lib/Zebra/z2.md"));
    QCOMPARE(m->indexOfCategory(0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::PartiallyChecked);
    QCOMPARE(list->headerCounts()->checked(), 4);
    QCOMPARE(list->selectAllButton()->text(), QStringLiteral("Select All"));
    // Ticking a partly checked category checks only what was unchecked.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->categoryCheckBoxRect("Zebra").center());
    QCOMPARE(s.state()->checkedCount(), 5);
    QCOMPARE(list->selectAllButton()->text(), QStringLiteral("Deselect All"));
    // Zebra is now fully checked, so the same box unchecks its three files and leaves the two
    // under apple alone.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->categoryCheckBoxRect("Zebra").center());
    QCOMPARE(s.state()->checkedFiles(), (QSet<QString>{"/lib/apple/a1.md", "/lib/apple/a2.md"}));
    QCOMPARE(m->indexOfCategory(0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);

    // A click on the header outside its check box collapses the section:
    // the rows go, the header and its counts stay.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->categoryRect("Zebra").center());
    QVERIFY(!list->isExpanded("Zebra"));
    QVERIFY(!list->view()->isExpanded(m->indexOfCategory(0)));
    // A valid rectangle shows that the header row is still laid out, and the count of 3 shows that
    // collapsing hides the files without removing them from the model.
    QVERIFY(list->view()->visualRect(m->indexOfCategory(0)).isValid());
    QCOMPARE(m->indexOfCategory(0).data(ImportFileListModel::FileCountRole).toInt(), 3);
    // A regrouping keeps it collapsed.
    s.typeChip("md")->click();
    s.typeChip("md")->click();
    QVERIFY(!list->view()->isExpanded(m->indexOfCategory(0)));
}

void ReviewTest::shorterListSettlesTheCurrentFile() {
    ImportReviewScreen s({"/s/a.md", "/s/b.md", "/s/c.pdf", "/s/d.pdf"});
    // d.pdf is the last of four files, at index 3. Hiding the PDFs leaves two files, so the index
    // has to come down to 1, which is b.md.
    s.state()->tap("/s/d.pdf", s.state()->displayOrder(), false, false);
    QCOMPARE(s.state()->currentIndex(), 3);
    s.typeChip("pdf")->click();
    // Clamped at once, and the index itself follows after the frame.
    QCOMPARE(s.state()->currentFile(), QString("/s/b.md"));
    QCOMPARE(s.details()->titleField()->text(), QStringLiteral("b.md"));
    QTRY_COMPARE(s.state()->currentIndex(), 1);
}

void ReviewTest::progressRedrawsOnlyTheBottomBar() {
    ImportReviewScreen s(kTwoFolders);
    s.resize(1280, 800);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // The spies are set up before the import begins, so switching to the progress display must not
    // reset or update the list either.
    QSignalSpy resets(s.fileList()->model(), &QAbstractItemModel::modelReset);
    QSignalSpy rows(s.fileList()->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy details(s.state(), &ImportReviewState::detailsChanged);
    // Taken once the screen is exposed, so the builds needed for first showing it are not counted
    // against the progress reports.
    const int bodyBefore = s.bodyBuilds();
    s.state()->setImporting(true);
    s.state()->setProgress("Starting import...", 0, 0);
    QVERIFY(s.showsProgress());
    QCOMPARE(s.progressBar()->maximum(), 0); // indeterminate below 1
    QVERIFY(s.progressPercent()->isHidden());
    // A hundred reports in a row, as a real import may send. If each one rebuilt the list or the
    // details, the checks below would count it.
    for (int i = 1; i <= 100; ++i) s.state()->setProgress("Writing to database...", i, 100);
    QCOMPARE(s.progressBar()->value(), 100);
    QCOMPARE(s.progressMessage()->text(), QStringLiteral("Writing to database..."));
    QCOMPARE(s.progressPercent()->text(), QStringLiteral("100%"));
    QCOMPARE(resets.size(), 0);
    QCOMPARE(rows.size(), 0);
    QCOMPARE(details.size(), 0);
    QCOMPARE(s.bodyBuilds(), bodyBefore);
    s.state()->setImporting(false);
    QVERIFY(!s.showsProgress());
}

// An import busy on the main thread reports before the layout has run: each
// figure must fit the room the label already has.
void ReviewTest::progressFigureFitsFromTheStart() {
    ImportReviewScreen s(kTwoFolders);
    s.resize(1280, 800);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.state()->setImporting(true);
    s.state()->setProgress("Preparing import...", 5, 100);
    // Lets the layout run once, with "5%" showing. No events are processed in the loop below, so
    // the label keeps the width it has now.
    QCoreApplication::processEvents();
    QLabel* figure = s.progressPercent();
    // The texts grow from two characters to four, "5%" to "100%", so the label must have had room
    // for the longest while it showed the shortest.
    for (int done : {5, 15, 35, 85, 100}) {
        s.state()->setProgress("Creating sections...", done, 100);
        const int needed = figure->fontMetrics().horizontalAdvance(figure->text());
        QVERIFY2(figure->contentsRect().width() >= needed, qPrintable(figure->text()));
        // Keeping room for the figure must not push the label past the right edge of the screen.
        QVERIFY(figure->geometry().right() < s.width());
    }
}

void ReviewTest::modelPassesTheTester() {
    // 30 folders of 25 files make 750 files in 30 categories, more than the model hands out in its
    // first batch.
    QStringList files;
    for (int f = 0; f < 30; ++f)
        for (int i = 0; i < 25; ++i) files << QStringLiteral("/big/folder%1/doc%2.md").arg(f).arg(i);
    ImportReviewState st(files);
    ImportFileListModel m(&st);
    // Categories come in batches as the list scrolls.
    QVERIFY(m.rowCount() < 30);
    QVERIFY(m.canFetchMore({}));
    // The tester listens to the model's signals and checks its consistency at each change. It is
    // attached before the remaining batches are fetched, so those insertions are checked too.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    while (m.canFetchMore({})) m.fetchMore({});
    // Only after fetching until nothing is left does the row count equal the number of categories.
    QCOMPARE(m.rowCount(), 30);
    QCOMPARE(m.rowCount(m.indexOfCategory(0)), 25);
    // All files start checked, so this unchecks them. The type change then removes every row and
    // brings them all back, and the category change regroups; the tester watches each step.
    st.toggleAll();
    st.setTypeEnabled("md", false);
    st.setTypeEnabled("md", true);
    st.changeCategory("Ungrouped");
    QVERIFY(m.indexOfFile("/big/folder29/doc24.md").isValid());
}

QTEST_MAIN(ReviewTest)
#include "tst_review.moc"
