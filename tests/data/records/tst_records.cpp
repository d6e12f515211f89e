// Value semantics of the shared records, their JSON and debug forms, the
// stored path forms and the small shared rules of the library.
#include "TestSupport.h"

#include "data/library/LibraryUtils.h"
#include "data/library/PortablePath.h"
#include "data/records/CharacterRecords.h"
#include "data/records/ResultRecords.h"
#include "platform/Environment.h"

#include <QTest>

using namespace penmark;

namespace {

// Whole seconds, so at(10) is 10000 ms. The JSON form stores times in milliseconds, so these
// values survive the round trip exactly.
QDateTime at(qint64 seconds) { return timeFromMillis(seconds * 1000); }

// Fills the optional fields too, so a copy or conversion that drops one is noticed.
// contentConversions relies on deletedAt, sectionId and pageId being set here, because it expects
// them to come out empty.
ContentItem sampleItem() {
    ContentItem item;
    item.id = "b1";
    item.title = "The Salt Road";
    item.docPath = "/books/salt.docx";
    item.coverPath = "/books/salt.png";
    item.series = "section-1";
    item.tags = QStringList{"sea", "travel"};
    item.summary = "A journey.";
    item.addedAt = at(1700000000);
    item.favorites = true;
    item.status = WritingStatus::drafting;
    item.wordCount = 5200;
    item.deletedAt = at(1700000500);
    item.sectionId = "s";
    item.pageId = "p";
    return item;
}

// Equal copies hash alike, survive the JSON form, and a changed field breaks
// equality.
template <class R, class Change> void checkValueSemantics(const R& r, Change change) {
    // A failing QVERIFY or QCOMPARE returns from this helper only, so valueSemantics still goes on
    // to the next record.
    const R copy = r;
    QVERIFY(copy == r);
    QCOMPARE(qHash(copy), qHash(r));
    // The record type has to be named, since it cannot be deduced from the JSON bytes.
    QVERIFY(recordFromJson<R>(recordToJson(r)) == r);
    R other = r;
    // The callback must give a field a value that differs from the one in r, or the last check
    // fails. It works on a second copy, so r itself stays as it was. Hashes are not compared
    // afterwards, because unequal values may share one.
    change(other);
    QVERIFY(!(other == r));
}

} // namespace

// Each private slot is a test, except that a slot ending in _data supplies the rows for the slot
// of the same name. The class is declared in a .cpp file, so the generated .moc has to be included
// at the end.
class RecordsTest : public QObject {
    Q_OBJECT

private slots:
    void valueSemantics() {
        ContentMetadata m{.id = "x", .title = "T", .tags = QStringList{"a"}, .addedAt = at(10), .wordCount = 3};
        // Absent tags must differ from a list of tags, so clearing the optional has to break
        // equality.
        checkValueSemantics(m, [](ContentMetadata& r) { r.tags = std::nullopt; });
        checkValueSemantics(Section{.id = "s", .title = "S", .headerColor = "#FF0000", .createdAt = at(5)},
                            [](Section& r) { r.orderIndex = 2; });
        checkValueSemantics(SectionItem{.sectionId = "s", .contentId = "c", .position = 3, .addedAt = at(1)},
                            [](SectionItem& r) { r.position = 4; });
        checkValueSemantics(HubPagesTableData{.id = "p", .title = "Main", .createdAt = at(9)},
                            [](HubPagesTableData& r) { r.title = "Other"; });
        // The same two tags in another order make a different item: tags is a list, and its order
        // is part of the value.
        checkValueSemantics(sampleItem(), [](ContentItem& r) { r.tags = QStringList{"travel", "sea"}; });
        checkValueSemantics(Character{.id = "c", .name = "Ada", .heightCm = 170, .createdAt = at(3)},
                            [](Character& r) { r.heightCm = std::nullopt; });
        checkValueSemantics(ImportSession{.id = "i", .dirPath = "/d", .chosenExts = {"docx"}, .lastScannedAt = at(4)},
                            [](ImportSession& r) { r.ignoredFolders = {"art"}; });
        checkValueSemantics(SortFilterState{.selectedTags = {"a", "b"}, .selectedStatuses = {WritingStatus::idea},
                                            .minWordCount = 10},
                            [](SortFilterState& r) { r.selectedStatuses.insert(WritingStatus::onHold); });
        // The hub state has no JSON check here, so it is compared by hand instead of through
        // checkValueSemantics.
        ContentHubState hub;
        hub.orderedSections = {"a", "b"};
        hub.sectionStatusCounts["a"] = {{WritingStatus::idea, 2}};
        ContentHubState same = hub;
        QVERIFY(same == hub);
        QCOMPARE(qHash(same), qHash(hub));
        // Changes a count two levels down, from 2 to 3. Equality has to look inside the nested
        // maps, and the copy must not share them with hub.
        same.sectionStatusCounts["a"][WritingStatus::idea] = 3;
        QVERIFY(!(same == hub));
    }

