#include "support/TestSupport.h"

#include "LibraryFiles.h"
#include "data/backup/BackupFiles.h"
#include "data/backup/BackupService.h"
#include "data/folders/DataFolders.h"
#include "data/hub/HubIds.h"
#include "data/log/Log.h"
#include "data/recovery/DatabaseCheck.h"
#include "data/recovery/Salvage.h"
#include "data/recovery/StartupChecks.h"
#include "data/recovery/StartupRecovery.h"
#include "data/recovery/SupportPackage.h"
#include "platform/Environment.h"

#include <QDateTime>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

using namespace penmark;
using namespace penmark::recovery;
using namespace testlib;

namespace {

// The library every case starts from: two pages, four sections, 300 books
// each linked once (a sixth of them under each page's ungrouped key), a
// setting and a built index. Rows go in table by table, so each table's
// pages lie together and one damaged page hits one table.
const QStringList kSections{"11111111-aaaa-4000-8000-000000000001", "11111111-aaaa-4000-8000-000000000002",
                            "11111111-aaaa-4000-8000-000000000003", "11111111-aaaa-4000-8000-000000000004"};
const QString kDrafts = QStringLiteral("22222222-bbbb-4000-8000-000000000001");

QString bookId(int i) { return QStringLiteral("book-%1").arg(i, 5, 10, QChar('0')); }

QString sectionOf(int i) {
    switch (i % 6) {
    case 4: return kDefaultUngroupedId;
    case 5: return ungroupedSectionId(kDrafts);
    default: return kSections[i % 6];
    }
}

void addLinkedBooks(AppDatabase& db, int first, int count, const std::function<QString(int)>& section) {
    for (int i = first; i < first + count; ++i)
        db.execute("INSERT INTO content_metadatas (id, title, summary, series) VALUES (?, ?, ?, ?)",
                   {bookId(i), QStringLiteral("Title%1 Lantern").arg(i),
                    QStringLiteral("A long summary of book %1. ").arg(i).repeated(8), section(i)});
    for (int i = first; i < first + count; ++i)
        db.execute("INSERT INTO section_items (section_id, content_id, position, added_at) VALUES (?, ?, ?, ?)",
                   {section(i), bookId(i), qint64(i), qint64(1700000000 + i)});
}

void makeLinkedLibrary(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    AppDatabase db(path);
    createFtsStateTable(db);
    db.transaction([&] {
        db.execute("INSERT INTO hub_pages (id, title, order_index, created_at) VALUES (?, 'Main', 0, 1)",
                   {kDefaultPageId});
        db.execute("INSERT INTO hub_pages (id, title, order_index, created_at) VALUES (?, 'Drafts', 1, 1)", {kDrafts});
        for (int s = 0; s < kSections.size(); ++s)
            db.execute("INSERT INTO sections (id, title, page_id, order_index, created_at) VALUES (?, ?, ?, ?, 1)",
                       {kSections[s], QStringLiteral("Section %1").arg(s), s == 3 ? kDrafts : kDefaultPageId,
                        qint64(s)});
        addLinkedBooks(db, 0, 300, sectionOf);
        db.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES ('theme_mode_v1', '2')");
    });
    FtsIndexMaintainer(db).rebuild();
    db.close();
}

// Since the backup: 20 books more (in the second section) and, for the
// "moved" variant, ten books moved to the Drafts page's section.
void changeSinceBackup(const QString& path, bool move) {
    AppDatabase db(path);
    db.transaction([&] {
        addLinkedBooks(db, 300, 20, [](int) { return kSections[1]; });
        if (!move) return;
        for (int i = 0; i < 60; i += 6) {
            db.execute("DELETE FROM section_items WHERE content_id = ?", {bookId(i)});
            db.execute("INSERT INTO section_items (section_id, content_id, position, added_at) VALUES (?, ?, ?, 1)",
                       {kSections[3], bookId(i), qint64(1000 + i)});
            db.execute("UPDATE content_metadatas SET series = ? WHERE id = ?", {kSections[3], bookId(i)});
        }
    });
    db.close();
}

// A bare read-only connection on a file nobody else uses.
class Raw {
public:
    // Tolerant, the connection reads past a page count in the header that
    // the file no longer has (a truncated file).
    explicit Raw(const QString& path, bool tolerant = false) {
        const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + "?immutable=1";
        sqlite3_open_v2(uri.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (tolerant) sqlite3_exec(m_db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    }
    ~Raw() { sqlite3_close_v2(m_db); }
    // The rows of a query, each as its columns' text; nothing on failure.
    std::optional<QList<QStringList>> rows(const QString& sql, std::optional<qint64> bound = {}) const {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return std::nullopt;
        }
        if (bound) sqlite3_bind_int64(st, 1, *bound);
        QList<QStringList> out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            out << row;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return std::nullopt;
        return out;
    }
    QList<QStringList> all(const QString& sql) const { return rows(sql).value_or(QList<QStringList>()); }

private:
    sqlite3* m_db = nullptr;
};

// A table's rows by rowid, as "col|col|..." text.
QHash<qint64, QStringList> rowsByRowid(const Raw& db, const QString& table, const QString& columns) {
    QHash<qint64, QStringList> out;
    for (const QStringList& r : db.all("SELECT rowid, " + columns + " FROM " + table))
        out.insert(r[0].toLongLong(), r.mid(1));
    return out;
}

// Which of the given rows still read from the damaged file, each looked up
// on its own: what a salvage must keep, found another way than its walk.
QList<QStringList> stillReadable(const QString& damaged, const QString& table, const QString& columns,
                                 const QHash<qint64, QStringList>& before) {
    Raw db(damaged, true);
    QList<QStringList> out;
    for (auto it = before.begin(); it != before.end(); ++it) {
        const auto r = db.rows("SELECT " + columns + " FROM " + table + " WHERE rowid = ?", it.key());
        if (r && r->size() == 1) out << r->first();
    }
    return out;
}

int pageSize(const QString& path) { return rawValue(path, "PRAGMA page_size").toInt(); }

// The middle one of a table's leaf pages.
int middleLeaf(const QString& path, const char* table) {
    Raw db(path);
    const auto pages = db.rows(QStringLiteral("SELECT pageno FROM dbstat WHERE name = '%1' AND pagetype = 'leaf' "
                                              "ORDER BY pageno")
                                   .arg(QLatin1String(table)));
    if (!pages || pages->size() < 3) return -1;
    return pages->at(pages->size() / 2).first().toInt();
}

enum class Damage { contentPage, linksPage, zeroedHeader, pageOne, truncated, randomFile };

bool damage(const QString& path, Damage how) {
    const int size = pageSize(path);
    switch (how) {
    case Damage::contentPage:
    case Damage::linksPage: {
        const int page = middleLeaf(path, how == Damage::contentPage ? "content_metadatas" : "section_items");
        if (page < 2) return false;
        overwrite(path, qint64(page - 1) * size, QByteArray(size, '\0'));
        return true;
    }
    case Damage::zeroedHeader: overwrite(path, 0, QByteArray(100, '\0')); return true;
    case Damage::pageOne: overwrite(path, 0, QByteArray(size, '\0')); return true;
    case Damage::truncated: {
        const int page = middleLeaf(path, "content_metadatas");
        return page > 1 && QFile::resize(path, qint64(page - 1) * size);
    }
    case Damage::randomFile: writeFile(path, randomBytes(int(QFileInfo(path).size()))); return true;
    }
    return false;
}


// Text as Penmark writes it: no NUL, and bytes that come back unchanged
// through decoding (so valid UTF-8).
bool wholeText(const QByteArray& b) { return !b.contains('\0') && QString::fromUtf8(b).toUtf8() == b; }

struct ReadRow {
    QList<QByteArray> values; // every column's bytes, in table order
    bool whole = true;        // every text column is wholeText
};

// The rows of a table by rowid; with `only`, each of those rowids looked
// up on its own (what still reads of a damaged file).
QMap<qint64, ReadRow> readRows(const QString& path, const QString& table,
                               const std::optional<QList<qint64>>& only = std::nullopt) {
    QMap<qint64, ReadRow> out;
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + "?immutable=1";
    sqlite3* db = nullptr;
    sqlite3_open_v2(uri.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    auto read = [&](const QString& sql, std::optional<qint64> rowid) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return;
        if (rowid) sqlite3_bind_int64(st, 1, *rowid);
        QMap<qint64, ReadRow> got;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ReadRow r;
            for (int i = 1; i < sqlite3_column_count(st); ++i) {
                const QByteArray b(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
                r.values << (sqlite3_column_type(st, i) == SQLITE_NULL ? QByteArray() : b);
                if (sqlite3_column_type(st, i) == SQLITE_TEXT && !wholeText(b)) r.whole = false;
            }
            got.insert(sqlite3_column_int64(st, 0), r);
        }
        sqlite3_finalize(st);
        if (rc == SQLITE_DONE) out.insert(got);
    };
    if (only) {
        for (qint64 rowid : *only) read("SELECT rowid, * FROM " + table + " WHERE rowid = ?1", rowid);
    } else {
        read("SELECT rowid, * FROM " + table, std::nullopt);
    }
    sqlite3_close_v2(db);
    return out;
}

// The library tables of a file whose rows the writer's data lives in.
const QStringList kLibraryTables{"content_metadatas", "sections", "section_items", "hub_pages", "app_settings"};

// The pages of a table's tree of the given type, in page order.
QList<int> pagesOf(const QString& path, const char* table, const char* type) {
    QList<int> out;
    for (const QStringList& r : Raw(path).all(QStringLiteral("SELECT pageno FROM dbstat WHERE name = '%1' AND "
                                                             "pagetype = '%2' ORDER BY pageno")
                                                  .arg(QLatin1String(table), QLatin1String(type))))
        out << r[0].toInt();
    return out;
}

struct PackageEntries {
    QStringList names;
    QString damagedRows;
};

PackageEntries readPackage(const QString& path) {
    PackageEntries p;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) return p;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        p.names << zip.getCurrentFileName();
        if (zip.getCurrentFileName() == "damaged_rows.txt") {
            QuaZipFile f(&zip);
            f.open(QIODevice::ReadOnly);
            p.damagedRows = QString::fromUtf8(f.readAll());
        }
    }
    return p;
}

