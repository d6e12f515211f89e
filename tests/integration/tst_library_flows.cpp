/*
 * Imports a generated folder, or fills the tables directly, then changes the library through the
 * hub and checks it after each step. The tests combine two tools: disagreement recounts the tables
 * and names the first mismatch with the hub's state, and shelves takes a snapshot to compare
 * across a reload or restart. Rows written by plain SQL are unknown to the hub until a reload. A
 * restart replaces the database, the hub and the import context, so pointers to the old ones must
 * be fetched again.
 */
#include "support/Awaited.h"
#include "support/TestSupport.h"
#include "ImportRig.h"
#include "ScriptedPicker.h"

#include "app/hub/ContentHubNotifier.h"
#include "app/import/FilePicker.h"
#include "app/import/ImportEntryPoints.h"
#include "app/import/ImportHubBinding.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/db/Conversions.h"
#include "data/hub/FolderCategories.h"
#include "data/import/ImportRegistry.h"
#include "data/import/SecurePathStore.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"
#include "platform/SecureStore.h"

#include <QtTest>

// A library driven the way the writer drives it: a folder imported through
// the real pipeline, books moved and re-statused in the hub, the program
// restarted, the folder imported again. After every step the stored links,
// the rows and the hub's state must tell the same story.

using namespace penmark;

namespace {

// The dialog the import reports to: progress is dropped, and it counts as shown until the import
// closes it.
class StandInDialog : public ImportDialogControl {
public:
    bool closed = false;
    bool isShown() override { return !closed; }
    void setImporting(bool) override {}
    void setProgress(const QString&, int, int) override {}
    void close() override { closed = true; }
};

// The review: takes every offered file under the category of its folder
// and starts the import.
class ReviewUi : public ImportUi {
public:
    // Borrowed from the rig and null until the first restart. Each restart makes a new context, so
    // the pointer is set again there; openImportReview dereferences it unchecked.
    ImportContext* ctx = nullptr;
    QStringList notices;
    // One entry for each review opened, so an empty list means that nothing was offered.
    QList<QStringList> reviews;
    bool isMounted() override { return true; }
    void showNotice(const QString& text) override { notices << text; }
    void openScanProgress(const QString&, bool) override {}
    void updateScanProgress(int, std::optional<int>) override {}
    void closeScanProgress() override {}
    bool confirmReorganize() override { return false; }
    // Accepted without asking, so the size of the 532-file import does not stop it.
    bool confirmLargeImport(int) override { return true; }
    QFuture<void> openImportReview(const QStringList& paths, const ImportFunction& onImport) override {
        // Noted before the import starts, so a test sees the offer whatever becomes of the import.
        reviews << paths;
        ImportSummaryResult plan;
        for (const QString& p : paths) {
            plan.filePaths << p;
            // A path without a category of its own falls back to "Ungrouped".
            plan.categories.insert(p, categoryForProjectPath(p).value_or("Ungrouped"));
            plan.statuses.insert(p, "idea");
        }
        // The shared pointer hands the dialog's lifetime to the import, which goes on after this
        // returns. The conversion drops the import's result but keeps its completion, so the
        // review ends when the import does.
        return QFuture<void>(startImport(*ctx, std::make_shared<StandInDialog>(), plan, onImport));
    }
};

// Keeps the event loop running while it waits, which work finishing on this thread needs. A
// timeout fails the test but returns from this helper only; the caller's next lines still run.
template <class T> void waitFor(const QFuture<T>& f) { QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 30000); }

// Imported sections have ids the test does not know, so they are found by title. The first match
// in shown order wins, and an unknown title gives an empty id.
QString sectionTitled(const ContentHubState& s, const QString& title) {
    for (const QString& id : s.orderedSections)
        if (s.sectionTitles.value(id) == title) return id;
    return {};
}

// Gives the first column of each row as text, which is why counts are compared with strings such
// as "250".
QStringList column(AppDatabase& db, const QString& sql, const SqlParams& params = {}) {
    QStringList out;
    for (const SqlRow& row : db.query(sql, params)) out << sqlValueToText(row.at(0));
    return out;
}

