/*
 * Checks in which folder the picker's dialogs open, using the real Qt file dialog. Each pick
 * blocks in the dialog's own event loop, so a timer started beforehand looks for the modal dialog,
 * reads its folder and then closes or accepts it. The first test covers a fresh start for the four
 * kinds of picker, the second what an earlier pick does to the next one. What the timer saw is
 * kept in locals and compared after the dialogs have gone.
 */
#include "support/TestSupport.h"

#include "app/import/FilePicker.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace penmark;

namespace {

// Resolves symbolic links, since a temporary folder may be reached through one and the dialog may
// report the other spelling. A path that does not exist gives an empty string.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

} // namespace

class PickerFoldersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pickersStartWhereDocumentsAre_data();
    void pickersStartWhereDocumentsAre();
    void aPickStartsTheNextOneBesideIt();
};

// Four pickers, each with and without a Documents folder, make eight rows.
void PickerFoldersTest::pickersStartWhereDocumentsAre_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<bool>("documents");
    for (const char* picker : {"folder", "files", "file", "save"}) {
        QTest::addRow("%s, with Documents", picker) << QString(picker) << true;
        QTest::addRow("%s, without Documents", picker) << QString(picker) << false;
    }
}

// Never the working folder: the Documents folder, or home when there is none.
void PickerFoldersTest::pickersStartWhereDocumentsAre() {
    QFETCH(QString, picker);
    QFETCH(bool, documents);
    TempDataRoot root;
    const QString home = qEnvironmentVariable("HOME");
    if (documents) QVERIFY(QDir(home).mkpath("Documents"));
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // Moves the working folder to a place that is neither of the expected answers, so a dialog
    // that opened there would be noticed.
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    // Read where the dialog opened once it is on screen, then cancel it.
    QString folder;
    QString offered;
    auto* timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, timer, [&folder, &offered, timer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The timer may fire before the dialog is up; it then tries again 10 ms later.
        if (!dialog) return;
        folder = canonical(dialog->directory().absolutePath());
        offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        timer->stop();
        dialog->reject();
    });
    timer->start();
    QtFilePicker files;
    if (picker == "folder") QCOMPARE(files.pickFolder("Select Folder"), std::nullopt);
    if (picker == "files") QVERIFY(files.pickFiles("Select Documents", {"md"}).isEmpty());
    if (picker == "file") QCOMPARE(files.pickFile(QString("Select Image"), {"png"}), std::nullopt);
    if (picker == "save") QCOMPARE(files.pickSaveFile("Save", "Export.penmark", {"penmark"}), std::nullopt);
    delete timer;
    // Put back before the comparisons, which return early on failure, and before the temporary
    // folder is deleted.
    QDir::setCurrent(before);

    QCOMPARE(folder, canonical(documents ? home + "/Documents" : home));
    if (picker == "save") QCOMPARE(offered, QString("Export.penmark"));
}

// A folder chosen leaves the next picker in the folder that holds it; a
// file chosen, in the file's folder.
void PickerFoldersTest::aPickStartsTheNextOneBesideIt() {
    TempDataRoot root;
    const QString shelf = root.path() + "/Shelf";
    writeTestFile(shelf + "/Saga/One.md");
    writeTestFile(root.path() + "/Notes/Two.md");

    QStringList openedIn;
    QString choose;
    auto* timer = new QTimer(this);
    timer->setInterval(10);
    // Keeps running for all three picks and handles whichever dialog is open, adding one entry to
    // openedIn for each.
    connect(timer, &QTimer::timeout, timer, [&openedIn, &choose] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        openedIn << canonical(dialog->directory().absolutePath());
        // An empty choice means cancel: that dialog serves only to show where it opened.
        if (choose.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed, as the file system model lists a folder only later.
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(choose);
        static_cast<QDialog*>(dialog)->accept(); // the file dialog's own, made public by its base
    });
    timer->start();
    QtFilePicker picker;
    choose = shelf + "/Saga";
    QCOMPARE(picker.pickFolder("Select Folder").value_or("none"), choose);
    choose = root.path() + "/Notes/Two.md";
    QCOMPARE(picker.pickFiles("Select Documents", {"md"}), QStringList({choose}));
    choose.clear();
    QCOMPARE(picker.pickFolder("Select Folder"), std::nullopt);
    delete timer;
    // One entry per pick. The first is not compared, since it belongs to the fresh start tested
    // above; the second is Shelf, which holds the chosen Saga, and the third is Notes.
    QCOMPARE(openedIn.size(), 3);
    QCOMPARE(openedIn[1], canonical(shelf));
    QCOMPARE(openedIn[2], canonical(root.path() + "/Notes"));
}

QTEST_MAIN(PickerFoldersTest)
#include "tst_picker_folders.moc"
