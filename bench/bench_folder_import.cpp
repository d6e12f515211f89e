// Importing a scanned folder tree of 10,000 documents (the scan, the chunked
// write with sections and links, the hub reload) against its floor: a bare
// directory walk and one sqlite3 transaction inserting the same rows, with
// the full-text triggers in place.
#include "LibraryGenerator.h"

#include "data/db/AppDatabase.h"
#include "data/db/Schema.h"
#include "data/hub/ContentHubLoader.h"
#include "data/hub/FolderCategories.h"
#include "data/import/FolderScan.h"
#include "data/import/ImportWrite.h"
#include "data/library/PortablePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace penmark;
using namespace penmark::bench;

namespace {

// Times the import of 10,000 empty documents through the scan, grouping, write and hub reload,
// against a directory walk and hand-written inserts in one transaction. Both sides read the one
// tree that tree() builds and write into a database that freshLibrary prepares before the clock
// starts. The import side drives the event loop while its scan runs, so main creates the
// QCoreApplication first.
constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

// Built on the first call and shared by all rounds. The folder is a static QTemporaryDir, so it
// lasts until the program exits and is then removed.
const QString& tree() {
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString r = dir.path() + "/Library";
        for (int f = 0; f < kFolders; ++f) {
            // Ten series of ten books each: f = 23 gives Series 3/Book 23. The book number is
            // never repeated, so the folder name alone identifies a book.
            const QString folder = QStringLiteral("%1/Series %2/Book %3").arg(r).arg(f % 10).arg(f);
            QDir().mkpath(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                QFile file(QStringLiteral("%1/Chapter %2.docx").arg(folder).arg(i));
                // Opening for writing is enough to create the file, which stays empty.
                file.open(QIODevice::WriteOnly);
            }
            // One file per folder that is not a document. Both sides meet it in their walk and
            // have to leave it out, or the total would be 10,100.
            QFile skipped(folder + "/cover.png");
            skipped.open(QIODevice::WriteOnly);
        }
        return r;
    }();
    return root;
}

// A library database with its full-text index and triggers, as a library
// that has been rebuilt once has them.
QString freshLibrary(const QString& name) {
    const QString path = tempDatabasePath(name);
    AppDatabase db(path);
    db.execute(QString::fromLatin1(schema::kCreateFtsStateTable));
    db.execute(schema::createFtsTableStatement());
    for (const QString& sql : schema::createFtsTriggerStatements()) db.execute(sql);
    return path;
}

double g_ours = 0, g_floor = 0;