// The log entries of the data root (an entry may span lines) that carry
// an event.
QStringList logEntries(const QString& event) {
    QStringList out;
    for (const QString& name : filesIn(logsFolder(), "*.log"))
        for (const QString& entry : QString::fromUtf8(readFile(logsFolder() + '/' + name)).split("\n["))
            if (entry.contains('\'' + event + '\'')) out << entry;
    return out;
}

const QString kLongSummaryBook = bookId(150);

// The linked library with one summary of 6,000 characters, long enough to
// need overflow pages; with a backup of it when asked.
void makeLongSummaryLibrary(const QString& path, bool withBackup) {
    makeLinkedLibrary(path);
    {
        AppDatabase db(path);
        QString summary;
        for (int i = 0; summary.size() < 6000; ++i) summary += QStringLiteral("Sentence %1 of the long summary. ").arg(i);
        db.execute("UPDATE content_metadatas SET summary = ? WHERE id = ?", {summary.left(6000), kLongSummaryBook});
        db.close();
    }
    if (withBackup) {
        QVERIFY(backup::createUnifiedBackup(false));
    }
}

enum class Backup { none, older, olderThenMoved };

enum class RowDamage { cutMidPage, overflowPage };

const QString kBookColumns = QStringLiteral("id");
const QString kLinkColumns = QStringLiteral("section_id, content_id");

} // namespace

Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Backup)
Q_DECLARE_METATYPE(RowDamage)

