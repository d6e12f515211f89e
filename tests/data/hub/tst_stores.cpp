// The hub's stores on a real library file.
#include "HubFixture.h"
#include "data/db/Schema.h"
#include "data/hub/ContentMetadataStore.h"
#include "data/hub/SectionStore.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::test;

class StoresTest : public QObject {
    Q_OBJECT
private slots:
    void upsertUpdatesInPlaceAndKeepsTheFullTextIndexRight() {
        HubLibrary lib;
        // The triggers index only what is written after they exist, so the table and triggers must
        // be in place before the first upsert.
        lib.db().execute(schema::createFtsTableStatement());
        for (const QString& sql : schema::createFtsTriggerStatements()) lib.db().execute(sql);
        ContentMetadataStore store(lib.db());
        ContentMetadata row;
        row.id = "a";
        row.title = "Winter harbour";
        row.addedAt = currentTime();
        store.upsert(row);
        row.title = "Summer field";
        row.tags = QStringList{"poetry"};
        // Same id again, so this has to update the one row rather than add or replace it.
        store.upsert(row);

        QCOMPARE(lib.count("SELECT COUNT(*) FROM content_metadatas"), qint64(1));
        QCOMPARE(store.getById("a")->title, QString("Summer field"));
        QCOMPARE(store.getById("a")->tags, std::optional<QStringList>(QStringList{"poetry"}));
        // In SQLite a REPLACE removes the old row without firing delete triggers unless
        // recursive_triggers is on, and the old title would then still be found.
        QCOMPARE(lib.count("SELECT COUNT(*) FROM metadata_fts WHERE metadata_fts MATCH 'winter'"), qint64(0));
        QCOMPARE(lib.count("SELECT COUNT(*) FROM metadata_fts WHERE metadata_fts MATCH 'summer'"), qint64(1));
        // An FTS5 command, not a real insert. With rank 1 it also compares the index with the
        // content table and fails if they disagree.
        lib.db().execute("INSERT INTO metadata_fts(metadata_fts, rank) VALUES ('integrity-check', 1)");
        QVERIFY(!store.getById("missing"));
    }

    void readsLeaveSoftDeletedRowsOutUnlessAsked() {
        HubLibrary lib;
        lib.book("live");
        lib.book("binned", {}, 0, "empty", true);
        ContentMetadataStore store(lib.db());
        QCOMPARE(store.listAll().size(), 1);
        QCOMPARE(store.listAll().first().id, QString("live"));
        QCOMPARE(store.listAll(true).size(), 2);
        const ContentScan scan = store.scan();
        QCOMPARE(scan.liveIds, QStringList({"live"}));
        // A scan reports both lists, so soft-deleted ids are known without being taken for live
        // ones.
        QCOMPARE(scan.allIds.size(), 2);
        // Rows by id in the order asked, missing ones skipped, across chunks.
        QStringList ids;
        // Prepending makes the asked order the reverse of the insertion order, and 20 ids more
        // than a chunk force a second query. One transaction saves a commit per book.
        lib.db().transaction([&] {
            for (int i = 0; i < kIdChunkSize + 20; ++i) {
                ids.prepend(QStringLiteral("n%1").arg(i));
                lib.book(ids.first());
            }
        });
        ids.insert(3, "nope");
        QStringList got;
        for (const ContentMetadata& r : store.getByIds(ids)) got << r.id;
        ids.removeAll("nope");
        QCOMPARE(got, ids);
    }

    void sectionLinks() {
        HubLibrary lib;
        SectionStore store(lib.db());
        QCOMPARE(store.loadSections(), SectionLoadResult());
        lib.book("a");
        lib.book("b");
        lib.section("s", "Poems");
        lib.link("s", "b", 0);
        lib.link("s", "a", 1);
        lib.link("s", "gone", 2);
        lib.link(kDefaultUngroupedId, "a", 0);
        // Links are read as stored, so the missing book is still listed until deleteOrphanedItems
        // runs.
        QCOMPARE(store.loadSections().sectionOrderMap.value("s"), QStringList({"b", "a", "gone"}));
        // The default Ungrouped has links but no section row, and loadLinks must return it all the
        // same.
        QCOMPARE(store.loadLinks().value(kDefaultUngroupedId), QStringList({"a"}));
        QCOMPARE(store.deleteOrphanedItems(), qint64(1));

        // Filing replaces earlier links: a was in two sections and b in one, and afterwards t is
        // the only section left. Each book's series is set to the section's id.
        store.fileContents({"a", "b"}, "t");
        QCOMPARE(store.loadLinks(), IdListMap({{"t", {"a", "b"}}}));
        QCOMPARE(lib.text("SELECT group_concat(series) FROM content_metadatas"), QString("t,t"));

        lib.db().execute("DELETE FROM content_metadatas");
        QCOMPARE(store.deleteOrphanedItems(), qint64(2));
    }
};

QTEST_GUILESS_MAIN(StoresTest)
#include "tst_stores.moc"
