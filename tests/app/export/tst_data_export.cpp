/*
 * Runs whole exports and imports against a temporary application folder and checks the package
 * bytes, the messages and what is left on disk. Before a test, init builds a small library with
 * three books, files that belong in a package and files that do not. An export gets its place from
 * the scripted picker, and its result path is then read back as a zip or handed to the import. The
 * library, the settings and the export activity are process-wide, so each test leaves closing and
 * resetting to cleanup. Background exports and imports answer through callbacks that arrive while
 * a test waits in the event loop.
 */
#include "support/ScriptedPicker.h"
#include "support/TestSupport.h"

#include "app/export/DataExport.h"
#include "app/export/DataImport.h"
#include "data/backup/BackupFiles.h"
#include "data/backup/BackupService.h"
#include "data/db/AppDatabase.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QtTest>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

using namespace penmark;
using namespace penmark::dataexport;
using namespace penmark::dataimport;

namespace {

// One entry for writeZip. With link set the entry is marked as a symbolic link and bytes holds the
// path it points to.
struct ZipEntry {
    QString name;
    QByteArray bytes;
    bool link = false;
};

// Writes entries in list order and takes names as they are, so a test can store climbing paths,
// backslashes or duplicates. It returns void because QVERIFY leaves the function with a bare
// return, which also means that a failure here ends only this helper.
void writeZip(const QString& path, const QList<ZipEntry>& entries) {
    QuaZip zip(path);
    QVERIFY(zip.open(QuaZip::mdCreate));
    for (const ZipEntry& e : entries) {
        QuaZipFile out(&zip);
        QuaZipNewInfo info(e.name);
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes. Octal 0120777
        // is the symbolic link type with full permissions. The cast to an unsigned type comes
        // first because the shifted value does not fit a signed int.
        if (e.link) info.externalAttr = quint32(0120777) << 16;
        QVERIFY(out.open(QIODevice::WriteOnly, info));
        out.write(e.bytes);
        out.close();
    }
    zip.close();
}

// Entry name -> bytes.
QMap<QString, QByteArray> readZip(const QString& path) {
    // The map sorts by name, so keys() can be compared with a sorted list whatever order the
    // package was written in. A package that does not open gives an empty map.
    QMap<QString, QByteArray> out;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) return out;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile in(&zip);
        in.open(QIODevice::ReadOnly);
        out.insert(zip.getCurrentFileName(), in.readAll());
    }
    return out;
}

// A file that cannot be opened gives an empty array, the same as a file with no bytes.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of the application folder but the log, with its digest: what
// an import that fails must leave exactly as it was.
QMap<QString, QByteArray> appFolderState() {
    QMap<QString, QByteArray> out;
    const QDir app(getAppFolder());
    // Hidden files are listed too, so something left under a name with a leading dot counts as a
    // change. Only files are recorded; an empty folder does not show.
    QDirIterator it(app.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString rel = app.relativeFilePath(f);
        if (rel.startsWith("Logs/")) continue;
        out.insert(rel, QCryptographicHash::hash(contentOf(f), QCryptographicHash::Sha256));
    }
    return out;
}

// Reads through the shared database, so it also proves that the library is still open. The get
// throws if SQLite answers with anything but an integer.
qint64 bookCount() {
    return std::get<qint64>(*requireDatabase().scalar("SELECT COUNT(*) FROM content_metadatas"));
}

// Built by the same function the export uses, so a package carrying it is not refused for its
// marker and a test can aim at another entry.
const QByteArray kMarker = exportMarkerJson("2026-12-26T09-05-07.123456");

// A cover large enough that writing the package takes a while; of a kind
// the package stores as it is, so making it stays quick.
void writeLargeCover(const QString& path, int megabytes) {
    QByteArray piece(1 << 20, Qt::Uninitialized);
    quint32 x = 2463534242u;
    // Unsigned arithmetic wraps modulo 2^32 and the cast keeps the low byte, so every run writes
    // the same bytes.
    for (char& c : piece) c = char(x = x * 1664525u + 1013904223u);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < megabytes; ++i) {
        // Changing the first byte gives each megabyte its own content for the 64 and 96 that the
        // tests ask for.
        piece[0] = char(i);
        QCOMPARE(f.write(piece), qint64(piece.size()));
    }
}

} // namespace

