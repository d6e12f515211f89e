// The library database on real files: opening, write rules, the full-text
// triggers, upgrades of older files and where the file lives.
#include "TestSupport.h"

#include "data/db/AppDatabase.h"
#include "data/db/Conversions.h"
#include "data/db/Schema.h"
#include "data/records/CharacterRecords.h"
#include "data/records/LibraryRecords.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <SQLiteCpp/SQLiteCpp.h>

using namespace penmark;

namespace {

QString text(const std::optional<SqlValue>& v) { return v ? sqlValueToText(*v) : QStringLiteral("<none>"); }

QStringList columnsOf(AppDatabase& db, const QString& table) {
    QStringList names;
    for (const SqlRow& r : db.query("PRAGMA table_info(" + table + ")")) names << sqlValueToText(r.value("name"));
    return names;
}

// The query selects the constant 1, so the existence of a row is the answer and its value does not
// matter.
bool hasIndex(AppDatabase& db, const QString& name) {
    return db.scalar("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", {name}).has_value();
}

// An older library file, as the given version left it.
void makeOldDatabase(const QString& path, int version) {
    // A bare SQLite connection is used because opening through AppDatabase would start the upgrade
    // at once. The connection closes when the function returns, before a test opens the file.
    // OPEN_CREATE makes the file but not its folder, which must exist.
    SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The statement stays open, without its closing bracket, so that columns of later versions can
    // be appended before the primary key ends it.
    QString content = "CREATE TABLE content_metadatas (id TEXT NOT NULL, title TEXT NOT NULL, series TEXT, "
                      "summary TEXT, cover_path TEXT, tags TEXT, doc_path TEXT, last_opened_at INTEGER, "
                      "status TEXT NOT NULL DEFAULT 'empty', word_count INTEGER, deleted_at INTEGER, "
                      "section_id TEXT, page_id TEXT";
    // Version 3 brought these two columns. A file made for version 2 lacks both, so an upgrade has
    // to add them; one made for 14 has them already.
    if (version >= 3) content += ", added_at INTEGER, favorites INTEGER NOT NULL DEFAULT 0";
    raw.exec((content + ", PRIMARY KEY (id))").toStdString());
    QString sections = "CREATE TABLE sections (id TEXT NOT NULL, title TEXT NOT NULL, description TEXT, "
                       "page_id TEXT NOT NULL DEFAULT 'default-page', order_index INTEGER NOT NULL DEFAULT 0, "
                       "header_color TEXT, created_at INTEGER NOT NULL";
    // A file made for 16 still lacks the status column, so the step to 17 is the one that must add
    // it.
    if (version >= 17) sections += ", status TEXT DEFAULT 'active'";
    raw.exec((sections + ")").toStdString());
    // These three tables come from the current schema whatever the version is, so the old files
    // differ in the two tables spelled out above and in the character tables.
    for (const TableDef* t : {&schema::sectionItems(), &schema::hubPages(), &schema::appSettings()})
        raw.exec(createTableStatement(*t).toStdString());
    // mid(5) leaves out the first five entries of allTables(), which have to be the five tables
    // already made here. A new table put among those five in the schema would shift what this loop
    // creates.
    if (version >= 15)
        for (const TableDef* t : schema::allTables().mid(5)) raw.exec(createTableStatement(*t).toStdString());
    // One row with just the two required values is enough for the tests to see whether an upgrade
    // keeps the data.
    raw.exec("INSERT INTO content_metadatas (id, title) VALUES ('book-1', 'Kept through the upgrade')");
    raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(version).toStdString());
}