class TestSalvage : public QObject {
    Q_OBJECT

    QTemporaryDir m_fixtures;
    QString m_backupName;
    std::unique_ptr<FreshStart> m_root;

    QString fixture(const QString& name) const { return m_fixtures.path() + '/' + name; }
    QString db() const { return databaseFilePath(); }

private slots:
    void initTestCase() {
        QVERIFY(m_fixtures.isValid());
        FreshStart root;
        makeLinkedLibrary(db());
        QVERIFY2(middleLeaf(db(), "section_items") > 1, "the page statistics table is needed to aim the damage");
        const auto backup = backup::createUnifiedBackup(false);
        QVERIFY(backup);
        m_backupName = QFileInfo(*backup).fileName();
        QVERIFY(QFile::copy(*backup, fixture(m_backupName)));
        QVERIFY(QFile::copy(db(), fixture("300.db")));
        changeSinceBackup(db(), false);
        QVERIFY(QFile::copy(db(), fixture("320.db")));
        QVERIFY(QFile::copy(fixture("300.db"), db() + ".moved"));
        changeSinceBackup(db() + ".moved", true);
        QVERIFY(QFile::copy(db() + ".moved", fixture("320-moved.db")));
    }

    void init() { m_root = std::make_unique<FreshStart>(); }
    void cleanup() { m_root.reset(); }