// The first way the hub's state and the stored library disagree, or nothing:
// every live book in exactly one shown section and one stored link, its
// series naming that section, each section's members the stored links in
// order, and its counts a recount of those rows.
QString disagreement(AppDatabase& db, const ContentHubState& s) {
    // Checked first, since an unloaded hub would otherwise be reported as a missing book.
    if (!s.isLoaded) return "not loaded";
    QHash<QString, int> shownIn;
    for (const QString& section : s.orderedSections)
        for (const QString& id : s.sectionOrder.value(section)) shownIn[id] += 1;
    // The last column takes the section of one link. With no link it is NULL and with several it
    // is just one of them, so the link count has to be checked before the series is compared with
    // it.
    for (const SqlRow& row : db.query("SELECT c.id, c.series, (SELECT COUNT(*) FROM section_items i WHERE "
                                      "i.content_id = c.id), (SELECT section_id FROM section_items i WHERE "
                                      "i.content_id = c.id) FROM content_metadatas c WHERE c.deleted_at IS NULL")) {
        const QString id = sqlValueToText(row.at(0));
        // A book absent from the hash reads as 0, so a book that is not shown is caught here as
        // well as one shown twice.
        if (shownIn.value(id) != 1) return id + " shown in " + QString::number(shownIn.value(id)) + " sections";
        if (std::get<qint64>(row.at(2)) != 1) return id + " has " + sqlValueToText(row.at(2)) + " links";
        if (sqlValueToText(row.at(1)) != sqlValueToText(row.at(3)))
            return id + " series " + sqlValueToText(row.at(1)) + " but linked under " + sqlValueToText(row.at(3));
    }
    for (const QString& section : s.orderedSections) {
        // The row id settles the order of links with equal positions.
        const QStringList stored = column(
            db, "SELECT content_id FROM section_items WHERE section_id = ? ORDER BY position, rowid", {section});
        if (s.sectionOrder.value(section) != stored) return section + ": members differ from the stored links";
        // SUM over no rows is NULL, and reading that as an integer below would throw; COALESCE
        // turns it into 0 for an empty section.
        const auto words = db.scalar("SELECT COALESCE(SUM(c.word_count), 0) FROM section_items i JOIN "
                                     "content_metadatas c ON c.id = i.content_id WHERE i.section_id = ?",
                                     {section});
        // The default of -1 keeps a section without any count apart from an empty one, whose count
        // must be 0.
        if (s.sectionBookCounts.value(section, -1) != stored.size())
            return section + ": book count " + QString::number(s.sectionBookCounts.value(section, -1)) +
                   " for " + QString::number(stored.size()) + " links";
        if (s.sectionWordCounts.value(section, -1) != std::get<qint64>(*words)) return section + ": word count";
        StatusCounts statuses;
        for (const QString& status :
             column(db, "SELECT c.status FROM section_items i JOIN content_metadatas c ON c.id = i.content_id "
                        "WHERE i.section_id = ?",
                    {section}))
            statuses[writingStatusFromKey(status)] += 1;
        if (s.sectionStatusCounts.value(section) != statuses) return section + ": status counts";
    }
    // Empty means agreement. Callers compare the result with QString() so that a failure prints
    // the text of the mismatch.
    return {};
}

// Section -> its title and members, as the writer sees the hub; sorted
// when the order of one import's files is the scan's.
QMap<QString, QStringList> shelves(const ContentHubState& s, bool sorted = false) {
    // Keyed by section id, so comparing two snapshots covers titles and members but not the order
    // of the sections.
    QMap<QString, QStringList> out;
    for (const QString& id : s.orderedSections) {
        QStringList members = s.sectionOrder.value(id);
        // Sorted before the title is put in front, so the title stays the first entry.
        if (sorted) members.sort();
        out.insert(id, QStringList{s.sectionTitles.value(id)} << members);
    }
    return out;
}

// Brings a hand-edited expectation into the form of shelves(s, true): the title is set aside, the
// members are sorted and the title goes back in front. It works on a copy, so the caller's map
// keeps its order.
QMap<QString, QStringList> sortedShelves(QMap<QString, QStringList> m) {
    for (QStringList& shelf : m) {
        QStringList members = shelf.mid(1);
        members.sort();
        shelf = QStringList{shelf.value(0)} << members;
    }
    return m;
}

} // namespace

class LibraryFlowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void importMoveRestatusRestartReimport();
    void deletingBooksLeavesTheRestWhole();

private:
    // Returns the newly opened database. Earlier pointers to it and references to the hub are
    // stale afterwards, so callers assign the result again.
    AppDatabase& restart();
    void reload();

    std::unique_ptr<TempDataRoot> m_root;
    ImportRig m_rig;
    ReviewUi m_ui;
    ScriptedPicker m_picker;
};

