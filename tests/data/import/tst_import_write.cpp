/*
 * Checks how grouped items are written to the database: into which section they go, in what order,
 * and what happens to items already there. A test fills an ImportGroups, has
 * sectionIdsForCategories turn its category names into section ids, and passes both to
 * writeImportedItems. The result is then read back with plain SQL through count(). The id lookup
 * reads the sections table, so it has to run again before a later import if that import is to find
 * sections made by the first.
 */
#include "support/TestSupport.h"

#include "data/db/AppDatabase.h"
#include "data/import/ImportWrite.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"

#include <QtTest>

using namespace penmark;

namespace {

// The id is derived from the path alone, so two calls with one path describe the same row; the
// repeat imports below depend on that. The title is the last path component: "/x/Old/book.md"
// gives "book.md".
ContentItem item(const QString& path) {
    ContentItem i;
    i.id = contentIdForPath(path);
    i.title = path.section('/', -1);
    i.docPath = path;
    i.summary = QString();
    return i;
}

// Expects a query that yields one integer. The result is dereferenced unchecked, and std::get
// throws if the value has another type.
qint64 count(AppDatabase& db, const QString& sql, const SqlParams& params = {}) {
    return std::get<qint64>(*db.scalar(sql, params));
}

} // namespace

class ImportWriteTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so rows and positions start from an
    // empty database.
    void init() {
        m_root = std::make_unique<TempDataRoot>();
        m_db = std::make_unique<AppDatabase>(m_root->path() + "/penmark.db");
    }
    void cleanup() {
        // The database file lies below the root, so the database is closed first and the root is
        // released last.
        m_db.reset();
        closeLogger();
        m_root.reset();
    }
    void chunksReportProgressAndPositionsFollowTheSection();
    void categoriesMapToSectionsOfTheDatabase();
    void softDeletedRowComesBackInOneSection_data();
    void softDeletedRowComesBackInOneSection();
    void emptyGroupsWriteNothing();

private:
    std::unique_ptr<TempDataRoot> m_root;
    // Declared after m_root, so that implicit destruction also closes the database before the root
    // goes.
    std::unique_ptr<AppDatabase> m_db;
};

void ImportWriteTest::chunksReportProgressAndPositionsFollowTheSection() {
    AppDatabase& db = *m_db;
    ImportGroups groups;
    for (int i = 0; i < 120; ++i) groups.add("Novels", item(QStringLiteral("/b/Novels/%1.md").arg(i)));
    QList<QPair<int, int>> reports;
    const auto ids = sectionIdsForCategories(db, groups.keys);
    const ImportWriteResult r = writeImportedItems(db, groups, ids, "default-page",
                                                   [&](int w, int t) { reports.append({w, t}); });
    // Progress is cumulative and reported once per chunk of 50: two full chunks end at 50 and 100,
    // and the remaining 20 items end at 120.
    QCOMPARE(reports, (QList<QPair<int, int>>{{50, 120}, {100, 120}, {120, 120}}));
    QCOMPARE(r.written, 120);
    QCOMPARE(r.sectionsCreated, 1);
    const QString section = ids.value("Novels");
    // Positions count from 0, so 120 items take 0 to 119.
    QCOMPARE(count(db, "SELECT MIN(position) FROM section_items WHERE section_id = ?", {section}), 0);
    QCOMPARE(count(db, "SELECT MAX(position) FROM section_items WHERE section_id = ?", {section}), 119);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM content_metadatas WHERE series = ? AND section_id = ?", {section, section}), 120);

    // A later import into the same category follows the section's members.
    ImportGroups more;
    // The new lookup finds the section by its title, so no second one is made, and the item gets
    // the highest position plus one: 119 + 1 = 120.
    more.add("Novels", item("/b/Novels/late.md"));
    writeImportedItems(db, more, sectionIdsForCategories(db, more.keys), "default-page");
    QCOMPARE(count(db, "SELECT COUNT(*) FROM sections"), 1);
    QCOMPARE(count(db, "SELECT position FROM section_items WHERE content_id = ?", {contentIdForPath("/b/Novels/late.md")}), 120);
}

