#include "support/Awaited.h"
#include "support/TestSupport.h"
#include "ImportRig.h"
#include "ScriptedPicker.h"

#include "app/import/CheckForChanges.h"
#include "app/import/FilePicker.h"
#include "app/import/ImportEntryPoints.h"
#include "app/import/ImportHubBinding.h"
#include "app/hub/ContentHubNotifier.h"
#include "app/hub/Steps.h"
#include "app/state/LongJobs.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/fts/FtsIndexMaintainer.h"
#include "data/hub/ContentHubLoader.h"
#include "data/hub/FolderCategories.h"
#include "data/import/ImportRegistry.h"
#include "data/import/SecurePathStore.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"
#include "platform/SecureStore.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace penmark;

namespace {

// One report as the import sent it; the value counts towards 100, which the recording callback
// checks.
struct Progress {
    QString text;
    int value;
};

// The review screen's stand-in: offers every file, chooses those the test
// keeps, files each under the category of its folder, and presses start.
class StandInDialog : public ImportDialogControl {
public:
    bool shown = true;
    bool importing = false;
    QString status;
    bool closed = false;
    // A closed dialog counts as not shown even though the shown flag stays true, so closing it is
    // enough to end its use.
    bool isShown() override { return shown && !closed; }
    void setImporting(bool v) override { importing = v; }
    // Keeps the last text and drops the numbers. A status that is still empty therefore proves
    // that no progress text reached the dialog.
    void setProgress(const QString& s, int, int) override { status = s; }
    void close() override { closed = true; }
};

// Answers the import's questions from fields a test sets beforehand and records what it was shown.
// ctx must be set before a review opens, because openImportReview dereferences it; reopen() does
// that.
class FakeUi : public ImportUi {
public:
    bool mounted = true;
    QStringList notices;
    // Titles pile up here while scanDialogOpen follows open and close, so a test can tell "was
    // opened" from "was left open".
    QStringList scanDialogs;
    bool scanDialogOpen = false;
    bool reorganizeAnswer = false;
    int reorganizeAsked = 0;
    bool largeAnswer = false;
    QList<QStringList> reviews;
    QList<Progress> progress;
    // Decides file by file what the plan takes. A path refused here still appears in reviews,
    // since that list holds what was offered.
    std::function<bool(const QString&)> choose = [](const QString&) { return true; };
    // Last chance to alter the plan before it starts; left empty, the plan goes on as built.
    std::function<void(ImportSummaryResult&)> editPlan;
    ImportContext* ctx = nullptr;
    std::shared_ptr<StandInDialog> dialog = std::make_shared<StandInDialog>();

    bool isMounted() override { return mounted; }
    void showNotice(const QString& text) override { notices << text; }
    void openScanProgress(const QString& title, bool) override {
        scanDialogs << title;
        scanDialogOpen = true;
    }
    void updateScanProgress(int, std::optional<int>) override {}
    void closeScanProgress() override { scanDialogOpen = false; }
    bool confirmReorganize() override {
        ++reorganizeAsked;
        return reorganizeAnswer;
    }
    bool confirmLargeImport(int) override { return largeAnswer; }
    // Closes when the import it started has ended.
    QFuture<void> openImportReview(const QStringList& paths, const ImportFunction& onImport) override {
        reviews << paths;
        ImportSummaryResult plan;
        for (const QString& p : paths) {
            if (!choose(p)) continue;
            plan.filePaths << p;
            // An empty title leaves the naming to the import: the folder test then finds 'Draft
            // 0.docx', the file's own name with its extension.
            plan.titles.insert(p, "");
            // A path that yields no category goes under "Ungrouped", so each chosen file has an
            // entry in all three maps.
            plan.categories.insert(p, categoryForProjectPath(p).value_or("Ungrouped"));
            plan.statuses.insert(p, "drafting");
        }
        if (editPlan) editPlan(plan);
        // Each review gets a new dialog. One closed by an earlier import would report itself as
        // not shown, and the flags checked afterwards would be stale.
        dialog = std::make_shared<StandInDialog>();
        // startImport's future carries a bool; turning it into a QFuture<void> drops the answer
        // but still finishes when the import does. The import function is captured by value, so it
        // stays valid after this call has returned.
        return QFuture<void>(
            startImport(*ctx, dialog, plan, [this, onImport](const ImportSummaryResult& pl, const ImportProgress& report) {
                return onImport(pl, [this, report](const QString& text, int value, int maximum) {
                    // On a mismatch this returns from the callback alone: the failure is recorded,
                    // the report is neither kept nor passed on, and the import continues.
                    QCOMPARE(maximum, 100);
                    progress.append({text, value});
                    // Runs inside the import's own report, before the dialog hears of it, which
                    // lets a test act while the write is under way.
                    if (onProgress) onProgress(text);
                    report(text, value, maximum);
                });
            }));
    }
    std::function<void(const QString&)> onProgress;
};

// The query must yield a row whose value is an integer, as COUNT(*) does; std::get throws on a
// value of another type.
qint64 count(AppDatabase& db, const QString& sql, const SqlParams& params = {}) {
    return std::get<qint64>(*db.scalar(sql, params));
}

} // namespace