void LibraryFlowsTest::init() {
    // The data root comes first, because restart opens the library beneath it.
    m_root = std::make_unique<TempDataRoot>();
    // Secrets are kept in memory, so the system's own store is not touched.
    platform::installSecureStore(std::make_unique<platform::MemorySecureStore>());
    restart();
}

void LibraryFlowsTest::cleanup() {
    // An import still registered would be working on the library that is closed next. The root
    // goes last, once the database and the log have let go of their files.
    QTRY_VERIFY(ImportRegistry::instance().idle());
    m_rig.close();
    closeLogger();
    m_root.reset();
}

// The database closed and opened again, nothing in memory kept.
AppDatabase& LibraryFlowsTest::restart() {
    AppDatabase& db = m_rig.restart(m_ui, m_picker);
    // The context the review holds was replaced along with the rig's.
    m_ui.ctx = m_rig.ctx.get();
    return db;
}

// Forces a fresh read of the tables and waits for it; needed after any row written past the hub.
void LibraryFlowsTest::reload() { waitFor(m_rig.hub->load(true)); }

void LibraryFlowsTest::importMoveRestatusRestartReimport() {
    // More books than one status chunk, in nested folders, a ".scriv"
    // package, a folder literally named "Ungrouped" and files at the top.
    const QString dir = m_root->path() + "/Writing";
    // In all 300 + 220 + 6 + 4 + 2 = 532 files.
    QStringList files;
    for (int i = 0; i < 300; ++i) files << QStringLiteral("%1/Novels/Draft %2.docx").arg(dir).arg(i);
    for (int i = 0; i < 220; ++i) files << QStringLiteral("%1/Poems/Spring/p%2.md").arg(dir).arg(i);
    for (int i = 0; i < 6; ++i) files << QStringLiteral("%1/Saga.scriv/Files/ch%2.rtf").arg(dir).arg(i);
    for (int i = 0; i < 4; ++i) files << QStringLiteral("%1/Ungrouped/loose%2.txt").arg(dir).arg(i);
    files << dir + "/notes.md" << dir + "/Poems/index.md";
    for (const QString& f : files) writeTestFile(f);
    m_picker.folder = dir;

    // Kept as a pointer, not a reference, so that it can follow the database across a restart.
    AppDatabase* db = &AppDatabase::instance();
    QVERIFY(awaited(importFolder(*m_rig.ctx)));
    QCOMPARE(m_ui.notices.last(), "Imported " + QString::number(files.size()) + " document(s).");
    QCOMPARE(disagreement(*db, m_rig.hub->state()), QString());
    // A copy of the state as the import left it in memory; after the reload it is compared with
    // what the file holds.
    const ContentHubState imported = m_rig.hub->state();
    QCOMPARE(imported.sectionBookCounts.value(sectionTitled(imported, "Novels")), 300);
    QCOMPARE(imported.sectionBookCounts.value(sectionTitled(imported, "Spring")), 220);
    // The package's chapters are filed under their nearest folder, "Files", not under "Saga".
    QCOMPARE(imported.sectionBookCounts.value(sectionTitled(imported, "Files")), 6);
    // Exactly the four loose files: a folder named "Ungrouped" maps to the built-in section, and
    // notes.md at the top is not counted with them.
    QCOMPARE(imported.sectionBookCounts.value(kDefaultUngroupedId), 4);

    reload();
    QCOMPARE(disagreement(*db, m_rig.hub->state()), QString());
    QCOMPARE(shelves(m_rig.hub->state()), shelves(imported));

    // Moves between sections and to Ungrouped, one book twice.
    const QString novels = sectionTitled(m_rig.hub->state(), "Novels");
    const QString spring = sectionTitled(m_rig.hub->state(), "Spring");
    // The order before any move. Later steps pick books by their place in this list: 0 to 39 go to
    // Spring, 40 to 49 to Ungrouped, 50 and 51 to the drafts page, and the last one is edited.
    const QStringList novelIds = m_rig.hub->state().sectionOrder.value(novels);
    const QStringList toSpring = novelIds.mid(0, 40);
    m_rig.hub->bulkMoveContent(toSpring, spring);
    m_rig.hub->bulkMoveContent(novelIds.mid(40, 10), kDefaultUngroupedId);
    // This book has just gone to Spring, so its second move must take the first link away again.
    m_rig.hub->moveContent(toSpring.first(), kDefaultUngroupedId);
    QCOMPARE(disagreement(*db, m_rig.hub->state()), QString());
    // 300 - 40 - 10 = 250.
    QCOMPARE(m_rig.hub->state().sectionBookCounts.value(novels), 250);
    QCOMPARE(column(*db, "SELECT COUNT(*) FROM section_items WHERE section_id = ?", {novels}), QStringList({"250"}));
    // 220 + 40 - 1 = 259, the one being the book moved on.
    QCOMPARE(m_rig.hub->state().sectionBookCounts.value(spring), 259);
    // 4 + 10 + 1 = 15.
    QCOMPARE(m_rig.hub->state().sectionBookCounts.value(kDefaultUngroupedId), 15);
    // A second page: its own ungrouped section takes books too.
    db->execute("INSERT INTO hub_pages (id, title, order_index, created_at) VALUES ('drafts', 'Drafts', 1, 0)");
    // The page was inserted past the hub, so its ungrouped section appears only after a reload.
    reload();
    QVERIFY(m_rig.hub->state().orderedSections.contains(ungroupedSectionId("drafts")));
    m_rig.hub->bulkMoveContent(novelIds.mid(50, 2), ungroupedSectionId("drafts"));
    QCOMPARE(disagreement(*db, m_rig.hub->state()), QString());
    // Taken before the reload, so the next comparison shows that the moves reached the file and
    // not just the memory.
    const QMap<QString, QStringList> moved = shelves(m_rig.hub->state());
    reload();
    QCOMPARE(disagreement(*db, m_rig.hub->state()), QString());
    QCOMPARE(shelves(m_rig.hub->state()), moved);

    // A bulk status over more than one chunk, and an edit by the writer.
    QStringList restatus = m_rig.hub->state().sectionOrder.value(spring);
    // Five more from another section: 259 + 5 = 264 different books. With the three repeats the
    // list has 267 entries.
    restatus << m_rig.hub->state().sectionOrder.value(kDefaultUngroupedId).mid(0, 5);
    restatus << restatus.mid(0, 3); // repeated ids count once
    waitFor(m_rig.hub->bulkUpdateStatus(restatus, ContentStatus::editing));
    QCOMPARE(disagreement(*db, m_rig.hub->state()), QString());
    QCOMPARE(m_rig.hub->state().sectionStatusCounts.value(spring), StatusCounts({{ContentStatus::editing, 259}}));
    // Loaded first, because the lookup below is unwrapped at once and has to find the book.
    m_rig.hub->loadSection(novels);
    ContentItem edited = m_rig.hub->findContentById(novelIds.last()).value();
    // Fields not named here keep their values; the status is later expected to be still "idea".
    edited = edited.copyWith({.title = QStringLiteral("The Long Night"),
                              .tags = std::optional<QStringList>(QStringList{"saga"}),
                              .wordCount = std::optional<qint64>(81000)});
    m_rig.hub->updateContent(edited);
    QCOMPARE(disagreement(*db, m_rig.hub->state()), QString());
    // Not const: it becomes the expected state and is edited below as books leave and arrive.
    QMap<QString, QStringList> restatused = shelves(m_rig.hub->state());

    // A restart: everything read back from the file.
    db = &restart();
    reload();
    QCOMPARE(disagreement(*db, m_rig.hub->state()), QString());
    QCOMPARE(shelves(m_rig.hub->state()), restatused);

    // A book the writer had put away comes back with the next import, its
    // edits kept, in one section only.
    const QString putAway = novelIds.at(40);
    // The table holds the portable form of the path; it is turned back into a full one to match
    // what the scan offers.
    const QString putAwayPath =
        fromPortablePath(column(*db, "SELECT doc_path FROM content_metadatas WHERE id = ?", {putAway}).value(0));
    // Written past the hub, as is the new title, so that the coming import has to find the
    // put-away row in the file and bring it back without resetting it.
    db->execute("UPDATE content_metadatas SET deleted_at = 1700000000, title = 'Kept title' WHERE id = ?", {putAway});
    restatused[kDefaultUngroupedId].removeAll(putAway);

    // The same folder again, with two new files: only those (and the book put
    // away) are offered, and nothing the writer changed is touched.
    writeTestFile(dir + "/Novels/Draft new.docx");
    writeTestFile(dir + "/Essays/e1.md");
    QVERIFY(ImportRegistry::instance().idle());
    // Cleared so that the size of 1 below counts this import alone.
    m_ui.reviews.clear();
    QVERIFY(awaited(importFolder(*m_rig.ctx)));
    QCOMPARE(m_ui.reviews.size(), 1);
    QStringList offered = m_ui.reviews.first();
    // The order of a scan is not fixed, so both lists are sorted before they are compared.
    offered.sort();
    QStringList expectedOffer{dir + "/Essays/e1.md", putAwayPath, dir + "/Novels/Draft new.docx"};
    expectedOffer.sort();
    QCOMPARE(offered, expectedOffer);
    QCOMPARE(m_ui.notices.last(), QStringLiteral("Imported 3 document(s)."));
    QCOMPARE(disagreement(*db, m_rig.hub->state()), QString());
    QMap<QString, QStringList> expected = restatused;
    // The book comes back under its folder's section, Novels, not in Ungrouped where it was put
    // away. Novels then has 250 - 2 + 2 = 250 books again.
    expected[novels] << contentIdForPath(dir + "/Novels/Draft new.docx") << putAway;
    // The section's id exists only since this import, so it is looked up by title.
    expected[sectionTitled(m_rig.hub->state(), "Essays")] = {"Essays", contentIdForPath(dir + "/Essays/e1.md")};
    QCOMPARE(shelves(m_rig.hub->state(), true), sortedShelves(expected));
    QCOMPARE(column(*db, "SELECT title || '|' || tags || '|' || word_count || '|' || status FROM content_metadatas "
                         "WHERE id = ?",
                    {novelIds.last()}),
             QStringList({"The Long Night|[\"saga\"]|81000|idea"}));
    // The status set in bulk survives too: the book was among the first five of Ungrouped when
    // those were restatused.
    QCOMPARE(column(*db, "SELECT title || '|' || status FROM content_metadatas WHERE id = ?", {putAway}),
             QStringList({"Kept title|editing"}));
    // The 259 from Spring and the 5 from Ungrouped; the repeated ids and the second import have
    // added none.
    QCOMPARE(column(*db, "SELECT COUNT(*) FROM content_metadatas WHERE status = 'editing'"), QStringList({"264"}));
    QCOMPARE(column(*db, "SELECT COUNT(*) FROM content_metadatas WHERE deleted_at IS NOT NULL"), QStringList({"0"}));
    // Essays is the one section the second import adds; the folders seen before reuse theirs.
    QCOMPARE(column(*db, "SELECT COUNT(*) FROM sections"), QStringList({"6"}));

    // And once more with nothing new.
    m_ui.reviews.clear();
    // With nothing to offer, the import reports false and does not open the review.
    QVERIFY(!awaited(importFolder(*m_rig.ctx)));
    QVERIFY(m_ui.reviews.isEmpty());
    db = &restart();
    reload();
    QCOMPARE(disagreement(*db, m_rig.hub->state()), QString());
    QCOMPARE(shelves(m_rig.hub->state(), true), sortedShelves(expected));
}