void BM_FolderImport(benchmark::State& state) {
    for (auto _ : state) {
        const QString path = freshLibrary("import");
        AppDatabase db(path);
        // A first query before the clock starts, so that opening the database is not timed.
        db.userVersion();
        int rows = 0;
        const double s = secondsOf([&] {
            ImportService service;
            // The scan returns a future. The loop below polls it, giving pending events up to 5 ms
            // at a time, and result() is read only once it has finished.
            const QFuture<QStringList> scan = service.scanFolder(tree(), {"docx", "md", "txt"});
            while (!scan.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const QStringList paths = scan.result();
            const QDateTime now = QDateTime::currentDateTime();
            QList<ContentItem> items;
            items.reserve(paths.size());
            for (const QString& p : paths) {
                ContentItem item;
                // The floor derives its ids from the path with the same function, so both sides
                // store the same ids.
                item.id = contentIdForPath(p);
                item.title = p.section('/', -1);
                item.docPath = p;
                item.summary = QString();
                item.addedAt = now;
                items.append(item);
            }
            const ImportGroups groups =
                groupByCategory(items, [](const ContentItem& i) { return i.docPath; }, categoryMapFromPaths(paths));
            // The section ids are an argument of the write, so they are worked out before any item
            // is written.
            const ImportWriteResult r =
                writeImportedItems(db, groups, sectionIdsForCategories(db, groups.keys), "default-page");
            const HubLoad hub = ContentHubLoader(ContentMetadataStore(db), SectionStore(db)).load();
            rows = r.written;
            // Uses the loaded state, so the compiler cannot treat the reload as having no effect.
            benchmark::DoNotOptimize(hub.state.orderedSections.size());
        });
        // 100 * 100 = 10,000 rows. A lost document or an imported cover.png would both change the
        // count.
        if (rows != kFolders * kFilesPerFolder) state.SkipWithError("not every document was written");
        state.SetIterationTime(s);
        keepBest(g_ours, s);
    }
}

// Takes the success codes of all the calls it wraps: OK from prepare and exec, DONE or ROW from
// step. The message belongs to the connection's latest error, so check has to run straight after
// the call it judges.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

void BM_Floor(benchmark::State& state) {
    for (auto _ : state) {
        const QString path = freshLibrary("floor");
        const double s = secondsOf([&] {
            QStringList files;
            QDirIterator it(tree(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString p = it.next();
                if (p.endsWith(QLatin1String(".docx"))) files << p;
            }
            sqlite3* db = nullptr;
            sqlite3_open(path.toUtf8().constData(), &db);
            sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* row = nullptr;
            sqlite3_stmt* link = nullptr;
            sqlite3_stmt* section = nullptr;
            // Six values are bound per row; the summary, favorites, status and page are constants
            // in the statement.
            check(sqlite3_prepare_v2(db,
                                     "INSERT INTO content_metadatas (id, title, summary, doc_path, added_at, favorites, "
                                     "status, series, section_id, page_id) VALUES (?, ?, '', ?, ?, 0, 'empty', ?, ?, "
                                     "'default-page')",
                                     -1, &row, nullptr),
                  db);
            check(sqlite3_prepare_v2(db, "INSERT INTO section_items (section_id, content_id, position, added_at) "
                                         "VALUES (?, ?, ?, ?)",
                                     -1, &link, nullptr),
                  db);
            check(sqlite3_prepare_v2(db, "INSERT INTO sections (id, title, page_id, created_at) VALUES (?, ?, "
                                         "'default-page', ?)",
                                     -1, &section, nullptr),
                  db);
            QHash<QString, QByteArray> sectionOf;
            QHash<QString, int> positions;
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            for (const QString& p : files) {
                // The last part but one of the path: .../Series 3/Book 23/Chapter 7.docx gives
                // Book 23.
                const QString folder = p.section('/', -2, -2);
                // operator[] adds an empty entry for a new folder, so an empty id means that its
                // section is still to be written. The first file of Book 23 inserts the section
                // and the other 99 reuse its id. The reference stays valid because nothing else is
                // added to sectionOf during the pass.
                QByteArray& sid = sectionOf[folder];
                if (sid.isEmpty()) {
                    sid = newUuid().toUtf8();
                    const QByteArray title = folder.toUtf8();
                    sqlite3_bind_text(section, 1, sid.constData(), sid.size(), SQLITE_TRANSIENT);
                    sqlite3_bind_text(section, 2, title.constData(), title.size(), SQLITE_TRANSIENT);
                    sqlite3_bind_int64(section, 3, now);
                    check(sqlite3_step(section), db);
                    sqlite3_reset(section);
                }
                const QByteArray id = contentIdForPath(p).toUtf8();
                const QByteArray title = p.section('/', -1).toUtf8();
                const QByteArray doc = p.toUtf8();
                sqlite3_bind_text(row, 1, id.constData(), id.size(), SQLITE_TRANSIENT);
                sqlite3_bind_text(row, 2, title.constData(), title.size(), SQLITE_TRANSIENT);
                sqlite3_bind_text(row, 3, doc.constData(), doc.size(), SQLITE_TRANSIENT);
                sqlite3_bind_int64(row, 4, now);
                // Parameters 5 and 6 are series and section_id, and both take the section's id.
                sqlite3_bind_text(row, 5, sid.constData(), sid.size(), SQLITE_TRANSIENT);
                sqlite3_bind_text(row, 6, sid.constData(), sid.size(), SQLITE_TRANSIENT);
                check(sqlite3_step(row), db);
                sqlite3_reset(row);
                sqlite3_bind_text(link, 1, sid.constData(), sid.size(), SQLITE_TRANSIENT);
                sqlite3_bind_text(link, 2, id.constData(), id.size(), SQLITE_TRANSIENT);
                // Counts up from 0 within each folder, so the links of a section get positions 0
                // to 99.
                sqlite3_bind_int64(link, 3, positions[folder]++);
                sqlite3_bind_int64(link, 4, now);
                check(sqlite3_step(link), db);
                sqlite3_reset(link);
            }
            // sqlite3_close refuses a connection that still has unfinalized statements, so all
            // three go first.
            sqlite3_finalize(row);
            sqlite3_finalize(link);
            sqlite3_finalize(section);
            // Inside the timing, so the floor also pays for syncing the transaction to disk.
            check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
            sqlite3_close(db);
        });
        state.SetIterationTime(s);
        keepBest(g_floor, s);
    }
}

BENCHMARK(BM_FolderImport)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Creates the files before the run, so the first timed scan does not pay for them.
    tree();
    benchmark::RunSpecifiedBenchmarks();
    reportRatio("folder_import", g_ours, g_floor);
    benchmark::Shutdown();
    return 0;
}