// The tests share the members below, and init() puts them back before each one, so no test may
// rely on what another left behind.
class ImportPipelinesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void documentsPickDropsExecutables();
    void folderImportWritesSectionsLinksAndReachesTheHub();
    void sameFolderAgainAfterARestartImportsNothing();
    void repickedDocumentKeepsTheWritersEdits();
    void documentsImportRebuildsTheIndexAndRollsBackWhole();
    void checkForChangesOffersOnlyNewFiles();
    void rowsReachTheHubWhenTheScreenIsGone();
    void rowsReachTheHubWhenTheIndexRebuildFails();
    void startImportConfirmsLargeImportsAndKeepsTheDialogOnFailure();
    void aSecondLongJobIsRefusedWhileAnImportRuns();

private:
    AppDatabase& reopen();
    ImportContext& context();

    std::unique_ptr<TempDataRoot> m_root;
    ImportRig m_rig;
    FakeUi m_ui;
    ScriptedPicker m_picker;
    // Counts hub reloads across restarts within one test; init() sets it back to zero, reopen()
    // does not.
    int m_reloads = 0;
};

void ImportPipelinesTest::init() {
    m_root = std::make_unique<TempDataRoot>();
    // A new store held in memory, put in place before the path store is reset, keeps folder paths
    // saved by one test from turning up in the next.
    platform::installSecureStore(std::make_unique<platform::MemorySecureStore>());
    SecurePathStore::instance().reset();
    // Assigning a new FakeUi also clears its ctx pointer, so reopen() has to come after this line
    // to set it again.
    m_ui = FakeUi();
    m_picker = ScriptedPicker();
    m_reloads = 0;
    reopen();
}

void ImportPipelinesTest::cleanup() {
    // The database and the log are closed before the data root is dropped, as a file still open
    // cannot be deleted on Windows.
    m_rig.close();
    closeLogger();
    m_root.reset();
}

// A restart: the database closed and opened again, nothing in memory kept.
AppDatabase& ImportPipelinesTest::reopen() {
    AppDatabase& db = m_rig.restart(m_ui, m_picker);
    // The previous reload function is copied into the capture before the assignment takes place.
    // Calling m_rig.ctx->reloadHub from inside the body instead would call this lambda again
    // without end.
    m_rig.ctx->reloadHub = [this, reload = m_rig.ctx->reloadHub] {
        ++m_reloads;
        return reload();
    };
    // The real rebuild, run directly on the database it is handed. The index failure test replaces
    // this function after init() with one that throws.
    m_rig.ctx->rebuildFullTextIndex = [](AppDatabase& d) { FtsIndexMaintainer(d).rebuildFtsIndex(); };
    // Set after the restart, so that the next review starts its import with the context the rig
    // holds now.
    m_ui.ctx = m_rig.ctx.get();
    return db;
}