    void everyBookThatStillReadsIsKept_data() {
        QTest::addColumn<Damage>("how");
        QTest::addColumn<Backup>("backup");
        QTest::addColumn<RecoveryMethod>("method");
        QTest::addColumn<bool>("salvaged");
        QTest::addColumn<int>("books");
        const struct {
            const char* name;
            Damage how;
            bool reads;
            int kept; // books of the 300 that still read
            int keptOf20; // of the 20 added since the backup
        } damages[] = {
            {"content page", Damage::contentPage, true, 288, 20},
            {"links page", Damage::linksPage, true, 300, 20},
            {"zeroed header", Damage::zeroedHeader, true, 300, 20},
            {"page one", Damage::pageOne, false, 0, 0},
            {"truncated", Damage::truncated, true, 155, 0},
            {"random file", Damage::randomFile, false, 0, 0},
        };
        for (const auto& d : damages) {
            const RecoveryMethod fallback = RecoveryMethod::backup;
            QTest::addRow("%s, no backup", d.name)
                << d.how << Backup::none << (d.reads ? RecoveryMethod::repair : RecoveryMethod::fresh) << d.reads
                << d.kept;
            for (Backup b : {Backup::older, Backup::olderThenMoved})
                QTest::addRow("%s, %s", d.name, b == Backup::older ? "older backup" : "older backup, moves since")
                    << d.how << b << (d.reads ? RecoveryMethod::repair : fallback) << d.reads
                    << (d.reads ? 300 + d.keptOf20 : 300);
        }
    }
    void everyBookThatStillReadsIsKept() {
        QFETCH(Damage, how);
        QFETCH(Backup, backup);
        QFETCH(RecoveryMethod, method);
        QFETCH(bool, salvaged);
        QFETCH(int, books);

        const QString source = backup == Backup::none    ? fixture("300.db")
                               : backup == Backup::older ? fixture("320.db")
                                                         : fixture("320-moved.db");
        QVERIFY(QFile::copy(source, db()));
        QHash<qint64, QStringList> backupBooks, backupLinks;
        if (backup != Backup::none) {
            QDir().mkpath(backupsFolder());
            const QString copy = backupsFolder() + '/' + m_backupName;
            QVERIFY(QFile::copy(fixture(m_backupName), copy));
            QFile f(copy);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
            const Raw b(fixture("300.db"));
            backupBooks = rowsByRowid(b, "content_metadatas", kBookColumns);
            backupLinks = rowsByRowid(b, "section_items", kLinkColumns);
        }
        QHash<qint64, QStringList> beforeBooks, beforeLinks;
        {
            const Raw before(db());
            beforeBooks = rowsByRowid(before, "content_metadatas", kBookColumns);
            beforeLinks = rowsByRowid(before, "section_items", kLinkColumns);
        }
        QVERIFY(damage(db(), how));
        const QByteArray damaged = digestOf(db());

        // What must come back: every book and link that still reads (all
        // of them once a standard header is back), then the backup's others.
        QList<QStringList> readableBooks, readableLinks;
        if (how == Damage::zeroedHeader) {
            readableBooks = beforeBooks.values();
            readableLinks = beforeLinks.values();
        } else if (salvaged) {
            readableBooks = stillReadable(db(), "content_metadatas", kBookColumns, beforeBooks);
            readableLinks = stillReadable(db(), "section_items", kLinkColumns, beforeLinks);
        }
        QSet<QString> expectedBooks;
        for (const QStringList& r : readableBooks) expectedBooks << r[0];
        for (const QStringList& r : backupBooks) expectedBooks << r[0];
        QHash<QString, QString> expectedLinks;
        for (const QStringList& r : backupLinks) expectedLinks.insert(r[1], r[0]);
        for (const QStringList& r : readableLinks) expectedLinks.insert(r[1], r[0]);
        for (const QString& b : expectedBooks)
            if (!expectedLinks.contains(b)) expectedLinks.insert(b, kDefaultUngroupedId);
        for (const QString& b : expectedLinks.keys())
            if (!expectedBooks.contains(b)) expectedLinks.remove(b);
        QCOMPARE(expectedBooks.size(), books);

        const StartupCheckOutcome out = runStartupHealthChecks();
        QVERIFY(!out.blockingError);
        QVERIFY(out.recovery);
        QVERIFY2(out.recovery->isSuccess(), qPrintable(out.recovery->error()));
        QCOMPARE(out.recovery->method(), method);
        if (salvaged) {
            QCOMPARE(out.recovery->restoredFrom(), QStringLiteral("salvage"));
            QCOMPARE(out.recovery->recoveredBooks(), books);
        }

        const Raw result(db());
        QSet<QString> kept;
        for (const QStringList& r : result.all("SELECT id FROM content_metadatas")) kept << r[0];
        QCOMPARE(kept, expectedBooks);
        QHash<QString, QString> links;
        for (const QStringList& r : result.all("SELECT section_id, content_id FROM section_items")) {
            QVERIFY2(!links.contains(r[1]), qPrintable(r[1] + " has two links"));
            links.insert(r[1], r[0]);
        }
        QCOMPARE(links, expectedLinks);
        // The series follows the link, as a move writes both.
        QCOMPARE(result.all("SELECT COUNT(*) FROM content_metadatas c JOIN section_items s ON s.content_id = c.id "
                            "WHERE c.series IS NOT s.section_id")
                     .value(0)
                     .value(0),
                 QStringLiteral("0"));
        QCOMPARE(rawValue(db(), "PRAGMA integrity_check"), QStringLiteral("ok"));
        QCOMPARE(result.all("SELECT id FROM hub_pages WHERE id = 'default-page'").size(), 1);
        if (!expectedBooks.isEmpty()) {
            AppDatabase opened(db());
            opened.execute("INSERT INTO metadata_fts(metadata_fts, rank) VALUES ('integrity-check', 1)");
            QCOMPARE(opened.query("SELECT rowid FROM metadata_fts WHERE metadata_fts MATCH 'Lantern'").size(),
                     expectedBooks.size());
        }

        const QStringList saved = filesIn(corruptedFolder(), "corrupted_*.db");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(digestOf(corruptedFolder() + '/' + saved.first()), damaged);
        QCOMPARE(filesIn(backupsFolder(), "emergency_*.backup").size(), 1);
        QCOMPARE(filesIn(QFileInfo(db()).absolutePath()), QStringList{"penmark.db"});
    }


