/*
 * Tests the JSON registry of import sessions on a real file, with the secure store replaced by one
 * in memory. Saving puts each path into that store and writes only a reference to the file;
 * loading turns the references back into paths. Before each test init makes a new data root and
 * store, and tests that must act like a new run reset SecurePathStore, so that paths have to come
 * from the store. Damaged files, saves that overlap and the move from plain paths to references
 * are covered too.
 */
#include "support/TestSupport.h"
#include "support/TestStores.h"

#include "data/import/ImportRegistry.h"
#include "data/import/SecurePathStore.h"
#include "data/library/PortablePath.h"
#include "platform/SecureStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

using namespace penmark;

namespace {

void writeRegistry(const QByteArray& text) {
    QFile f(importRegistryPath());
    // WriteOnly truncates, so each call replaces the whole file. This goes around the registry
    // code, which is how damaged and old contents get in.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray readRegistry() {
    QFile f(importRegistryPath());
    // A missing file reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Leaves lastScannedAt unset and both path lists empty, so the folder is the only path in such a
// session.
ImportSession session(const QString& id, const QString& dir) {
    ImportSession s;
    s.id = id;
    s.dirPath = dir;
    s.chosenExts = {"docx", "md"};
    return s;
}

// Every text in the registry that stands for a path.
QStringList pathTexts(const QByteArray& registry) {
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(registry).object().value("sessions").toArray()) {
        const QJsonObject o = v.toObject();
        // A session without the two lists adds just its folder, and one that has them adds an
        // entry for each item.
        out << o.value("dirPath").toString();
        for (const char* key : {"excludedPaths", "ignoredFolders"})
            for (const QJsonValue& p : o.value(QLatin1String(key)).toArray()) out << p.toString();
    }
    return out;
}

} // namespace

class ImportRegistryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The root comes first, so that everything after it uses the temporary directories and not the
    // user's own.
    void init() { m_root = std::make_unique<TempDataRoot>(); m_store = installMemoryStore(); }
    void cleanup() { m_root.reset(); }

    void savedRegistryHoldsOnlyReferences();
    void loadEdgeCases_data();
    void loadEdgeCases();
    void upsertReplacesBySameFolderOrId();
    void unreadableRegistryIsMovedAsideBeforeANewOneIsWritten();
    void overlappingSavesLoseNothing();
    void migrationOfPlainPathsKeepsABackup();
    void migrationChecksEverySessionAndNeverHashesTwice();
    void migrationSkipsMissingAndEmptyRegistries();

private:
    std::unique_ptr<TempDataRoot> m_root;
    // Not owned: it points to the store that init installed. A test that installs another store
    // must not count on it afterwards.
    platform::MemorySecureStore* m_store = nullptr;
};

void ImportRegistryTest::savedRegistryHoldsOnlyReferences() {
    ImportSession s = session("s1", "/home/ann/Books");
    s.excludedPaths = {"/home/ann/Books/Draft.docx"};
    s.ignoredFolders = {"old"};
    // The 400 milliseconds matter: the loaded session is compared with this one as a whole, so
    // rounding to seconds would fail.
    s.lastScannedAt = QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 400), Qt::LocalTime);
    QVERIFY(saveImportSessions({s}));

    const QByteArray text = readRegistry();
    QVERIFY(!text.contains("/home/ann"));
    const QStringList refs = pathTexts(text);
    // The folder, one excluded path and one ignored folder. The ignored folder is a bare name and
    // is still replaced by a reference.
    QCOMPARE(refs.size(), 3);
    for (const QString& ref : refs) {
        QVERIFY2(isPathReference(ref), qPrintable(ref));
        // A reference with nothing behind it would lose the path for good, so each one must have
        // its entry in the store.
        QVERIFY(m_store->read(kPathMapPrefix + ref).has_value());
    }
    // Two-space indentation, keys in their fixed order.
    QVERIFY(text.startsWith("{\n  \"sessions\": [\n    {\n      \"id\": \"s1\",\n      \"dirPath\": "));
    // Compares the places of the keys in the raw text, since a parsed object would no longer show
    // the order they were written in.
    QVERIFY(text.indexOf("\"chosenExts\"") < text.indexOf("\"excludedPaths\""));
    QVERIFY(text.indexOf("\"ignoredFolders\"") < text.indexOf("\"lastScannedAt\""));

    SecurePathStore::instance().reset(); // a new run resolves through the store
    const QList<ImportSession> loaded = loadImportSessions();
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first(), s);

    // Saving replaces the whole list, so an empty one clears the registry but leaves a valid file.
    QVERIFY(saveImportSessions({}));
    QCOMPARE(readRegistry(), QByteArray("{\n  \"sessions\": []\n}"));
}

