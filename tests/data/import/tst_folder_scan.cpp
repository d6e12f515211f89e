/*
 * Scans throwaway folders through ImportService and checks which documents come back, in what
 * order, and what the message sink and the progress callback are told. Scans asked of the service
 * are waited for with awaited. One test drives FolderScanWorker directly on its own thread
 * instead, to see where and how often its signals are sent. The rule for blocked files is checked
 * by itself on plain path strings, with no file on disk. Each test that scans works in its own
 * TempDataRoot, so no files are shared between them.
 */
#include "support/Awaited.h"
#include "support/TestSupport.h"

#include "data/import/FolderScan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtTest>

using namespace penmark;

namespace {

// Works on its own copy of the list. The sort hides the order of the scan, so callers check only
// which files were found. It goes by character code, which puts Short.DOCX before notes.txt.
QStringList relative(const QString& root, QStringList paths) {
    for (QString& p : paths) p = QDir(root).relativeFilePath(p);
    paths.sort();
    return paths;
}

} // namespace

class FolderScanTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsWantedDocumentsWithTheirCase();
    void resultsComeInTheOrderOfTheirPaths();
    void ignoredFoldersMatchWholeComponents_data();
    void ignoredFoldersMatchWholeComponents();
    void missingFolderStartsNoWorker();
    void unreadableFolderAndEmptyResultsTellTheSink();
    void workerRunsOffTheMainThreadAndPacesProgress();
    void blockedFileRule_data();
    void blockedFileRule();
};

void FolderScanTest::keepsWantedDocumentsWithTheirCase() {
    TempDataRoot root;
    const QString dir = root.path() + "/Library";
    // Five of these ten pass. Extensions match in any case and only the last one counts, so
    // notes.txt.bak is no txt file. setup.exe and tool.ps1 are asked for below and still left out;
    // run.sh and image.png were not asked for.
    for (const char* f : {"Novel.docx", "Short.DOCX", "setup.exe", "tool.ps1", "notes.txt.bak", "notes.txt",
                          "Saga/Part One/Chapter.docx", "Saga/deep/er/end.md", "Saga/run.sh", "Saga/image.png"})
        writeTestFile(dir + '/' + f);

    QStringList messages;
    QList<QPair<int, std::optional<int>>> reports;
    ImportService service([&](const QString& m) { messages << m; });
    const QStringList found = awaited(service.scanFolder(dir, {"docx", "txt", "md", "exe", "ps1"}, {},
                                                 [&](int done, std::optional<int> total) { reports.append({done, total}); }));
    QCOMPARE(relative(dir, found), QStringList({"Novel.docx", "Saga/Part One/Chapter.docx", "Saga/deep/er/end.md",
                                                "Short.DOCX", "notes.txt"}));
    // Paths come back under the folder as it was passed in.
    for (const QString& p : found) QVERIFY(p.startsWith(dir));
    QVERIFY(messages.isEmpty());
    // First the total with nothing collected, last the final count.
    QVERIFY(!reports.isEmpty());
    // The total is known before the first file is collected, and it counts the five wanted
    // documents, not all ten files.
    QCOMPARE(reports.first(), qMakePair(0, std::optional<int>(5)));
    QCOMPARE(reports.last(), qMakePair(5, std::optional<int>(5)));

    // Asking for blocked extensions alone finds nothing.
    messages.clear();
    QVERIFY(awaited(service.scanFolder(dir, {"exe"})).isEmpty());
    // The blocked extension is still named in the message, as the user asked for it.
    QCOMPARE(messages, QStringList({"No matching documents found for: exe"}));
}

// The scan's order becomes the order of the sections and of their books, so
// it is that of the paths (as the review screen lists them), not whatever
// order the file system hands out.
void FolderScanTest::resultsComeInTheOrderOfTheirPaths() {
    TempDataRoot root;
    const QString dir = root.path() + "/Docs";
    QStringList written;
    // Mixed case tells the orders apart: by character code poetry would come after Zeta, while
    // ignoring case it falls between Fantasy Novels and Short Stories. Counting down from 12 keeps
    // the order of creation from being right by chance.
    for (const char* folder : {"Short Stories", "Fantasy Novels", "poetry", "Zeta"})
        for (int i = 12; i >= 1; --i) {
            const QString path = dir + '/' + folder + "/Book " + QString::number(i) + (i % 2 ? ".md" : ".TXT");
            writeTestFile(path);
            written << path;
        }
    ImportService service([](const QString&) {});
    const QStringList found = awaited(service.scanFolder(dir, {"md", "txt"}, {}, {}));
    QStringList expected = written;
    // Numbers are compared as text: Book 1, Book 10, Book 11, Book 12, then Book 2. The case of
    // the extension plays no part.
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    QCOMPARE(found, expected);
}

void FolderScanTest::ignoredFoldersMatchWholeComponents_data() {
    QTest::addColumn<QStringList>("ignored");
    QTest::addColumn<QStringList>("expected");
    // Already in the order that relative() produces, as the lists are compared exactly.
    const QStringList all = {"art/a.md", "drafts/old/c.md", "old/d.md", "party/b.md"};
    QTest::newRow("none") << QStringList() << all;
    // art must not take party with it, although the name contains those letters.
    QTest::newRow("a name") << QStringList({"art"}) << QStringList({"drafts/old/c.md", "old/d.md", "party/b.md"});
    QTest::newRow("a name at any depth") << QStringList({"old"}) << QStringList({"art/a.md", "party/b.md"});
    // Both names have to follow each other, so old/d.md stays: its old is not inside drafts.
    QTest::newRow("a run of names") << QStringList({"drafts/old"}) << QStringList({"art/a.md", "old/d.md", "party/b.md"});
    // The start of art and the end of party match no whole name, so nothing is left out.
    QTest::newRow("part of a name") << QStringList({"ar", "rty"}) << all;
}

