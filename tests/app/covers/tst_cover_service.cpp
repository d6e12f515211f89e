// The cover pipeline on files made here: what a picture is taken for, what
// is refused and with which words, the size it is stored at, and that an
// old cover is only ever deleted once the new one and its row are in place.
#include "app/covers/CoverImageService.h"
#include "app/hub/ContentHubNotifier.h"
#include "data/folders/DataFolders.h"
#include "data/library/PortablePath.h"
#include "HubFixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include "Awaited.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::test;

namespace {

// The item most tests work for. Covers are named by this id and an extension, so a name like the
// id followed by "x.jpg" is a near miss that belongs to no item.
const QString kId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

QByteArray encoded(const QSize& size, const char* format, bool noisy = false, int quality = 90) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    if (noisy) {
        // The fixed seed gives the same noise, and so the same picture, on every run.
        QRandomGenerator rng(7);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = 0xFF000000u | (rng.generate() & 0xFFFFFFu);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Only JPEG takes the quality given; -1 leaves other formats at their default.
    image.save(&buffer, format, QByteArray(format) == "JPEG" ? quality : -1);
    return bytes;
}

// Bytes after the end of the picture, which decoders ignore: a file of an
// exact size.
QByteArray padded(QByteArray bytes, qint64 size) {
    // Input already at or over the size comes back unchanged, so the exact size holds only for
    // pictures that start out smaller.
    if (bytes.size() < size) bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. Without a matching sum
// a reader may reject the header before it looks at the size.
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the upper bits where
        // char is signed.
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Most significant byte first, as PNG stores its numbers: 50000 is 0xC350 and becomes 00 00 C3 50.
QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

// A PNG whose header declares the size, with no picture behind it.
QByteArray pngDeclaring(quint32 w, quint32 h) {
    // A chunk's length counts its data alone, hence the 4 type bytes taken off, while its checksum
    // covers type and data. The bare "IEND" thus gets the length 0.
    const auto chunk = [](const QByteArray& typeAndData) {
        return be32(quint32(typeAndData.size() - 4)) + typeAndData + be32(crc32(typeAndData));
    };
    // After width and height the header states 8 bits per channel, RGBA, and no interlacing.
    // qCompress puts a 4-byte length before its zlib stream; mid(4) drops it, as IDAT holds the
    // bare stream. The 64 bytes inside fall far short of the sizes the tests declare.
    return QByteArray::fromHex("89504E470D0A1A0A") +
           chunk("IHDR" + be32(w) + be32(h) + QByteArray::fromHex("0806000000")) +
           chunk("IDAT" + qCompress(QByteArray(64, '\0')).mid(4)) + chunk("IEND");
}

QString write(const QString& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir + '/' + name;
    writeTestFile(path, bytes);
    return path;
}

QSize sizeOf(const QString& path) {
    return QImageReader(path).size();
}

// Sorted by name, so tests can compare the whole list, and a file left over in the folder fails
// them too.
QStringList coverFiles() {
    return QDir(coversDirectory()).entryList(QDir::Files, QDir::Name);
}

// The hub loaded with every section's books.
bool loaded(ContentHubNotifier& hub) { return finishes(hub.load()) && finishes(hub.loadAllSections()); }

} // namespace

// The tests that touch files each open their own temporary root or library, so no cover of one can
// be found by the next. A function ending in _data fills the table whose rows the function of the
// same name runs through, one call per row.
class CoverServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void detectsTheFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ImageFormat>("format");
        const QByteArray png = encoded({120, 120}, "PNG");
        const QByteArray jpg = encoded({120, 120}, "JPEG");
        QTest::newRow("jpeg by name and bytes") << "a.jpeg" << jpg << ImageFormat::jpg;
        QTest::newRow("upper-case name") << "X.JPG" << jpg << ImageFormat::jpg;
        // The content outranks the name: this row and the next carry PNG bytes under other
        // extensions and must still come out as PNG.
        QTest::newRow("a PNG named .JPG") << "photo.JPG" << png << ImageFormat::png;
        QTest::newRow("a PNG named .exe") << "cover.exe" << png << ImageFormat::png;
        QTest::newRow("name only ends like one")
            << "cover.xjpg" << QByteArray(20, 'x') << ImageFormat::unknown;
        // These bytes hold no signature, so here the extension decides. The row before shows that
        // it must match whole, not just end in the right letters.
        QTest::newRow("heic by name alone")
            << "scan.heic" << QByteArray("nothing of the kind") << ImageFormat::heif;
        // The length is passed because the bytes contain zeros, at which a plain C string would
        // end.
        QTest::newRow("webp by content")
            << "w.bin" << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << ImageFormat::webp;
        // An ISO media file opens with a box of 0x1C, 28 bytes: its length, "ftyp", the main
        // brand, a version and the compatible brands. The literal is split after \x1C because the
        // f of "ftyp" is a hex digit and would be drawn into the escape.
        QTest::newRow("avif brand") << "a.bin"
                                    << QByteArray("\0\0\0\x1C"
                                                  "ftypavif\0\0\0\0mif1avifmiaf\0\0\0\0",
                                                  32)
                                    << ImageFormat::avif;
        QTest::newRow("heic brand") << "h.bin"
                                    << QByteArray("\0\0\0\x1C"
                                                  "ftypheic\0\0\0\0mif1heicmiaf\0\0\0\0",
                                                  32)
                                    << ImageFormat::heif;
        // The box is well formed but its brands are those of a video, so "ftyp" alone must not
        // pass for a picture.
        QTest::newRow("other brand") << "m.bin"
                                     << QByteArray("\0\0\0\x1C"
                                                   "ftypmp42\0\0\0\0isommp42\0\0\0\0\0\0\0\0",
                                                   32)
                                     << ImageFormat::unknown;
        QTest::newRow("no signature") << "n.bin" << QByteArray(40, 'q') << ImageFormat::unknown;
        // The start of a PNG signature, yet too short to be judged.
        QTest::newRow("under 12 bytes")
            << "s.bin" << QByteArray("\x89PNG", 4) << ImageFormat::unknown;
    }

    void detectsTheFormat() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(ImageFormat, format);
        TempDataRoot root;
        QCOMPARE(detectImageFormat(write(root.path(), name, bytes)), format);
    }

    void readsTheSizeFromTheHeader() {
        TempDataRoot root;
        // The sides differ, so an exchange of width and height would show; JPEG stores the height
        // first.
        QCOMPARE(readImageDimensions(write(root.path(), "a.jpg", encoded({321, 123}, "JPEG")),
                                     ImageFormat::jpg),
                 (ImageDimensions{321, 123}));
        // The file has no picture of this size to decode, so the answer can only come from the
        // header.
        QCOMPARE(readImageDimensions(write(root.path(), "a.png", pngDeclaring(50000, 40000)),
                                     ImageFormat::png),
                 (ImageDimensions{50000, 40000}));
        // A frame header inside an earlier segment (an EXIF thumbnail's) is
        // skipped with its segment.
        QByteArray jpg = encoded({400, 300}, "JPEG");
        // A complete frame header of 20 bytes declaring 64x64. A search for the marker FFC0 that
        // ignored segment lengths would find it first and report that size.
        const QByteArray fake = QByteArray::fromHex("FFC0001108004000400301220002110103110100");
        // It goes in right after the 2-byte start marker. The segment length 0x0016 is 22: the 20
        // bytes of the fake and the 2 of the length field itself.
        jpg.insert(2, QByteArray::fromHex("FFE1") + QByteArray::fromHex("0016") + fake);
        QCOMPARE(readImageDimensions(write(root.path(), "exif.jpg", jpg), ImageFormat::jpg),
                 (ImageDimensions{400, 300}));
        // The inserted segment ends at byte 26, so 30 bytes stop before the real frame header. The
        // result must be empty, not the 64x64 of the fake.
        QCOMPARE(readImageDimensions(write(root.path(), "cut.jpg", jpg.left(30)), ImageFormat::jpg),
                 ImageDimensions{});
    }

    void targetSizes_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("target");
        // The width decides: 1200 / 5000 is 0.24, and 3000 x 0.24 gives 720, well under the height
        // limit of 1800.
        QTest::newRow("wide") << QSize(5000, 3000) << QSize(1200, 720);
        QTest::newRow("tall") << QSize(1000, 3000) << QSize(600, 1800);
        // Both sides are over, and the smaller factor wins: 0.6 for the width, 0.3 for the height,
        // so 600x1800. The width's factor would leave a height of 3600.
        QTest::newRow("both rules") << QSize(2000, 6000) << QSize(600, 1800);
        QTest::newRow("the box itself") << QSize(1200, 1800) << QSize(1200, 1800);
        // A picture inside the box keeps its size; it is not enlarged to fill it.
        QTest::newRow("small") << QSize(300, 200) << QSize(300, 200);
        // The factor is 0.5 and 1601 becomes 800.5, which has to round to 801.
        QTest::newRow("half rounds up") << QSize(2400, 1601) << QSize(1200, 801);
    }

    void targetSizes() {
        QFETCH(QSize, source);
        QFETCH(QSize, target);
        QCOMPARE(coverTargetSize(source), target);
    }

    // What is stored for a picture: its name, its size, copied or made anew.
    void storesAtTheRightSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("copied");
        QTest::newRow("5000x3000 JPEG")
            << "big.jpg" << encoded({5000, 3000}, "JPEG") << ".jpg" << QSize(1200, 720) << false;
        // Taller than the 1800 of the box, yet kept as it is: a file small enough to copy is
        // scaled only when a side passes 4096.
        QTest::newRow("1000x3000 PNG, inside 4096: copied")
            << "tall.png" << encoded({1000, 3000}, "PNG") << ".png" << QSize(1000, 3000) << true;
        // The width passes 4096, so the picture is scaled by 0.24 and, being encoded anew, changes
        // from PNG to JPEG.
        QTest::newRow("5000x1000 PNG")
            << "wide.png" << encoded({5000, 1000}, "PNG") << ".jpg" << QSize(1200, 240) << false;
        // The limit itself still counts as copyable.
        QTest::newRow("exactly 5 MB, copied")
            << "five.png" << padded(encoded({200, 300}, "PNG"), kCoverCopyLimit) << ".png"
            << QSize(200, 300) << true;
        // The same 1000x3000 as the copied PNG above, but the padding takes the file over the copy
        // limit, so it is scaled by 0.6. The decode limit is inclusive as well.
        QTest::newRow("exactly 10 MB, re-encoded")
            << "ten.jpg" << padded(encoded({1000, 3000}, "JPEG"), kCoverDecodeLimit) << ".jpg"
            << QSize(600, 1800) << false;
        QTest::newRow("named by its bytes")
            << "picture.exe" << encoded({200, 300}, "PNG") << ".png" << QSize(200, 300) << true;
        QTest::newRow("upper-case extension")
            << "X.JPG" << encoded({200, 300}, "JPEG") << ".jpg" << QSize(200, 300) << true;
    }

    void storesAtTheRightSize() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, stored);
        QFETCH(QSize, size);
        QFETCH(bool, copied);
        TempDataRoot root;
        const QString source = write(root.path(), name, bytes);
        const QString path = saveCoverImage(source, kId);
        QCOMPARE(path, coversFolder() + '/' + kId + stored);
        QCOMPARE(sizeOf(path), size);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Equal bytes mean a copy, different bytes a new encoding; the size alone could not tell
        // the two apart.
        QCOMPARE(file.readAll() == bytes, copied);
        QCOMPARE(coverFiles(), QStringList{kId + stored});
        QVERIFY(QFileInfo::exists(source)); // the writer's file stays
    }

    void refusesWithItsReason_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // Only the height is under 100: one short side is enough to refuse.
        QTest::newRow("too small") << "small.jpg" << encoded({150, 90}, "JPEG")
                                   << "Image too small (150x90). Minimum size is 100x100.";
        QTest::newRow("empty") << "empty.png" << QByteArray() << "File is empty";
        QTest::newRow("not a picture")
            << "notes.png" << QByteArray(400, 'n')
            << "Unsupported image format. Supported formats: JPG, PNG, WebP, AVIF, HEIF";
        // One byte over the limit still reads as 10.0 in the message, which shows a single
        // decimal.
        QTest::newRow("one byte over 10 MB")
            << "huge.jpg" << padded(encoded({300, 300}, "JPEG"), kCoverDecodeLimit + 1)
            << "Image file too large to process (10.0MB)";
        // An unknown file over the copy limit is refused with other words than the 400-byte one
        // above.
        QTest::newRow("large and unknown")
            << "big.tiff" << QByteArray(kCoverCopyLimit + 1, 't') << "Unknown image format";
        // A header declaring 50,000 x 50,000 is never decoded.
        QTest::newRow("declares too many pixels")
            << "bomb.png" << padded(pngDeclaring(50000, 50000), 6 * 1024 * 1024)
            << "Failed to decode image: Image dimensions too large (50000x50000)";
        QTest::newRow("HEIF the platform cannot decode")
            << "scan.heic"
            << QByteArray("\0\0\0\x1C"
                          "ftypheic\0\0\0\0 and no picture",
                          36)
            << "Failed to decode image: ";
    }

    void refusesWithItsReason() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        TempDataRoot root;
        // An existing cover is put in place first, so that each refusal can be shown to leave it
        // alone.
        const QString old = write(coversDirectory(), kId + ".png", encoded({200, 300}, "PNG"));
        try {
            saveCoverImage(write(root.path(), name, bytes), kId);
            // Reached only when nothing was thrown; a cover stored in spite of the row's reason is
            // a failure.
            QFAIL("stored");
        } catch (const std::exception& e) {
            // Only the start is compared, which lets a row leave the end of a message open. The
            // full text is printed on a mismatch.
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(error), e.what());
        }
        QCOMPARE(coverFiles(), QStringList{kId + ".png"}); // the old cover stays
    }

    void validationSaysWhatHappens() {
        TempDataRoot root;
        // The width of 5000 calls for resizing, which does not make the file invalid: both flags
        // must be set together.
        const ImageValidationResult big =
            validateImage(write(root.path(), "b.png", encoded({5000, 200}, "PNG")));
        QVERIFY(big.isValid && big.needsOptimization);
        QCOMPARE(big.message,
                 QStringLiteral("Image will be resized to fit 1200x1800 and saved as JPEG"));
        // The bytes are no HEIF, so the message follows from the extension.
        const ImageValidationResult heif =
            validateImage(write(root.path(), "s.heic", QByteArray(64, 'h')));
        QCOMPARE(heif.message, QStringLiteral("HEIF will be converted to JPEG for compatibility"));
        // A missing file is reported in the result's error field, not thrown.
        QCOMPARE(validateImage(root.path() + "/gone.png").error,
                 QStringLiteral("File does not exist"));
    }

    // The new cover is in place before any other file of the item goes, and
    // the files go only once the row names the new one.
    void commitsWithTheRow() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.book(kId, "/docs/a.md");
        // The widths 200, 210 and 220 tell the files apart later. The first is the cover the row
        // names, the second already sits at the path the new cover will take, and the third merely
        // begins with the item's id.
        const QString old = write(coversDirectory(), kId + ".png", encoded({200, 300}, "PNG"));
        const QString same = write(coversDirectory(), kId + ".jpg", encoded({210, 300}, "JPEG"));
        const QString other = write(coversDirectory(), kId + "x.jpg", encoded({200, 300}, "JPEG"));
        lib.db().execute("UPDATE content_metadatas SET cover_path = ? WHERE id = ?", {old, kId});
        ContentHubNotifier hub(lib.db());
        QVERIFY(loaded(hub));
        QVERIFY2(hub.findContentById(kId), qPrintable(describe(hub.state()).join(" | ")));
        QTemporaryDir pictures;
        const StagedCover staged =
            stageCoverImage(write(pictures.path(), "n.jpg", encoded({220, 300}, "JPEG")), kId);
        QVERIFY(QFileInfo(staged.stagedPath).completeBaseName() != kId); // no cover of the item yet

        // From here every update of the table fails, which stands for a row that cannot be written
        // in the middle of a commit.
        lib.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON content_metadatas "
                         "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        // The commit calls this with the path of the new cover. The item is looked up anew each
        // time, so the copy is made from the hub's present state.
        const auto writeRow = [&](const QString& path) {
            hub.updateContent(hub.findContentById(kId)->copyWith({.coverPath = path}));
        };
        QVERIFY_THROWS_EXCEPTION(std::exception, commitStagedCover(staged, writeRow));
        // After the failed commit nothing may have moved: both old covers keep their pictures, the
        // staged file is still there for another attempt, and the row names the old cover.
        QCOMPARE(sizeOf(old), QSize(200, 300));
        QCOMPARE(sizeOf(same), QSize(210, 300));
        QVERIFY(QFileInfo::exists(staged.stagedPath));
        // The column holds a portable path, so it is turned back into a local one before
        // comparing.
        QCOMPARE(fromPortablePath(
                     lib.text("SELECT cover_path FROM content_metadatas WHERE id = ?", {kId})),
                 old);

        lib.db().execute("DROP TRIGGER refuse");
        // The same staged cover is committed again, which works only because the failed attempt
        // kept it.
        const QString stored = commitStagedCover(staged, writeRow);
        QCOMPARE(stored, same);
        // The path is that of the earlier JPEG, but the width is now 220: the file there was
        // replaced.
        QCOMPARE(sizeOf(stored), QSize(220, 300));
        // The PNG the row used to name is gone, while the near miss stays.
        QCOMPARE(coverFiles(), (QStringList{kId + ".jpg", kId + "x.jpg"}));
        QVERIFY(QFileInfo::exists(other));
        QCOMPARE(fromPortablePath(
                     lib.text("SELECT cover_path FROM content_metadatas WHERE id = ?", {kId})),
                 stored);
    }

    void deletesOnlyItsOwnCovers() {
        TempDataRoot root;
        const QString covers = coversDirectory();
        const QString own = write(covers, kId + ".jpg", "j");
        const QString documents = root.path() + "/Documents";
        const QString novel = write(documents, "novel.docx", "d");
        // The path begins with the covers folder but climbs out of it, so comparing its start as
        // plain text would wrongly accept it.
        const QString sneaky = covers + "/../../Documents/novel.docx";
        writeTestFile(QDir::cleanPath(sneaky), "d2");
        // The right name in the wrong folder: the file name alone does not make a cover the item's
        // own.
        const QString userPicture = write(root.path(), kId + ".jpg", "u");

        for (const QString& path : {sneaky, userPicture, covers + '/' + kId + "x.jpg", novel}) {
            QVERIFY2(!isOwnedCoverFile(path, kId), qPrintable(path));
            // Called although the check said no: the deletion has to refuse by itself and not rely
            // on its caller having asked.
            deleteOwnedCover(path, kId);
        }
        QVERIFY(QFileInfo::exists(novel));
        QVERIFY(QFileInfo::exists(userPicture));
        QVERIFY(QFileInfo::exists(QDir::cleanPath(sneaky)));
        QVERIFY(isOwnedCoverFile(own, kId));
        // The one path with both the right folder and the right name; it shows that the refusals
        // above do not come from a deletion that does nothing.
        deleteOwnedCover(own, kId);
        QVERIFY(!QFileInfo::exists(own));
    }
};

QTEST_MAIN(CoverServiceTest)
#include "tst_cover_service.moc"
