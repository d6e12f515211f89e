/*
 * Puts generated cover images through the thumbnail cache and checks the signals it sends, the
 * files it leaves and what it logs. A request returns at once and is answered later through a
 * signal, so most tests go through a helper that waits for the one answer, while tests with
 * overlapping requests watch the signals themselves. Covers lie in a folder of the temporary root
 * and thumbnails in the app's cache folder, and several tests set file times by hand because those
 * decide reuse and removal.
 */
#include "support/TestSupport.h"

#include "data/covers/CoverThumbnailCache.h"
#include "data/folders/DataFolders.h"
#include "data/library/ContentFileName.h"
#include "data/log/Log.h"
#include "data/records/Enums.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <memory>

using namespace penmark;

namespace {

// An id that is already a good file name is used unchanged, so its thumbnail is this text plus
// ".webp".
const QString kId = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");

// Returns empty bytes when Qt has no writer for the format, as can happen with WEBP, which comes
// from a plugin. Callers check for that before using the result.
QByteArray imageBytes(int w, int h, const char* format) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A missing file gives empty bytes, so a match with non-empty content also shows that the file
// exists.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QFile sets times only on an open file, and ReadWrite leaves the content as it is. A failed
// QVERIFY returns from this helper alone: the test is marked as failed but its caller runs on.
void setModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

QString logText() {
    const QString file = currentLogFile();
    return file.isEmpty() ? QString() : QString::fromUtf8(readAll(file));
}

// Hidden and system files are included so that no stray file goes unnoticed. QDirIterator promises
// no order, hence the sort before lists are compared.
QStringList filesUnder(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

// The answer to one request, waited for through the cache's signals.
struct Answer {
    // Also false when ask() gave up without an answer. Comparing id and coverPath with the request
    // tells a real failure signal from that.
    bool ready = false;
    QString id;
    QString coverPath;
    QByteArray png;
};

Answer ask(CoverThumbnailCache& cache, const QString& id, const QString& coverPath) {
    // Both spies are connected before the request is made, so no answer can slip past them.
    QSignalSpy ready(&cache, &CoverThumbnailCache::thumbnailReady);
    QSignalSpy failed(&cache, &CoverThumbnailCache::thumbnailFailed);
    cache.getCoverThumbnail(id, coverPath);
    // Never answered inside the call: a screen connects after asking.
    if (ready.count() + failed.count() != 0) return {};
    // Waiting this way runs the event loop, without which an answer queued for this thread would
    // never be delivered.
    if (!QTest::qWaitFor([&] { return ready.count() + failed.count() > 0; }, 10000)) return {};
    // Both signals carry the id and then the cover path; only the ready signal adds the image
    // bytes.
    if (!ready.isEmpty())
        return {true, ready[0][0].toString(), ready[0][1].toString(), ready[0][2].toByteArray()};
    return {false, failed[0][0].toString(), failed[0][1].toString(), {}};
}

} // namespace

class TestCoverCache : public QObject {
    Q_OBJECT

private slots:
    void init() {
        closeLogger();
        m_root = std::make_unique<TempDataRoot>();
        m_covers = m_root->path() + "/covers";
        QVERIFY(QDir().mkpath(m_covers));
        // Made after the root, so the cache starts its life with the temporary folders already in
        // place.
        m_cache = std::make_unique<CoverThumbnailCache>();
    }
    void cleanup() {
        // The cache goes first, while the log and the folders it writes to still exist.
        m_cache.reset();
        closeLogger();
        m_root.reset();
    }

    void thumbnailIsAFixedSizePngInTheCoversCache_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("png") << "cover.png" << imageBytes(600, 900, "PNG");
        QTest::newRow("jpeg, wide") << "cover.jpg" << imageBytes(1200, 500, "JPEG");
        // JPEG bytes under a .png name: the format has to be taken from the content, not from the
        // extension.
        QTest::newRow("jpeg named png") << "cover.png" << imageBytes(640, 960, "JPEG");
        QTest::newRow("webp") << "cover.webp" << imageBytes(300, 450, "WEBP");
        QTest::newRow("smaller than a thumbnail") << "tiny.png" << imageBytes(20, 30, "PNG");
    }
    void thumbnailIsAFixedSizePngInTheCoversCache() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        const QString cover = m_covers + '/' + fileName;
        writeTestFile(cover, bytes);

