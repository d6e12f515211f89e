// The program's import screens over a real library: the review pushed over
// the window, its start action running the real pipelines, the questions,
// the scanning dialog and the short messages.
#include "Awaited.h"
#include "Presented.h"
#include "ScriptedPicker.h"
#include "SnackBarRecorder.h"
#include "TestSupport.h"

#include "app/hub/HubProviders.h"
#include "app/import/CheckForChanges.h"
#include "app/import/FilePicker.h"
#include "app/import/ImportEntryPoints.h"
#include "app/import/ImportProviders.h"
#include "app/shell/FullWindowPages.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/import/ImportRegistry.h"
#include "data/import/SecurePathStore.h"
#include "data/log/Log.h"
#include "import/ImportPages.h"
#include "import/QtImportUi.h"
#include "import/details/BookDetailsPanel.h"
#include "import/missing/MissingFileLocationsDialog.h"
#include "import/review/ImportReviewScreen.h"
#include "import/review/ImportReviewState.h"
#include "import/scan/ScanProgressDialog.h"
#include "platform/SecureStore.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::import;

namespace {

// For queries that yield one whole number, as COUNT(*) does even on an empty table. A value of
// another type would make std::get throw.
qint64 count(const QString& sql) { return std::get<qint64>(*AppDatabase::instance().scalar(sql)); }

// A future that is already done, for import callbacks with nothing to do. finish() has to come
// before the promise goes out of scope, since a QPromise destroyed unfinished cancels its future.
QFuture<void> finishedVoid() {
    QPromise<void> p;
    p.start();
    p.finish();
    return p.future();
}

} // namespace

class ImportUiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init and cleanup around each test function and around each data row, so the
    // tests share no library, window or picker script.
    void init();
    void cleanup();

    void threeDocumentsImportThroughTheReview();
    void aFailedImportKeepsTheScreenAsItWas();
    void largeImportsAsk_data();
    void largeImportsAsk();
    void theScanDialogFollowsTheScan();
    void anUnchangedFolderAsksNoNewFiles();
    void theCoverComesFromThePicker();
    void missingFilesAreRelinkedThroughThePicker();

private:
    // open() and close() start and end the program's state over the folder in m_root. Apart from
    // init and cleanup, a test may call them in turn to act out a restart.
    void open();
    void close();
    QtImportUi& ui();
    ImportContext& ctx();

    std::unique_ptr<TempDataRoot> m_root;
    std::unique_ptr<state::Container> m_container;
    std::unique_ptr<QWidget> m_window;
    // Not owned here. Each init() sets it anew, and cleanup() takes the picker out of use, so it
    // is good only while a test runs.
    ScriptedPicker* m_picker = nullptr;
};

// The data folder, the in-memory secure store and the scripted picker are in place before open()
// starts the database and the import context.
void ImportUiTest::init() {
    m_root = std::make_unique<TempDataRoot>();
    platform::installSecureStore(std::make_unique<platform::MemorySecureStore>());
    m_picker = installScriptedPicker();
    open();
}

// Undoes init() from the top down. The folder goes last, after the database and the log have been
// closed, because some platforms refuse to delete a file that is still open.
void ImportUiTest::cleanup() {
    close();
    installFilePicker(nullptr);
    closeLogger();
    m_root.reset();
}