ImportContext& ImportPipelinesTest::context() { return *m_rig.ctx; }

// Three picks in turn: a mixed one, one with nothing but a program, and a cancelled one. The name
// b.EXE shows that the extension is matched whatever its case.
void ImportPipelinesTest::documentsPickDropsExecutables() {
    const QString dir = m_root->path() + "/picked";
    for (const char* f : {"a.pdf", "b.EXE", "c.docx"}) writeTestFile(dir + '/' + f);
    m_picker.files = {dir + "/a.pdf", dir + "/b.EXE", dir + "/c.docx"};
    QVERIFY(awaited(importDocuments(context())));
    // The blocked file is told of first and the import still goes on with the other two, so this
    // pick leaves an opening and a closing notice.
    QCOMPARE(m_ui.notices.first(), QStringLiteral("1 executable file(s) blocked for security."));
    QCOMPARE(m_ui.reviews, QList<QStringList>({{dir + "/a.pdf", dir + "/c.docx"}}));
    QCOMPARE(m_ui.notices.last(), QStringLiteral("Imported 2 document(s)."));

    m_ui.notices.clear();
    m_ui.reviews.clear();
    m_picker.files = {dir + "/b.EXE"};
    // With no file left after the filter the result is false, one notice explains it, and no
    // review opens.
    QVERIFY(!awaited(importDocuments(context())));
    QCOMPARE(m_ui.notices, QStringList({"No valid document files selected. Executable files are blocked for security."}));
    QVERIFY(m_ui.reviews.isEmpty());

    m_picker.files = {};
    QVERIFY(!awaited(importDocuments(context()))); // cancelled: nothing shown
    // The list was not cleared after the previous pick, so a size of 1 means that cancelling added
    // nothing.
    QCOMPARE(m_ui.notices.size(), 1);
}