// Text that cannot be used gives no sessions rather than an error. A session is dropped when its
// folder is not text, whereas a bad time costs only the time.
void ImportRegistryTest::loadEdgeCases_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("hasTime");
    QTest::newRow("empty list") << QByteArray(R"({"sessions": []})") << 0 << false;
    QTest::newRow("null list") << QByteArray(R"({"sessions": null})") << 0 << false;
    QTest::newRow("not json") << QByteArray("{sessions") << 0 << false;
    QTest::newRow("not an object") << QByteArray("[1, 2]") << 0 << false;
    QTest::newRow("dirPath not text") << QByteArray(R"({"sessions": [{"id": "a", "dirPath": 3}]})") << 0 << false;
    QTest::newRow("no time") << QByteArray(R"({"sessions": [{"id": "a", "dirPath": "/x"}]})") << 1 << false;
    QTest::newRow("bad time") << QByteArray(R"({"sessions": [{"id": "a", "dirPath": "/x", "lastScannedAt": "soon"}]})")
                              << 1 << false;
    QTest::newRow("good time")
        << QByteArray(R"({"sessions": [{"id": "a", "dirPath": "/x", "lastScannedAt": "2024-01-02T03:04:05.678"}]})")
        << 1 << true;
}

void ImportRegistryTest::loadEdgeCases() {
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QFETCH(bool, hasTime);
    writeRegistry(text);
    const QList<ImportSession> sessions = loadImportSessions();
    QCOMPARE(sessions.size(), count);
    // first() must not be called on an empty list, so the rows that expect no session stop at the
    // count.
    if (count) {
        QCOMPARE(sessions.first().dirPath, QStringLiteral("/x")); // a plain path stands for itself
        QCOMPARE(sessions.first().lastScannedAt.has_value(), hasTime);
    }
}

// Four upserts leave two sessions: c replaces a because both name /books/one, and the second b
// replaces the first because the id is the same.
void ImportRegistryTest::upsertReplacesBySameFolderOrId() {
    upsertImportSession(session("a", "/books/one"));
    upsertImportSession(session("b", "/books/two"));
    upsertImportSession(session("c", "/books/one")); // same folder, new id
    ImportSession renamed = session("b", "/books/three");
    upsertImportSession(renamed); // same id, new folder
    const QList<ImportSession> sessions = loadImportSessions();
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(sessions[0].id, QStringLiteral("c"));
    QCOMPARE(sessions[1].dirPath, QStringLiteral("/books/three"));

    // Sessions without ids are kept apart.
    writeRegistry(R"({"sessions": [{"dirPath": "/p"}, {"dirPath": "/q"}]})");
    const QList<ImportSession> noIds = loadImportSessions();
    QCOMPARE(noIds.size(), 2);
    // Loading gives each an id of its own. With equal ids, the next upsert of one would replace
    // the other as well.
    QVERIFY(noIds[0].id != noIds[1].id);
}

void ImportRegistryTest::unreadableRegistryIsMovedAsideBeforeANewOneIsWritten() {
    writeRegistry("{ this is not json");
    // The upsert has to read the old file first. Writing straight over it would destroy text that
    // might still be rescued by hand.
    upsertImportSession(session("a", "/books/one"));
    QFile aside(importRegistryPath() + ".corrupt");
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), QByteArray("{ this is not json"));
    QCOMPARE(loadImportSessions().size(), 1);
    // No temporary file is left beside the registry.
    QCOMPARE(QDir(importSettingsDirectory()).entryList(QDir::Files).size(), 2);
}

void ImportRegistryTest::overlappingSavesLoseNothing() {
    // A keyring write that waits lets other work run; here it asks for a
    // second save while the first one is storing its paths.
    struct ReentrantStore : platform::MemorySecureStore {
        bool fired = false;
        void write(const QString& key, const QString& value) override {
            MemorySecureStore::write(key, value);
            // The nested upsert stores a path too and so comes back here; without the flag it
            // would start another one each time and never end.
            if (fired) return;
            fired = true;
            // Runs in the middle of the outer save. If both wrote the list they had read at their
            // start, whichever finished last would drop the other's session.
            ImportRegistry::instance().upsert(session("nested", "/books/nested"));
        }
    };
    platform::installSecureStore(std::make_unique<ReentrantStore>());
    // Forgets what was resolved with the earlier store, so the saves below go through the new one.
    SecurePathStore::instance().reset();

    ImportRegistry::instance().upsertLater(session("later", "/books/later"));
    upsertImportSession(session("outer", "/books/outer"));
    // Runs the event loop until the postponed work is done; reading sooner could miss a session.
    QTRY_VERIFY(ImportRegistry::instance().idle());
    QStringList ids;
    for (const ImportSession& s : loadImportSessions()) ids << s.id;
    // Which save ends first is not fixed, so only the set of ids is compared.
    ids.sort();
    QCOMPARE(ids, QStringList({"later", "nested", "outer"}));
}