void LibraryFlowsTest::deletingBooksLeavesTheRestWhole() {
    // 5,000 books on two pages: five sections and both ungrouped sections,
    // with words and statuses, each book linked once.
    AppDatabase* db = &AppDatabase::instance();
    db->execute("INSERT INTO hub_pages (id, title, order_index, created_at) VALUES ('default-page', 'Main', 0, 0), "
                "('drafts', 'Drafts', 1, 0)");
    // The two ungrouped sections get no row in the sections table; books are linked to them by id
    // alone.
    const QStringList sections = {"s0", "s1", "s2", "s3", "s4", kDefaultUngroupedId, ungroupedSectionId("drafts")};
    const QStringList statuses = {"idea", "drafting", "editing", "completed"};
    QStringList ids;
    // One transaction for the 5 sections and the 10,000 rows of books and links, which spares a
    // commit per insert.
    db->transaction([&] {
        for (int i = 0; i < 5; ++i)
            db->execute("INSERT INTO sections (id, title, page_id, order_index, created_at) VALUES (?, ?, ?, ?, 0)",
                        {sections[i], "Shelf " + QString::number(i), QString(i < 3 ? "default-page" : "drafts"), qint64(i)});
        for (int i = 0; i < 5000; ++i) {
            // Padded to four digits, from book-0000 to book-4999. Book 100, for example, goes to
            // section 100 % 7 = 2, "s2", with 100 % 97 = 3 words and status 100 % 4 = 0, "idea".
            const QString id = QStringLiteral("book-%1").arg(i, 4, 10, QChar('0'));
            const QString& section = sections[i % sections.size()];
            db->execute("INSERT INTO content_metadatas (id, title, doc_path, series, word_count, status, added_at) "
                        "VALUES (?, ?, ?, ?, ?, ?, 0)",
                        {id, "Book " + id, "/lib/" + id + ".md", section, qint64(i % 97), statuses[i % 4]});
            db->execute("INSERT INTO section_items (section_id, content_id, position, added_at) VALUES (?, ?, ?, 0)",
                        {section, id, qint64(i)});
            // Position i grows within a section but leaves gaps: s0 holds 0, 7, 14 and so on.
            ids << id;
        }
    });
    reload();
    ContentHubNotifier& hub = *m_rig.hub;
    // Two of the seven sections are loaded, so the delete has to handle shelves whose books are in
    // memory and shelves known by their counts.
    hub.loadSection("s1");
    hub.loadSection(kDefaultUngroupedId);
    QCOMPARE(disagreement(*db, hub.state()), QString());

    // 1,200 books from every section, loaded or not, more than one chunk.
    QStringList doomed;
    // Takes each fourth book, moved on by one from i = 700: index 2796 is followed by 2801. The
    // largest index is 1199 * 4 + 1 = 4797, so the modulo does not wrap and no book is picked
    // twice. Steps of 4 over 7 sections reach all of them.
    for (int i = 0; i < 1200; ++i) doomed << ids[(i * 4 + i / 700) % ids.size()];
    const QSet<QString> gone(doomed.cbegin(), doomed.cend());
    QCOMPARE(gone.size(), 1200);

    // A refusing trigger on the last chunk: nothing changes, in the file or the hub.
    db->execute("CREATE TRIGGER refuse_delete BEFORE DELETE ON content_metadatas WHEN old.id = '" + doomed.last() +
                "' BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
    // Taken after the trigger is set and before the attempt, for a comparison of the whole state.
    const ContentHubState before = hub.state();
    try {
        hub.deleteContents(doomed);
        // Reached only if the delete did not throw.
        QFAIL("the delete did not fail");
    } catch (const PenmarkError& e) {
        // Just the opening is fixed; the rest of the message is left to the cause.
        QVERIFY2(e.message().startsWith("The books could not be deleted: "), qPrintable(e.message()));
    }
    QCOMPARE(hub.state(), before);
    QCOMPARE(column(*db, "SELECT COUNT(*) FROM content_metadatas"), QStringList({"5000"}));
    QCOMPARE(column(*db, "SELECT COUNT(*) FROM section_items"), QStringList({"5000"}));
    QCOMPARE(disagreement(*db, hub.state()), QString());
    // The failed delete must also end its long job, or the hub would stay busy.
    QVERIFY(!hub.longJobs().busy());

    db->execute("DROP TRIGGER refuse_delete");
    // The three repeated ids are not counted again: the result is the number of books deleted.
    QCOMPARE(hub.deleteContents(doomed + doomed.mid(0, 3)), qint64(1200));
    // Runs before and after the restart. It therefore goes through m_rig.hub and captures the db
    // pointer by reference; the local hub reference would name the old notifier.
    auto checkRemaining = [&] {
        QCOMPARE(column(*db, "SELECT COUNT(*) FROM content_metadatas"), QStringList({"3800"}));
        // No link may outlive its book.
        QCOMPARE(column(*db, "SELECT COUNT(*) FROM section_items WHERE content_id NOT IN "
                             "(SELECT id FROM content_metadatas)"),
                 QStringList({"0"}));
        QCOMPARE(disagreement(*db, m_rig.hub->state()), QString());
        // Counts what the hub shows, so a book lost from memory is noticed as well as a deleted
        // one left behind.
        qint64 listed = 0;
        for (const QString& section : m_rig.hub->state().orderedSections)
            for (const QString& id : m_rig.hub->state().sectionOrder.value(section)) {
                QVERIFY2(!gone.contains(id), qPrintable(id));
                ++listed;
            }
        QCOMPARE(listed, qint64(3800));
    };
    checkRemaining();
    for (const ContentItem& item : collectContentItems(hub.state())) QVERIFY(!gone.contains(item.id));
    QVERIFY(!hub.findContentById(doomed.first()));
    // The last use of the hub reference: the restart below replaces the notifier it names.
    const QMap<QString, QStringList> after = shelves(hub.state());

    db = &restart();
    reload();
    checkRemaining();
    QCOMPARE(shelves(m_rig.hub->state()), after);
}

QTEST_MAIN(LibraryFlowsTest)
#include "tst_library_flows.moc"