// Follows one folder import through scan, review, write, registry and hub, then repeats the hub
// check on a reopened database.
void ImportPipelinesTest::folderImportWritesSectionsLinksAndReachesTheHub() {
    const QString dir = m_root->path() + "/Library";
    const QStringList categories = {"Novels", "Short Stories", "Poems", "Essays"};
    // The remainder of i by 4 spreads 120 drafts evenly, 30 to a folder: Draft 0 goes to Novels,
    // Draft 1 to Short Stories, Draft 4 to Novels again.
    for (int i = 0; i < 120; ++i)
        writeTestFile(QStringLiteral("%1/%2/Draft %3.docx").arg(dir, categories[i % 4]).arg(i));
    // A 121st file that must not be offered. The exact notice list below also shows that a folder
    // scan drops it without a word, unlike a pick of documents.
    writeTestFile(dir + "/Novels/setup.exe");
    m_picker.folder = dir;

    QVERIFY(awaited(importFolder(context())));
    QCOMPARE(m_ui.scanDialogs, QStringList({"Scanning folder"}));
    QVERIFY(!m_ui.scanDialogOpen);
    QCOMPARE(m_ui.reviews.size(), 1);
    QCOMPARE(m_ui.reviews.first().size(), 120);
    QCOMPARE(m_ui.notices, QStringList({"Imported 120 document(s)."}));
    QVERIFY(m_ui.dialog->closed);

    // Staged progress, never going back, with the write reported per chunk.
    QStringList writes;
    for (int i = 0; i < m_ui.progress.size(); ++i) {
        // Equal neighbours pass, so a stage may repeat a value; the first report has none before
        // it to compare with.
        if (i) QVERIFY(m_ui.progress[i].value >= m_ui.progress[i - 1].value);
        if (m_ui.progress[i].text == "Adding to library...") writes << QString::number(m_ui.progress[i].value);
    }
    // Three write reports for 120 files. Another chunk size, or another share of the progress
    // given to the write, changes these numbers.
    QCOMPARE(writes, QStringList({"54", "69", "75"}));
    QCOMPARE(m_ui.progress.last().text, QStringLiteral("Complete"));

    AppDatabase& db = AppDatabase::instance();
    QCOMPARE(count(db, "SELECT COUNT(*) FROM content_metadatas"), 120);
    // One section per folder and, with the next line, one link per document, so no file ends up in
    // two sections.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM sections"), 4);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM section_items"), 120);
    // Paths and titles keep their case.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM content_metadatas WHERE title = 'Draft 0.docx' AND status = 'drafting'"), 1);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM content_metadatas WHERE doc_path LIKE '%/Short Stories/Draft 1.docx'"), 1);

    // The registry holds the folder by reference; the store holds the path.
    QTRY_VERIFY(ImportRegistry::instance().idle());
    // Read once the registry is idle, because the import's future may finish while the session is
    // still being saved.
    const QList<ImportSession> sessions = loadImportSessions();
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(sessions.first().dirPath, dir);
    QFile registry(importRegistryPath());
    QVERIFY(registry.open(QIODevice::ReadOnly));
    QVERIFY(!registry.readAll().contains(dir.toUtf8()));

    // Run on the live hub and again on a state loaded from disk, so both have to agree. A failed
    // check leaves the lambda early but is still recorded against the test.
    auto checkHub = [&](const ContentHubState& s) {
        for (const QString& title : categories) {
            // The state is keyed by section id, so the id is looked up from the title; if it stays
            // empty, the check below names the missing section.
            QString id;
            for (auto it = s.sectionTitles.cbegin(); it != s.sectionTitles.cend(); ++it)
                if (it.value() == title) id = it.key();
            QVERIFY2(!id.isEmpty(), qPrintable(title));
            // 120 files over 4 folders give 30 in each. The order list and the book count are
            // separate fields and could drift apart, so both are checked.
            QCOMPARE(s.sectionOrder.value(id).size(), 30);
            QCOMPARE(s.sectionBookCounts.value(id), 30);
        }
    };
    // One reload for the whole import, not one for each chunk written.
    QCOMPARE(m_reloads, 1);
    checkHub(m_rig.hub->state());
    AppDatabase& again = reopen();
    // Goes through the loader on the reopened database, past the notifier, so nothing the first
    // hub held in memory can help.
    checkHub(ContentHubLoader(ContentMetadataStore(again), SectionStore(again)).load().state);
}

// The second run meets the same three files after a restart, so they can be recognised only by
// what was stored.
void ImportPipelinesTest::sameFolderAgainAfterARestartImportsNothing() {
    const QString dir = m_root->path() + "/Books";
    for (const char* f : {"Saga/One.md", "Saga/Two.md", "Notes/Three.txt"}) writeTestFile(dir + '/' + f);
    m_picker.folder = dir;
    QVERIFY(awaited(importFolder(context())));
    QTRY_VERIFY(ImportRegistry::instance().idle());

    reopen();
    m_ui.notices.clear();
    m_ui.reviews.clear();
    QVERIFY(!awaited(importFolder(context())));
    QCOMPARE(m_ui.notices, QStringList({"No new files found \u2014 nothing imported."}));
    QVERIFY(m_ui.reviews.isEmpty());
    // The scan opens a progress dialog before it is known that nothing is new; that path has to
    // close it too.
    QVERIFY(!m_ui.scanDialogOpen);
    // Saga and Notes from the first run; the second adds no section.
    QCOMPARE(count(AppDatabase::instance(), "SELECT COUNT(*) FROM sections"), 2);
}