void ImportRegistryTest::migrationOfPlainPathsKeepsABackup() {
    // Holds several defects at once: a number among the extensions, a time that cannot be read, a
    // session without an id and one without a folder.
    const QByteArray old =
        R"({"sessions": [{"id": "a", "dirPath": "/home/ann/Books", "chosenExts": ["docx", 7],
            "excludedPaths": ["/home/ann/Books/x.docx"], "lastScannedAt": "not a time"},
           {"dirPath": "/home/ann/Saga"}, {"id": "broken"}]})";
    writeRegistry(old);
    QCOMPARE(migrateImportRegistry(), RegistryMigration::migrated);

    const QStringList backups = QDir(importSettingsDirectory()).entryList({"import_registry_backup_*.json"});
    QCOMPARE(backups.size(), 1);
    // The time has dashes where ISO 8601 has colons, which Windows does not allow in file names.
    QVERIFY(QRegularExpression(R"(^import_registry_backup_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.\d{6}\.json$)")
                .match(backups.first())
                .hasMatch());
    QFile backup(importSettingsDirectory() + '/' + backups.first());
    QVERIFY(backup.open(QIODevice::ReadOnly));
    // The backup must match byte for byte. Written from the parsed sessions, it would lack the one
    // that migration drops.
    QCOMPARE(backup.readAll(), old);

    for (const QString& ref : pathTexts(readRegistry())) QVERIFY(isPathReference(ref));
    const QList<ImportSession> sessions = loadImportSessions();
    QCOMPARE(sessions.size(), 2); // the session without a folder stays only in the backup
    // The number 7 is kept as text instead of being dropped.
    QCOMPARE(sessions[0].chosenExts, QStringList({"docx", "7"}));
    QCOMPARE(sessions[0].lastScannedAt, std::nullopt);
    QCOMPARE(sessions[1].dirPath, QStringLiteral("/home/ann/Saga"));
    // The second session had no id and must have been given one, as upserts find sessions by it.
    QVERIFY(!sessions[1].id.isEmpty());

    // The second run finds references only, so it changes nothing and adds no backup.
    QCOMPARE(migrateImportRegistry(), RegistryMigration::alreadyMigrated);
    QCOMPARE(QDir(importSettingsDirectory()).entryList({"import_registry_backup_*.json"}).size(), 1);
}

// The first session already holds a reference and the second a plain path. Looking at the first
// alone would leave the second unmigrated, and storing the reference again would make it load as a
// reference instead of its folder.
void ImportRegistryTest::migrationChecksEverySessionAndNeverHashesTwice() {
    const QString ref = SecurePathStore::instance().storePath("/home/ann/First");
    writeRegistry(QStringLiteral(R"({"sessions": [{"id": "a", "dirPath": "%1"}, {"id": "b", "dirPath": "/home/ann/Second"}]})")
                      .arg(ref)
                      .toUtf8());
    QCOMPARE(migrateImportRegistry(), RegistryMigration::migrated);
    // Makes both folders resolve through the store, so a wrongly stored reference cannot be hidden
    // by what is still in memory.
    SecurePathStore::instance().reset();
    const QList<ImportSession> sessions = loadImportSessions();
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(sessions[0].dirPath, QStringLiteral("/home/ann/First"));
    QCOMPARE(sessions[1].dirPath, QStringLiteral("/home/ann/Second"));
}

void ImportRegistryTest::migrationSkipsMissingAndEmptyRegistries() {
    QCOMPARE(migrateImportRegistry(), RegistryMigration::noFile);
    writeRegistry(R"({"sessions": []})");
    // An empty list has nothing to convert, so it counts as migrated and no backup is made.
    QCOMPARE(migrateImportRegistry(), RegistryMigration::alreadyMigrated);
    QCOMPARE(QDir(importSettingsDirectory()).entryList({"import_registry_backup_*"}).size(), 0);

    writeRegistry("[not an object]");
    // Loading treats such text as no sessions, but migration throws, so the caller learns that the
    // file was not converted.
    QVERIFY_THROWS_EXCEPTION(std::exception, migrateImportRegistry());
}

QTEST_GUILESS_MAIN(ImportRegistryTest)
#include "tst_import_registry.moc"