    // Rows that read without an error but hold the zeros of a file cut
    // short, or the random bytes of a damaged overflow page: the backup's
    // row when there is one, else kept as they read and counted.
    void rowsThatReadDamagedTakeTheBackupsRow_data() {
        QTest::addColumn<RowDamage>("how");
        QTest::addColumn<bool>("withBackup");
        QTest::newRow("cut mid-page, backup") << RowDamage::cutMidPage << true;
        QTest::newRow("cut mid-page, no backup") << RowDamage::cutMidPage << false;
        QTest::newRow("overflow page, backup") << RowDamage::overflowPage << true;
        QTest::newRow("overflow page, no backup") << RowDamage::overflowPage << false;
    }
    void rowsThatReadDamagedTakeTheBackupsRow() {
        QFETCH(RowDamage, how);
        QFETCH(bool, withBackup);
        makeLongSummaryLibrary(db(), withBackup);
        if (QTest::currentTestFailed()) return;
        const QMap<qint64, ReadRow> original = readRows(db(), "content_metadatas");
        QCOMPARE(original.size(), 300);
        QHash<QByteArray, QList<QByteArray>> originalById;
        for (const ReadRow& r : original) originalById.insert(r.values[0], r.values);

        const int size = pageSize(db());
        if (how == RowDamage::cutMidPage) {
            const QList<int> leaves = pagesOf(db(), "content_metadatas", "leaf");
            QVERIFY(leaves.size() > 2);
            QVERIFY(QFile::resize(db(), qint64(leaves.last() - 1) * size + 2171));
        } else {
            // The chain's last page: dbstat names overflow pages by their
            // place in the chain.
            const auto last = Raw(db()).all(
                "SELECT pageno FROM dbstat WHERE name = 'content_metadatas' AND pagetype = 'overflow' "
                "ORDER BY path DESC LIMIT 1");
            QCOMPARE(last.size(), 1);
            overwrite(db(), qint64(last[0][0].toInt() - 1) * size, randomBytes(size));
        }
        const QMap<qint64, ReadRow> readable = readRows(db(), "content_metadatas", original.keys());
        QStringList damagedIds;
        for (const ReadRow& r : readable)
            if (!r.whole) damagedIds << QString::fromUtf8(r.values[0]);
        QVERIFY2(!damagedIds.isEmpty(), "the damage must reach rows that still read");
        if (how == RowDamage::overflowPage) QCOMPARE(damagedIds, QStringList{kLongSummaryBook});

        const StartupCheckOutcome out = runStartupHealthChecks();
        QVERIFY(out.recovery);
        QVERIFY2(out.recovery->isSuccess(), qPrintable(out.recovery->error()));
        QCOMPARE(out.recovery->method(), RecoveryMethod::repair);
        QCOMPARE(rawValue(db(), "PRAGMA integrity_check"), QStringLiteral("ok"));

        const QMap<qint64, ReadRow> result = readRows(db(), "content_metadatas");
        QHash<QByteArray, QList<QByteArray>> resultById;
        for (const ReadRow& r : result) resultById.insert(r.values[0], r.values);
        if (withBackup) {
            // Every row as it was, and no damaged text left in any table.
            QCOMPARE(resultById.size(), 300);
            for (auto it = originalById.cbegin(); it != originalById.cend(); ++it)
                QVERIFY2(resultById.value(it.key()) == it.value(), it.key().constData());
            for (const QString& table : kLibraryTables)
                for (const ReadRow& r : readRows(db(), table)) QVERIFY2(r.whole, qPrintable(table));
        } else {
            // Every row that reads is kept: whole ones as they were, damaged
            // ones as they read.
            for (const ReadRow& r : readable) {
                QVERIFY2(resultById.contains(r.values[0]), r.values[0].constData());
                if (r.whole) QCOMPARE(resultById.value(r.values[0]), originalById.value(r.values[0]));
                else QCOMPARE(resultById.value(r.values[0]), r.values);
            }
        }

        // The log and the package name the damaged rows by id, never by text.
        const QStringList lines = logEntries("damaged_rows").filter("content_metadatas");
        QCOMPARE(lines.size(), 1);
        const PackageEntries package = readPackage(out.recovery->packagePath().value_or(QString()));
        QVERIFY(package.names.contains("damaged_rows.txt"));
        for (const QString& id : damagedIds) {
            QVERIFY2(lines[0].contains(id), qPrintable(lines[0]));
            QVERIFY2(package.damagedRows.contains((withBackup ? "from backup: " : "kept damaged: ") + id + '\n'),
                     qPrintable(package.damagedRows));
        }
        for (const char* text : {"Lantern", "summary", "Sentence"}) {
            QVERIFY2(!lines[0].contains(text), qPrintable(lines[0]));
            QVERIFY(!package.damagedRows.contains(text));
        }
        QCOMPARE(filesIn(QFileInfo(db()).absolutePath()), QStringList{"penmark.db"});
    }


