/*
 * Tests the backup container from both sides: files made by BackupFileWriter are taken apart byte
 * by byte and also read back with the program's own functions, and damaged files must be refused
 * with a fitting reason. A container is a 64-byte header, the manifest as JSON text, and then the
 * entries, each with its own SHA-256 digest. Manifest and entries are fixed here, so offsets and
 * contents can be predicted. Each test works in a data root of its own.
 */
#include "support/TestSupport.h"

#include "data/backup/BackupFormat.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QtTest>
#include <functional>
#include <memory>

using namespace penmark;
using namespace penmark::backup;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray sha(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256); }

// Header and entry numbers are little-endian whatever the machine. The offset need not be aligned,
// but four bytes must follow it, as nothing is checked here.
quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// A list of pairs keeps the members in this order, whereas a QJsonObject would sort them by name.
// The layout test compares the exact JSON text, which starts with "type".
const QList<QPair<QString, QJsonValue>> kManifest = {{"type", "unified"},
                                                      {"timestamp", "2026-12-26T09:05:07.123456"},
                                                      {"is_emergency", false},
                                                      {"app_folder", "Quirewood/Penmark"}};

} // namespace

class TestBackupFormat : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataRoot> m_root;
    QString path(const QString& name) const { return m_root->path() + '/' + name; }

    // A container with two entries, one of them streamed from a file.
    QString writeSample() {
        // The length is given because the data contains a zero byte, where a plain C string would
        // end: 15 characters of text and 3 further bytes make 18.
        writeTestFile(path("source.db"), QByteArray("database bytes \x00\x01\x02", 18));
        BackupFileWriter w(path("sample.backup"), kManifest);
        w.addEntry("Settings/notes.json", "{\"a\":1}");
        w.addFileEntry("database/penmark.db", path("source.db"));
        w.write();
        return path("sample.backup");
    }

