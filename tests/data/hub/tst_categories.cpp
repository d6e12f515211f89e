// Folder categories of document paths, grouping and de-duplication.
#include "TestSupport.h"
#include "data/hub/FolderCategories.h"
#include "data/hub/HubIds.h"
#include "platform/Environment.h"

#include <QtTest>

using namespace penmark;

namespace {
// Checks how a document path becomes a folder category and how items are grouped or thinned out by
// it. A table of paths runs through both category functions, since they skip different folders and
// treat a missing category differently. The later tests give small hand-made items to the map,
// grouping and dedupe functions and compare keys and ids in order.
ContentItem withId(const QString& id, const QString& docPath = {}) {
    ContentItem i;
    i.id = id;
    i.docPath = docPath;
    return i;
}
QStringList idsOf(const QList<ContentItem>& items) {
    QStringList out;
    for (const ContentItem& i : items) out << i.id;
    return out;
}
} // namespace

class CategoriesTest : public QObject {
    Q_OBJECT
    TempDataRoot m_root;

private slots:
    void categories_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("project"); // categoryForProjectPath, "-" for none
        // Tests turn an absent category into "-", so a row can tell "none" from an empty name.
        QTest::addColumn<QString>("loader");  // extractCategory, "-" for none

        QTest::newRow("folder") << "C:\\Books\\Novels\\Story.docx" << "Novels" << "Novels";
        // Only the package folder itself is passed over; a folder inside it still counts, hence
        // "Docs" and not "Books".
        QTest::newRow("inside a .scriv package, deeper") << "C:\\Books\\Saga.scriv\\Files\\Docs\\ch1.rtf" << "Docs"
                                                         << "Docs";
        QTest::newRow("directly in a .scriv package") << "C:\\Books\\Saga.scriv\\ch1.rtf" << "Books" << "Books";
        // The two functions part here: one gives no category for a backup folder, the other climbs
        // to its parent.
        QTest::newRow("backup copy") << "C:\\Books\\Novels-bak-2023\\Story.docx" << "-" << "Books";
        QTest::newRow("at the root") << "C:\\Story.docx" << "C:\\" << "-";
        QTest::newRow("no folder") << "Story.docx" << "-" << "-";
        // Only extractCategory climbs past Documents; categoryForProjectPath takes the nearest
        // folder as it is.
        QTest::newRow("Documents skipped") << "C:/Users/Ann/Documents/Story.docx" << "Documents" << "Ann";
        QTest::newRow("Desktop skipped in any case") << "/home/ann/DESKTOP/a.txt" << "DESKTOP" << "ann";
        QTest::newRow("only skipped folders give the root") << "/Documents/a.txt" << "Documents" << "/";
        QTest::newRow("network share") << "\\\\server\\share\\Poems\\a.txt" << "Poems" << "Poems";
    }

    void categories() {
        QFETCH(QString, path);
        QFETCH(QString, project);
        QFETCH(QString, loader);
        QCOMPARE(categoryForProjectPath(path).value_or("-"), project);
        QCOMPARE(extractCategory(path).value_or("-"), loader);
    }

    void mapKeysFoldCaseOnlyWhereTheFileSystemDoes() {
        // The first two paths differ only in case. Where case folds they share one key and the
        // later path wins, so the lookup below gives "Poems" on either kind of file system.
        const CategoryByPath map = categoryMapFromPaths({"/lib/Novels/a.docx", "/LIB/Poems/A.DOCX", "/x.txt"});
        QCOMPARE(map.size(), platform::fileSystemFoldsCase() ? 2 : 3);
        QCOMPARE(map.value(categoryPathKey("/LIB/Poems/A.DOCX")), QString("Poems"));
        QCOMPARE(map.value(categoryPathKey("/x.txt")), QString("/"));
    }

    void groupingFallsBackDifferently() {
        const QList<ContentItem> items{withId("a", "/lib/Novels/a.docx"), withId("b", "/lib/x.docx"),
                                       withId("c", "/lib/Novels/c.docx")};
        const QStringList paths{"/lib/Novels/a.docx", "/lib/x.docx", "/lib/Novels/c.docx"};
        // "b" is left out of the map on purpose, so each grouping has to use its own fallback: the
        // ungrouped id, the ungrouped title, or the folder "lib" taken from the path itself.
        const CategoryByPath map{{categoryPathKey(paths[0]), "Novels"}, {categoryPathKey(paths[2]), "Novels"}};

        // Items and paths are matched by position, so both lists must keep the same order.
        const auto imported = groupImportedByCategory(items, paths, map);
        QCOMPARE(imported.keys, QStringList({"Novels", kDefaultUngroupedId}));
        QCOMPARE(idsOf(imported.members.value("Novels")), QStringList({"a", "c"}));

        const auto byKey = groupByCategory(items, [](const ContentItem& i) { return i.docPath; }, map);
        QCOMPARE(byKey.keys, QStringList({"Novels", kUngroupedTitle}));

        const auto byFolder = groupIdsByFolderCategory(items);
        QCOMPARE(byFolder.keys, QStringList({"Novels", "lib"}));
        QCOMPARE(byFolder.members.value("Novels"), QStringList({"a", "c"}));
    }

    void dedupeKeepsTheFirst() {
        // An item with an empty id is dropped altogether, and the second "a" loses to the first.
        QCOMPARE(idsOf(dedupeById({withId("a"), withId(""), withId("b"), withId("a", "later")})),
                 QStringList({"a", "b"}));
        QCOMPARE(dedupeById({withId("a"), withId("a", "later")}).first().docPath, QString());
    }
};

QTEST_GUILESS_MAIN(CategoriesTest)
#include "tst_categories.moc"