    void jsonAndDebugForms() {
        // One millisecond before the epoch. It must be written as -1 and not be mistaken for an
        // unset time.
        const Section s{.id = "s1", .title = "Drafts", .pageId = "p", .createdAt = timeFromMillis(-1)};
        // Compared byte for byte, so field order is part of the format. Unset optionals are
        // written as null rather than left out, and orderIndex shows its default of 0.
        QCOMPARE(recordToJson(s),
                 QByteArray(R"({"id":"s1","title":"Drafts","description":null,"pageId":"p","orderIndex":0,)"
                            R"("headerColor":null,"status":null,"createdAt":-1})"));
        // Every record keeps its order; sets come in a stable order.
        ContentMetadata m{.id = "m", .title = "T", .tags = QStringList{"b", "a"}, .addedAt = timeFromMillis(1500)};
        const QByteArray mj = recordToJson(m);
        // Only the start is compared, up to addedAt. The tags keep the order b, a in which they
        // were given, unlike the selected tags below.
        QVERIFY2(mj.startsWith("{\"id\":\"m\",\"title\":\"T\",\"series\":null,\"summary\":null,\"coverPath\":null,"
                               "\"tags\":[\"b\",\"a\"],\"docPath\":null,\"addedAt\":1500,"),
                 mj.constData());
        // The tags go in as z, a, m and come out as a, m, z. Without a fixed order, equal states
        // could give different bytes.
        SortFilterState sets{.selectedTags = {"z", "a", "m"}, .selectedStatuses = {WritingStatus::idea}};
        QCOMPARE(sets.toJson(), QByteArray("{\"sortBy\":\"dateAdded\",\"ascending\":false,\"selectedTags\":[\"a\",\"m\",\"z\"],"
                                           "\"selectedStatuses\":[\"idea\"],\"minWordCount\":null,\"maxWordCount\":null}"));
        QCOMPARE(debugValue(ContentStatus::onHold), QStringLiteral("ContentStatus.onHold"));
        // The debug name differs from the enumerator because delete is a C++ keyword and cannot be
        // one. A debug text built from the C++ name would give deleteItem here.
        QCOMPARE(debugValue(MenuAction::deleteItem), QStringLiteral("_MenuAction.delete"));
        QCOMPARE(debugValue(SortOption::wordCount), QStringLiteral("SortOption.wordCount"));
        const QString debug = recordDebugText(ContentMetadata{.id = "x", .title = "T"});
        QVERIFY(debug.startsWith("ContentMetadata(id: x, title: T, series: null, "));
        QVERIFY(debug.endsWith(", sectionId: null, pageId: null)"));
        // A companion tells a field that was given, Value(s), from one that was not,
        // Value.absent(). A plain null could not show that difference.
        const QString companion = recordDebugText(SectionItemsCompanion{.sectionId = QStringLiteral("s")});
        QCOMPARE(companion, QStringLiteral("SectionItemsCompanion(sectionId: Value(s), contentId: Value.absent(), "
                                           "position: Value.absent(), addedAt: Value.absent(), rowid: Value.absent())"));
        QCOMPARE(RecoveryResult::failure("disk full").debugText(),
                 QStringLiteral("RecoveryResult.failure(method: none, error: disk full, packagePath: null)"));
        QCOMPARE(RecoveryResult::success(RecoveryMethod::backup, QStringLiteral("b.backup")).debugText(),
                 QStringLiteral("RecoveryResult.success(method: backup, restoredFrom: b.backup, packagePath: null)"));

        SortFilterState sort{.sortBy = SortField::wordCount, .selectedStatuses = {WritingStatus::onHold}};
        const QJsonObject o = QJsonDocument::fromJson(sort.toJson()).object();
        QCOMPARE(o.value("sortBy").toString(), QStringLiteral("wordCount"));
        QCOMPARE(o.value("selectedStatuses").toArray().first().toString(), QStringLiteral("onHold"));
        QVERIFY(o.value("minWordCount").isNull());
        QCOMPARE(SortFilterState::fromJson(o), sort);
        QVERIFY(SortFilterState{}.isDefault());
        // Ascending is false by default, so setting this one field is enough to make the state
        // count as changed.
        QVERIFY(!SortFilterState{.ascending = true}.isDefault());
    }