        const Answer a = ask(*m_cache, kId, cover);
        QVERIFY(a.ready);
        QCOMPARE(a.id, kId);
        QCOMPARE(a.coverPath, cover);
        // The bytes are PNG although the thumbnail file is named .webp, so whoever reads that file
        // must go by its content.
        QCOMPARE(imageFormatFromSignature(a.png), ImageFormat::png);
        QCOMPARE(QImage::fromData(a.png).size(), QSize(200, 300));
        const QString file = getAppFolder() + "/Cache/covers/" + kId + ".webp";
        QCOMPARE(thumbnailFile(kId), file);
        // The stored file and the bytes sent with the signal are the same, so a later reuse gives
        // the same picture.
        QCOMPARE(readAll(file), a.png);
    }

    void thumbnailIsReusedOnlyWhileNewerThanTheCover_data() {
        QTest::addColumn<int>("thumbnailAgeSeconds"); // relative to the cover
        QTest::addColumn<bool>("reused");
        QTest::newRow("thumbnail newer") << 60 << true;
        // Equal times count as out of date, so a cover replaced within the same clock tick is not
        // shown with its old thumbnail.
        QTest::newRow("same time") << 0 << false;
        QTest::newRow("cover newer") << -60 << false;
    }
    void thumbnailIsReusedOnlyWhileNewerThanTheCover() {
        QFETCH(int, thumbnailAgeSeconds);
        QFETCH(bool, reused);
        const QString cover = m_covers + "/cover.png";
        writeTestFile(cover, imageBytes(400, 600, "PNG"));
        // Marker bytes in place of the thumbnail show whether it was read.
        const QByteArray marker("kept thumbnail");
        writeTestFile(thumbnailFile(kId), marker);
        // The cover is dated an hour back, so even the thumbnail made 60 seconds newer still lies
        // in the past.
        const QDateTime coverTime = QDateTime::currentDateTime().addSecs(-3600);
        setModified(cover, coverTime);
        setModified(thumbnailFile(kId), coverTime.addSecs(thumbnailAgeSeconds));

        const Answer a = ask(*m_cache, kId, cover);
        QVERIFY(a.ready);
        if (reused) {
            // The marker is no image, yet it comes back as a ready answer: a reused file is passed
            // on without being decoded.
            QCOMPARE(a.png, marker);
        } else {
            QCOMPARE(QImage::fromData(a.png).size(), QSize(200, 300));
            QCOMPARE(readAll(thumbnailFile(kId)), a.png);
        }
    }

    void noCoverOrAnUndecodableOneFails_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty: no cover file at all
        QTest::addColumn<bool>("logged");
        QTest::newRow("missing cover") << QByteArray() << false;
        QTest::newRow("text named png") << QByteArray("not a picture at all") << true;
        // Sixty bytes take in the 8-byte PNG signature and the 25-byte header chunk but not the
        // pixel data, so the file looks right until it is decoded.
        QTest::newRow("truncated png") << imageBytes(400, 600, "PNG").left(60) << true;
        QTest::newRow("empty file") << QByteArray("") << true;
    }
    void noCoverOrAnUndecodableOneFails() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, logged);
        const QString cover = m_covers + "/cover.png";
        // isNull and not isEmpty: only the row for a missing cover skips the write, while an array
        // of zero length still creates a file.
        if (!bytes.isNull()) writeTestFile(cover, bytes);
        const Answer a = ask(*m_cache, kId, cover);
        QVERIFY(!a.ready);
        QCOMPARE(a.id, kId);
        QCOMPARE(a.coverPath, cover);
        QVERIFY(!QFileInfo::exists(thumbnailFile(kId)));
        // A missing cover is an ordinary case and leaves no log entry; one that is there but can't
        // be decoded does.
        QCOMPARE(logText().contains("image_cache_generate_failed"), logged);
    }

    // The thumbnail would pass as new enough, so the cover's existence has to be checked as well,
    // or a removed cover would go on being shown.
    void thumbnailOfAMissingCoverIsNotRead() {
        writeTestFile(thumbnailFile(kId), "stale thumbnail");
        setModified(thumbnailFile(kId), QDateTime::currentDateTime());
        QVERIFY(!ask(*m_cache, kId, m_covers + "/gone.png").ready);
    }

    void storedCoverPathWithAPlaceholderIsFound() {
        writeTestFile(m_root->localAppData() + "/covers/c.png", imageBytes(400, 600, "PNG"));
        const Answer a = ask(*m_cache, kId, "{LOCALAPPDATA}/covers/c.png");
        QVERIFY(a.ready);
        // The placeholder is resolved only for reading. The answer repeats the path as it was
        // asked, so the requester can match it to its own record.
        QCOMPARE(a.coverPath, QStringLiteral("{LOCALAPPDATA}/covers/c.png"));
    }

    void idsThatAreNoFileNamesStayInTheCoversFolder_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("parent folder") << "../x";
        QTest::newRow("two levels up") << "../../../x";
        QTest::newRow("sub folder") << "a/b";
        QTest::newRow("empty") << "";
        // Longer than the 255 characters that common file systems allow for one name, so it can't
        // be used as it stands.
        QTest::newRow("300 characters") << QString(300, 'q');
    }
    void idsThatAreNoFileNamesStayInTheCoversFolder() {
        QFETCH(QString, id);
        const QString cover = m_covers + "/cover.png";
        writeTestFile(cover, imageBytes(400, 600, "PNG"));
        const QString app = getAppFolder();
        // A file where "../x" would land if the id were used as a name.
        writeTestFile(app + "/Cache/x.webp", "not a thumbnail");

        const Answer a = ask(*m_cache, id, cover);
        QVERIFY(a.ready);
        QCOMPARE(a.id, id);
        const QString stem = contentFileStem(id);
        QCOMPARE(thumbnailFile(id), app + "/Cache/covers/" + stem + ".webp");
        // Written in sorted order to match filesUnder: "Cache/covers/" comes before
        // "Cache/x.webp".
        QStringList expected{"Cache/covers/" + stem + ".webp", "Cache/x.webp"};
        QStringList written = filesUnder(app);
        written.removeIf([](const QString& f) { return f.startsWith("Logs/"); });
        QCOMPARE(written, expected);
        QCOMPARE(filesUnder(m_root->path() + "/covers"), QStringList{"cover.png"});

        // Clearing must map the id to a file name just as storing does, or "../x" would delete the
        // neighbouring x.webp.
        m_cache->clearCoverThumbnail(id);
        QVERIFY(!QFileInfo::exists(thumbnailFile(id)));
        QCOMPARE(readAll(app + "/Cache/x.webp"), QByteArray("not a thumbnail"));
    }

    void theFiveHundredAndFirstThumbnailRemovesTheOldest() {
        const QString folder = thumbnailCacheDirectory();
        const QDateTime start = QDateTime::currentDateTime().addDays(-2);
        for (int i = 0; i < 500; ++i) {
            // Three padded digits name the files old-000 to old-499, and each is a minute newer
            // than the one before. The last is dated 30000 seconds after the start, still well
            // over a day ago, so the new thumbnail is the newest.
            const QString f = folder + QStringLiteral("/old-%1.webp").arg(i, 3, 10, QChar('0'));
            writeTestFile(f, "t");
            setModified(f, start.addSecs(60 * (i + 1)));
        }
        // Older than every thumbnail, but no thumbnail: never counted or removed.
        writeTestFile(folder + "/notes.txt", "n");
        writeTestFile(folder + "/upper.WEBP", "n");
        // A folder whose name matches the thumbnail pattern, to show that only files are counted
        // and removed.
        QVERIFY(QDir().mkpath(folder + "/folder.webp"));
        for (const QString& f : {folder + "/notes.txt", folder + "/upper.WEBP"}) setModified(f, start);

        const QString cover = m_covers + "/cover.png";
        writeTestFile(cover, imageBytes(400, 600, "PNG"));
        QVERIFY(ask(*m_cache, kId, cover).ready);

        const QStringList left = QDir(folder).entryList(QDir::Files);
        QVERIFY(!left.contains("old-000.webp"));
        QVERIFY(left.contains("old-001.webp"));
        QVERIFY(left.contains(kId + ".webp"));
        QVERIFY(left.contains("notes.txt"));
        QVERIFY(left.contains("upper.WEBP"));
        QVERIFY(QFileInfo(folder + "/folder.webp").isDir());
        // 499 old files and the new one. The case-sensitive filter keeps upper.WEBP out of the
        // count on every platform, and QDir::Files leaves out the folder.
        QCOMPARE(QDir(folder).entryList({"*.webp"}, QDir::Files | QDir::CaseSensitive).size(), 500);
    }

    void clearingDropsTheThumbnailAndTheRequestUnderWay() {
        const QString cover = m_covers + "/cover.png";
        writeTestFile(cover, imageBytes(400, 600, "PNG"));
        QVERIFY(ask(*m_cache, kId, cover).ready);
        m_cache->clearCoverThumbnail(kId);
        QVERIFY(!QFileInfo::exists(thumbnailFile(kId)));
        m_cache->clearCoverThumbnail(kId); // nothing left to clear: no failure
        QVERIFY(!logText().contains("image_cache_clear_failed"));

        // A request asked again after a clear is not folded into the older one.
        QSignalSpy ready(m_cache.get(), &CoverThumbnailCache::thumbnailReady);
        m_cache->getCoverThumbnail(kId, cover);
        m_cache->clearCoverThumbnail(kId);
        m_cache->getCoverThumbnail(kId, cover);
        // Two answers, where the same two requests without a clear between them would share one.
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 2, 10000);
    }

    void manyRequestsAreAnsweredOnTheMainThreadOncePerRequest() {
        const QString cover = m_covers + "/cover.jpg";
        writeTestFile(cover, imageBytes(1600, 2400, "JPEG"));
        QSignalSpy ready(m_cache.get(), &CoverThumbnailCache::thumbnailReady);
        QSignalSpy failed(m_cache.get(), &CoverThumbnailCache::thumbnailFailed);
        bool offMainThread = false;
        connect(m_cache.get(), &CoverThumbnailCache::thumbnailReady, this,
                [&] { offMainThread |= QThread::currentThread() != thread(); });
        // All ids use the same cover file, so twenty answers show that requests are joined by id
        // and not by cover.
        QSet<QString> ids;
        for (int i = 0; i < 20; ++i) ids << QStringLiteral("book-%1").arg(i);
        // The event loop does not run between this loop and the next, so no answer has been
        // delivered when every id is asked for again.
        for (const QString& id : ids) m_cache->getCoverThumbnail(id, cover);
        // Asked again while under way: served by the same answer.
        for (const QString& id : ids) m_cache->getCoverThumbnail(id, cover);
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 20, 20000);
        // No event tells that a second job was never started: a doubled
        // request would be answered about as soon as the first, so a short
        // wait for a stray answer is the check.
        QTest::qWait(50);
        QCOMPARE(ready.count(), 20);
        QCOMPARE(failed.count(), 0);
        QVERIFY(!offMainThread);
        QSet<QString> answered;
        for (const auto& args : ready) answered << args[0].toString();
        // Twenty answers that cover all twenty ids mean that each id was answered exactly once.
        QCOMPARE(answered, ids);
    }

private:
    // Declared before the cache: members are destroyed in reverse order, so the cache would go
    // first even without cleanup.
    std::unique_ptr<TempDataRoot> m_root;
    std::unique_ptr<CoverThumbnailCache> m_cache;
    QString m_covers;
};

// QImage works without a GUI application, so a core application with its event loop is enough and
// no display is needed.
QTEST_GUILESS_MAIN(TestCoverCache)
#include "tst_cover_cache.moc"
