/*
 * Checks that the full-text index over the books is built, kept in step and repaired. The index
 * stores no text of its own but refers to rows of content_metadatas by rowid, so triggers must
 * report each change and a missed one leaves it wrong without an error. Most tests build a library
 * of twelve books, damage the index, the triggers or the state row, and then let
 * FtsIndexMaintainer validate or rebuild. expectRepaired() compares the state row, the index's own
 * count and FTS5's check with the content table. The last test covers the lock that queues
 * maintenance work.
 */
#include "support/TestSupport.h"

#include "data/db/AppDatabase.h"
#include "data/db/Schema.h"
#include "data/fts/FtsIndexMaintainer.h"
#include "data/log/Log.h"

#include <QDateTime>
#include <QtTest>
#include <memory>

using namespace penmark;

namespace {

// No row gives -1, which cannot be mistaken for a count. A value that is not an integer makes
// std::get throw.
qint64 number(AppDatabase& db, const QString& sql) {
    const auto v = db.scalar(sql);
    return v ? std::get<qint64>(*v) : -1;
}

// The index knows rows by rowid, so the join leads back to the book ids. Sorting by id makes the
// lists comparable.
QStringList matches(AppDatabase& db, const QString& query) {
    QStringList ids;
    for (const SqlRow& r : db.query("SELECT c.id FROM metadata_fts f JOIN content_metadatas c ON c.rowid = f.rowid "
                                    "WHERE metadata_fts MATCH ? ORDER BY c.id",
                                    {query}))
        ids << sqlValueToText(r.at(0));
    return ids;
}

// FTS5's own check of an index against its content table; throws when they differ.
void integrityCheck(AppDatabase& db) {
    // Rank 1 asks for the comparison with the content table as well, not just for a check of the
    // index's inner structure.
    db.execute("INSERT INTO metadata_fts(metadata_fts, rank) VALUES ('integrity-check', 1)");
}

// The title is repeated in the summary. A search for a title word therefore also matches the
// summary unless it is limited with title:.
void addBook(AppDatabase& db, const QString& id, const QString& title) {
    db.execute("INSERT INTO content_metadatas (id, title, summary, series, tags) VALUES (?, ?, ?, ?, ?)",
               {id, title, "A summary of " + title, QStringLiteral("Saga"), QStringLiteral("[\"fantasy\"]")});
}

// The table holds a single row with id 1, which is replaced. The time is in milliseconds: 10
// minutes ago is now minus 600000.
void setState(AppDatabase& db, const QString& state, qint64 minutesAgo) {
    db.execute("INSERT OR REPLACE INTO fts_rebuild_state (id, state, timestamp) VALUES (1, ?, ?)",
               {state, QDateTime::currentMSecsSinceEpoch() - minutesAgo * 60 * 1000});
}

// The form an external-content index must never be kept with: after an
// update the old terms stay findable.
void installPlainTriggers(AppDatabase& db) {
    // The drops have no IF EXISTS, so the index and its triggers must have been built before this
    // is called.
    for (const char* drop : {"DROP TRIGGER content_metadatas_ad", "DROP TRIGGER content_metadatas_au"})
        db.execute(QString::fromLatin1(drop));
    db.execute("CREATE TRIGGER content_metadatas_ad AFTER DELETE ON content_metadatas BEGIN "
               "DELETE FROM metadata_fts WHERE rowid = old.rowid; END");
    db.execute("CREATE TRIGGER content_metadatas_au AFTER UPDATE ON content_metadatas BEGIN "
               "UPDATE metadata_fts SET title = new.title, summary = new.summary, series = new.series, "
               "tags = new.tags WHERE rowid = new.rowid; END");
}

} // namespace

class TestFtsIndex : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataRoot> m_root;
    // Declared after m_root, so it is destroyed first and the file is closed before its folder
    // goes.
    std::unique_ptr<AppDatabase> m_db;

    AppDatabase& db() { return *m_db; }

    // A library of twelve books with a built index.
    void makeLibrary() {
        // The state table comes first because the rebuild records its progress there. The books
        // are added before the index exists, so they enter it through the rebuild and not through
        // triggers.
        createFtsStateTable(db());
        // Ids are padded to two digits so that they sort as text, but titles are not: book-03 is
        // called Volume3.
        for (int i = 0; i < 12; ++i) addBook(db(), QStringLiteral("book-%1").arg(i, 2, 10, QChar('0')),
                                             QStringLiteral("Volume%1 Dragonfire").arg(i));
        FtsIndexMaintainer(db()).rebuildFtsIndex();
    }

    // The expected numbers come from the content table at the time of the call, so this also fits
    // an empty library. A failing check leaves this helper, not the test that called it.
    void expectRepaired() {
        const qint64 content = number(db(), "SELECT COUNT(*) FROM content_metadatas");
        const QList<SqlRow> rows = db().query("SELECT state, expected_row_count, actual_row_count FROM fts_rebuild_state");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(sqlValueToText(rows[0].value("state")), QStringLiteral("completed"));
        QCOMPARE(std::get<qint64>(rows[0].value("expected_row_count")), content);
        QCOMPARE(std::get<qint64>(rows[0].value("actual_row_count")), content);
        QCOMPARE(FtsIndexMaintainer(db()).countIndexedRows(), content);
        integrityCheck(db());
        QVERIFY(!db().tableExists("metadata_fts_temp"));
    }