    // A repair whose process ends right after the salvaged library was
    // renamed into place: the next start finishes it and tells it once.
    void aRepairKilledAfterItsSwapIsFinishedByTheNextStart() {
        QVERIFY(QFile::copy(fixture("320.db"), db()));
        QDir().mkpath(backupsFolder());
        QVERIFY(QFile::copy(fixture(m_backupName), backupsFolder() + '/' + m_backupName));
        QVERIFY(damage(db(), Damage::contentPage));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PENMARK_TEST_KILL_AFTER_SWAP"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Cut short where the fault lay: the library is in place, its
        // working files beside it.
        QCOMPARE(rawValue(db(), "PRAGMA integrity_check"), QStringLiteral("ok"));
        QVERIFY(QFileInfo::exists(db() + ".salvage_source"));
        QVERIFY(QFileInfo::exists(db() + ".salvage_backup"));

        // The next start, a new process as far as the recovery knows.
        clearLastRecoveryResult();
        forgetDatabaseChecks();
        const StartupCheckOutcome next = runStartupHealthChecks();
        QVERIFY(!next.blockingError);
        QVERIFY(next.recovery);
        QVERIFY(next.recovery->isSuccess());
        QCOMPARE(next.recovery->method(), RecoveryMethod::repair);
        QCOMPARE(next.recovery->restoredFrom(), QStringLiteral("salvage"));
        QCOMPARE(next.recovery->recoveredBooks(), 320);
        QCOMPARE(bookCount(db()), 320);
        QVERIFY(next.recovery->packagePath());
        QVERIFY(QFileInfo::exists(*next.recovery->packagePath()));
        QVERIFY(readPackage(*next.recovery->packagePath()).names.contains("corrupted_database.db"));
        QCOMPARE(filesIn(QFileInfo(db()).absolutePath()), QStringList{"penmark.db"});
        QCOMPARE(filesIn(corruptedFolder(), "corrupted_*.db").size(), 1);
        // The shell shows the notice for it and takes it.
        QCOMPARE(takePendingRecoveryOutcome(), next.recovery);

        // The start after is quiet.
        clearLastRecoveryResult();
        forgetDatabaseChecks();
        const StartupCheckOutcome quiet = runStartupHealthChecks();
        QVERIFY(!quiet.blockingError);
        QVERIFY(!quiet.recovery);
        QVERIFY(!pendingRecoveryOutcome());
        QCOMPARE(filesIn(supportPackagesFolder()).size(), 1);
    }

