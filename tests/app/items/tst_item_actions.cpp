// The actions on one book over a real library file: its cover given,
// dropped in the lightbox, saved or discarded and taken away; its document
// opened or shown in its folder through a recording opener; its place in a
// section after a drag, read back after reopening the file.
#include "app/covers/CoverActions.h"
#include "app/hub/ContentHubNotifier.h"
#include "app/import/Relink.h"
#include "app/items/ItemActions.h"
#include "app/lightbox/LightboxService.h"
#include "app/notices/Notices.h"
#include "data/folders/DataFolders.h"
#include "data/library/PortablePath.h"
#include "HubFixture.h"
#include "platform/Desktop.h"
#include "ScriptedPicker.h"
#include "SnackBarRecorder.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include "Awaited.h"

#include <QtTest>
#include <QWidget>

using namespace penmark;
using namespace penmark::test;

namespace {

// Cover files are named after this id, so the tests build the expected file names from it.
const QString kId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

// Real encoded bytes, so that sizes can be read back. The format sets the encoding whatever the
// file is called later: "scan.tiff" is written with PNG bytes.
QByteArray picture(const QSize& size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The hub loaded with every section's books.
bool loaded(ContentHubNotifier& hub) { return finishes(hub.load()) && finishes(hub.loadAllSections()); }

// Sorted by name, so a test can compare the whole folder with an exact list.
QStringList coverFiles() {
    return QDir(coversDirectory()).entryList(QDir::Files, QDir::Name);
}

// Records each notice as "title: message" and answers every question with yes before confirm
// returns, so no test has to wait for an answer.
struct Notices : NoticePresenter {
    QStringList shown;
    void notice(QWidget*, const QString& message, const QString& title, NoticeKind) override {
        shown << title + ": " + message;
    }
    void confirm(QWidget*, const QString&, const QString&, const QString&,
                 std::function<void(bool)> answered) override {
        if (answered) answered(true);
    }
};

// A library with one book in section "novels", its document in a folder of
// the test, and a shown screen for the notices.
struct Rig {
    // Declared before the hub, which is built on its database: members are destroyed in reverse
    // order, so the hub goes first.
    HubLibrary lib;
    QTemporaryDir files;
    std::unique_ptr<ContentHubNotifier> hub;
    SnackBarRecorder snacks;
    Notices notices;
    QWidget screen;
    // Points into the opener handed over in the constructor and does not own it; it may be used
    // until the destructor installs another.
    platform::RecordingDesktopOpener* opener = nullptr;

    Rig() {
        lib.page(kDefaultPageId, 0);
        lib.section("novels", "Novels", 0);
        lib.book(kId, files.path() + "/novel.md");
        lib.link("novels", kId, 0);
        writeTestFile(files.path() + "/novel.md", "# Novel");
        // The presenter is passed as a plain pointer to a member, so the destructor has to take it
        // away before the member is gone.
        setNoticePresenter(&notices);
        auto recording = std::make_unique<platform::RecordingDesktopOpener>();
        opener = recording.get();
        platform::installDesktopOpener(std::move(recording));
        screen.show();
        // Comes last, because the hub loads the rows written above.
        start();
    }
    ~Rig() {
        setNoticePresenter(nullptr);
        platform::installDesktopOpener(nullptr);
    }
    void start() {
        hub = std::make_unique<ContentHubNotifier>(lib.db());
        QVERIFY(loaded(*hub));
    }
    void restart() {
        // The hub works on the open database, so it is dropped before the file is reopened and
        // built again afterwards.
        hub.reset();
        lib.reopen();
        start();
    }
    QString file(const QString& name, const QByteArray& bytes) {
        writeTestFile(files.path() + '/' + name, bytes);
        return files.path() + '/' + name;
    }
    // The book must be in the loaded hub, as the result is dereferenced unchecked; tests that
    // delete it ask the hub directly.
    ContentItem book() { return *hub->findContentById(kId); }
    // Reads the row itself, past the hub's memory, and turns the stored portable form back into a
    // full path for comparison.
    QString storedCover() {
        return fromPortablePath(
            lib.text("SELECT cover_path FROM content_metadatas WHERE id = ?", {kId}));
    }
};

} // namespace

class ItemActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addCoverFromTheCard_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        QTest::newRow("large JPEG")
            << "big.jpg" << QSize(5000, 3000) << kCoverUpdated << kId + ".jpg";
        // 150x90 is wide enough but misses the height of 100, so one short side is enough to
        // refuse. An empty stored name means that no cover is expected.
        QTest::newRow("too small")
            << "small.jpg" << QSize(150, 90)
            << "Failed to add cover: Image too small (150x90). Minimum size is 100x100."
            << QString();
    }

    void addCoverFromTheCard() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        Rig rig;
        ScriptedPicker picker;
        picker.file = rig.file(name, picture(size, "JPEG"));
        // Set up before the pick, since a spy misses signals sent before it exists.
        QSignalSpy changed(&CoverChanges::instance(), &CoverChanges::coverChanged);
        QCOMPARE(pickCoverImage(*rig.hub, picker, kId), !stored.isEmpty());
        QCOMPARE(picker.lastTitle, QStringLiteral("Select Cover Image"));
        QCOMPARE(rig.snacks.texts(), QStringList{message});
        if (stored.isEmpty()) {
            // A refused picture leaves neither a file in the covers folder nor a path on the book.
            QVERIFY(coverFiles().isEmpty());
            QVERIFY(!rig.book().coverPath);
            return;
        }
        const QString path = coversFolder() + '/' + stored;
        QCOMPARE(rig.book().coverPath, path); // the card's item at once
        QCOMPARE(changed.count(), 1);
        // Scaled down in proportion: 1200 / 5000 is 0.24, and 3000 * 0.24 is 720.
        QCOMPARE(QImageReader(path).size(), QSize(1200, 720));
        // The hub's item could be right while the row is not, so the path is read again from the
        // reopened file.
        rig.restart();
        QCOMPARE(rig.book().coverPath, path);
    }

    void coverDroppedInTheLightbox_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        // The bytes in this file are PNG, so it is the name that gets it refused.
        QTest::newRow("a TIFF") << QStringList{"scan.tiff"} << kDropImageFile;
        // The text file is passed over and the first picture taken, not the last: the saved cover
        // ends in .jpg, from X.JPG, with the extension in lower case.
        QTest::newRow("text and picture")
            << QStringList{"notes.txt", "X.JPG", "second.png"} << kCoverImageUpdated;
    }

    // The drop shows at once; the book's cover changes only with the save,
    // and a discard leaves the old file and row.
    void coverDroppedInTheLightbox() {
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        Rig rig;
        // The old cover is a PNG of 200x300 and the dropped one 300x450, so size and extension
        // both tell which is in place.
        const QString old = coversDirectory() + '/' + kId + ".png";
        writeTestFile(old, picture({200, 300}, "PNG"));
        rig.hub->updateContent(rig.book().copyWith({.coverPath = old}));
        QStringList paths;
        for (const QString& n : names)
            paths << rig.file(n, picture({300, 450}, n.endsWith("JPG") ? "JPEG" : "PNG"));

        {
            // In a scope of its own, so this edit is gone before the second one starts on the same
            // book.
            LightboxCoverEdit edit(rig.book());
            const bool staged = edit.drop(paths);
            QCOMPARE(rig.snacks.texts(), QStringList{message});
            // Whether a cover is staged must agree with what drop() returned, for the refused row
            // as well.
            QCOMPARE(edit.hasStagedCover(), staged);
            if (staged) QCOMPARE(QImageReader(*edit.shownCover()).size(), QSize(300, 450));
            edit.discard();
            QCOMPARE(edit.shownCover(), std::optional<QString>(old));
        }
        // Discarding takes the staged file away too, so the old cover is alone in the folder.
        QCOMPARE(coverFiles(), QStringList{kId + ".png"});
        QCOMPARE(rig.storedCover(), old);
        // The refused row has nothing to save and ends here.
        if (message != kCoverImageUpdated) return;

        LightboxCoverEdit edit(rig.book());
        QVERIFY(edit.drop(paths));
        // A refused save keeps the row, the old file and the stage.
        rig.lib.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON content_metadatas "
                             "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        const ContentItem edited =
            rig.book().copyWith({.title = QStringLiteral("New"), .coverPath = edit.shownCover()});
        QVERIFY_THROWS_EXCEPTION(std::exception, edit.save(*rig.hub, edited));
        QCOMPARE(rig.storedCover(), old);
        // Looks at files named exactly by the id and an extension, so a staged file under another
        // name would not upset the check.
        QCOMPARE(coverFiles().filter(QRegularExpression("^" + kId + "\\.[a-z]+$")),
                 QStringList{kId + ".png"});
        // The stage survives the failed save, and the same edit is saved again below once the
        // trigger is gone.
        QVERIFY(edit.hasStagedCover());
        rig.lib.db().execute("DROP TRIGGER refuse");
        const ContentItem saved = edit.save(*rig.hub, edited);
        QCOMPARE(saved.coverPath, coversFolder() + '/' + kId + ".jpg");
        // The new cover has another extension, so it does not overwrite the old file; the save
        // must remove the .png itself.
        QCOMPARE(coverFiles(), QStringList{kId + ".jpg"});
        rig.restart();
        QCOMPARE(rig.book().coverPath, saved.coverPath);
        QCOMPARE(rig.book().title, QStringLiteral("New"));
    }

    // The row names the .jpg, yet the .png of the same id has to go as well. The file whose name
    // merely begins with the id belongs to something else and stays.
    void removeCover() {
        Rig rig;
        const QString covers = coversDirectory();
        for (const QString& name : {kId + ".jpg", kId + ".png", kId + "x.jpg"})
            writeTestFile(covers + '/' + name, "c");
        rig.hub->updateContent(rig.book().copyWith({.coverPath = covers + '/' + kId + ".jpg"}));
        QVERIFY(removeBookCover(*rig.hub, kId));
        QCOMPARE(rig.snacks.texts(), QStringList{kCoverRemoved});
        QCOMPARE(coverFiles(), QStringList{kId + "x.jpg"});
        QVERIFY(!rig.book().coverPath);
        rig.restart();
        QVERIFY(!rig.book().coverPath);
    }

    // The row must be cleared before the files are deleted. The other way round, a refused update
    // would leave the book pointing at a cover that no longer exists.
    void removeCoverKeepsFilesWhenTheSaveFails() {
        Rig rig;
        const QString cover = coversDirectory() + '/' + kId + ".jpg";
        writeTestFile(cover, "c");
        // Done before the trigger is created, since this is an update of the same table.
        rig.hub->updateContent(rig.book().copyWith({.coverPath = cover}));
        rig.lib.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON content_metadatas "
                             "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        QVERIFY(!removeBookCover(*rig.hub, kId));
        QVERIFY(rig.snacks.texts().value(0).startsWith(kRemoveCoverFailed));
        QVERIFY(QFileInfo::exists(cover));
        QCOMPARE(rig.storedCover(), cover);
    }

    void openDocument_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        // One entry for each call expected; the test builds the text of the call from the file's
        // own URL.
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("ampersand") << "Tom & Jerry.md" << true
                                   << QStringList{"open file://%1/Tom & Jerry.md"} << QStringList();
        QTest::newRow("missing") << "gone.md" << false << QStringList()
                                 << QStringList{"Error: " + kFileNotFoundOnDisk};
        QTest::newRow("program") << "setup.exe" << true << QStringList()
                                 << QStringList{"Error: " + kBlockedDocument};
        // A trailing dot must not hide the extension: "setup.exe." is refused like "setup.exe".
        QTest::newRow("program, trailing dot")
            << "setup.exe." << true << QStringList() << QStringList{"Error: " + kBlockedDocument};
        QTest::newRow("script, upper case")
            << "RUN.SH" << true << QStringList() << QStringList{"Error: " + kBlockedDocument};
    }

    void openDocument() {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, notices);
        Rig rig;
        const QString path = rig.files.path() + '/' + name;
        if (exists) writeTestFile(path, "x");
        // The altered path goes into a copy of the item; the book in the library keeps its own
        // document.
        openDocumentFile(&rig.screen, rig.book().copyWith({.docPath = path}));
        QStringList expected;
        for (const QString& c : calls)
            expected
                << QUrl::fromLocalFile(rig.files.path() + '/' + name).toString().prepend("open ");
        QCOMPARE(rig.opener->calls, expected);
        QCOMPARE(rig.notices.shown, notices);
    }

    // The link has the harmless name notes.md but leads to tool.exe, so judging by the name of the
    // path alone would let the program start.
    void openDocumentThroughALinkToAProgram() {
        Rig rig;
        const QString program = rig.file("tool.exe", "MZ");
        const QString link = rig.files.path() + "/notes.md";
        // QFile::link does not replace an existing file, so the name is freed first.
        QFile::remove(link);
        QVERIFY(QFile::link(program, link));
        QCOMPARE(openDocumentFile(&rig.screen, rig.book().copyWith({.docPath = link})),
                 OpenOutcome::blocked);
        QVERIFY(rig.opener->calls.isEmpty());
    }

    void showInFolder() {
        Rig rig;
        QVERIFY(showFileLocation(&rig.screen, rig.book()));
        QCOMPARE(rig.opener->calls, QStringList{"show " + rig.files.path() + "/novel.md"});
        // Cleared, so the missing file below can be shown to reach the opener not at all.
        rig.opener->calls.clear();
        QVERIFY(!showFileLocation(&rig.screen,
                                  rig.book().copyWith({.docPath = rig.files.path() + "/gone.md"})));
        QVERIFY(rig.opener->calls.isEmpty());
        QCOMPARE(rig.notices.shown, QStringList{"Error: " + kCouldNotOpenLocation});
    }

    void relinkAsksAndTells() {
        Rig rig;
        ScriptedPicker picker;
        picker.file = rig.file("moved.md", "# Moved");
        QVERIFY(relinkItem(*rig.hub, picker, kId));
        // Read after the relink and compared with the title used in the picker's prompt, so this
        // also shows that relinking does not rename the book.
        const QString title = rig.book().title;
        QCOMPARE(picker.lastTitle, "Select document file for \"" + title + '"');
        QCOMPARE(rig.snacks.texts(), QStringList{"File location updated for \"" + title + '"'});
    }

    // Deleting a book takes the cover the library stored for it, never a
    // picture of the writer's elsewhere, and never the document.
    void deleteTakesOnlyTheOwnedCover_data() {
        QTest::addColumn<bool>("owned");
        QTest::newRow("stored cover") << true;
        QTest::newRow("writer's picture") << false;
    }

    void deleteTakesOnlyTheOwnedCover() {
        QFETCH(bool, owned);
        Rig rig;
        // The file name is the same in both rows and only the folder differs, so ownership cannot
        // be judged by the name.
        const QString cover =
            owned ? coversDirectory() + '/' + kId + ".jpg" : rig.files.path() + '/' + kId + ".jpg";
        writeTestFile(cover, "c");
        rig.hub->updateContent(rig.book().copyWith({.coverPath = cover}));
        // The result is the number of books deleted.
        QCOMPARE(deleteBooks(*rig.hub, {kId}), qint64(1));
        QCOMPARE(QFileInfo::exists(cover), !owned);
        QVERIFY(QFileInfo::exists(rig.files.path() + "/novel.md"));
        QVERIFY(!rig.hub->findContentById(kId));
    }

    void reorderSurvivesAReopen_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        // The target is the place the book ends up in: moving a from 0 to 2 gives b, c, a.
        QTest::newRow("0 to 2") << "shelf" << 0 << 2 << QStringList{"b", "c", "a"};
        QTest::newRow("2 to 0") << "shelf" << 2 << 0 << QStringList{"c", "a", "b"};
        // The last valid place among three books is 2, so a move to 3 changes nothing.
        QTest::newRow("out of range") << "shelf" << 0 << 3 << QStringList{"a", "b", "c"};
        // Books no link names belong to the default page's ungrouped section.
        QTest::newRow("unlinked, ungrouped")
            << kDefaultUngroupedId << 0 << 2 << QStringList{"b", "c", "a"};
    }

    void reorderSurvivesAReopen() {
        QFETCH(QString, section);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.section("shelf", "Shelf", 0);
        const bool linked = section == "shelf";
        for (const QString& id : {"a", "b", "c"}) {
            lib.book(id);
            // The place of the letter in "abc" becomes the position: a is 0, b is 1, c is 2.
            if (linked) lib.link("shelf", id, QString("abc").indexOf(id));
        }
        // Taken before the move, because a drag may change positions but not when a book was
        // added. The unlinked case begins without links made here, so it is not compared.
        const QString addedBefore =
            lib.text("SELECT group_concat(added_at) FROM section_items ORDER BY content_id");
        {
            // The scope ends the first hub before the file is reopened beneath it, and the second
            // hub then has to find the order on disk.
            ContentHubNotifier hub(lib.db());
            QVERIFY(loaded(hub));
            QCOMPARE(hub.state().sectionOrder.value(section), (QStringList{"a", "b", "c"}));
            hub.reorderBooks(section, from, to);
            QCOMPARE(hub.state().sectionOrder.value(section), order);
        }
        lib.reopen();
        ContentHubNotifier again(lib.db());
        QVERIFY(loaded(again));
        QCOMPARE(again.state().sectionOrder.value(section), order);
        if (linked)
            QCOMPARE(
                lib.text("SELECT group_concat(added_at) FROM section_items ORDER BY content_id"),
                addedBefore);
    }
};

QTEST_MAIN(ItemActionsTest)
#include "tst_item_actions.moc"