void ImportWriteTest::categoriesMapToSectionsOfTheDatabase() {
    AppDatabase& db = *m_db;
    // The id differs from the title, which shows that the lookup goes through the stored row.
    db.execute("INSERT INTO sections (id, title, page_id, created_at) VALUES ('s-poems', 'Poems', 'default-page', 0)");
    // The empty name, the word "Ungrouped" and the ungrouped id itself all lead to the same id.
    const auto ids = sectionIdsForCategories(db, {"", "Ungrouped", "__ungrouped__default-page", "Poems", "Essays"});
    QCOMPARE(ids.value(""), QStringLiteral("__ungrouped__default-page"));
    QCOMPARE(ids.value("Ungrouped"), QStringLiteral("__ungrouped__default-page"));
    QCOMPARE(ids.value("__ungrouped__default-page"), QStringLiteral("__ungrouped__default-page"));
    QCOMPARE(ids.value("Poems"), QStringLiteral("s-poems"));
    // An unknown category gets a new id here, but its row is only inserted by the write.
    QVERIFY(!ids.value("Essays").isEmpty());

    ImportGroups groups;
    groups.add("Ungrouped", item("/u/a.md"));
    groups.add("Poems", item("/p/b.md"));
    groups.add("Essays", item("/e/c.md"));
    // The page argument applies to sections made by this call, here only Essays; Poems already has
    // its row.
    const ImportWriteResult r = writeImportedItems(db, groups, ids, "page-2");
    QCOMPARE(r.sectionsCreated, 1);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM sections WHERE title = 'Essays' AND page_id = 'page-2'"), 1);
    // The ungrouped section gets links in section_items but no row of its own in sections.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM sections WHERE id LIKE '__ungrouped__%'"), 0);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM section_items WHERE section_id = '__ungrouped__default-page'"), 1);
}

void ImportWriteTest::softDeletedRowComesBackInOneSection_data() {
    QTest::addColumn<QString>("putAway");
    QTest::addColumn<QString>("title");
    // A soft-deleted row is revived as it stands, so the edited title survives. In the second row
    // nothing is left to revive, and the title comes from the imported item again.
    QTest::newRow("soft-deleted, edits kept")
        << "UPDATE content_metadatas SET title = 'Edited', deleted_at = 5 WHERE id = ?" << "Edited";
    // Its links stay until the next load clears them.
    QTest::newRow("row removed, links left") << "DELETE FROM content_metadatas WHERE id = ?" << "book.md";
}

void ImportWriteTest::softDeletedRowComesBackInOneSection() {
    QFETCH(QString, putAway);
    QFETCH(QString, title);
    AppDatabase& db = *m_db;
    ImportGroups first;
    first.add("Old", item("/x/Old/book.md"));
    writeImportedItems(db, first, sectionIdsForCategories(db, first.keys), "default-page");
    const QString id = contentIdForPath("/x/Old/book.md");
    db.execute(putAway, {id});

    ImportGroups again;
    // Same path and therefore same id as before, but under another category.
    again.add("New", item("/x/Old/book.md"));
    const auto ids = sectionIdsForCategories(db, again.keys);
    const ImportWriteResult r = writeImportedItems(db, again, ids, "default-page");
    QCOMPARE(r.written, 1);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM content_metadatas WHERE id = ? AND deleted_at IS NULL AND title = ?", {id, title}), 1);
    // Exactly one link in total means the link to Old was dropped, not just joined by one to New.
    QCOMPARE(count(db, "SELECT COUNT(*) FROM section_items WHERE content_id = ?", {id}), 1);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM section_items WHERE content_id = ? AND section_id = ?", {id, ids.value("New")}), 1);

    // A live row is skipped altogether.
    const ImportWriteResult skipped = writeImportedItems(db, first, sectionIdsForCategories(db, first.keys), "default-page");
    // This import asks for Old again, yet the live row keeps its place in New, and the item is
    // counted as skipped.
    QCOMPARE(skipped.written, 0);
    QCOMPARE(skipped.skippedExisting, 1);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM section_items WHERE content_id = ?", {id}), 1);
}

void ImportWriteTest::emptyGroupsWriteNothing() {
    AppDatabase& db = *m_db;
    int reports = 0;
    const ImportWriteResult r = writeImportedItems(db, {}, {}, "default-page", [&](int, int) { ++reports; });
    QCOMPARE(r.written, 0);
    // The callback is not called at all, not even with 0 of 0.
    QCOMPARE(reports, 0);
    QCOMPARE(count(db, "SELECT COUNT(*) FROM sections"), 0);
}

QTEST_GUILESS_MAIN(ImportWriteTest)
#include "tst_import_write.moc"