// Qt Test runs every slot, and every row of a data slot, on one object of this class. What must
// not carry over between them is rebuilt in init and released in cleanup.
class TestDataExport : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataRoot> m_root;
    // Stands in for the save dialog: a test sets the answer beforehand and afterwards reads the
    // title, extensions and name it was asked with.
    ScriptedPicker m_picker;
    // The folder the picker answers with by default; tests also put their handmade packages here.
    QString m_out;

    // Adds the books from up to but not including to: addBooks(3, 10) adds b3 to b9, which makes
    // ten with the three from init. Later calls start at 3 because b0 to b2 are taken.
    void addBooks(int from, int to) {
        for (int i = from; i < to; ++i)
            requireDatabase().execute("INSERT INTO content_metadatas (id, title) VALUES (?, ?)",
                                      {QStringLiteral("b%1").arg(i), QStringLiteral("Book %1").arg(i)});
    }

private slots:
    // The books can go in only once the database is initialized. Of the files written after them,
    // the cover and the registry belong in a package, while the old backup, notes.backup.txt and
    // the link must stay out of it.
    void init() {
        closeLogger();
        m_root = std::make_unique<TempDataRoot>();
        ensureDataFolders();
        AppDatabase::initialize(databaseFilePath());
        Settings::init();
        addBooks(0, 3);
        writeTestFile(coversFolder() + "/b0.jpg", "jpeg bytes");
        writeTestFile(settingsFolder() + "/import_registry.json", "{\"sessions\":[]}");
        writeTestFile(backup::backupsFolderPath() + "/backup_2026-01-01T00-00-00.backup", "old");
        writeTestFile(dataFolder() + "/notes.backup.txt", "left out");
        QFile::link(settingsFolder() + "/import_registry.json", settingsFolder() + "/link.json");
        m_out = m_root->path() + "/out";
        QDir().mkpath(m_out);
        // The picker outlives the single test, so a fresh one drops the answers and the recorded
        // questions of the test before.
        m_picker = ScriptedPicker();
        m_picker.saveFolder = m_out;
    }
    // Settings, database and log are closed before the temporary root is let go, so they do not
    // hold files in a folder that is going away.
    void cleanup() {
        Settings::close();
        AppDatabase::resetInstance();
        closeLogger();
        m_root.reset();
    }

    // Each row is a run of its own with init and cleanup around it, so the second export does not
    // find the saved copy of the first.
    void exportPacksDataAndSettingsAndTheMarker_data() {
        QTest::addColumn<bool>("withDatabase");
        QTest::newRow("without the database") << false;
        QTest::newRow("with the database") << true;
    }
    void exportPacksDataAndSettingsAndTheMarker() {
        QFETCH(bool, withDatabase);
        const ExportResult result = performExportAllData(true, withDatabase, true, m_picker);
        QVERIFY2(result.success, qPrintable(result.message));
        QCOMPARE(m_picker.lastTitle, QStringLiteral("Save Backup"));
        QCOMPARE(m_picker.lastExtensions, QStringList("pmbackup"));
        const QString name = QFileInfo(result.path).fileName();
        QVERIFY(QRegularExpression(R"(^penmark_export_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.\d{6}\.pmbackup$)")
                    .match(name)
                    .hasMatch());
        // The name offered to the writer and the name on disk carry the same stamp, so it is taken
        // once per export and not again when the file is written.
        QCOMPARE(name, m_picker.lastSuggestedName);

        const auto entries = readZip(result.path);
        QStringList expected = {".penmark_export_marker.json", "Data/covers/b0.jpg", "Settings/import_registry.json"};
        if (withDatabase) expected << "Data/penmark.db";
        // The database is appended last but sorts between the cover and the settings file, where
        // the map of entries has it.
        expected.sort();
        // Comparing the full list also shows what stays out: the old backup, notes.backup.txt, the
        // link and, in the first row, the database.
        QCOMPARE(entries.keys(), expected);
        // "penmark_export_" has 15 characters and ".pmbackup" has 9. A name of 50 characters
        // leaves 26 for the stamp, as in 2026-12-26T09-05-07.123456.
        const QString stamp = name.mid(15, name.size() - 15 - 9);
        // Compared as raw text, so the order of the keys and the absence of spaces are part of
        // what is fixed here.
        QCOMPARE(entries.value(".penmark_export_marker.json"),
                 R"({"app":"Penmark","type":"data_export","version":1,"created":")" + stamp.toLatin1() + R"("})");
        QCOMPARE(entries.value("Data/covers/b0.jpg"), QByteArray("jpeg bytes"));

        if (withDatabase) {
            // A snapshot that opens as a library with the books.
            const QString copy = m_root->path() + "/snapshot.db";
            writeTestFile(copy, entries.value("Data/penmark.db"));
            AppDatabase snapshot(copy);
            QCOMPARE(std::get<qint64>(*snapshot.scalar("SELECT COUNT(*) FROM content_metadatas")), qint64(3));
        }
        // The copy the Backups list offers.
        QCOMPARE(contentOf(exportBackupsFolder() + '/' + name), contentOf(result.path));
        QCOMPARE(loadSavedPackages().size(), 1);
        const auto report = exportReportFor(result);
        QVERIFY(report && !report->isError);
        QCOMPARE(report->title, QStringLiteral("Export Complete"));
        QCOMPARE(report->message, "Successfully exported:\n" + name);
    }

    // The first argument as false ends in "Cancelled" and the third as false in "Context no longer
    // valid". A dismissed picker also gives "Cancelled", and that result has no report, so the
    // writer is not told about their own choice.
    void cancelledAndFailedExports() {
        QCOMPARE(performExportAllData(false, false, true, m_picker).message, QStringLiteral("Cancelled"));
        QCOMPARE(performExportAllData(true, false, false, m_picker).message, QStringLiteral("Context no longer valid"));
        // Without a folder to answer with, the picker behaves like a dialog that was dismissed.
        m_picker.saveFolder.reset();
        const ExportResult cancelled = performExportAllData(true, false, true, m_picker);
        QCOMPARE(cancelled.message, QStringLiteral("Cancelled"));
        QVERIFY(!exportReportFor(cancelled));

        // A place that cannot be written is a failure the writer sees.
        m_picker.savePath = m_root->path() + "/missing/folder/x.pmbackup";
        const ExportResult failed = performExportAllData(true, false, true, m_picker);
        QVERIFY(!failed.success);
        QVERIFY(!failed.message.isEmpty() && failed.message != "Cancelled");
        const auto report = exportReportFor(failed);
        QVERIFY(report && report->isError);
        QCOMPARE(report->title, QStringLiteral("Export Failed"));
        // Neither the cancelled exports nor the failed one may leave a copy in the Backups list.
        QVERIFY(QDir(exportBackupsFolder()).isEmpty());
    }

    void theCopyInBackupsOutlivesTheNextExport() {
        m_picker.savePath = m_out + "/mine.pmbackup";
        const ExportResult first = performExportAllData(true, false, true, m_picker);
        QVERIFY2(first.success, qPrintable(first.message));
        // Kept from before the second export, so that its path still names the first copy when the
        // bytes are compared below.
        const QList<SavedPackage> saved = loadSavedPackages();
        QCOMPARE(saved.size(), 1);
        const QByteArray firstBytes = contentOf(first.path);

        // The same place again, after a change: the chosen file is replaced,
        // the first copy in Backups keeps the first export.
        writeTestFile(coversFolder() + "/b0.jpg", "other jpeg bytes");
        const ExportResult second = performExportAllData(true, false, true, m_picker);
        QVERIFY2(second.success, qPrintable(second.message));
        QCOMPARE(readZip(second.path).value("Data/covers/b0.jpg"), QByteArray("other jpeg bytes"));
        QCOMPARE(contentOf(saved.first().path), firstBytes);
        // Both exports went to the same chosen name, yet there are two copies: one in Backups must
        // not take over the name of another.
        QCOMPARE(loadSavedPackages().size(), 2);
        // Hidden files are included so that a partial file with a leading dot would be found as
        // well.
        QVERIFY(QDir(m_out).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void aFailedSnapshotLeavesNoPackage() {
        // The snapshot cannot be written where it goes.
        QVERIFY(QDir(cacheFolder()).removeRecursively());
        // A plain file now has the name of the cache folder, so nothing can be created below it.
        // The export must ask for the database here, since without it there is no snapshot to
        // fail.
        writeTestFile(cacheFolder(), "not a folder");
        const ExportResult failed = performExportAllData(true, true, true, m_picker);
        QVERIFY(!failed.success);
        QVERIFY2(failed.message.contains("library"), qPrintable(failed.message));
        QVERIFY(QDir(m_out).isEmpty());
        QVERIFY(QDir(exportBackupsFolder()).isEmpty());
    }

    void anExportOnItsWorkerRefusesASecondAndStaysWhole() {
        // The 64 megabytes of cover and the titles below, 19,997 of 2,000 characters or about 40
        // MB, keep the worker busy long enough for edits and a second request to fall within the
        // export.
        writeLargeCover(coversFolder() + "/large.jpg", 64);
        // A library whose snapshot takes a while.
        const QString longTitle(2000, 'x');
        // One transaction means one commit for all the rows; a commit for each would make the
        // preparation slow.
        requireDatabase().transaction([&] {
            for (int i = 3; i < 20000; ++i)
                requireDatabase().execute("INSERT INTO content_metadatas (id, title) VALUES (?, ?)",
                                          {QStringLiteral("b%1").arg(i), longTitle});
        });
        // The writer goes on editing while the package is written: every
        // change is stored, none is refused because the snapshot reads.
        int stored = 0;
        // Messages are collected and checked after the wait, because the edits run inside a timer
        // callback where a failed check would not stop the test.
        QStringList refused;
        QTimer editor;
        editor.setInterval(1);
        connect(&editor, &QTimer::timeout, this, [&] {
            // Edits count only while the export runs, so stored being above zero later proves that
            // writing and exporting overlapped.
            if (!ExportActivity::instance().isRunning()) return;
            try {
                // The id uses the number of edits stored so far. It moves on only after a success,
                // so ids do not repeat.
                requireDatabase().execute("INSERT INTO content_metadatas (id, title) VALUES (?, ?)",
                                          {QStringLiteral("edit%1").arg(stored), QStringLiteral("Edit")});
                ++stored;
            } catch (const std::exception& e) {
                // An exception must not travel out of a slot into the Qt event loop, so it ends
                // here as text.
                refused << QString::fromUtf8(e.what());
            }
        });
        editor.start();
        // The callback fills this by reference, so it has to live until the wait below is over.
        std::optional<ExportResult> result;
        QVERIFY(performExportAllDataInBackground(true, true, true, m_picker,
                                                 [&result](const ExportResult& r) { result = r; }));
        // The call returns before the answer is there; the answer needs the event loop, which
        // first runs in the wait below.
        QVERIFY(!result);
        QVERIFY(ExportActivity::instance().isRunning());

        // A second one meanwhile asks for no place and never answers.
        m_picker.lastTitle.clear();
        bool secondAnswered = false;
        // A refused request returns false, and that is its whole answer. The empty title
        // afterwards shows that the picker was not opened.
        QVERIFY(!performExportAllDataInBackground(true, false, true, m_picker,
                                                  [&secondAnswered](const ExportResult&) { secondAnswered = true; }));
        QVERIFY(m_picker.lastTitle.isEmpty());

        // The usual five seconds may be too short for this much data. The wait also runs the event
        // loop, which lets the editor timer fire.
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 60000);
        editor.stop();
        QVERIFY2(refused.isEmpty(), qPrintable(refused.value(0)));
        QVERIFY(stored > 0);
        QVERIFY2(result->success, qPrintable(result->message));
        QVERIFY(!ExportActivity::instance().isRunning());
        // Checked after the event loop has run, so that a late answer to the second request would
        // have been noticed.
        QVERIFY(!secondAnswered);
        const auto entries = readZip(result->path);
        QCOMPARE(entries.keys(), (QStringList{".penmark_export_marker.json", "Data/covers/b0.jpg",
                                              "Data/covers/large.jpg", "Data/penmark.db",
                                              "Settings/import_registry.json"}));
        QCOMPARE(entries.value("Data/covers/large.jpg"), contentOf(coversFolder() + "/large.jpg"));
        QCOMPARE(contentOf(exportBackupsFolder() + '/' + QFileInfo(result->path).fileName()), contentOf(result->path));
        // The package is the sole file in the folder, hidden ones included, so no partial file
        // stayed beside it.
        QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden), QStringList(QFileInfo(result->path).fileName()));
    }

    // Starting still succeeds, because the snapshot fails on the worker later. The failure
    // therefore comes through the callback, with the same wording as in the direct call.
    void anExportFailureOnItsWorkerIsReported() {
        QVERIFY(QDir(cacheFolder()).removeRecursively());
        writeTestFile(cacheFolder(), "not a folder");
        std::optional<ExportResult> result;
        QVERIFY(performExportAllDataInBackground(true, true, true, m_picker,
                                                 [&result](const ExportResult& r) { result = r; }));
        QTRY_VERIFY(result.has_value());
        QVERIFY(!result->success);
        QVERIFY2(result->message.contains("library"), qPrintable(result->message));
        QCOMPARE(exportReportFor(*result)->title, QStringLiteral("Export Failed"));
        QVERIFY(QDir(m_out).isEmpty());
        QVERIFY(!ExportActivity::instance().isRunning());
    }

    void anImportWaitsForTheExportBeingWritten() {
        // Made before the large cover exists, so this package is small, holds three books and is
        // complete while the next export is being written.
        const ExportResult earlier = performExportAllData(true, true, true, m_picker);
        QVERIFY(earlier.success);
        writeLargeCover(coversFolder() + "/large.jpg", 96);
        QStringList order;
        QVERIFY(performExportAllDataInBackground(true, true, true, m_picker, [&order](const ExportResult& r) {
            // A failure adds its message in place of the plain word, so the comparison at the end
            // prints the cause.
            order << (r.success ? QStringLiteral("export") : "export failed: " + r.message);
        }));
        // Called directly, the import cannot wait: it is refused and the
        // library stays open.
        const ImportOutcome refused = importDataPackage(earlier.path);
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.contains("export"), qPrintable(refused.error));
        QCOMPARE(bookCount(), qint64(3));
        // If the export were already over, the order checked below would prove nothing about
        // waiting. The test fails here and does not pass by luck.
        QVERIFY2(ExportActivity::instance().isRunning(), "the export ended before the import was staged");

        importDataPackageInBackground(earlier.path, [&order](const ImportOutcome& o) {
            order << (o.ok ? QStringLiteral("import") : "import failed: " + o.error);
        });
        // Waits for both answers whatever they are; their order is compared afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 60000);
        QCOMPARE(order, (QStringList{"export", "import"}));
    }

    void packageNamesAndSizes() {
        QVERIFY(!isExportPackageName("mydata.pmbackup"));
        QVERIFY(isExportPackageName("Penmark_Export_2024.PMBACKUP"));
        // The name is taken from behind the last separator, and a backslash counts as one on every
        // platform.
        QVERIFY(isExportPackageName("C:\\Users\\x\\penmark_export_1.pmbackup"));
        QVERIFY(!isExportPackageName("penmark_export_1.zip"));
        // Sizes go to the nearest whole KB of 1024 bytes: 1536 is 1.5 and reads 2, while 511 is
        // just under a half and reads 0.
        QCOMPARE(packageSizeText(1536), QStringLiteral("2 KB"));
        QCOMPARE(packageSizeText(511), QStringLiteral("0 KB"));
        QDir(exportBackupsFolder()).removeRecursively();
        // A folder that does not exist gives an empty list and no error.
        QVERIFY(loadSavedPackages().isEmpty());
        writeTestFile(exportBackupsFolder() + "/notes.pmbackup", "x");
        writeTestFile(exportBackupsFolder() + "/other.zip", "x");
        // The list goes by the extension alone: notes.pmbackup is shown although
        // isExportPackageName would want the export prefix, and other.zip is not.
        QCOMPARE(loadSavedPackages().size(), 1);
    }

    void refusedPackagesChangeNothing_data() {
        QTest::addColumn<QList<ZipEntry>>("entries");
        const ZipEntry marker{".penmark_export_marker.json", kMarker};
        // A valid entry placed before the bad one. An import that unpacked as it went would
        // already have changed the registry by the time it met the bad entry.
        const ZipEntry good{"Settings/import_registry.json", "{\"sessions\":[1]}"};
        QTest::newRow("no marker") << QList<ZipEntry>{good};
        QTest::newRow("marker not ours") << QList<ZipEntry>{{".penmark_export_marker.json", "{\"app\":\"Other\"}"}, good};
        // Data/.. is the application folder and the next step up is its parent, so x.txt would
        // land beside the application folder.
        QTest::newRow("climbs out") << QList<ZipEntry>{marker, good, {"Data/../../x.txt", "x"}};
        QTest::newRow("climbs out, backslashes") << QList<ZipEntry>{marker, good, {"Data\\..\\..\\x.txt", "x"}};
        QTest::newRow("absolute") << QList<ZipEntry>{marker, good, {"/tmp/penmark_x.txt", "x"}};
        QTest::newRow("drive") << QList<ZipEntry>{marker, good, {"C:/x.txt", "x"}};
        QTest::newRow("outside Data and Settings") << QList<ZipEntry>{marker, good, {"Logs/x.log", "x"}};
        QTest::newRow("link") << QList<ZipEntry>{marker, good, {"Data/covers/l.jpg", "/etc/passwd", true}};
        // With backslashes read as slashes this is the same path as the good entry, so two entries
        // would claim one file.
        QTest::newRow("duplicate") << QList<ZipEntry>{marker, good, {"Settings\\import_registry.json", "y"}};
        QTest::newRow("automatic backups") << QList<ZipEntry>{marker, good, {"Data/backups/backup_x.backup", "y"}};
        // SQLite files begin with a fixed header text, which 8192 letters z do not have.
        QTest::newRow("damaged database") << QList<ZipEntry>{marker, good, {"Data/penmark.db", QByteArray(8192, 'z')}};
    }
    void refusedPackagesChangeNothing() {
        QFETCH(QList<ZipEntry>, entries);
        const QString package = m_out + "/penmark_export_bad.pmbackup";
        writeZip(package, entries);
        // Taken after the package is written, so the package itself cannot count as a change.
        const auto before = appFolderState();
        const ImportOutcome outcome = importDataPackage(package);
        QVERIFY(!outcome.ok);
        QVERIFY(!outcome.error.isEmpty());
        QCOMPARE(appFolderState(), before);
        QVERIFY(!QFileInfo::exists(m_root->path() + "/x.txt"));
        // The library goes on working.
        QCOMPARE(bookCount(), qint64(3));
        // Comes after the comparison of the folder because it writes to the settings.
        QVERIFY(Settings::write("after_failure", 1));
    }

    void aPackageFromANewerVersionIsRefused() {
        const QString db = m_root->path() + "/newer.db";
        {
            // The inner scope ends this database object before its file is read into the package.
            AppDatabase newer(db);
            // user_version is a number that SQLite keeps in the file header for the application's
            // own use. 99 stands for a schema this build does not know yet.
            newer.execute("PRAGMA user_version = 99");
        }
        const QString package = m_out + "/penmark_export_newer.pmbackup";
        writeZip(package, {{".penmark_export_marker.json", kMarker}, {"Data/penmark.db", contentOf(db)}});
        const ImportOutcome outcome = importDataPackage(package);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.error.contains("newer"), qPrintable(outcome.error));
        QCOMPARE(bookCount(), qint64(3));
    }

    void importRestoresTheExportAndKeepsTheOldLibrary() {
        const ExportResult exported = performExportAllData(true, true, true, m_picker);
        QVERIFY(exported.success);
        // The library now has ten books and the package three, so the count at the end tells which
        // of the two was opened.
        addBooks(3, 10);
        writeTestFile(settingsFolder() + "/import_registry.json", "changed");
        writeTestFile(settingsFolder() + "/kept.txt", "not in the package");
        Settings::close();
        // Closed before its bytes are read, so that the file no longer changes and can be compared
        // with the pre-import copy. The import also has to cope with a library that is already
        // closed.
        AppDatabase::instance().close();
        const QByteArray oldLibrary = contentOf(databaseFilePath());

        const ImportOutcome outcome = importDataPackage(exported.path);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        // The cover, the database, the registry and the marker: the marker is counted too.
        QCOMPARE(outcome.fileCount, 4);
        QVERIFY(QFileInfo(outcome.preImportCopy).fileName().startsWith("pre_import_"));
        QCOMPARE(QFileInfo(outcome.preImportCopy).absolutePath(), QFileInfo(backup::backupsFolderPath()).absoluteFilePath());
        QCOMPARE(contentOf(outcome.preImportCopy), oldLibrary);
        QCOMPARE(contentOf(settingsFolder() + "/import_registry.json"), QByteArray("{\"sessions\":[]}"));
        // The import lays the package over the folder and does not clear it first, so files the
        // package does not name remain.
        QCOMPARE(contentOf(settingsFolder() + "/kept.txt"), QByteArray("not in the package"));
        // SQLite would take a journal left beside the restored file as belonging to it and could
        // roll old pages back into it.
        QVERIFY(!QFileInfo::exists(databaseFilePath() + "-journal"));
        const QStringList leftovers = QDir(getAppFolder()).entryList({".import_staging_*"}, QDir::AllEntries | QDir::Hidden);
        QVERIFY(leftovers.isEmpty());

        // The legacy clean-up after the next backup keeps the copy.
        backup::cleanupLegacyBackups();
        QVERIFY(QFileInfo::exists(outcome.preImportCopy));

        // "OK" of "Restore Completed" ends the run with 0.
        QEventLoop loop;
        // The zero timer fires once the loop runs. Called directly, the exit would come before
        // exec and have no loop to end.
        QTimer::singleShot(0, [] { exitApplication(); });
        QCOMPARE(loop.exec(), 0);
        QVERIFY(!Settings::isOpen());

        // The next start reads the restored library.
        AppDatabase::resetInstance();
        AppDatabase::initialize(databaseFilePath());
        QCOMPARE(bookCount(), qint64(3));
    }

    void importWithoutADatabaseKeepsTheLibrary() {
        const ExportResult exported = performExportAllData(true, false, true, m_picker);
        QVERIFY(exported.success);
        addBooks(3, 5);
        const ImportOutcome outcome = importDataPackage(exported.path);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        AppDatabase::resetInstance();
        AppDatabase::initialize(databaseFilePath());
        // Three books from init and two added since. The package has no database, so the import
        // must leave the library as it is and not empty it.
        QCOMPARE(bookCount(), qint64(5));
    }
};

// Needs an event loop for timers and callbacks but no windows, so a core application without a GUI
// is enough.
QTEST_GUILESS_MAIN(TestDataExport)
#include "tst_data_export.moc"