void FolderScanTest::ignoredFoldersMatchWholeComponents() {
    QFETCH(QStringList, ignored);
    QFETCH(QStringList, expected);
    TempDataRoot root;
    const QString dir = root.path() + "/Books";
    for (const char* f : {"art/a.md", "party/b.md", "drafts/old/c.md", "old/d.md"}) writeTestFile(dir + '/' + f);
    ImportService service;
    QCOMPARE(relative(dir, awaited(service.scanFolder(dir, {"md"}, ignored))), expected);
}

// A folder that does not exist gives an empty result in silence: neither a message nor a progress
// report, not even a total of 0.
void FolderScanTest::missingFolderStartsNoWorker() {
    TempDataRoot root;
    QStringList messages;
    bool progressed = false;
    ImportService service([&](const QString& m) { messages << m; });
    QVERIFY(awaited(service.scanFolder(root.path() + "/nowhere", {"md"}, {},
                               [&](int, std::optional<int>) { progressed = true; }))
                .isEmpty());
    QVERIFY(messages.isEmpty());
    QVERIFY(!progressed);
}

void FolderScanTest::unreadableFolderAndEmptyResultsTellTheSink() {
    TempDataRoot root;
    QStringList messages;
    ImportService service([&](const QString& m) { messages << m; });

    // A file where a folder is expected cannot be listed.
    writeTestFile(root.path() + "/plain.txt");
    QVERIFY(awaited(service.scanFolder(root.path() + "/plain.txt", {"docx", "txt"})).isEmpty());
    // The read error does not end the scan early; the usual message about no matches follows it,
    // in this order.
    QCOMPARE(messages, QStringList({"Could not read folder: Not a directory", "No matching documents found for: docx, txt"}));

    messages.clear();
    QDir().mkpath(root.path() + "/empty");
    QList<std::optional<int>> totals;
    // The extensions are put in lower case before they are used, so DOCX appears as docx in the
    // message.
    QVERIFY(awaited(service.scanFolder(root.path() + "/empty", {"DOCX", "txt"}, {},
                               [&](int, std::optional<int> total) { totals << total; }))
                .isEmpty());
    QCOMPARE(messages, QStringList({"No matching documents found for: docx, txt"}));
    QVERIFY(!totals.isEmpty());
    // An empty folder still reports its total, so a progress display learns that there is nothing
    // to wait for.
    QCOMPARE(totals.first(), std::optional<int>(0));
}

void FolderScanTest::workerRunsOffTheMainThreadAndPacesProgress() {
    TempDataRoot root;
    const QString dir = root.path() + "/many";
    // 75 files in each of 40 folders, enough work for the scan to report progress along the way.
    for (int i = 0; i < 3000; ++i) writeTestFile(QStringLiteral("%1/f%2/doc%3.md").arg(dir).arg(i % 40).arg(i));

    QThread thread;
    FolderScanWorker worker({dir, {"md"}, {}});
    // The worker has to belong to the thread before it starts, because that decides where run() is
    // carried out.
    worker.moveToThread(&thread);
    QThread* emittedOn = nullptr;
    QList<qint64> progressAt;
    QElapsedTimer clock;
    int total = -1;
    QStringList files;
    bool finished = false;
    // Direct connections: recorded on the worker's own thread, as it sends.
    connect(&worker, &FolderScanWorker::totalFound, &worker, [&](int t) { total = t; emittedOn = QThread::currentThread(); },
            Qt::DirectConnection);
    connect(&worker, &FolderScanWorker::progress, &worker, [&](int) { progressAt << clock.elapsed(); }, Qt::DirectConnection);
    connect(&worker, &FolderScanWorker::filesFound, &worker, [&](const QStringList& f) { files = f; }, Qt::DirectConnection);
    connect(&worker, &FolderScanWorker::finished, &worker, [&] { finished = true; }, Qt::DirectConnection);
    // The worker lives in the started thread, so run() executes there and not on the test's
    // thread.
    connect(&thread, &QThread::started, &worker, &FolderScanWorker::run);
    clock.start();
    thread.start();
    QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
    // Once wait() returns, no signal can change the recorded values while they are checked. A
    // QThread must also have stopped before it is destroyed.
    thread.quit();
    thread.wait();
    worker.moveToThread(QThread::currentThread());

    QCOMPARE(emittedOn, &thread);
    QCOMPARE(total, 3000);
    QCOMPARE(files.size(), 3000);
    // The loop below would pass on an empty list, so at least one report is required first.
    QVERIFY(!progressAt.isEmpty());
    // Compares neighbouring reports only; how long the first one took does not matter.
    for (int i = 1; i < progressAt.size(); ++i) QVERIFY(progressAt[i] - progressAt[i - 1] >= FolderScanWorker::kProgressIntervalMs);
}

void FolderScanTest::blockedFileRule_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("EXE") << "C:/a/setup.EXE" << true;
    QTest::newRow("Exe") << "setup.Exe" << true;
    // Only the last extension counts, so a file merely named exe is allowed.
    QTest::newRow("exe.txt") << "/a/exe.txt" << false;
    // Without a dot the whole name is taken as the extension, so a file called sh is blocked.
    QTest::newRow("no dot, blocked name") << "sh" << true;
    QTest::newRow("psm1") << "/m/mod.psm1" << true;
    QTest::newRow("docx") << "/m/Novel.docx" << false;
}

void FolderScanTest::blockedFileRule() {
    QFETCH(QString, path);
    QFETCH(bool, blocked);
    QCOMPARE(isBlockedFile(path), blocked);
}

QTEST_GUILESS_MAIN(FolderScanTest)
#include "tst_folder_scan.moc"