// How a record lines up with its table: the fields follow the columns in
// order under the columns' field names (a companion ends with rowid), an
// optional field stands for a nullable column, and a new database has the
// columns in the same order. Gives the first difference, or nothing.
template <class R> QString recordAgainstTable(AppDatabase& db) {
    const TableDef& t = RecordMeta<R>::table();
    QStringList expected;
    for (const ColumnDef& c : t.columns) expected << c.field;
    // The first field decides for the whole record: if it is wrapped in Value, the record is taken
    // as a companion and is expected to end with rowid.
    constexpr bool isCompanion =
        IsValue<std::decay_t<decltype(std::declval<R>().*std::get<0>(RecordMeta<R>::fields))>>::value;
    if (isCompanion) expected << QStringLiteral("rowid");
    // Names are compared before anything else. Once they agree, the position of a field is also
    // the position of its column, and the lookups by index below rest on that.
    if (RecordMeta<R>::fieldNames() != expected)
        return RecordMeta<R>::fieldNames().join(',') + " != " + expected.join(',');
    QString mismatch;
    // The walk does not stop at a difference. A later mismatch overwrites an earlier one, so a
    // single column is named even when several differ.
    forEachIndexed(RecordMeta<R>::fields, [&](auto i, auto member) {
        using T = std::decay_t<decltype(std::declval<R>().*member)>;
        // A companion field has two layers: Value tells whether it was set at all, and the type
        // inside tells whether it may be null. Nullability is therefore read from the inner type.
        if constexpr (IsValue<T>::value) {
            using Inner = std::decay_t<decltype(std::declval<T>().value())>;
            // The companion's rowid has no column behind it. For a table of 8 columns it has index
            // 8, so the size test stops the lookup before it runs past the end.
            if (qsizetype(i()) < t.columns.size() && IsOptional<Inner>::value != t.columns[int(i())].nullable)
                mismatch = t.columns[int(i())].name + ": nullability";
        } else if (IsOptional<T>::value != t.columns[int(i())].nullable) {
            mismatch = t.columns[int(i())].name + ": nullability";
        }
    });
    if (!mismatch.isEmpty()) return mismatch;
    QStringList inFile;
    // This asks the file itself, not the declaration, so a CREATE TABLE that puts columns in
    // another order than TableDef is noticed as well.
    for (const SqlRow& r : db.query("PRAGMA table_info(" + quoteIdentifier(t.name) + ")"))
        inFile << sqlValueToText(r.value("name"));
    QStringList declared;
    for (const ColumnDef& c : t.columns) declared << c.name;
    if (inFile != declared) return "file " + inFile.join(',') + " != " + declared.join(',');
    return {};
}

using TableCheck = std::function<QString(AppDatabase&)>;

} // namespace

// QTest stores a data column as a QVariant, which needs the type declared to the meta-type system.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TableCheck)

class DatabaseTest : public QObject {
    Q_OBJECT

private slots:
    // The instance is shared by the whole process. QTest calls init and cleanup around each data
    // row too, so no test starts with a database that another one initialized.
    void init() { AppDatabase::resetInstance(); }
    void cleanup() { AppDatabase::resetInstance(); }

    // Asking too early must throw and must not quietly create a database. QFAIL leaves the
    // function, so the catch branch is the one way to pass.
    void instanceBeforeInitializeFails() {
        try {
            AppDatabase::instance();
            QFAIL("instance() gave a database before initialize()");
        } catch (const StateError& e) {
            QCOMPARE(e.message(), QStringLiteral("Database not initialized. Call AppDatabase.initialize() first."));
        }
    }