private slots:
    void init() { m_root = std::make_unique<TempDataRoot>(); }
    void cleanup() { m_root.reset(); }

    void writtenFileFollowsTheLayout() {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QByteArray file = readFile(writeSample());
        const QByteArray manifest =
            R"({"type":"unified","timestamp":"2026-12-26T09:05:07.123456","is_emergency":false,"app_folder":"Quirewood/Penmark"})";

        // The header: magic in bytes 0 to 7, version at 8, creation time in milliseconds at 12
        // (eight bytes), entry count at 20, manifest length at 24, then 36 zero bytes up to 64.
        QCOMPARE(file.left(8), QByteArray("PMBKUP01"));
        QCOMPARE(u32(file, 8), 1u);
        const qint64 created = qFromLittleEndian<qint64>(file.constData() + 12);
        QVERIFY(created >= before && created <= QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(u32(file, 20), 2u);
        QCOMPARE(u32(file, 24), quint32(manifest.size()));
        QCOMPARE(file.mid(28, 36), QByteArray(36, '\0'));
        QCOMPARE(file.mid(64, manifest.size()), manifest);

        // Walk the entries by hand: name length, name, data length, digest, data.
        qsizetype at = 64 + manifest.size();
        QStringList names;
        QList<QByteArray> data;
        for (int i = 0; i < 2; ++i) {
            const quint32 nameLength = u32(file, at);
            names << QString::fromUtf8(file.mid(at + 4, nameLength));
            // Now at the data length; the digest starts 4 bytes further on and the data 36. The
            // first entry takes 4 + 19 + 4 + 32 + 7 = 66 bytes for its 19-byte name and 7 bytes of
            // data.
            at += 4 + nameLength;
            const quint32 size = u32(file, at);
            const QByteArray digest = file.mid(at + 4, 32);
            data << file.mid(at + 36, size);
            QCOMPARE(digest, sha(data.last()));
            at += 36 + size;
        }
        // The entries fill the file to its last byte, with no padding between them and nothing
        // after them.
        QCOMPARE(at, file.size());
        QCOMPARE(names, (QStringList{"Settings/notes.json", "database/penmark.db"}));
        QCOMPARE(data[0], QByteArray("{\"a\":1}"));
        QCOMPARE(data[1], readFile(path("source.db")));

        const BackupContents c = readBackupContents(path("sample.backup"));
        QCOMPARE(c.manifest.value("type").toString(), QStringLiteral("unified"));
        QCOMPARE(c.databaseEntry()->name, QStringLiteral("database/penmark.db"));
    }

    void backupWithoutEntriesEndsAfterItsManifest() {
        BackupFileWriter w(path("empty.backup"), kManifest);
        w.write();
        const QByteArray file = readFile(path("empty.backup"));
        QCOMPARE(u32(file, 20), 0u);
        QCOMPARE(file.size(), 64 + qsizetype(u32(file, 24)));
        QVERIFY(validateBackupFile(path("empty.backup")).isValid);
        // The temporary name must not be left over once write() has succeeded.
        QVERIFY(!QFileInfo::exists(path("empty.backup.tmp")));
    }

    void entriesKeepTheirOwnBytes() {
        BackupFileWriter w(path("x.backup"), kManifest);
        QByteArray bytes("same bytes");
        w.addEntry("a", bytes);
        w.addEntry("b", bytes);
        // Changing the caller's array after it was added must affect neither the stored data nor
        // the digest.
        bytes[0] = 'X';
        QCOMPARE(w.entries()[0].digest, w.entries()[1].digest);
        QCOMPARE(w.entries()[0].data, QByteArray("same bytes"));
        QCOMPARE(w.entries()[0].digest, sha("same bytes"));
    }

    // "reason" is a part of the expected message. Each kind of damage has its own, so a file
    // refused by the wrong check fails the test too.
    void damagedContainersAreRefused_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "does not exist";
        QTest::newRow("empty") << "empty" << "is empty";
        QTest::newRow("a plain SQLite file") << "sqlite" << "magic";
        QTest::newRow("unknown version") << "version" << "version 2";
        QTest::newRow("a flipped data byte") << "flip" << "does not match its digest";
        QTest::newRow("cut short") << "truncate" << "Truncated";
        QTest::newRow("bytes after the last entry") << "trailing" << "unexpected bytes";
        QTest::newRow("manifest past the end") << "manifest" << "manifest length";
    }
    void damagedContainersAreRefused() {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        const QString file = writeSample();
        QByteArray b = readFile(file);
        // Each branch leaves the rest of the file intact. The flipped byte is the third from the
        // end, inside the 18 data bytes of the last entry, so all lengths still fit and only the
        // digest is wrong. Cutting 5 bytes leaves 13 of those 18. The false manifest length is
        // 65535, more than the whole file holds.
        if (damage == "missing") QFile::remove(file);
        else if (damage == "empty") writeTestFile(file, {});
        else if (damage == "sqlite") writeTestFile(file, QByteArray("SQLite format 3\0", 16) + b.mid(16));
        else if (damage == "version") writeTestFile(file, b.left(8) + QByteArray("\x02\0\0\0", 4) + b.mid(12));
        else if (damage == "flip") writeTestFile(file, (b[b.size() - 3] = char(b[b.size() - 3] ^ 0xFF), b));
        else if (damage == "truncate") writeTestFile(file, b.left(b.size() - 5));
        else if (damage == "trailing") writeTestFile(file, b + "junk");
        else if (damage == "manifest") writeTestFile(file, b.left(24) + QByteArray("\xFF\xFF\x00\x00", 4) + b.mid(28));

        const BackupCheckResult r = validateBackupFile(file);
        QVERIFY(!r.isValid);
        QVERIFY2(r.error->contains(reason), qPrintable(*r.error));
    }

    void oversizedEntryIsRefusedBeforeAnythingIsWritten() {
        QFile big(path("big.db"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // One byte more than a 32-bit length field can state. The value is widened before 1 is
        // added, so the sum cannot wrap to 0. Resizing normally makes a sparse file, which takes
        // up hardly any disk space.
        if (!big.resize(qint64(kMaxFieldValue) + 1)) QSKIP("the file system has no sparse files");
        big.close();
        BackupFileWriter w(path("big.backup"), kManifest);
        w.addFileEntry("database/penmark.db", path("big.db"));
        try {
            w.write();
            QFAIL("an entry beyond 4 GiB was accepted");
        } catch (const BackupFormatError& e) {
            QVERIFY2(e.message().contains("too large"), qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo::exists(path("big.backup")));
        QVERIFY(!QFileInfo::exists(path("big.backup.tmp")));
    }

    void writerNeverReplacesAnExistingFile() {
        writeTestFile(path("taken.backup"), "someone else's");
        BackupFileWriter w(path("taken.backup"), kManifest);
        QVERIFY_THROWS_EXCEPTION(BackupFormatError, w.write());
        // The refusal must also leave the content of the existing file as it was.
        QCOMPARE(readFile(path("taken.backup")), QByteArray("someone else's"));
    }

    void extractionChecksTheDigest() {
        const QString file = writeSample();
        // The entry is copied, because the contents object it comes from is gone at the end of
        // this statement.
        const BackupEntryInfo entry = *readBackupContents(file).databaseEntry();
        extractBackupEntry(file, entry, path("out.db"));
        QCOMPARE(readFile(path("out.db")), readFile(path("source.db")));

        QByteArray b = readFile(file);
        // One data byte changes but no length, so the entry read earlier still points to the right
        // place and holds the digest of the old data.
        b[entry.dataOffset] = char(b[entry.dataOffset] ^ 0x55);
        writeTestFile(file, b);
        QVERIFY_THROWS_EXCEPTION(BackupFormatError, extractBackupEntry(file, entry, path("out2.db")));
        // A failed extraction must not leave a damaged database behind under the target name.
        QVERIFY(!QFileInfo::exists(path("out2.db")));
    }
};

QTEST_GUILESS_MAIN(TestBackupFormat)
#include "tst_format.moc"