private slots:
    void init() {
        closeLogger();
        m_root = std::make_unique<TempDataRoot>();
        m_db = std::make_unique<AppDatabase>(m_root->path() + "/library.db");
    }
    void cleanup() {
        m_db.reset();
        closeLogger();
        m_root.reset();
    }

    // Each name stands for one kind of damage, which startupRepairsDamagedIndex() carries out.
    // Startup has to bring all of them to the same repaired state.
    void startupRepairsDamagedIndex_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("index dropped") << "drop";
        QTest::newRow("state failed") << "failed";
        QTest::newRow("populating for ten minutes") << "stale";
        QTest::newRow("populating for three minutes") << "fresh";
        QTest::newRow("index misses rows") << "mismatch";
        QTest::newRow("plain update triggers") << "plain";
        QTest::newRow("triggers without their table") << "orphan-triggers";
    }
    void startupRepairsDamagedIndex() {
        QFETCH(QString, damage);
        makeLibrary();
        if (damage == "drop") {
            // Dropping the table leaves its triggers behind on content_metadatas, where they would
            // make the next write fail.
            db().execute("DROP TABLE metadata_fts");
        } else if (damage == "failed") {
            setState(db(), "failed", 0);
        } else if (damage == "stale") {
            setState(db(), "populatingData", 10);
        } else if (damage == "fresh") {
            // Three minutes must be enough for a repair too: at startup an unfinished rebuild is
            // not taken for one still running.
            setState(db(), "populatingData", 3);
        } else if (damage == "mismatch") {
            // With the triggers gone the new book stays out of the index. Putting back just the
            // first trigger leaves the set incomplete as well.
            for (const QString& drop : schema::dropFtsTriggerStatements()) db().execute(drop);
            addBook(db(), "book-new", "Unindexed");
            db().execute(schema::createFtsTriggerStatements().first());
        } else if (damage == "plain") {
            installPlainTriggers(db());
        } else if (damage == "orphan-triggers") {
            // The rows are deleted while the index still exists, because the delete trigger writes
            // to it. What remains is an empty library with triggers that lead nowhere.
            db().execute("DELETE FROM content_metadatas");
            db().execute("DROP TABLE metadata_fts");
        }
        const qint64 before = number(db(), "SELECT timestamp FROM fts_rebuild_state");

        FtsIndexMaintainer(db()).validateFtsAtStartup();

        expectRepaired();
        QVERIFY(number(db(), "SELECT timestamp FROM fts_rebuild_state") >= before);
        // The correct update trigger passes the old values to FTS5 with its 'delete' command. The
        // plain form has no such text, so this tells the two apart.
        QCOMPARE(sqlValueToText(*db().scalar("SELECT sql FROM sqlite_master WHERE name = 'content_metadatas_au'"))
                     .contains("'delete'"),
                 true);
        // The repaired triggers keep the index in step with writes again.
        addBook(db(), "book-after", "Afterword");
        QCOMPARE(matches(db(), "Afterword"), QStringList{"book-after"});
    }

    void healthyIndexIsLeftAlone() {
        makeLibrary();
        // Setting the time an hour back makes a needless rebuild visible, since it would write a
        // new time.
        setState(db(), "completed", 60);
        const qint64 stamp = number(db(), "SELECT timestamp FROM fts_rebuild_state");
        FtsIndexMaintainer(db()).validateFtsAtStartup();
        QCOMPARE(number(db(), "SELECT timestamp FROM fts_rebuild_state"), stamp);
    }

    // Without books and without leftover triggers, startup creates neither an index nor a state
    // row.
    void emptyLibraryNeedsNoIndex() {
        createFtsStateTable(db());
        FtsIndexMaintainer(db()).validateFtsAtStartup();
        QVERIFY(!db().tableExists("metadata_fts"));
        QCOMPARE(number(db(), "SELECT COUNT(*) FROM fts_rebuild_state"), 0);
    }

    void rowCountCheckSeesAMissingRow() {
        makeLibrary();
        FtsIndexMaintainer m(db());
        QVERIFY(!m.ftsNeedsRebuild());
        for (const QString& drop : schema::dropFtsTriggerStatements()) db().execute(drop);
        addBook(db(), "book-x", "Stray");
        // COUNT(*) on the external-content table reads the content table and
        // agrees; the index's own count does not.
        QCOMPARE(number(db(), "SELECT COUNT(*) FROM metadata_fts"), 13);
        // The new book raises the content table to 13 rows, while the index still holds the 12 it
        // was built with. The rebuild check has to rely on the second number.
        QCOMPARE(m.countIndexedRows(), 12);
        QVERIFY(m.ftsNeedsRebuild());
    }

    void triggersFollowEditsAndDeletes() {
        makeLibrary();
        db().execute("UPDATE content_metadatas SET title = 'Moonrise' WHERE id = 'book-03'");
        // The search is limited to the title because the summary still contains Volume3 after the
        // update.
        QCOMPARE(matches(db(), "title:Volume3"), QStringList());
        QCOMPARE(matches(db(), "title:Moonrise"), QStringList{"book-03"});
        db().execute("DELETE FROM content_metadatas WHERE id = 'book-04'");
        QCOMPARE(matches(db(), "title:Volume4"), QStringList());
        // Of twelve books one was deleted, which leaves 11. The renamed book still counts, through
        // the Dragonfire in its summary.
        QCOMPARE(matches(db(), "Dragonfire").size(), 11);
        integrityCheck(db());
    }

    void rebuildKeepsSoftDeletedAndEmptyLibraries() {
        createFtsStateTable(db());
        // Rebuilding with no books must succeed as well and record 0 expected and 0 actual rows.
        FtsIndexMaintainer(db()).rebuildFtsIndex();
        expectRepaired();
        addBook(db(), "gone", "Deleted Tome");
        // A soft-deleted book is still a row of the content table. If the rebuild left it out, the
        // two counts would differ.
        db().execute("UPDATE content_metadatas SET deleted_at = 5 WHERE id = 'gone'");
        db().execute("CREATE VIRTUAL TABLE metadata_fts_temp USING fts5(x)"); // a leftover of a failed run
        FtsIndexMaintainer(db()).rebuildFtsIndex();
        expectRepaired();
        QCOMPARE(matches(db(), "Tome"), QStringList{"gone"});
    }

    void failedSwapKeepsTheOldIndex() {
        makeLibrary();
        // A stale view makes SQLite refuse the rename inside the swap.
        db().execute("CREATE VIEW stale_view AS SELECT * FROM table_that_is_gone");
        // The error must reach the caller, and the failure must also be recorded in the state row,
        // which therefore has to outlive the rollback of the swap.
        QVERIFY_THROWS_EXCEPTION(PenmarkError, FtsIndexMaintainer(db()).rebuildFtsIndex());

        const QList<SqlRow> rows =
            db().query("SELECT state, expected_row_count, actual_row_count, error_message FROM fts_rebuild_state");
        QCOMPARE(sqlValueToText(rows[0].value("state")), QStringLiteral("failed"));
        // A failed run leaves both counts null, so numbers from the earlier successful build
        // cannot be taken for its result.
        QVERIFY(std::holds_alternative<std::monostate>(rows[0].value("expected_row_count")));
        QVERIFY(std::holds_alternative<std::monostate>(rows[0].value("actual_row_count")));
        QVERIFY(!sqlValueToText(rows[0].value("error_message")).isEmpty());
        // Rolled back: the old index and all three triggers are still there.
        QVERIFY(!db().tableExists("metadata_fts_temp"));
        QCOMPARE(number(db(), "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'"), 3);
        // A new book shows that the remaining triggers still lead to the old index and that it can
        // be written.
        addBook(db(), "book-late", "Latecomer");
        QCOMPARE(matches(db(), "Latecomer"), QStringList{"book-late"});
        integrityCheck(db());
    }

    // A call made while the lock is held is queued and returns at once, so second runs after
    // first-end. The exception of the third call neither reaches the holder nor stops the fourth.
    void lockRunsWaitingWorkInOrderAfterTheHolder() {
        FtsMaintenanceLock& lock = FtsMaintenanceLock::instance();
        QStringList order;
        lock.run([&] {
            order << "first-start";
            lock.run([&] { order << "second"; });
            lock.run([&] { throw PenmarkError("third fails"); });
            lock.run([&] { order << "fourth"; });
            QVERIFY(lock.isHeld());
            order << "first-end";
        });
        QCOMPARE(order, (QStringList{"first-start", "first-end", "second", "fourth"}));
        QVERIFY(!lock.isHeld());
        // An exception from the holder itself does reach the caller. The lock must be free
        // afterwards, since the instance is shared and later work would otherwise wait for good.
        QVERIFY_THROWS_EXCEPTION(PenmarkError, lock.run([] { throw PenmarkError("holder fails"); }));
        QVERIFY(!lock.isHeld());
    }
};

QTEST_GUILESS_MAIN(TestFtsIndex)
#include "tst_index.moc"
