// Hub items read straight from content rows: the same items the row records
// make, whatever the stored values, and each list's items in its order.
#include "data/hub/ContentItemCollector.h"
#include "HubFixture.h"

#include <limits>
#include <QtTest>

using namespace penmark;
using namespace penmark::test;

namespace {

// Checks that a collector reading content rows in bulk yields the same items as loading a record
// and converting it. The first test stores one odd row at a time, reads it in three ways and
// compares each result with the record's item. The second asks for several overlapping lists,
// reads the table in blocks and checks what each list receives. In both, ids are requested with
// want before any reading, and take hands the lists over afterwards.
const PortableFolders kFolders{"/home/ann", "/home/ann/local", {}};

// The values are pasted in as SQL literals, in the column order named here, so a row can hold a
// blob, a fraction or a wrong type that a typed setter would not let through.
void insertRow(HubLibrary& lib, const QString& values) {
    lib.db().execute("INSERT INTO content_metadatas (id, title, series, summary, cover_path, tags, "
                     "doc_path, added_at, "
                     "last_opened_at, favorites, status, word_count, deleted_at) VALUES (" +
                     values + ')');
}

QStringList idsOf(const QList<ContentItem>& items) {
    QStringList ids;
    for (const ContentItem& i : items)
        ids << i.id;
    return ids;
}

// The one item each way of reading gives for the id (none when the row was left out).
QList<QList<ContentItem>> readEachWay(HubLibrary& lib, const QString& id) {
    // Only the read through section "s" needs this link; the other two ways find the row without
    // it.
    lib.link("s", id, 0);
    QList<QList<ContentItem>> out;
    for (int way = 0; way < 3; ++way) {
        // Each way gets a new collector, so a row found by one way cannot answer for another.
        ContentItemCollector read(ContentMetadataStore(lib.db()), kFolders);
        const int list = read.want({id});
        if (way == 0) read.readMissing();
        if (way == 1) read.readLinkedTo("s");
        if (way == 2) {
            int rows = 0;
            // Starting from the smallest qint64 leaves no key below the start. Blocks of one row
            // make the loop run twice for a single row: the first read returns it, the second
            // reports 0 rows and ends the loop.
            for (qint64 after = std::numeric_limits<qint64>::min();;) {
                after = read.readRowsAfter(after, 1, rows);
                if (rows == 0) break;
            }
        }
        out << read.take({list}).front();
    }
    return out;
}

} // namespace