    void copyWithKeepsReplacesOrClears() {
        const ContentItem item = sampleItem();
        // An empty optional passed by type counts as given and clears the field, while a field
        // left out is kept. So coverPath and wordCount become null here and summary stays.
        const ContentItem cleared = item.copyWith({.coverPath = std::optional<QString>(), .wordCount = std::optional<qint64>()});
        QCOMPARE(cleared.coverPath, std::nullopt);
        QCOMPARE(cleared.wordCount, std::nullopt);
        QCOMPARE(cleared.summary, item.summary);
        const ContentItem renamed = item.copyWith({.title = QStringLiteral("New"), .status = WritingStatus::completed});
        QCOMPARE(renamed.title, QStringLiteral("New"));
        QCOMPARE(renamed.status, WritingStatus::completed);
        QCOMPARE(renamed.coverPath, item.coverPath);
        QCOMPARE(renamed.deletedAt, item.deletedAt);
        // The section id goes into series: the sample's section-1 is replaced by s2.
        QCOMPARE(fileItemUnderSection(item, "s2").series, std::optional<QString>("s2"));
    }

    void contentConversions() {
        TempDataRoot root;
        // The environment belongs to the whole process, so each test that depends on the home
        // folder sets it for itself. The sample's /books paths lie outside this home, and docPath
        // is expected back unchanged.
        qputenv("HOME", "/home/ann");
        const ContentMetadata row = contentItemToMetadata(sampleItem());
        QCOMPARE(row.deletedAt, std::nullopt);
        QCOMPARE(row.status, QStringLiteral("drafting"));
        QCOMPARE(row.docPath, std::optional<QString>("/books/salt.docx"));
        ContentMetadata stored = row;
        stored.docPath = std::nullopt;
        // Status keys are matched with their case. "Drafting" is not the key "drafting", so it
        // reads back as empty.
        stored.status = "Drafting";
        const ContentItem back = metadataToContentItem(stored);
        // The row can hold no path at all, but the item's docPath is a plain string, so null turns
        // into an empty one.
        QCOMPARE(back.docPath, QString());
        QCOMPARE(back.status, WritingStatus::empty);
        QCOMPARE(back.sectionId, std::nullopt);
        QCOMPARE(back.pageId, std::nullopt);
        // An item without addedAt still gets a time when it is turned into a row.
        QVERIFY(contentItemToMetadata(ContentItem{.id = "n", .title = "N"}).addedAt.has_value());
    }

