// Covers on the cards: the thumbnail made in the cache and drawn, the
// placeholder for a cover that does not decode, and the cover tile.
#include "GridRig.h"
#include "data/folders/DataFolders.h"
#include "library/grid/CardRules.h"
#include "library/grid/CoverTile.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace penmark;
using namespace penmark::grid;
using namespace penmark::test;

namespace {

// An id that can serve as a file name as it stands, unlike "../x" below.
const QString kUuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

// The suffix of the path picks the image format. A failed write only warns, and the path is
// returned all the same.
QString writeCover(const QString& path, const QColor& color, const QSize& size = {600, 900}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    if (!image.save(path)) qWarning("could not write %s", qPrintable(path));
    return path;
}

// Links the book into section "s", which the rig creates before it calls prepare.
void addBook(HubLibrary& lib, const QString& id, const QString& cover, qint64 position) {
    lib.db().execute("INSERT INTO content_metadatas (id, title, cover_path, added_at) VALUES (?, ?, ?, 0)",
                     {id, "Covered " + id, cover});
    lib.link("s", id, position);
}

// The colour at the middle of a row's cover, as the grid draws it.
QColor coverColour(GridRig& rig, int row) {
    // Takes the colour from a grab of the viewport, so the row must already be in view; nothing is
    // scrolled here.
    const QRectF card = rig.grid->cardRect(row);
    const QImage shot = rig.viewport()->grab().toImage();
    const double dpr = shot.devicePixelRatio();
    // The grab is in device pixels, the card in logical ones. A card 150 wide with its top at 10
    // has its cover's middle at 10 + 150 / 0.75 / 2 = 110, which is pixel row 220 at a ratio of 2.
    return shot.pixelColor(QPointF(card.center().x() * dpr, (card.top() + card.width() / 0.75 / 2) * dpr).toPoint());
}

// Bounds instead of an exact match leave room for small shifts from scaling and drawing.
bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

} // namespace

class CoversTest : public QObject {
    Q_OBJECT
private slots:
    void cardsDrawTheirThumbnails() {
        QString folder;
        // No numbered books: the four rows come from prepare alone, and their positions 0 to 3 are
        // the row numbers used in the checks below.
        GridRig rig(0, {}, {1000, 700}, [&](HubLibrary& lib) {
            folder = lib.path() + "_covers";
            addBook(lib, kUuid, writeCover(folder + "/good.png", Qt::red), 0);
            // Can be opened because writeCover has just made the folder.
            QFile bad(folder + "/bad.jpg");
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("not a picture at all");
            bad.close();
            addBook(lib, "bad", bad.fileName(), 1);
            addBook(lib, "../x", writeCover(folder + "/other.png", Qt::red), 2);
            lib.db().execute("INSERT INTO content_metadatas (id, title, added_at) VALUES ('plain', 'No cover', 0)");
            lib.link("s", "plain", 3);
        });
        rig.grid->updateContentGrid(rig.inputs(rig.items()));
        QCOMPARE(rig.grid->model()->rowCount(), 4);
        CoverPictures& pictures = CoverPictures::shared();
        // The three covers must be settled, the failing one included, before the folder is looked
        // at; otherwise a count of two files could just mean that work was still going on.
        QTRY_COMPARE(pictures.state(kUuid, folder + "/good.png"), CoverPictures::State::ready);
        QTRY_COMPARE(pictures.state("bad", folder + "/bad.jpg"), CoverPictures::State::failed);
        QTRY_COMPARE(pictures.state("../x", folder + "/other.png"), CoverPictures::State::ready);

        // The thumbnail: PNG bytes of 200 x 300 under the id's name.
        const QString covers = cacheFolder() + "/covers";
        QFile thumb(covers + "/" + kUuid + ".webp");
        QVERIFY(thumb.open(QIODevice::ReadOnly));
        const QByteArray bytes = thumb.readAll();
        QVERIFY(bytes.startsWith("\x89PNG"));
        // Decoded from the bytes, so the file's suffix plays no part. The 600 x 900 cover is
        // scaled to a third on both sides.
        QCOMPARE(QImage::fromData(bytes).size(), QSize(200, 300));

        // An id that is no file name stays inside the covers folder; the
        // undecodable cover and the book without one leave nothing there.
        QDir dir(covers);
        QCOMPARE(dir.entryList(QDir::Files).size(), 2);
        // Where "../x" would end up if it were joined to the covers folder unchanged: one folder
        // up. The next line looks one folder higher still.
        QVERIFY(!QFileInfo::exists(cacheFolder() + "/x.webp"));
        QVERIFY(!QFileInfo::exists(QFileInfo(cacheFolder()).absolutePath() + "/x.webp"));

        // Polled, because a picture that is ready still has to be painted.
        QTRY_VERIFY(isRed(coverColour(rig, 0)));
        QVERIFY(!isRed(coverColour(rig, 1)));
        // A cover that cannot be decoded looks the same as no cover at all.
        QCOMPARE(coverColour(rig, 1), coverColour(rig, 3));
        QTRY_VERIFY(isRed(coverColour(rig, 2)));
    }