    void aStandardHeaderIsRecognised() {
        makeLinkedLibrary(db());
        QFile f(db());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(100);
        QVERIFY(isStandardHeader(head));
        QVERIFY(!isStandardHeader(QByteArray(100, '\0')));
        QByteArray badSize = head;
        badSize[16] = 0x30; // 0x3000 is no power of two
        QVERIFY(!isStandardHeader(badSize));
        // The header put back reads the file as its own did.
        const QByteArray made = standardHeader(pageSize(db()), QFileInfo(db()).size());
        QVERIFY(isStandardHeader(made));
        QCOMPARE(made.mid(16, 8), head.mid(16, 8));
        QCOMPARE(made.mid(44, 4), head.mid(44, 4));
        QCOMPARE(made.mid(56, 4), head.mid(56, 4));
    }

    void rowsTheSchemaRefusesAreSkipped() {
        // An older library whose table lacks the rules the current schema
        // has: a NULL title and a favourite flag of 7 cannot come along.
        QDir().mkpath(QFileInfo(db()).absolutePath());
        {
            sqlite3* raw = nullptr;
            QCOMPARE(sqlite3_open(db().toUtf8().constData(), &raw), SQLITE_OK);
            QCOMPARE(sqlite3_exec(raw,
                                  "CREATE TABLE content_metadatas (id TEXT, title TEXT, favorites INTEGER);"
                                  "INSERT INTO content_metadatas VALUES ('a', 'Kept', 0), ('b', NULL, 0), "
                                  "('c', 'Flag', 7), ('a', 'Twice', 0), ('d', 'Also kept', 1);",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(raw);
        }
        const QString out = db() + ".out";
        const auto report = salvageLibrary(db(), out, std::nullopt);
        QVERIFY(report);
        QCOMPARE(report->tables.value("content_metadatas").salvaged, 2);
        QCOMPARE(report->tables.value("content_metadatas").refused, 3);
        QCOMPARE(report->books, 2);
        QCOMPARE(report->links.toDefault, 2);
        QCOMPARE(rawValue(out, "SELECT group_concat(title, ',') FROM content_metadatas"),
                 QStringLiteral("Kept,Also kept"));
        QCOMPARE(rawValue(out, "PRAGMA user_version"), QStringLiteral("17"));
    }
};

// Started by the test above as its child: runs the start-up checks on the
// data root it inherited and is killed right after the repair's swap.
int runKilledAfterSwap() {
    setAfterSwapHook([] { std::raise(SIGKILL); });
    runStartupHealthChecks();
    return 0;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("PENMARK_TEST_KILL_AFTER_SWAP")) return runKilledAfterSwap();
    TestSalvage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_salvage.moc"
