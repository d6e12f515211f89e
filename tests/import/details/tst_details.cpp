/*
 * Drives the book details panel on its own, with no library behind it. Each test fills a set of
 * inputs, hands it to the panel and reads the panel's widgets back. Where the same inputs are
 * altered and set again, the panel must also leave its earlier state behind. Covers are decoded in
 * the background, so a test has to wait until the view is no longer loading before it judges the
 * picture.
 */
#include "TestSupport.h"

#include "import/details/BookDetailsPanel.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace penmark::import;

class DetailsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statusDots_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("dot");
        QTest::newRow("no key") << "" << "No Status" << QColor(0xBD, 0xBD, 0xBD);
        // Text that is no known status is treated just like none: same label, same grey.
        QTest::newRow("other text") << "active" << "No Status" << QColor(0xBD, 0xBD, 0xBD);
        QTest::newRow("idea is lighter here") << "idea" << "Idea" << QColor(0x9E, 0x9E, 0x9E);
        QTest::newRow("editing") << "editing" << "Editing" << QColor(0xFF, 0x98, 0x00);
        QTest::newRow("on hold") << "onHold" << "On Hold" << QColor(0xF4, 0x43, 0x36);
    }
    void statusDots() {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QColor, dot);
        BookDetailsPanel panel;
        BookDetailsInputs in;
        in.fileKey = "/a.md";
        in.categories = {"Uncategorized"};
        in.category = "Uncategorized";
        in.status = status;
        panel.setInputs(in);
        QCOMPARE(panel.statusBox()->currentText(), label);
        QCOMPARE(panel.statusDot(), dot);
        // Seven entries in every row, so an unknown status adds none.
        QCOMPARE(panel.statusBox()->count(), 7);
    }

    void singleAndBulk() {
        BookDetailsPanel panel;
        BookDetailsInputs in;
        in.fileKey = "/a.md";
        in.categories = {"Poems", "Ungrouped"};
        in.category = "Ungrouped";
        panel.setInputs(in);
        QCOMPARE(panel.heading()->text(), QStringLiteral("Book Details"));
        QCOMPARE(panel.categoryBox()->currentText(), QStringLiteral("Ungrouped"));
        // The panel is never shown, so isVisible() would be false for everything; isHidden() tells
        // what the panel itself has hidden.
        QVERIFY(!panel.noTagsLabel()->isHidden());
        QCOMPARE(panel.noTagsLabel()->text(), QStringLiteral("No tags added"));
        QCOMPARE(panel.coverView(), QStringLiteral("none"));
        QCOMPARE(panel.coverButton()->text(), QStringLiteral("Select Cover"));
        // Bulk mode hides what belongs to a single book, its title, summary and cover. The plural
        // is not adapted, as "1 selected" shows.
        in.bulk = true;
        in.selectedCount = 1;
        in.tags = {"a", "b"};
        panel.setInputs(in);
        QCOMPARE(panel.heading()->text(), QStringLiteral("Bulk Edit (1 selected)"));
        QVERIFY(!panel.sectionShown("title") && !panel.sectionShown("summary") && !panel.sectionShown("cover"));
        QCOMPARE(panel.tagChips().size(), 2);
        QVERIFY(panel.noTagsLabel()->isHidden());
        QStringList removed;
        // The panel reports the tag through the callback. The last chip is "b", so that is the one
        // named.
        panel.onRemoveTag = [&](const QString& t) { removed << t; };
        panel.tagChips().last()->findChild<QAbstractButton*>("tag_chip_remove")->click();
        QCOMPARE(removed, QStringList{"b"});
    }

    void covers() {
        QTemporaryDir dir;
        const QString good = dir.path() + "/cover.png";
        QImage image(600, 300, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(good));
        const QString garbage = dir.path() + "/broken.png";
        // A file that exists but is no image, against the next path, where no file exists.
        writeTestFile(garbage, "not an image at all");
        const QString absent = dir.path() + "/absent.png";

        BookDetailsPanel panel;
        BookDetailsInputs in;
        in.fileKey = "/a.md";
        in.categories = {"Uncategorized"};
        // The good cover comes first, so the broken view must replace a picture already shown.
        for (const QString& path : {good, garbage, absent}) {
            in.coverPath = path;
            panel.setInputs(in);
            QCOMPARE(panel.coverButton()->text(), QStringLiteral("Change Cover"));
            // Button and name follow the path at once, whether or not the file can be decoded.
            QCOMPARE(panel.coverNameLabel()->text(), QFileInfo(path).fileName());
            QVERIFY(!panel.removeCoverButton()->isHidden());
            QTRY_VERIFY(panel.coverView() != "loading");
            // Unreadable and undecodable alike show the broken image.
            QCOMPARE(panel.coverView(), path == good ? QStringLiteral("ready") : QStringLiteral("broken"));
        }
        // Each path is decoded once: going back shows the kept thumbnail.
        QSignalSpy decoded(panel.thumbnails(), &CoverThumbnails::ready);
        in.coverPath = good;
        panel.setInputs(in);
        QCOMPARE(panel.coverView(), QStringLiteral("ready"));
        // No new decoding was reported, and the view above was ready without a wait.
        QCOMPARE(decoded.size(), 0);
        // Thumbnails are kept at twice the nominal size.
        QCOMPARE(panel.thumbnails()->image(good).size(), CoverThumbnails::kSize * 2);
    }
};

QTEST_MAIN(DetailsTest)
#include "tst_details.moc"