// A file imported once is known by an id made from its path. Picking it again, or writing it again
// under the same id, must not overwrite a changed title or tags.
void ImportPipelinesTest::repickedDocumentKeepsTheWritersEdits() {
    const QString file = m_root->path() + "/docs/Novel.docx";
    writeTestFile(file);
    m_picker.files = {file};
    QVERIFY(awaited(importDocuments(context())));
    AppDatabase& db = AppDatabase::instance();
    const QString id = contentIdForPath(file);
    // Stands for the writer's edit. It finds the row because contentIdForPath gives the id under
    // which the import stored the file.
    db.execute("UPDATE content_metadatas SET title = 'My Novel', tags = '[\"saga\"]' WHERE id = ?", {id});

    reopen();
    m_ui.notices.clear();
    QVERIFY(!awaited(importDocuments(context())));
    QCOMPARE(m_ui.notices, QStringList({"No new files found \u2014 nothing imported."}));

    // Even written again directly, the row and its place stay as edited.
    AppDatabase& db2 = AppDatabase::instance();
    // Same id, but the file's name as title and another category: an insert that replaced the row
    // would bring back "Novel.docx" and lose the tags.
    ContentItem item;
    item.id = id;
    item.title = "Novel.docx";
    item.docPath = file;
    ImportGroups groups;
    groups.add("Elsewhere", item);
    // The section ids are looked up inside the same transaction as the write, so the section and
    // the rows are kept or undone together.
    db2.transaction([&] { bulkWriteDocuments(db2, groups, sectionIdsForCategories(db2, {"Elsewhere"}), "default-page"); });
    QCOMPARE(sqlValueToText(*db2.scalar("SELECT title FROM content_metadatas WHERE id = ?", {id})), QStringLiteral("My Novel"));
    QCOMPARE(sqlValueToText(*db2.scalar("SELECT tags FROM content_metadatas WHERE id = ?", {id})), QStringLiteral("[\"saga\"]"));
    // Still one link, so the second write did not also place the book under "Elsewhere".
    QCOMPARE(count(db2, "SELECT COUNT(*) FROM section_items WHERE content_id = ?", {id}), 1);
}