    void newDatabaseIsCreatedUnderTheDataRoot() {
        TempDataRoot root;
        AppDatabase& db = AppDatabase::initialize();
        QCOMPARE(db.path(), root.localAppData() + "/Quirewood/Penmark/Data/penmark.db");
        QVERIFY(QFile::exists(db.path()));
        // Addresses are compared: a second initialize() has to hand back the open database, not
        // build another one on the same file.
        QCOMPARE(&AppDatabase::initialize(), &db);
        QCOMPARE(&AppDatabase::instance(), &db);
        QCOMPARE(db.userVersion(), 17);
        QCOMPARE(text(db.scalar("PRAGMA journal_mode")), QStringLiteral("delete"));
        // SQLite reports synchronous as a number, and 2 stands for FULL. Foreign keys are a
        // setting of the connection, so the value shows what AppDatabase set on opening and not
        // something stored in the file.
        QCOMPARE(text(db.scalar("PRAGMA synchronous")), QStringLiteral("2"));
        QCOMPARE(text(db.scalar("PRAGMA foreign_keys")), QStringLiteral("1"));
        QStringList tables;
        // Rows of sqlite_master sorted by rowid follow the order of creation, so the expected list
        // fixes the order of the tables as well as their names. It has no metadata_fts: a new
        // database starts without the full-text index.
        for (const SqlRow& r : db.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))
            tables << sqlValueToText(r.at(0));
        QCOMPARE(tables, (QStringList{"content_metadatas", "sections", "section_items", "hub_pages", "app_settings",
                                      "characters", "character_traits", "character_relationships",
                                      "character_appearances", "character_backstories", "character_dialects",
                                      "fts_rebuild_state"}));
        // A new file lacks this index, while a file upgraded from before version 15 has it;
        // upgrades() checks that other side.
        QVERIFY(!hasIndex(db, "idx_characters_content"));
    }

    // The constructor does not throw when the file cannot be opened. A caller learns of it from
    // isOpen(), or from the exception of the first statement.
    void openingInAMissingFolderFailsAtTheFirstStatement() {
        TempDataRoot root;
        AppDatabase db(root.path() + "/no/such/folder/penmark.db");
        QVERIFY(!db.isOpen());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.userVersion());
    }

    // The kind selects the companion that writeRules() inserts. An empty failure text means the
    // write must succeed; otherwise it is the exact list of failures at the end of the message.
    void writeRules_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("failure");
        const QString longTitle(256, 'x');
        // The two sides of the limit: 256 characters are refused and 255 are accepted. Book titles
        // have neither this upper limit nor the lower one of 1, as the rows with 1000 and 0
        // characters show.
        QTest::newRow("section title of 256") << 0 << longTitle << "• title: Must at most be 255 characters long.\n";
        QTest::newRow("section title of 255") << 0 << QString(255, 'x') << "";
        QTest::newRow("empty section title") << 0 << "" << "• title: Must at least be 1 characters long.\n";
        QTest::newRow("page title of 256") << 1 << longTitle << "• title: Must at most be 255 characters long.\n";
        QTest::newRow("book title of 1000") << 2 << QString(1000, 'x') << "";
        QTest::newRow("empty book title") << 2 << "" << "";
        QTest::newRow("book without title") << 3 << "" << "• title: This value was required, but isn't present\n";
        // The failure uses the field name contentId, not the column name content_id.
        QTest::newRow("link without content") << 4 << "" << "• contentId: This value was required, but isn't present\n";
    }

    void writeRules() {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, failure);
        TempDataRoot root;
        AppDatabase db(root.path() + "/rules.db");
        try {
            switch (kind) {
            case 0: db.insert(SectionsCompanion{.title = title}); break;
            case 1: db.insert(HubPagesTableCompanion{.title = title}); break;
            case 2: db.insert(ContentMetadatasCompanion{.title = title}); break;
            // Here the summary is set, but to null, and the title is not set at all. Kind 2 with
            // an empty text is different: that title is present and passes.
            case 3: db.insert(ContentMetadatasCompanion{.summary = std::optional<QString>()}); break;
            case 4: db.insert(SectionItemsCompanion{.sectionId = QStringLiteral("s")}); break;
            }
            // Reached when the insert did not throw, so a row that expects a failure has to fail
            // here.
            QVERIFY2(failure.isEmpty(), "the write was not refused");
        } catch (const InvalidDataError& e) {
            QVERIFY2(!failure.isEmpty(), qPrintable(e.message()));
            // The text between the start and the end describes the record and varies with its
            // type, so just the fixed parts are compared.
            QVERIFY2(e.message().startsWith("Sorry, "), qPrintable(e.message()));
            QVERIFY2(e.message().endsWith(" cannot be used for that because: \n" + failure), qPrintable(e.message()));
        }
    }

    void refusedWriteNamesTheRecordAndEveryFailure() {
        TempDataRoot root;
        AppDatabase db(root.path() + "/rules.db");
        // Slots have one cell for each column, in the order of the table. After the resize the
        // cells are empty, which means not given; id stays that way and draws no complaint.
        ColumnSlots cells;
        cells.cells.resize(schema::sections().columns.size());
        cells.cells[schema::sections().indexOf("title")] = SqlValue(QString(300, 'a'));
        // A cell holding a null SqlValue is given, but null. That is another case than an empty
        // cell and produces another message.
        cells.cells[schema::sections().indexOf("page_id")] = SqlValue();
        try {
            // The last argument supplies the record's description as a function; its result,
            // Section(x), turns up in the message below.
            db.insertSlots(schema::sections(), cells, InsertMode::abort, [] { return QStringLiteral("Section(x)"); });
            QFAIL("not refused");
        } catch (const InvalidDataError& e) {
            // Both failures appear in one message, title before pageId as in the table, so
            // checking goes on after the first failure.
            QCOMPARE(e.message(),
                     QStringLiteral("Sorry, Section(x) cannot be used for that because: \n"
                                    "• title: Must at most be 255 characters long.\n"
                                    "• pageId: This column is not nullable and doesn't have a default value. "
                                    "Null fields thus can't be inserted.\n"));
        }
        // The rules are applied before anything reaches the table, so a refused write leaves no
        // row.
        QCOMPARE(text(db.scalar("SELECT COUNT(*) FROM sections")), QStringLiteral("0"));
    }

    void recordsFollowTheirTables_data() {
        QTest::addColumn<TableCheck>("check");
        // The two results are joined, so the text is empty exactly when both the record and its
        // companion fit the table.
        QTest::newRow("content_metadatas") << TableCheck([](AppDatabase& db) {
            return recordAgainstTable<ContentMetadata>(db) + recordAgainstTable<ContentMetadatasCompanion>(db);
        });
        QTest::newRow("sections") << TableCheck([](AppDatabase& db) {
            return recordAgainstTable<Section>(db) + recordAgainstTable<SectionsCompanion>(db);
        });
        QTest::newRow("section_items") << TableCheck([](AppDatabase& db) {
            return recordAgainstTable<SectionItem>(db) + recordAgainstTable<SectionItemsCompanion>(db);
        });
        QTest::newRow("hub_pages") << TableCheck([](AppDatabase& db) {
            return recordAgainstTable<HubPagesTableData>(db) + recordAgainstTable<HubPagesTableCompanion>(db);
        });
        // Without a companion to check, the function template itself can serve as the check.
        QTest::newRow("app_settings") << TableCheck(recordAgainstTable<AppSetting>);
        QTest::newRow("characters") << TableCheck(recordAgainstTable<Character>);
        QTest::newRow("character_traits") << TableCheck(recordAgainstTable<CharacterTrait>);
        QTest::newRow("character_relationships") << TableCheck(recordAgainstTable<CharacterRelationship>);
        QTest::newRow("character_appearances") << TableCheck(recordAgainstTable<CharacterAppearance>);
        QTest::newRow("character_backstories") << TableCheck(recordAgainstTable<CharacterBackstory>);
        QTest::newRow("character_dialects") << TableCheck(recordAgainstTable<CharacterDialect>);
    }

    void recordsFollowTheirTables() {
        QFETCH(TableCheck, check);
        TempDataRoot root;
        AppDatabase db(root.path() + "/tables.db");
        // Comparing with an empty text, and not just testing for emptiness, puts the difference
        // that was found into the test output.
        QCOMPARE(check(db), QString());
    }

    void defaultsAndKeys() {
        TempDataRoot root;
        AppDatabase db(root.path() + "/defaults.db");
        // The start time is taken in whole seconds because created_at is stored in seconds. With
        // milliseconds, a row written in the same second could seem older than the start.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        db.insert(SectionsCompanion{.title = QStringLiteral("Drafts")});
        db.insert(SectionsCompanion{.title = QStringLiteral("Ideas")});
        // The ids are random, so sorting by rowid is what keeps Drafts before Ideas.
        const QList<Section> sections = db.selectRows<Section>("ORDER BY rowid");
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections[0].pageId, QStringLiteral("default-page"));
        QCOMPARE(sections[0].orderIndex, 0);
        QCOMPARE(sections[0].status, std::optional<QString>("active"));
        QVERIFY(sections[0].createdAt.toSecsSinceEpoch() >= before);
        // A UUID in text form has 32 hex digits and 4 hyphens, 36 in all. Index 14 follows 8
        // digits, a hyphen, 4 digits and a hyphen, and holds the version, here 4 for a random one.
        QCOMPARE(sections[0].id.size(), 36);
        QCOMPARE(sections[0].id.at(14), QChar('4'));
        QVERIFY(sections[0].id != sections[1].id);

        // Sections have no primary key: a writer may repeat an id.
        db.insert(SectionsCompanion{.id = sections[0].id, .title = QStringLiteral("Twin")});
        QCOMPARE(db.selectRows<Section>().size(), 3);

        db.insert(ContentMetadatasCompanion{.id = QStringLiteral("b1"), .title = QStringLiteral("Book")});
        const ContentMetadata book = db.selectRows<ContentMetadata>().first();
        QCOMPARE(book.status, QStringLiteral("empty"));
        QCOMPARE(book.favorites, false);
        // The statement goes straight to SQLite, past the rules for companions, so the refusal of
        // 2 comes from the table itself. The id b2 is new, which rules out a key clash as the
        // cause.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db.execute("INSERT INTO content_metadatas (id, title, favorites) VALUES ('b2', 't', 2)"));

        // The same section and book cannot be linked twice by a plain insert. With
        // InsertMode::replace the new row takes the place of the old one, so one link remains,
        // with position 7.
        db.insert(SectionItemsCompanion{.sectionId = QStringLiteral("s"), .contentId = QStringLiteral("b1")});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.insert(SectionItemsCompanion{.sectionId = QStringLiteral("s"),
                                                                               .contentId = QStringLiteral("b1")}));
        db.insert(SectionItemsCompanion{.sectionId = QStringLiteral("s"), .contentId = QStringLiteral("b1"),
                                        .position = qint64(7)},
                  InsertMode::replace);
        const QList<SectionItem> links = db.selectRows<SectionItem>();
        QCOMPARE(links.size(), 1);
        QCOMPARE(links[0].position, 7);
    }

    void storedValuesReadBackAsTheirRules() {
        TempDataRoot root;
        AppDatabase db(root.path() + "/values.db");
        // The 900 milliseconds are there to be lost: times are stored in whole seconds, so
        // 10:15:30.900 reads back as 10:15:30.000, in local time.
        const QDateTime morning = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30, 900), Qt::LocalTime);
        db.insert(ContentMetadatasCompanion{.id = QStringLiteral("a"), .title = QStringLiteral("A"),
                                            .tags = std::optional<QStringList>(QStringList{}),
                                            .addedAt = std::optional<QDateTime>(morning)});
        // -1500 ms is -1.5 seconds, which is stored as -1. The conversion cuts towards zero;
        // rounding down would give -2.
        db.insert(ContentMetadatasCompanion{.id = QStringLiteral("b"), .title = QStringLiteral("B"),
                                            .addedAt = std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(-1500))});
        db.execute("INSERT INTO content_metadatas (id, title, tags) VALUES ('c', 'C', 'fantasy')");
        // An empty tag list is written as NULL, so it reads back as no tags and the difference
        // between empty and absent is not kept.
        QCOMPARE(text(db.scalar("SELECT tags IS NULL FROM content_metadatas WHERE id = 'a'")), QStringLiteral("1"));
        QCOMPARE(text(db.scalar("SELECT added_at FROM content_metadatas WHERE id = 'b'")), QStringLiteral("-1"));
        const QList<ContentMetadata> rows = db.selectRows<ContentMetadata>("ORDER BY id");
        QCOMPARE(rows[0].tags, std::nullopt);
        QCOMPARE(rows[0].addedAt->time(), QTime(10, 15, 30, 0));
        QCOMPARE(rows[0].addedAt->date(), QDate(2024, 3, 5));
        // Tags that cannot be read cost the row its tags, not its place in the result.
        QCOMPARE(rows[2].tags, std::nullopt);
    }

    // Stored tag lists: the compact form is read on its own, any other
    // text as JSON; what is not a list of strings reads as no tags.
    void storedTagsRead_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<std::optional<QStringList>>("tags");
        using Tags = std::optional<QStringList>;
        QTest::newRow("compact") << "[\"dragon\",\"sea\"]" << Tags(QStringList{"dragon", "sea"});
        // A stored [] reads as a list that is present but empty, although the library itself
        // writes NULL for such a list.
        QTest::newRow("empty list") << "[]" << Tags(QStringList{});
        QTest::newRow("empty tag") << "[\"\"]" << Tags(QStringList{""});
        QTest::newRow("spaces") << "[ \"a\" , \"b\" ]" << Tags(QStringList{"a", "b"});
        QTest::newRow("escapes") << "[\"say \\\"hi\\\"\",\"a\\\\b\",\"\\u00e9\"]"
                                 << Tags(QStringList{"say \"hi\"", "a\\b", QString::fromUtf8("\u00e9")});
        QTest::newRow("non-latin") << QString::fromUtf8("[\"\u00e9t\u00e9\",\"\U0001F409\"]")
                                   << Tags(QStringList{QString::fromUtf8("\u00e9t\u00e9"), QString::fromUtf8("\U0001F409")});
        // Commas and brackets inside quotes are part of a tag. Splitting at each comma would break
        // "a,b" into two tags.
        QTest::newRow("comma, ']' and '[' inside") << "[\"a,b\",\"]\",\"[\"]" << Tags(QStringList{"a,b", "]", "["});
        QTest::newRow("trailing comma") << "[\"a\",]" << Tags();
        QTest::newRow("no comma") << "[\"a\"\"b\"]" << Tags();
        QTest::newRow("unclosed") << "[\"a" << Tags();
        // One element that is not a string makes the whole list unreadable; the valid "a" is not
        // kept on its own.
        QTest::newRow("number") << "[\"a\",1]" << Tags();
        QTest::newRow("object") << "{\"a\":1}" << Tags();
        QTest::newRow("plain word") << "fantasy" << Tags();
    }
    // The way back through encodeTags is tried for lists with at least one tag, because an empty
    // list is stored as NULL and would not come back as a list.
    void storedTagsRead() {
        QFETCH(QString, stored);
        QFETCH(std::optional<QStringList>, tags);
        QCOMPARE(decodeTags(stored), tags);
        // What the library writes reads back unchanged.
        if (tags && !tags->isEmpty()) QCOMPARE(decodeTags(encodeTags(tags)), tags);
    }

    void unreadableRowsAreSkippedNotFatal() {
        TempDataRoot root;
        AppDatabase db(root.path() + "/skip.db");
        db.execute("INSERT INTO content_metadatas (id, title) VALUES ('good', 'Good')");
        // Written with plain SQL, the row gets into the table although its added_at is too large
        // to be read as a date. Reading leaves that row out and returns the good one without
        // throwing.
        db.execute("INSERT INTO content_metadatas (id, title, added_at) VALUES ('bad', 'Bad', 9000000000000000)");
        const QList<ContentMetadata> rows = db.selectRows<ContentMetadata>();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].id, QStringLiteral("good"));
    }

    void transactionsRollBackAsAWhole() {
        TempDataRoot root;
        AppDatabase db(root.path() + "/tx.db");
        // The second insert of id x breaks the primary key after the inner transaction has already
        // ended well. The exception passes through, and the book and the inner section both have
        // to vanish.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.transaction([&] {
            db.insert(ContentMetadatasCompanion{.id = QStringLiteral("x"), .title = QStringLiteral("X")});
            db.transaction([&] { db.insert(SectionsCompanion{.title = QStringLiteral("Inner")}); });
            db.insert(ContentMetadatasCompanion{.id = QStringLiteral("x"), .title = QStringLiteral("again")});
        }));
        QCOMPARE(text(db.scalar("SELECT COUNT(*) FROM content_metadatas")), QStringLiteral("0"));
        QCOMPARE(text(db.scalar("SELECT COUNT(*) FROM sections")), QStringLiteral("0"));
        // The rollback must also clear the transaction state, or later writes would count as
        // nested in a transaction that no longer exists.
        QVERIFY(!db.inTransaction());
    }

    void fullTextTriggersForgetOldValues() {
        TempDataRoot root;
        AppDatabase db(root.path() + "/fts.db");
        // A new database has no full-text table, so the test makes it, and makes it before the
        // triggers that write to it.
        db.execute(schema::createFtsTableStatement());
        for (const QString& s : schema::createFtsTriggerStatements()) db.execute(s);
        db.insert(ContentMetadatasCompanion{.id = QStringLiteral("a"), .title = QStringLiteral("lighthouse keeper")});
        // The index keeps no copy of the old title. The update trigger has to hand FTS5 the old
        // values to take out, or lighthouse would still be found.
        db.execute("UPDATE content_metadatas SET title = 'harbour pilot' WHERE id = 'a'");
        auto matches = [&](const QString& term) {
            return text(db.scalar("SELECT COUNT(*) FROM metadata_fts WHERE metadata_fts MATCH ?", {term}));
        };
        QCOMPARE(matches("lighthouse"), QStringLiteral("0"));
        QCOMPARE(matches("harbour"), QStringLiteral("1"));
        db.execute("DELETE FROM content_metadatas WHERE id = 'a'");
        QCOMPARE(matches("harbour"), QStringLiteral("0"));
        // FTS5 checks its index on this special insert, and the statement fails, and so throws,
        // when the index is damaged.
        db.execute("INSERT INTO metadata_fts(metadata_fts) VALUES ('integrity-check')");
    }

    // The second column tells whether idx_characters_content exists afterwards. Files from before
    // 15 pass through the step that creates it. Files made for 16 or 17 already have the character
    // tables, without the index, and skip that step.
    void upgrades_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("characterIndex");
        QTest::newRow("v2") << 2 << true;
        QTest::newRow("v3") << 3 << true;
        QTest::newRow("v14") << 14 << true;
        QTest::newRow("v16") << 16 << false;
        QTest::newRow("v17") << 17 << false;
    }

    void upgrades() {
        QFETCH(int, from);
        QFETCH(bool, characterIndex);
        TempDataRoot root;
        const QString path = root.path() + "/old.db";
        makeOldDatabase(path, from);
        AppDatabase db(path);
        QCOMPARE(db.userVersion(), 17);
        // The list of failures belongs to the class, not to this db. A file already at 17 is
        // exempt from the check.
        QVERIFY(AppDatabase::lastMigrationFailures().isEmpty() || from == 17);
        QVERIFY(columnsOf(db, "content_metadatas").contains("added_at"));
        QVERIFY(columnsOf(db, "content_metadatas").contains("favorites"));
        QVERIFY(columnsOf(db, "sections").contains("status"));
        QVERIFY(db.tableExists("character_dialects"));
        QCOMPARE(hasIndex(db, "idx_characters_content"), characterIndex);
        QCOMPARE(text(db.scalar("SELECT title FROM content_metadatas WHERE id = 'book-1'")),
                 QStringLiteral("Kept through the upgrade"));
        QCOMPARE(text(db.scalar("PRAGMA journal_mode")), QStringLiteral("delete"));
    }

    // Each step made to fail in turn on a version-2 file: the upgrade rolls
    // back as a whole and the file keeps its version.
    void aFailedStepKeepsTheOldVersion_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("failingStep");
        QTest::addColumn<QString>("sabotage");
        // Behind a view of the same name the data can still be read, but SQLite does not allow a
        // column to be added to a view, so the step that alters the table fails. arg() replaces
        // each %1 with the same name.
        const QString asView = QStringLiteral("ALTER TABLE %1 RENAME TO %1_store; "
                                              "CREATE VIEW %1 AS SELECT * FROM %1_store;");
        QTest::newRow("step 3") << 2 << 3 << asView.arg("content_metadatas");
        QTest::newRow("step 15") << 2 << 15
                                 << QStringLiteral("CREATE VIEW character_traits AS SELECT 'c' AS character_id;");
        // Steps 3 and 15 succeed before this one fails, which makes this row the real proof that
        // finished steps are undone too.
        QTest::newRow("step 17") << 2 << 17 << asView.arg("sections");
        QTest::newRow("step 17 alone") << 16 << 17 << QStringLiteral("DROP TABLE sections;");
    }

    void aFailedStepKeepsTheOldVersion() {
        QFETCH(int, from);
        QFETCH(int, failingStep);
        QFETCH(QString, sabotage);
        TempDataRoot root;
        const QString path = root.path() + "/broken.db";
        makeOldDatabase(path, from);
        {
            // The block closes this connection before AppDatabase opens the same file.
            SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE);
            raw.exec(sabotage.toStdString());
        }
        AppDatabase db(path);
        // A failed upgrade does not throw from the constructor. The database opens at its old
        // version, and the reason is kept in lastMigrationFailures().
        QCOMPARE(db.userVersion(), from);
        const QStringList failures = AppDatabase::lastMigrationFailures();
        // Exactly one entry means that the upgrade stops at the first failing step and does not
        // try the later ones.
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures[0].startsWith(QStringLiteral("Migration to v%1 failed: ").arg(failingStep)),
                 qPrintable(failures[0]));
        // The steps that succeeded went with the rollback.
        QCOMPARE(columnsOf(db, "content_metadatas").contains("added_at"), from >= 3);
        QCOMPARE(db.tableExists("character_dialects"), from >= 15);
        QCOMPARE(text(db.scalar("SELECT COUNT(*) FROM content_metadatas")), QStringLiteral("1"));
    }

    void aNewerDatabaseIsNotSetBack() {
        TempDataRoot root;
        const QString path = root.path() + "/newer.db";
        makeOldDatabase(path, 17);
        {
            SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE);
            // 18 is one above the version this code writes. Opening must neither lower the number
            // nor touch the data.
            raw.exec("PRAGMA user_version = 18");
        }
        AppDatabase db(path);
        QCOMPARE(db.userVersion(), 18);
        QCOMPARE(text(db.scalar("SELECT COUNT(*) FROM content_metadatas")), QStringLiteral("1"));
    }

    void legacyDatabaseMovesIntoData() {
        TempDataRoot root;
        const QString app = root.localAppData() + "/Quirewood/Penmark";
        QDir().mkpath(app);
        // The old file lies directly in the app folder and there is no Data folder yet, so
        // resolveDatabasePath() has to create it before moving the file.
        makeOldDatabase(app + "/penmark.db", 17);
        const QString path = resolveDatabasePath();
        QCOMPARE(path, app + "/Data/penmark.db");
        QVERIFY(!QFile::exists(app + "/penmark.db"));
        AppDatabase db(path);
        QCOMPARE(text(db.scalar("SELECT COUNT(*) FROM content_metadatas")), QStringLiteral("1"));
    }

    void legacyDatabaseBesideANewerOneIsSetAsideNotDeleted() {
        TempDataRoot root;
        const QString app = root.localAppData() + "/Quirewood/Penmark";
        QDir().mkpath(app + "/Data");
        makeOldDatabase(app + "/penmark.db", 17);
        // The newer file holds plain text that is not a database. Its presence alone must decide,
        // and its bytes have to come through unchanged.
        QFile current(app + "/Data/penmark.db");
        QVERIFY(current.open(QIODevice::WriteOnly));
        current.write("current");
        current.close();
        resolveDatabasePath();
        QVERIFY(!QFile::exists(app + "/penmark.db"));
        // Part of the new name varies, so the file is found by pattern; its size then shows that
        // the content went along.
        const QStringList aside = QDir(app).entryList({"penmark.legacy-*.db"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFile(app + '/' + aside[0]).size() > 0);
        QFile check(app + "/Data/penmark.db");
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("current"));
    }
};

// The test needs no window system, so a core application is enough. Because the class with
// Q_OBJECT is declared in a .cpp file, its moc output must be included after it.
QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