void ImportUiTest::open() {
    // The store is one instance for the whole process, so it is reset here to keep paths from an
    // earlier test or an earlier open() out of this one.
    SecurePathStore::instance().reset();
    AppDatabase& db = AppDatabase::initialize();
    m_container = std::make_unique<state::Container>(
        QList<state::Override>{state::overrideDatabase(db), overrideImportContext()});
    m_window = std::make_unique<QWidget>();
    m_window->resize(1280, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The import context gets its window only once that window is on screen. The hub then loads
    // over the event loop, and a test that read its counts before the load ended would see a state
    // not yet filled.
    m_container->read(state::importContextProvider).startFrom(m_window.get(), {});
    QTRY_VERIFY(m_container->read(state::contentHubProvider).loadStatus() ==
                ContentHubNotifier::LoadStatus::loaded);
}

// Users go before what they use: the window first, then the container with its providers, then the
// database the container was built on.
void ImportUiTest::close() {
    m_window.reset();
    m_container.reset();
    AppDatabase::resetInstance();
}

// static_cast checks nothing at run time. It holds as long as the import context started in open()
// works with a QtImportUi.
QtImportUi& ImportUiTest::ui() {
    return static_cast<QtImportUi&>(m_container->read(state::importContextProvider).ui());
}
ImportContext& ImportUiTest::ctx() { return m_container->read(state::importContextProvider).context(); }

void ImportUiTest::threeDocumentsImportThroughTheReview() {
    const QString dir = m_root->path() + "/picked";
    // c.pdf gets the same plain text as the others, so the ".PDF" chip expected below can only
    // come from the file name.
    for (const char* f : {"a.md", "b.md", "c.pdf"}) writeTestFile(dir + '/' + f, "# text");
    // Picked with the PDF first, yet the chips are expected as .MD, then .PDF: their order does
    // not follow the picking, and the two .md files share one chip.
    m_picker->files = {dir + "/c.pdf", dir + "/a.md", dir + "/b.md"};
    SnackBarRecorder bars;
    const QFuture<bool> flow = importDocuments(ctx());
    QTRY_VERIFY(ui().review());
    // A QPointer turns null when the page is deleted, which is what the later wait on !review
    // relies on.
    QPointer<ImportReviewScreen> review = ui().review();
    QCOMPARE(shell::topFullWindowPage(m_window.get()), review.data());
    QCOMPARE(review->geometry(), m_window->rect());
    QStringList chips;
    for (QPushButton* chip : review->typeChips()) chips << chip->text();
    QCOMPARE(chips, (QStringList{".MD", ".PDF"}));
    QCOMPARE(review->importButton()->text(), QStringLiteral("Import 3 Books"));
    QVERIFY(!flow.isFinished()); // the flow waits for the page to close

    QElapsedTimer clock;
    clock.start();
    // -1 means "not seen yet", since 0 is a valid reading of the clock. The handler below notes
    // only the first "Finalizing import...", as progressChanged may come again with the same
    // message.
    qint64 finalizing = -1;
    qint64 closed = -1;
    connect(review->state(), &ImportReviewState::progressChanged, this, [&] {
        if (finalizing < 0 && review && review->state()->progressMessage() == "Finalizing import...")
            finalizing = clock.elapsed();
    });
    connect(review, &ImportReviewScreen::closed, this, [&] { closed = clock.elapsed(); });
    QTest::mouseClick(review->importButton(), Qt::LeftButton);
    QVERIFY(awaited(flow));
    QVERIFY(finalizing >= 0 && closed >= 0);
    // The last message must stay up for at least 300 ms, but under two seconds. Seen at 120 ms and
    // closed at 450 ms gives 330 and passes; closed at 400 ms gives 280 and fails.
    QVERIFY2(closed - finalizing >= 300 && closed - finalizing < 2000, qPrintable(QString::number(closed - finalizing)));
    QVERIFY(bars.texts().contains("Imported 3 document(s)."));
    QTRY_VERIFY(!review);
    QVERIFY(!shell::topFullWindowPage(m_window.get()));

    QCOMPARE(count("SELECT COUNT(*) FROM content_metadatas"), qint64(3));
    // Adds up the counts of all sections, so the test need not know which section took the books.
    const auto counts = [&] {
        qint64 n = 0;
        for (qint64 c : m_container->read(state::contentHubProvider).state().sectionBookCounts) n += c;
        return n;
    };
    QCOMPARE(counts(), qint64(3));
    // Acts out a restart over the same data folder. The window, the container and the database
    // object are new, so the counts that follow come from what was stored.
    close();
    open();
    QCOMPARE(count("SELECT COUNT(*) FROM content_metadatas"), qint64(3));
    QCOMPARE(counts(), qint64(3));
}

void ImportUiTest::aFailedImportKeepsTheScreenAsItWas() {
    SnackBarRecorder bars;
    int calls = 0;
    // The return type is written out because the body only throws; without it the lambda would be
    // deduced to return void. The error leaves the callback as an exception, not as a failed
    // future, and the screen has to handle that.
    const QFuture<void> closedReview = ui().openImportReview({"/x/a.md", "/x/b.md"}, [&](auto&&...) -> QFuture<void> {
        ++calls;
        throw PenmarkError("disk full");
    });
    QPointer<ImportReviewScreen> review = ui().review();
    QVERIFY(review);
    // Files start out checked, so this toggle unchecks b.md. Together with the title it gives the
    // page two changes that a failed import could lose.
    review->state()->toggleFile("/x/b.md");
    review->state()->setTitle("/x/a.md", "Kept title");
    QTest::mouseClick(review->importButton(), Qt::LeftButton);
    QTRY_COMPARE(calls, 1);
    QTRY_VERIFY(!bars.shown.isEmpty());
    QCOMPARE(bars.shown.last().text, QStringLiteral("Import failed: disk full"));
    QCOMPARE(bars.shown.last().durationMs, 4000);
    QVERIFY(review && review->isOpen());
    QVERIFY(!review->state()->isImporting());
    QVERIFY(!review->showsProgress());
    QCOMPARE(review->state()->checkedFiles(), QSet<QString>{"/x/a.md"});
    QCOMPARE(review->state()->title("/x/a.md"), QStringLiteral("Kept title"));
    // The future stands for the page, not for one attempt at importing, so the error must leave it
    // pending. Cancel then closes the page and lets the wait below end.
    QVERIFY(!closedReview.isFinished());
    review->cancelButton()->click();
    awaited(closedReview);
}

void ImportUiTest::largeImportsAsk_data() {
    QTest::addColumn<int>("files");
    // The two rows stand on either side of the limit: 500 is the largest count that starts without
    // a question.
    QTest::newRow("500 start at once") << 500;
    QTest::newRow("501 ask first") << 501;
}

void ImportUiTest::largeImportsAsk() {
    QFETCH(int, files);
    QStringList paths;
    // No files are written for these paths. The review works from the names, and the callback
    // takes the place of the pipelines, so calls tells whether an import was started.
    for (int i = 0; i < files; ++i) paths << QStringLiteral("/many/doc%1.md").arg(i);
    int calls = 0;
    ui().openImportReview(paths, [&](auto&&...) {
        ++calls;
        return finishedVoid();
    });
    QPointer<ImportReviewScreen> review = ui().review();
    QTest::mouseClick(review->importButton(), Qt::LeftButton);
    if (files <= 500) {
        QVERIFY(!presented());
        QTRY_COMPARE(calls, 1);
        QTRY_VERIFY(!review);
        return;
    }
    QTRY_VERIFY(presented());
    QCOMPARE(presentedTitle(), QStringLiteral("Large Import Detected"));
    QCOMPARE(presented()->findChild<QLabel*>("dialog_message")->text(),
             QStringLiteral("You are about to import 501 items. This may take a while.\n\nAre you sure you want to "
                            "continue?"));
    QVERIFY(presentedButton("Yes, Continue"));
    presentedButton("No, Go Back")->click();
    QTRY_VERIFY(!presented());
    // The answer reaches the import flow a turn of the loop later, and a No
    // leaves nothing to wait on: a short wait gives a wrongly started import
    // its time to show.
    QTest::qWait(50);
    QCOMPARE(calls, 0);
    QVERIFY(review && review->isOpen() && !review->state()->isImporting());
    // After a No all 501 files must still be checked, so the second click below meets the same
    // question and can be answered with Yes.
    QCOMPARE(review->state()->checkedCount(), 501);

    QTest::mouseClick(review->importButton(), Qt::LeftButton);
    QTRY_VERIFY(presentedButton("Yes, Continue"));
    presentedButton("Yes, Continue")->click();
    QTRY_COMPARE(calls, 1);
    QTRY_VERIFY(!review);
}

void ImportUiTest::theScanDialogFollowsTheScan() {
    // With false the dialog shows the given text plus "..." and no numbers; with true, further
    // down, it builds its line from the counts.
    ui().openScanProgress("Scanning folder", false);
    QVERIFY(ui().scanDialog());
    QCOMPARE(ui().scanDialog()->text(), QStringLiteral("Scanning folder..."));
    // The folder scan's dialog has no counters: the line stays as it is
    // while the scan reports its counts through the import state.
    auto& scan = m_container->read(state::importProvider);
    // Three reports follow: a count of 0, then 12 alone, then 12 with 40 beside it. The line must
    // be the same after each of them.
    scan.set(ImportState{true, 0, std::nullopt, std::nullopt});
    QCOMPARE(ui().scanDialog()->text(), QStringLiteral("Scanning folder..."));
    scan.set(ImportState{true, 12, std::nullopt, std::nullopt});
    QCOMPARE(ui().scanDialog()->text(), QStringLiteral("Scanning folder..."));
    scan.set(ImportState{true, 12, 40, std::nullopt});
    QCOMPARE(ui().scanDialog()->text(), QStringLiteral("Scanning folder..."));
    ui().closeScanProgress();
    QTRY_VERIFY(!presented());

    ui().openScanProgress("Scanning", true);
    QCOMPARE(ui().scanDialog()->text(), QStringLiteral("Scanning 0 files..."));
    ui().updateScanProgress(3, 9);
    QCOMPARE(ui().scanDialog()->text(), QStringLiteral("Scanning 3 / 9"));
    // The writer cannot close it.
    QTest::keyClick(presented(), Qt::Key_Escape);
    // Escape must have had no effect. It is closeScanProgress() that takes the dialog down.
    QVERIFY(presented());
    ui().closeScanProgress();
    QTRY_VERIFY(!presented());
}

void ImportUiTest::anUnchangedFolderAsksNoNewFiles() {
    const QString dir = m_root->path() + "/Shelf";
    // The files lie in two subfolders, Saga and Notes, which gives the later question about
    // reorganizing by folder structure something to refer to.
    for (const char* f : {"Saga/One.md", "Saga/Two.md", "Notes/Three.md"}) writeTestFile(dir + '/' + f);
    m_picker->folder = dir;
    const QFuture<bool> flow = importFolder(ctx());
    QTRY_VERIFY(ui().review());
    // The scanning dialog must already be gone when the review is up; the two are not shown
    // together.
    QVERIFY(!ui().scanDialog());
    QTest::mouseClick(ui().review()->importButton(), Qt::LeftButton);
    QVERIFY(awaited(flow));
    // The end of the flow and the registry becoming idle are waited for separately, so the check
    // below starts with no work of the first import still running.
    QTRY_VERIFY(ImportRegistry::instance().idle());
    QCOMPARE(count("SELECT COUNT(*) FROM content_metadatas"), qint64(3));

    // Nothing on disk has changed since the import, so the check must end in a question and not in
    // another review.
    const QFuture<bool> check = checkForChanges(ctx());
    QTRY_COMPARE(presentedTitle(), QStringLiteral("No new files"));
    QCOMPARE(presented()->findChild<QLabel*>("dialog_message")->text(),
             QStringLiteral("No new files found. Would you like to reorganize existing books into categories based "
                            "on their folder structure?"));
    QVERIFY(presentedButton("Reorganize"));
    // The check waits for an answer to its question, so its future is awaited only after the
    // dialog has been answered.
    presentedButton("Cancel")->click();
    QVERIFY(awaited(check));
    QTRY_VERIFY(!presented());
    QVERIFY(!ui().scanDialog());
}

void ImportUiTest::theCoverComesFromThePicker() {
    ui().openImportReview({"/x/a.md"}, [](auto&&...) { return finishedVoid(); });
    QPointer<ImportReviewScreen> review = ui().review();
    // The scripted answer must be set before the click: the checks after it do not wait, so the
    // button has to ask the picker and take the file within the click.
    m_picker->file = QStringLiteral("/covers/a.png");
    review->details()->coverButton()->click();
    QCOMPARE(m_picker->lastTitle, QStringLiteral("Select Cover Image"));
    QCOMPARE(m_picker->lastExtensions, (QStringList{"jpg", "jpeg", "png", "webp", "avif", "heif", "heic"}));
    QCOMPARE(review->state()->cover("/x/a.md"), std::optional<QString>("/covers/a.png"));
    // A cancelled picker changes nothing; a file of another type is not taken.
    m_picker->file = std::nullopt;
    review->details()->coverButton()->click();
    m_picker->file = QStringLiteral("/covers/a.exe");
    review->details()->coverButton()->click();
    // One comparison covers both clicks. Had the cancelled pick cleared the cover or a.exe been
    // taken, a.png would no longer be there.
    QCOMPARE(review->state()->cover("/x/a.md"), std::optional<QString>("/covers/a.png"));
    review->cancelButton()->click();
}

void ImportUiTest::missingFilesAreRelinkedThroughThePicker() {
    AppDatabase& db = AppDatabase::instance();
    // The book and the section go in before the row that joins them, so that row never names an id
    // that does not exist yet.
    db.execute("INSERT INTO content_metadatas (id, title, doc_path, status, added_at) VALUES "
               "('a', 'Lost Book', '/gone/a.md', 'empty', 0)");
    db.execute("INSERT INTO sections (id, title, page_id, order_index, created_at) VALUES ('s', 'Shelf', 'default-page', 0, 0)");
    db.execute("INSERT INTO section_items (section_id, content_id, position, added_at) VALUES ('s', 'a', 0, 0)");
    auto& hub = m_container->read(state::contentHubProvider);
    // The rows were written straight to the database, past the hub, so the hub has to load again
    // before it knows the book and its section.
    awaited(hub.load(true));
    hub.loadSection("s");
    // Marks the book as missing by hand: the current state is copied, one id is set in the copy,
    // and the copy is published. No search of the disk is needed.
    ContentHubState missing = hub.state();
    missing.missingFileIds = {"a"};
    hub.publishHubState(missing);

    MissingFileLocationsDialog* dialog = showMissingFileLocations(m_window.get(), *m_container);
    QVERIFY(dialog);
    QCOMPARE(dialog->headingText()->text(), missingFilesText(1));
    // The first pick is cancelled. The dialog still asks with the book's title in the heading, and
    // the row must stay missing.
    m_picker->file = std::nullopt;
    dialog->updateButton("a")->click();
    QCOMPARE(m_picker->lastTitle, QStringLiteral("Select document file for \"Lost Book\""));
    QCOMPARE(dialog->state("a"), MissingFileLocationsDialog::ItemState::missing);
    m_picker->file = QStringLiteral("/found/a.md");
    dialog->updateButton("a")->click();
    QCOMPARE(dialog->state("a"), MissingFileLocationsDialog::ItemState::updated);
    // A successful pick has to show in three places: the row in the dialog, the hub's set of
    // missing ids, and the stored doc_path. If one were left behind, the book could be reported
    // missing again.
    QVERIFY(!hub.state().missingFileIds.contains("a"));
    QCOMPARE(std::get<QString>(*db.scalar("SELECT doc_path FROM content_metadatas WHERE id = 'a'")),
             QStringLiteral("/found/a.md"));
    QVERIFY(presentedButton("Done"));
    presentedButton("Done")->click();
    QTRY_VERIFY(!presented());
}

QTEST_MAIN(ImportUiTest)
#include "tst_import_ui.moc"