// First an import that succeeds, with its search index checked, then one that fails during the
// write, which must leave the table as the first left it.
void ImportPipelinesTest::documentsImportRebuildsTheIndexAndRollsBackWhole() {
    const QString dir = m_root->path() + "/docs";
    QStringList files;
    // i % 3 puts 20 chapters in each of three folders, hence three sections below.
    for (int i = 0; i < 60; ++i) files << QStringLiteral("%1/Part %2/ch%3.md").arg(dir).arg(i % 3).arg(i);
    for (const QString& f : files) writeTestFile(f);
    m_picker.files = files;
    QVERIFY(awaited(importDocuments(context())));
    QCOMPARE(m_ui.notices.last(), QStringLiteral("Imported 60 document(s)."));
    // Sixty reports for the items alone; the stages around them push the count above that.
    QVERIFY(m_ui.progress.size() > 60); // one report per item built
    AppDatabase& db = AppDatabase::instance();
    QCOMPARE(sqlValueToText(*db.scalar("SELECT state FROM fts_rebuild_state WHERE id = 1")), QStringLiteral("completed"));
    // A command to FTS5 written as an insert: it adds no row, and raises an error when the index
    // is inconsistent, which would fail the test here.
    db.execute("INSERT INTO metadata_fts(metadata_fts) VALUES('integrity-check')");
    // In LIKE an underscore stands for exactly one character, so the last one matches the
    // differing final letter of the three trigger names.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'content_metadatas_a_'"), 3);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM sections"), 3);
    // The files run from ch0 to ch59, so ch7 is the one name that can match; ch17 does not contain
    // it.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM metadata_fts WHERE metadata_fts MATCH 'ch7'"), 1);

    // A failure inside the write leaves no rows and the triggers in place.
    db.execute("CREATE TRIGGER refuse_links BEFORE INSERT ON section_items BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    QStringList more;
    for (int i = 0; i < 5; ++i) more << QStringLiteral("%1/More/x%2.md").arg(dir).arg(i);
    for (const QString& f : more) writeTestFile(f);
    m_picker.files = more;
    m_ui.notices.clear();
    awaited(importDocuments(context()));
    QVERIFY(m_ui.notices.last().startsWith("Import failed: "));
    // After a failure the dialog stays open and is no longer marked as importing, which leaves the
    // writer free to try again.
    QVERIFY(!m_ui.dialog->closed);
    QVERIFY(!m_ui.dialog->importing);
    // Still the first 60: rows of the five new files, if any were written before the link failed,
    // were undone.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM content_metadatas"), 60);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'content_metadatas_a_'"), 3);
}

// Runs through the outcomes in order: no session, nothing new with the question answered no and
// then yes, and finally new files after a restart.
void ImportPipelinesTest::checkForChangesOffersOnlyNewFiles() {
    QVERIFY(!awaited(checkForChanges(context())));
    QCOMPARE(m_ui.notices, QStringList({"No import sessions configured."}));
    // Without a session the check stops before it opens a scan dialog.
    QVERIFY(m_ui.scanDialogs.isEmpty());

    const QString dir = m_root->path() + "/Shelf";
    for (const char* f : {"Saga/One.md", "Saga/Two.md", "Saga/Skip.md"}) writeTestFile(dir + '/' + f);
    m_picker.folder = dir;
    // Leaves Skip.md out of the first import; the session must remember it as excluded so that
    // later checks pass over it.
    m_ui.choose = [](const QString& p) { return !p.endsWith("Skip.md"); };
    QVERIFY(awaited(importFolder(context())));
    QTRY_VERIFY(ImportRegistry::instance().idle());
    QCOMPARE(loadImportSessions().first().excludedPaths, QStringList({dir + "/Saga/Skip.md"}));

    // Nothing new yet: the reorganise question, answered no.
    m_ui.reviews.clear();
    m_ui.notices.clear();
    // Answering no still counts as a check carried out, so the result is true although nothing
    // changed.
    QVERIFY(awaited(checkForChanges(context())));
    QCOMPARE(m_ui.reorganizeAsked, 1);
    QVERIFY(m_ui.reviews.isEmpty());
    QVERIFY(m_ui.notices.isEmpty());
    m_ui.reorganizeAnswer = true;
    QVERIFY(awaited(checkForChanges(context())));
    QCOMPARE(m_ui.notices.size(), 1);
    QVERIFY(m_ui.notices.first().startsWith("Reorganized "));
    QVERIFY(m_ui.notices.first().endsWith(" existing book(s) into categories"));
    m_ui.notices.clear();

    // One new file in a folder already known and one in a folder that did not exist at import
    // time.
    writeTestFile(dir + "/Saga/Three.md");
    writeTestFile(dir + "/Extra/Four.md");
    // The session and its excluded path now have to come back from storage.
    reopen();
    // Accepts everything, so if Skip.md were offered again it would also be imported and the
    // counts below would be 5.
    m_ui.choose = [](const QString&) { return true; };
    QVERIFY(awaited(checkForChanges(context())));
    QCOMPARE(m_ui.reviews.size(), 1);
    QStringList offered = m_ui.reviews.first();
    // Sorted, because the order in which the scan finds files is not part of what is promised.
    offered.sort();
    QCOMPARE(offered, QStringList({dir + "/Extra/Four.md", dir + "/Saga/Three.md"}));
    QCOMPARE(m_ui.notices, QStringList({"Imported 2 document(s) from " + dir}));
    AppDatabase& db = AppDatabase::instance();
    // Two books from the first import and two new ones.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM content_metadatas"), 4);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM section_items"), 4);
    QVERIFY(!m_ui.scanDialogOpen);
}

void ImportPipelinesTest::rowsReachTheHubWhenTheScreenIsGone() {
    // A review whose screen closes when the rows start being written.
    struct ClosingUi : FakeUi {
        // Calls the import function directly, without startImport or a dialog, and takes the
        // screen away at the first write report.
        QFuture<void> openImportReview(const QStringList& paths, const ImportFunction& onImport) override {
            ImportSummaryResult plan;
            for (const QString& p : paths) {
                plan.filePaths << p;
                plan.categories.insert(p, "Part");
            }
            return onImport(plan, [this](const QString& text, int, int) {
                if (text == "Adding to library...") mounted = false;
            });
        }
    } ui;
    // Taken inside the reload, to show that the reload itself came after the screen had gone and
    // not just before.
    bool goneAtReload = false;
    ImportContext ctx{*m_rig.container, ui, m_picker, [&] {
                          goneAtReload = !ui.mounted;
                          ++m_reloads;
                          return finishedFuture();
                      },
                      {}, {}};
    const QString dir = m_root->path() + "/Gone";
    for (int i = 0; i < 80; ++i) writeTestFile(QStringLiteral("%1/Part/d%2.md").arg(dir).arg(i));
    m_picker.folder = dir;
    QVERIFY(awaited(importFolder(ctx)));
    QVERIFY(!ui.mounted);
    QCOMPARE(m_reloads, 1);
    QVERIFY(goneAtReload);
    // With the screen gone even the success notice is dropped, while the rows and the reload go
    // ahead.
    QVERIFY(ui.notices.isEmpty());
    QCOMPARE(count(AppDatabase::instance(), "SELECT COUNT(*) FROM content_metadatas"), 80);
}

// The rebuild fails after the rows are in. Unlike a failure inside the write, this keeps the four
// rows, and the hub must reload so that they can be seen.
void ImportPipelinesTest::rowsReachTheHubWhenTheIndexRebuildFails() {
    const QString dir = m_root->path() + "/Broken";
    QStringList files;
    for (int i = 0; i < 4; ++i) files << QStringLiteral("%1/d%2.md").arg(dir).arg(i);
    for (const QString& f : files) writeTestFile(f);
    m_picker.files = files;
    // Changes the current context alone; the reopen() in the next init() sets the real rebuild
    // again.
    context().rebuildFullTextIndex = [](AppDatabase&) { throw PenmarkError("index rebuild failed"); };
    const int reloadsBefore = m_reloads;
    awaited(importDocuments(context()));
    QVERIFY(m_ui.notices.last().startsWith("Import failed: "));
    QCOMPARE(count(AppDatabase::instance(), "SELECT COUNT(*) FROM content_metadatas"), 4);
    // Measured as a difference, so reloads from before the import do not matter.
    QCOMPARE(m_reloads, reloadsBefore + 1);
}

// Checks startImport by itself with import functions that touch no file, so the paths in the plan
// need not exist.
void ImportPipelinesTest::startImportConfirmsLargeImportsAndKeepsTheDialogOnFailure() {
    ImportSummaryResult plan;
    // 501 files is the smallest plan that is asked about, as the next step with 500 shows.
    for (int i = 0; i < 501; ++i) plan.filePaths << QStringLiteral("/x/%1.md").arg(i);
    int calls = 0;
    const ImportFunction counting = [&](const ImportSummaryResult&, const ImportProgress&) {
        ++calls;
        return finishedFuture();
    };
    auto dialog = std::make_shared<StandInDialog>();
    m_ui.largeAnswer = false;
    QVERIFY(!awaited(startImport(context(), dialog, plan, counting)));
    QCOMPARE(calls, 0);
    QVERIFY(!dialog->importing);
    // Declining leaves the dialog untouched: not importing, and no progress text set.
    QVERIFY(dialog->status.isEmpty());

    // largeAnswer is still false, so if the question decided here too, this import would be
    // refused as well.
    plan.filePaths.removeLast(); // 500 goes on at once
    QVERIFY(awaited(startImport(context(), dialog, plan, counting)));
    QCOMPARE(calls, 1);
    QVERIFY(dialog->closed);

    // A new dialog, because the one before was closed by the import that succeeded.
    auto failing = std::make_shared<StandInDialog>();
    QVERIFY(!awaited(startImport(context(), failing, plan, [](const ImportSummaryResult&, const ImportProgress&) {
        return failedFuture(std::make_exception_ptr(PenmarkError("disk full")));
    })));
    QCOMPARE(m_ui.notices.last(), QStringLiteral("Import failed: disk full"));
    QVERIFY(!failing->closed);
    QVERIFY(!failing->importing);
}

// While one import writes, the other imports, a change check and two hub edits must all be turned
// away at once, and the first import must end as if nothing had happened.
void ImportPipelinesTest::aSecondLongJobIsRefusedWhileAnImportRuns() {
    const QString dir = m_root->path() + "/Shelves";
    for (int i = 0; i < 300; ++i) writeTestFile(QStringLiteral("%1/Shelf %2/d%3.md").arg(dir).arg(i % 3).arg(i));
    const QString other = m_root->path() + "/loose/other.md";
    writeTestFile(other);
    m_picker.folder = dir;
    // Set from the start, so the refused document import has a file to pick; the same file is
    // imported at the end.
    m_picker.files = {other};
    const QString refusal = state::LongJobs::refusal(state::kImportJob);

    // Midway through the write, everything else the writer can start.
    int asked = 0;
    int secondCalls = 0;
    m_ui.onProgress = [&](const QString& text) {
        // Texts of other stages return before the counter moves. The first write report finds 0
        // and goes on; later ones raise the count and return, so the attempts run once.
        if (text != "Adding to library..." || asked++) return;
        // Each future must already be finished when it comes back. Waiting for it here would hold
        // up the very import that is sending this report.
        for (const QFuture<bool>& refused : {importDocuments(context()), importFolder(context()),
                                             checkForChanges(context())})
            QVERIFY(refused.isFinished() && !refused.result());
        ImportSummaryResult plan;
        plan.filePaths << other;
        const QFuture<bool> second = startImport(context(), std::make_shared<StandInDialog>(), plan,
                                                 [&](const ImportSummaryResult&, const ImportProgress&) {
                                                     ++secondCalls;
                                                     return finishedFuture();
                                                 });
        QVERIFY(second.isFinished() && !second.result());
        // The two hub calls refuse differently: the status update hands back a failed future,
        // whose exception waitForFinished throws, while deleteContents throws from the call
        // itself.
        QFuture<void> status = m_rig.hub->bulkUpdateStatus({contentIdForPath(dir + "/Shelf 0/d0.md")},
                                                          ContentStatus::completed);
        QVERIFY(status.isFinished());
        QVERIFY_THROWS_EXCEPTION(PenmarkError, status.waitForFinished());
        QVERIFY_THROWS_EXCEPTION(PenmarkError, m_rig.hub->deleteContents({contentIdForPath(dir + "/Shelf 0/d0.md")}));
    };
    QVERIFY(awaited(importFolder(context())));
    QVERIFY(asked > 1); // the write went on after the refusals
    QCOMPARE(secondCalls, 0);
    // Four refusals, one for each import entry point tried; the two hub edits end in exceptions
    // and add no notice.
    QCOMPARE(m_ui.notices, QStringList({refusal, refusal, refusal, refusal, "Imported 300 document(s)."}));
    AppDatabase& db = AppDatabase::instance();
    QCOMPARE(count(db, "SELECT COUNT(*) FROM content_metadatas"), 300);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM section_items"), 300);
    // All 300 are still drafting and none is missing, so neither the status change nor the delete
    // reached the first book.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM content_metadatas WHERE status = 'drafting'"), 300);
    QVERIFY(!m_rig.container->read(state::longJobsProvider).busy());

    // Once it is over, the next one goes.
    m_ui.onProgress = {};
    m_ui.notices.clear();
    QVERIFY(awaited(importDocuments(context())));
    QCOMPARE(m_ui.notices, QStringList({"Imported 1 document(s)."}));
}

QTEST_MAIN(ImportPipelinesTest)
#include "tst_import_pipelines.moc"