class CollectorTest : public QObject {
    Q_OBJECT
private slots:
    void rowsBecomeTheItemsTheRecordsMake_data() {
        QTest::addColumn<QString>("values");
        QTest::addColumn<bool>("kept");
        // id, title, series, summary, cover_path, tags, doc_path, added_at, last_opened_at,
        // favorites, status, word_count, deleted_at
        QTest::newRow("every column")
            << "'x', 'Winter', 'Saga', 'Long', '{USER_HOME}/c.png', '[\"a\",\"b\"]', "
               "'{DOCUMENTS}/x.docx', 1700000000, 1700000100, 1, 'onHold', 12, 1700000200"
            << true;
        // NULL columns must come out as the record conversion gives them, not as zeros or empty
        // texts made up by the faster path.
        QTest::newRow("only what is required")
            << "'x', 'Winter', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, "
               "'empty', NULL, NULL"
            << true;
        QTest::newRow("beyond ASCII")
            << "'é-1', 'Été', 'Saga ü', NULL, NULL, '[\"été\",\"x\"]', '/docs/Été.docx', "
               "0, NULL, 0, 'idea', 0, NULL"
            << true;
        QTest::newRow("tags in spaced JSON")
            << "'x', 'T', NULL, NULL, NULL, '[ \"a\" , \"b\" ]', NULL, NULL, NULL, "
               "0, 'idea', NULL, NULL"
            << true;
        QTest::newRow("tag with an escape")
            << "'x', 'T', NULL, NULL, NULL, '[\"a\\\"b\",\"c\"]', NULL, NULL, NULL, "
               "0, 'idea', NULL, NULL"
            << true;
        // Malformed tags do not cost the row: here and in the tag rows below the item is still
        // kept, and its tags must match what the record makes of them.
        QTest::newRow("tags not all texts")
            << "'x', 'T', NULL, NULL, NULL, '[\"a\",1]', NULL, NULL, NULL, 0, 'idea', "
               "NULL, NULL"
            << true;
        QTest::newRow("empty tag list")
            << "'x', 'T', NULL, NULL, NULL, '[]', NULL, NULL, NULL, 0, 'idea', NULL, NULL" << true;
        QTest::newRow("empty tag text")
            << "'x', 'T', NULL, NULL, NULL, '', NULL, NULL, NULL, 0, 'idea', NULL, NULL" << true;
        QTest::newRow("tags not JSON")
            << "'x', 'T', NULL, NULL, NULL, '[a]', NULL, NULL, NULL, 0, 'idea', NULL, NULL" << true;
        QTest::newRow("tags as a number")
            << "'x', 'T', NULL, NULL, NULL, 5, NULL, NULL, NULL, 0, 'idea', NULL, NULL" << true;
        QTest::newRow("tags as a blob")
            << "'x', 'T', NULL, NULL, NULL, X'5B5D', NULL, NULL, NULL, 0, 'idea', NULL, "
               "NULL"
            << true;
        // The expected text is not written out here; it comes from metadataToContentItem with the
        // same folders, so both paths must agree on which placeholders stay.
        QTest::newRow("folder not known, placeholder kept")
            << "'x', 'T', NULL, NULL, '{APPDATA}/c.png', NULL, '{LOCALAPPDATA}/x.docx', NULL, "
               "NULL, 0, 'idea', NULL, "
               "NULL"
            << true;
        QTest::newRow("two placeholders")
            << "'x', 'T', NULL, NULL, '{UNKNOWN}/c.png', NULL, "
               "'{DESKTOP}/{LOCALAPPDATA}/x.docx', NULL, NULL, 0, 'idea', NULL, NULL"
            << true;
        QTest::newRow("status in another case")
            << "'x', 'T', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, "
               "'Drafting', NULL, NULL"
            << true;
        // Taken as Unix seconds this is 1969-12-30 23:59:59 UTC, one second beyond a whole day
        // before the epoch, where rounding toward zero would land on the wrong day.
        QTest::newRow("time before 1970")
            << "'x', 'T', NULL, NULL, NULL, NULL, NULL, -86401, NULL, 0, 'idea', NULL, "
               "NULL"
            << true;
        QTest::newRow("time with a fraction")
            << "'x', 'T', NULL, NULL, NULL, NULL, NULL, 1700000000.75, NULL, 0, "
               "'idea', NULL, NULL"
            << true;
        QTest::newRow("title as a blob")
            << "'x', X'4142', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 'idea', NULL, "
               "NULL"
            << true;
        // Unlike bad tags, an unreadable time rejects the whole row, both for getById and for the
        // collector.
        QTest::newRow("time that is no number")
            << "'x', 'T', NULL, NULL, NULL, NULL, NULL, 'soon', NULL, 0, 'idea', "
               "NULL, NULL"
            << false;
        // As seconds this lies roughly 285,000 years ahead, so a value can be numeric and still
        // reject the row.
        QTest::newRow("time out of range")
            << "'x', 'T', NULL, NULL, NULL, NULL, NULL, NULL, 9000000000000, 0, "
               "'idea', NULL, NULL"
            << false;
        QTest::newRow("word count that is no number")
            << "'x', 'T', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 'idea', 'many', NULL"
            << false;
    }
    void rowsBecomeTheItemsTheRecordsMake() {
        QFETCH(QString, values);
        QFETCH(bool, kept);
        HubLibrary lib;
        insertRow(lib, values);
        // The id is read back from the database because the rows do not all use 'x'; the library
        // holds just this one row.
        const QString id = lib.text("SELECT id FROM content_metadatas");
        const std::optional<ContentMetadata> row = ContentMetadataStore(lib.db()).getById(id);
        // This pins down the record path first; without it, both paths could drop a good row and
        // the test would still agree.
        QCOMPARE(row.has_value(), kept);
        for (const QList<ContentItem>& items : readEachWay(lib, id)) {
            if (!kept) {
                QVERIFY(items.isEmpty());
                continue;
            }
            QCOMPARE(items.size(), 1);
            const ContentItem& item = items.first();
            const ContentItem expected = metadataToContentItem(*row, kFolders);
            QVERIFY2(item == expected,
                     qPrintable(recordDebugText(item) + "\n!= " + recordDebugText(expected)));
            // QDateTime equality compares the moment, not the time spec, so a local time could
            // pass the comparison above; the spec is therefore checked by itself.
            for (const auto& t : {item.addedAt, item.lastOpenedAt, item.deletedAt})
                if (t) QCOMPARE(t->timeSpec(), Qt::UTC);
        }
    }

