/*
 * Checks what an import derives from a path as text, namely a title, category candidates and
 * folder groups, and how a picker's answer is narrowed before it is used. Paths are plain strings
 * and the picker is scripted, so the tests create no files and open no dialog. Each slot ending in
 * _data fills the table for the slot of the same name, which runs once per row. The picker tests
 * set the answer first, call the pick function, then read back what the picker was asked.
 */
#include "support/TestSupport.h"
#include "ScriptedPicker.h"

#include "app/import/FilePicker.h"
#include "app/import/ImportCategories.h"
#include "app/import/ImportPipelines.h"
#include "platform/Environment.h"

#include <QtTest>

using namespace penmark;

class CategoriesAndChoiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void candidates_data();
    void candidates();
    void groupsByFolder();
    void singleFileChoice_data();
    void singleFileChoice();
    void pickerFailuresGiveNothing();
    void displayNames_data();
    void displayNames();
};

void CategoriesAndChoiceTest::displayNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a file") << "/home/ann/Novels/Book One.docx" << "Book One.docx";
    // Backslashes separate folders on every platform, so a path written on Windows gives the same
    // name elsewhere.
    QTest::newRow("Windows separators") << R"(C:\Users\Ann\draft.md)" << "draft.md";
    // Nothing follows the last separator, so the fixed title is used; the folder's name does not
    // step in.
    QTest::newRow("ends in a separator") << "/home/ann/Novels/" << "Imported Document";
    QTest::newRow("ends in a backslash") << R"(C:\Users\Ann\)" << "Imported Document";
    QTest::newRow("empty") << "" << "Imported Document";
}

void CategoriesAndChoiceTest::displayNames() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(importDisplayName(path), expected);
    QCOMPARE(defaultImportTitle(path), expected);
}

void CategoriesAndChoiceTest::candidates_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    // The nearest folder comes first, then its parent, and "Ungrouped" closes every list. Folders
    // up to and including the anchor, here "Documents", give no candidate.
    QTest::newRow("anchor after Documents") << R"(C:\Users\Ann\Documents\Novels\Book One\ch1.docx)"
                                            << QStringList({"Book One", "Novels", "Ungrouped"});
    QTest::newRow("anchor after Scrivener, .scriv skipped")
        << R"(C:\Users\Ann\Scrivener\Saga.scriv\Files\Docs\x.rtf)" << QStringList({"Docs", "Files", "Ungrouped"});
    // The backup folder is passed over and does not end the search, so its parent "Work" still
    // follows "Draft".
    QTest::newRow("backup copy never a candidate") << "D:/Work/Old-bak-2/Draft/x.docx"
                                                   << QStringList({"Draft", "Work", "Ungrouped"});
    QTest::newRow("user folder skipped") << R"(C:\Users\Ann\Novels\x.docx)" << QStringList({"Novels", "Ungrouped"});
    // "Ann" was skipped in the row above, where a closer folder existed; here it is the folder the
    // file lies in, so it is kept.
    QTest::newRow("user folder kept as the file's own") << R"(C:\Users\Ann\x.docx)" << QStringList({"Ann", "Ungrouped"});
    QTest::newRow("passed-over names after the anchor")
        << R"(C:\OneDrive\Books\Backups\x.docx)" << QStringList({"Backups", "Books", "Ungrouped"});
    QTest::newRow("unix home folder") << "/home/ann/Novels/Saga/x.md" << QStringList({"Saga", "Novels", "Ungrouped"});
    QTest::newRow("desktop") << "/home/ann/Desktop/x.md" << QStringList({"Ungrouped"});
    QTest::newRow("no folder") << "x.md" << QStringList({"Ungrouped"});
}

void CategoriesAndChoiceTest::candidates() {
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    QCOMPARE(folderCategoryCandidates(path), expected);
}

void CategoriesAndChoiceTest::groupsByFolder() {
    const FolderCategories c =
        categorizeByFolder({R"(C:\Books\a.docx)", "/home/ann/Novels/b.md", "C:/Books/c.docx", "c:/books/d.docx", ""});
    // The key is made by the same folding the code under test relies on, so the checks hold
    // whether or not the file system tells cases apart.
    const QString books = platform::foldPathKey("C:/Books");
    QCOMPARE(c.keys.first(), books);
    // Both kinds of slash lead to one group, and each path keeps its own spelling. "c:/books"
    // joins only where the file system ignores case.
    QCOMPARE(c.groups[books].paths, QStringList({R"(C:\Books\a.docx)", "C:/Books/c.docx"}) +
                                        (platform::fileSystemFoldsCase() ? QStringList{"c:/books/d.docx"} : QStringList{}));
    QCOMPARE(c.groups[books].categories, QStringList({"Books", "Ungrouped"}));
    QVERIFY(c.keys.contains("unknown"));
    // Books, Novels and "unknown" for the empty path make 3 keys; where case matters, "c:/books"
    // is a fourth.
    QCOMPARE(c.keys.size(), platform::fileSystemFoldsCase() ? 3 : 4);
}

void CategoriesAndChoiceTest::singleFileChoice_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<std::optional<QString>>("expected");
    const QStringList images = {"jpg", "jpeg", "png", "webp", "avif", "heif", "heic"};
    QTest::newRow("cancelled") << std::optional<QString>() << images << std::optional<QString>();
    // The extension matches without regard to case, and the path comes back as it was given.
    QTest::newRow("a picture") << std::optional<QString>("/p/Cover.PNG") << images << std::optional<QString>("/p/Cover.PNG");
    // The filter in the dialog does not bind the answer, so the extension is checked again
    // afterwards and a mismatch counts as no choice.
    QTest::newRow("typed past the filter") << std::optional<QString>("/p/notes.txt") << images << std::optional<QString>();
    QTest::newRow("any file") << std::optional<QString>("/d/Novel.docx") << QStringList() << std::optional<QString>("/d/Novel.docx");
    // An empty extension list admits other files, but executables and scripts are still refused,
    // in upper case too, as "run.SH" shows.
    QTest::newRow("an executable as a document") << std::optional<QString>("/d/setup.exe") << QStringList()
                                                 << std::optional<QString>();
    QTest::newRow("a script as a document") << std::optional<QString>("/d/run.SH") << QStringList() << std::optional<QString>();
}

void CategoriesAndChoiceTest::singleFileChoice() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, extensions);
    QFETCH(std::optional<QString>, expected);
    ScriptedPicker picker;
    picker.file = answer;
    QCOMPARE(pickSingleFile(picker, QStringLiteral("Select Cover Image"), extensions), expected);
    QCOMPARE(picker.lastTitle, QStringLiteral("Select Cover Image"));
    QCOMPARE(picker.lastExtensions, extensions);
}

void CategoriesAndChoiceTest::pickerFailuresGiveNothing() {
    ScriptedPicker picker;
    picker.fail = true;
    // A failing picker gives the same empty result as a cancelled one, so callers have one case to
    // handle.
    QCOMPARE(pickSingleFile(picker), std::nullopt);
    QCOMPARE(pickFolder(picker), std::nullopt);
    QVERIFY(pickDocuments(picker, {"md"}).isEmpty());
    picker.fail = false;
    picker.files = {"/a.md"};
    QCOMPARE(pickDocuments(picker, {"md", "txt"}), QStringList({"/a.md"}));
    QCOMPARE(picker.lastTitle, QStringLiteral("Select Documents"));
    QCOMPARE(QtFilePicker::filterFor({"md", "txt"}), QStringLiteral("Files (*.md *.txt)"));
}

QTEST_GUILESS_MAIN(CategoriesAndChoiceTest)
#include "tst_categories_and_choice.moc"