    // For each row, path is what the caller passes in, stored is the portable text expected for
    // it, and readBack is what that text expands to. The rows assume the home folder that
    // portablePaths sets, C:\Users\Ann.
    void portablePaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("readBack");
        // The desktop also lies under the home folder, but the more specific placeholder has to
        // win over {USER_HOME}. Backslashes become slashes on the way and do not come back.
        QTest::newRow("desktop") << "C:\\Users\\Ann\\Desktop\\Novel\\ch1.docx" << "{DESKTOP}/Novel/ch1.docx"
                                 << "C:/Users/Ann/Desktop/Novel/ch1.docx";
        // Another case is the same folder only where the file system folds case.
        if (platform::fileSystemFoldsCase())
            QTest::newRow("documents, other case") << "c:/users/ann/documents/x.md" << "{DOCUMENTS}/x.md"
                                                   << "C:/Users/Ann/Documents/x.md";
        else
            QTest::newRow("home in another case") << "C:/Users/ANN/Documents/x.md" << "C:/Users/ANN/Documents/x.md"
                                                  << "C:/Users/ANN/Documents/x.md";
        QTest::newRow("home") << "C:\\Users\\Ann\\Books\\a.pdf" << "{USER_HOME}/Books/a.pdf" << "C:/Users/Ann/Books/a.pdf";
        QTest::newRow("doubled separator") << "D:/Books//b.pdf" << "D:/Books/b.pdf" << "D:/Books/b.pdf";
        // The text C:/Users/Anna begins with C:/Users/Ann, so a bare prefix test would store
        // {USER_HOME}a/x.txt. A folder may match only up to a separator.
        QTest::newRow("another user's folder") << "C:\\Users\\Anna\\x.txt" << "C:/Users/Anna/x.txt" << "C:/Users/Anna/x.txt";
        // LOCALAPPDATA is set to a folder under the home, yet the stored form still starts from
        // {USER_HOME}.
        QTest::newRow("local app data under home") << "C:/Users/Ann/AppData/Local/p/c.png"
                                                   << "{USER_HOME}/AppData/Local/p/c.png"
                                                   << "C:/Users/Ann/AppData/Local/p/c.png";
        // The two leading separators mark a network share and must stay, while the doubled one
        // further on is reduced to one.
        QTest::newRow("network share") << "\\\\server\\share\\\\a.docx" << "//server/share/a.docx" << "//server/share/a.docx";
    }

    void portablePaths() {
        QFETCH(QString, path);
        QFETCH(QString, stored);
        QFETCH(QString, readBack);
        TempDataRoot root;
        qputenv("HOME", "C:\\Users\\Ann");
        qputenv("LOCALAPPDATA", "C:\\Users\\Ann\\AppData\\Local");
        // Removed so that a value from the machine running the tests cannot influence the result.
        qunsetenv("APPDATA");
        QCOMPARE(toPortablePath(path), stored);
        // Starts from the expected text, not from the result above, so reading back is tested on
        // its own.
        QCOMPARE(fromPortablePath(stored), readBack);
    }

    void portablePathsOnAnotherMachine() {
        TempDataRoot root;
        // Placeholders are filled from the current environment, so a text stored under one profile
        // leads to the matching folder of another, even on a different drive.
        qputenv("HOME", "E:\\Profiles\\Bo");
        QCOMPARE(fromPortablePath("{DOCUMENTS}/b.docx"), QStringLiteral("E:/Profiles/Bo/Documents/b.docx"));
        // With no home known, the placeholder stays in the text. Replacing it with nothing would
        // give /a.txt, which names a different file.
        qunsetenv("HOME");
        QCOMPARE(fromPortablePath("{DESKTOP}/a.txt"), QStringLiteral("{DESKTOP}/a.txt"));
    }

    void pathFingerprints() {
        TempDataRoot root;
        qputenv("HOME", "/home/ann");
        const QString id = contentIdForPath("/home/ann/Desktop/A.docx");
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").match(id).hasMatch());
        QCOMPARE(contentIdForPath("/home/ann/Desktop//A.docx"), id);
        qputenv("HOME", "/home/bo");
        QCOMPARE(contentIdForPath("/home/bo/Desktop/A.docx"), id); // same layout, other profile
        // Case matters where the file system keeps it apart.
        QCOMPARE(contentIdForPath("/home/bo/Desktop/a.docx") == id, platform::fileSystemFoldsCase());
        // Here the home folder itself is spelled in another case. It is recognised as the home,
        // and gives the same id, only where the file system folds case.
        QCOMPARE(contentIdForPath("/home/BO/Desktop/A.docx") == id, platform::fileSystemFoldsCase());
        QCOMPARE(pathReference("C:\\Data\\Books"), pathReference("C:/Data/Books"));
        // Unlike contentIdForPath, pathReference keeps a doubled slash distinct, although it does
        // treat both kinds of separator alike.
        QVERIFY(pathReference("C:/Data/Books") != pathReference("C:/Data//Books"));
        QCOMPARE(pathReference("x").size(), 64);
    }

    void writingStatuses() {
        QCOMPARE(writingStatusFromKey(QStringLiteral("onHold")), WritingStatus::onHold);
        // Reading a key is strict about case, whereas statusLabel below accepts ONHOLD. An unknown
        // key becomes empty here, but its label is the text itself.
        QCOMPARE(writingStatusFromKey(QStringLiteral("onhold")), WritingStatus::empty);
        QCOMPARE(writingStatusFromKey(std::nullopt), WritingStatus::empty);
        QCOMPARE(statusLabel(QStringLiteral("ONHOLD")), QStringLiteral("On Hold"));
        QCOMPARE(statusLabel(std::nullopt), QStringLiteral("No Status"));
        QCOMPARE(statusLabel(QStringLiteral("archived")), QStringLiteral("archived"));
        QCOMPARE(statusColour("archived"), std::nullopt);
        QCOMPARE(writingStatusColor(WritingStatus::idea), QColor("#757575"));
        QCOMPARE(writingStatusDetailsColor(WritingStatus::idea), QColor("#9E9E9E"));
        // The unit is chosen after rounding. 999949 is 999.949 thousand and rounds down to 999.9K,
        // while 999999 would round up to 1000.0K and so moves on to 1.0M.
        const QList<std::pair<qint64, QString>> counts = {
            {0, "0"}, {999, "999"}, {1000, "1.0K"}, {1500, "1.5K"}, {999949, "999.9K"},
            {999999, "1.0M"}, {1000000, "1.0M"}, {12345678, "12.3M"}};
        for (const auto& [n, expected] : counts) QCOMPARE(compactCount(n), expected);
    }

    void libraryRules() {
        // The constant is in alpha, red, green, blue order, and fromRgba keeps the alpha byte. Six
        // digits must therefore parse as fully opaque.
        const QColor opaque = QColor::fromRgba(0xFF1A2B3C);
        QCOMPARE(parseHexColor(QStringLiteral("#1A2B3C")), std::optional<QColor>(opaque));
        QCOMPARE(parseHexColor(QStringLiteral("1a2b3c")), std::optional<QColor>(opaque));
        QCOMPARE(parseHexColor(QStringLiteral("##1A2B3C")), std::optional<QColor>(opaque));
        // With eight digits the first two are the alpha, so 80 gives 128.
        QCOMPARE(parseHexColor(QStringLiteral("#801A2B3C"))->alpha(), 0x80);
        QCOMPARE(parseHexColor(QStringLiteral("#FFF")), std::nullopt);
        // Signs, spaces and a 0x prefix are things number parsers often accept, so the digits need
        // a check of their own. 0x1A2B3C even has eight characters, the length of a colour with
        // alpha.
        for (const char* notHex : {"#GG0000", "0x1A2B3C", "+1A2B3C", "-1A2B3C", " 1A2B3C", "1A2B3C ", "0x801A2B3C"})
            QVERIFY2(!parseHexColor(QString::fromLatin1(notHex)), notHex);
        QCOMPARE(parseHexColor(std::nullopt), std::nullopt);
        QVERIFY(!isImportableFilePath("notes.EXE"));
        // Only the last extension decides, and without regard to case. A dot in a folder name, as
        // in the next line, is no extension.
        QVERIFY(isImportableFilePath("notes.exe.txt"));
        QVERIFY(isImportableFilePath("C:/dir.old/readme"));
        QVERIFY(!isImportableFilePath("setup.Ps1"));
        QVERIFY(isUngroupedSectionId("__ungrouped__"));
        // The marker may be followed by more text, such as a page id, and still means ungrouped.
        QVERIFY(isUngroupedSectionId("__ungrouped__default-page"));
        QVERIFY(!isUngroupedSectionId("Ungrouped"));
    }
};

// Runs without a GUI application, so no display is needed. QColor is a plain value and works
// without one.
QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