    void eachListGetsItsItemsInItsOrder() {
        HubLibrary lib;
        for (int i = 0; i < 10; ++i)
            lib.book(QStringLiteral("b%1").arg(i));
        // The time 'soon' makes this row unreadable, which gives the collector an id that exists
        // but yields no item.
        insertRow(lib,
                  "'bad', 'T', NULL, NULL, NULL, NULL, NULL, 'soon', NULL, 0, 'idea', NULL, NULL");
        // Texts that rows hold alike are made once; texts alike only in part stay apart.
        lib.db().execute("UPDATE content_metadatas SET series = 'Saga', tags = '[\"a\"]' "
                         "WHERE id IN ('b1', 'b3')");
        lib.db().execute("UPDATE content_metadatas SET series = 'Saga 2', tags = '[\"a\",\"b\"]' "
                         "WHERE id = 'b5'");
        ContentItemCollector read{ContentMetadataStore(lib.db())};
        // One list holds a repeat, an id without a row and an unreadable row, and it overlaps with
        // the next list on "b1".
        const int first = read.want({"b3", "b1", "b3", "nope", "bad", "b0"});
        const int second = read.want({"b1", "b5"});
        read.want({"b9"});
        // Distinct ids are counted across all lists: b3, b1, nope, bad, b0, b5 and b9. The second
        // "b3" and the shared "b1" add nothing.
        QCOMPARE(read.missing(), 7);
        int rows = 0;
        qint64 after = std::numeric_limits<qint64>::min();
        int blocks = 0;
        // A block shorter than 3 ends the loop. The blocks here hold 3, 3, 3 and 2 rows; a row
        // total divisible by 3 would need one more, empty read.
        do {
            after = read.readRowsAfter(after, 3, rows);
            ++blocks;
        } while (rows == 3);
        QCOMPARE(blocks, 4);         // 11 rows in blocks of 3
        QCOMPARE(read.missing(), 1); // no row for "nope"; "bad" was read and left out
        // Results follow the order of the handles passed in, not the order of the want calls, so
        // items[0] belongs to the second list.
        const QList<QList<ContentItem>> items = read.take({second, first});
        QCOMPARE(idsOf(items[0]), QStringList({"b1", "b5"}));
        // The repeated "b3" appears twice as requested, while "nope" and "bad" vanish without
        // leaving a gap.
        QCOMPARE(idsOf(items[1]), QStringList({"b3", "b1", "b3", "b0"}));
        QCOMPARE(items[1][0], items[1][2]);
        QCOMPARE(items[1][1].title, QString("Title b1"));
        QCOMPARE(items[0][0], items[1][1]);
        QCOMPARE(items[1][0].tags, std::optional(QStringList{"a"}));
        QCOMPARE(items[1][0].series, std::optional<QString>("Saga"));
        QCOMPARE(items[0][1].tags, std::optional(QStringList{"a", "b"}));
        // "Saga 2" and its longer tag list begin like the values of b1 and b3, so matching shared
        // texts by a prefix would show up here.
        QCOMPARE(items[0][1].series, std::optional<QString>("Saga 2"));
        // A book without tags gives no value at all, not an empty list.
        QCOMPARE(items[1][3].tags, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(CollectorTest)
#include "tst_collector.moc"
