/*
 * Checks two rules for file locations: how a content id becomes a file name stem, and when a path
 * counts as lying inside a folder. Ids shaped like a UUID or a hex digest are kept as they are,
 * and others are replaced by their SHA-256 digest. The folder check is run against real
 * directories and links in a temporary folder, because its answer depends on where links lead and
 * not just on the text of the path.
 */
#include "support/TestSupport.h"

#include "data/library/ContentFileName.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace penmark;

namespace {

// Hashes the UTF-8 bytes and returns 64 lowercase hex digits, the form expected for a replaced id.
QString sha256Hex(const QString& s) {
    return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestFileNames : public QObject {
    Q_OBJECT

private slots:
    void contentIdBecomesASafeStem_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("keptAsIs");
        QTest::newRow("uuid") << "3f2504e0-4f89-41d3-9a0c-0305e82c3301" << true;
        // Capitals are kept too, so the stem equals the id character for character.
        QTest::newRow("uuid in capitals") << "3F2504E0-4F89-41D3-9A0C-0305E82C3301" << true;
        QTest::newRow("md5 digest") << QString(32, 'a') << true;
        QTest::newRow("sha-256 digest") << sha256Hex("x") << true;
        QTest::newRow("sha-512 digest") << QString(128, 'f') << true;
        // 31 and 129 characters lie just outside the shortest and longest digests accepted above,
        // 32 and 128.
        QTest::newRow("too short for a digest") << QString(31, 'a') << false;
        QTest::newRow("too long for a digest") << QString(129, 'a') << false;
        // Describes a valid UUID, but the braces do not belong in a stem, so the text is hashed.
        QTest::newRow("uuid with braces") << "{3f2504e0-4f89-41d3-9a0c-0305e82c3301}" << false;
        QTest::newRow("uuid with a trailing newline") << "3f2504e0-4f89-41d3-9a0c-0305e82c3301\n" << false;
        QTest::newRow("parent folder") << "../x" << false;
        QTest::newRow("sub folder") << "a/b" << false;
        QTest::newRow("backslash") << "..\\..\\x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("300 characters") << QString(300, 'z') << false;
        QTest::newRow("plain word") << "book-1" << false;
    }
    void contentIdBecomesASafeStem() {
        QFETCH(QString, id);
        QFETCH(bool, keptAsIs);
        const QString stem = contentFileStem(id);
        QCOMPARE(stem, keptAsIs ? id : sha256Hex(id));
        // Whatever the id was, the stem holds only hex digits and hyphens. \A and \z are used
        // because $ would also match before a trailing newline.
        static const QRegularExpression plain(QStringLiteral("\\A[0-9A-Fa-f-]{32,128}\\z"));
        QVERIFY2(plain.match(stem).hasMatch(), qPrintable(stem));
    }

    void pathInsideFolderByResolvedComponents_data() {
        QTest::addColumn<QString>("relative"); // below the temporary folder
        QTest::addColumn<bool>("inside");
        QTest::newRow("file to be made") << "covers/new.webp" << true;
        QTest::newRow("existing file") << "covers/old.webp" << true;
        // The file and its parent may both be missing; the path is still judged by where it would
        // end up.
        QTest::newRow("below a missing folder") << "covers/later/new.webp" << true;
        QTest::newRow("dot component") << "covers/./new.webp" << true;
        QTest::newRow("the folder itself") << "covers" << false;
        QTest::newRow("the folder with a slash") << "covers/" << false;
        // Two steps up from covers/sub lead to x.webp beside covers, so this is outside. The next
        // row leaves covers and returns, which counts as inside.
        QTest::newRow("parent of an existing folder") << "covers/sub/../../x.webp" << false;
        QTest::newRow("back in through the parent") << "covers/../covers/x.webp" << true;
        QTest::newRow("parent below a missing folder") << "covers/missing/../../x.webp" << false;
        // A plain comparison of leading text would accept this one, as "covers-evil" begins with
        // "covers".
        QTest::newRow("sibling sharing the prefix") << "covers-evil/x.webp" << false;
        QTest::newRow("link to outside") << "covers/out/x.webp" << false;
        // The link lies in covers but points to a missing file elsewhere, so writing to it would
        // create that file outside.
        QTest::newRow("dangling link") << "covers/dangling.webp" << false;
        QTest::newRow("empty") << "" << false;
    }
    void pathInsideFolderByResolvedComponents() {
        QFETCH(QString, relative);
        QFETCH(bool, inside);
        QTemporaryDir tmp;
        const QString base = tmp.path();
        QVERIFY(QDir().mkpath(base + "/covers/sub"));
        QVERIFY(QDir().mkpath(base + "/covers-evil"));
        QVERIFY(QDir().mkpath(base + "/elsewhere"));
        writeTestFile(base + "/covers/old.webp");
        QVERIFY(QFile::link(base + "/elsewhere", base + "/covers/out"));
        QVERIFY(QFile::link(base + "/elsewhere/none.webp", base + "/covers/dangling.webp"));
        // Keeps the empty row truly empty; joined to the base, it would name the temporary folder
        // instead.
        const QString path = relative.isEmpty() ? QString() : base + '/' + relative;
        QCOMPARE(platform::isPathInsideFolder(path, base + "/covers"), inside);
    }

    void folderReachedThroughALinkStillContains() {
        QTemporaryDir tmp;
        QVERIFY(QDir().mkpath(tmp.path() + "/real/covers"));
        QVERIFY(QFile::link(tmp.path() + "/real", tmp.path() + "/alias"));
        // The link is resolved on both sides, so it may appear in the path or in the folder.
        QVERIFY(platform::isPathInsideFolder(tmp.path() + "/alias/covers/x.webp", tmp.path() + "/real/covers"));
        QVERIFY(platform::isPathInsideFolder(tmp.path() + "/real/covers/x.webp", tmp.path() + "/alias/covers"));
        // If the missing folder were cut back to its nearest existing parent, that would be the
        // temporary folder, which does contain real/x.webp. The answer must still be no.
        QVERIFY(!platform::isPathInsideFolder(tmp.path() + "/real/x.webp", tmp.path() + "/missing"));
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_file_names.moc"