    void badgesFollowTheStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("badge");
        QTest::newRow("drafting") << "drafting" << true;
        QTest::newRow("no status") << "empty" << false;
        QTest::newRow("a key of no status") << "drafitng" << false;
    }
    // Runs once for each data row, with a single book carrying that row's status. A key that is
    // not known must act like an empty one and draw no badge.
    void badgesFollowTheStatus() {
        QFETCH(QString, status);
        QFETCH(bool, badge);
        GridRig rig(0, {}, {1000, 700}, [&](HubLibrary& lib) {
            lib.book("a", {}, 0, status);
            lib.link("s", "a", 0);
        });
        rig.grid->updateContentGrid(rig.inputs(rig.items()));
        QTRY_COMPARE(rig.grid->model()->rowCount(), 1);
        // Inside the pill (8 px in from the cover's top-left corner), above
        // its label.
        const QRectF card = rig.grid->cardRect(0);
        const double s = statusBadgeScale(rig.grid->look().itemWidth);
        // The 8 px margin is fixed while the distances inside the pill scale: at scale 1 the point
        // is (32, 10) from the card's corner, at 0.5 it is (20, 9).
        const QPoint inPill = (card.topLeft() + QPointF(8 + 24 * s, 8 + 2 * s)).toPoint();
        QTRY_VERIFY(!rig.viewport()->grab().isNull());
        const QImage shot = rig.viewport()->grab().toImage();
        const QColor c = shot.pixelColor(inPill * shot.devicePixelRatio());
        // One comparison serves both cases: with a badge the pixel must be exactly this blue,
        // without one it must be something else.
        QCOMPARE(c == QColor(33, 150, 243), badge);
    }

    void theCoverTile() {
        TempDataRoot root;
        // A store of its own instead of the shared one, declared before the tiles that hold a
        // pointer to it so that it outlives them.
        CoverPictures pictures;
        const QString cover = writeCover(root.path() + "/c.png", Qt::red, {300, 400});

        // Without an id: the cover file itself.
        CoverTile tile(nullptr, &pictures);
        tile.resize(120, 160);
        tile.setCover(cover);
        QTRY_VERIFY(tile.showsPicture());
        // Checked only after the picture shows, so an empty folder means that no thumbnail was
        // written and not that it is still to come.
        QVERIFY(QDir(cacheFolder() + "/covers").entryList(QDir::Files).isEmpty());
        const QImage drawn = tile.grab().toImage();
        QVERIFY(isRed(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2)));

        // The framed thumbnail lays its gradient over a cover only.
        BookCoverThumbnail framed(nullptr, &pictures);
        framed.setCover(cover, kUuid);
        // The gradient follows from a cover being set and is there at once; the picture itself
        // arrives later and is polled for.
        QVERIFY(framed.showsGradient());
        QTRY_VERIFY(framed.tile()->showsPicture());
        // Taking the cover away clears gradient and picture within the call, so neither check
        // waits.
        framed.setCover(std::nullopt);
        QVERIFY(!framed.showsGradient());
        QVERIFY(!framed.tile()->showsPicture());
    }
};

QTEST_MAIN(CoversTest)
#include "tst_covers.moc"
