/*
 * Drives the dialog for items whose document files are gone through two sessions, one with a
 * single item and one with three. The dialog hands each update request to a callback with the
 * item's id and a done function, and what the callback does with done decides whether the row
 * settles. A row can also be settled by skipping it, and once no row is missing the closing button
 * changes from Cancel to Done. Every session needs its own exposed window, and has to wait for the
 * presentation before it looks up buttons.
 */
#include "Presented.h"

#include "import/ImportIcons.h"
#include "import/missing/MissingFileLocationsDialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

using namespace penmark;
using namespace penmark::import;

namespace {

// Ids count from 1, so items(3) yields id1, id2 and id3, the literals the tests pass to the
// dialog's lookups.
QList<ContentItem> items(int n) {
    QList<ContentItem> out;
    for (int i = 1; i <= n; ++i) {
        ContentItem item;
        item.id = QStringLiteral("id%1").arg(i);
        item.title = QStringLiteral("Book %1").arg(i);
        item.docPath = QStringLiteral("/gone/book%1.md").arg(i);
        out << item;
    }
    return out;
}

// Finds whichever of the two closing buttons is not hidden, so its text tells whether the dialog
// counts as finished. It gives null when nothing is presented, so dereference it only after
// waiting for presented().
QAbstractButton* closingButton() {
    QWidget* p = presented();
    if (!p) return nullptr;
    for (const char* name : {"missing_files_cancel", "missing_files_done"})
        if (auto* b = p->findChild<QAbstractButton*>(name); b && !b->isHidden()) return b;
    return nullptr;
}

} // namespace

class MissingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theTextCountsTheItems_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Both the noun and the verb change with the count: "1 item has" but "2 items have".
        QTest::newRow("one") << 1 << "1 item has missing document files. Update their locations individually or skip.";
        QTest::newRow("two") << 2 << "2 items have missing document files. Update their locations individually or skip.";
    }
    void theTextCountsTheItems() {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(missingFilesText(count), text);
    }

    void onlyARelinkMarksAnItemUpdated() {
        QWidget window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList asked;
        // Captured by reference, so the same callback can refuse the first click and accept the
        // second.
        bool answer = false;
        MissingFileLocationsDialog* dialog = showMissingFileLocationsDialog(
            &window, items(1), [&](const QString& id, std::function<void(bool)> done) {
                asked << id;
                // Calling done at once, inside the click, lets the state be compared on the very
                // next line without waiting.
                done(answer);
            });
        QTRY_VERIFY(presented());
        QCOMPARE(presentedTitle(), QStringLiteral("Update Missing File Locations"));
        QCOMPARE(dialog->headingText()->text(),
                 QStringLiteral("1 item has missing document files. Update their locations individually or skip."));
        QCOMPARE(dialog->iconOf("id1"), icons::kMissing);
        QCOMPARE(closingButton()->text(), QStringLiteral("Cancel"));

        // A cancelled choice of file leaves it missing, with its buttons.
        dialog->updateButton("id1")->click();
        QCOMPARE(asked, QStringList{"id1"});
        QCOMPARE(dialog->state("id1"), MissingFileLocationsDialog::ItemState::missing);
        QVERIFY(dialog->updateButton("id1") && dialog->skipButton("id1"));
        QCOMPARE(closingButton()->text(), QStringLiteral("Cancel"));

        answer = true;
        dialog->updateButton("id1")->click();
        QCOMPARE(dialog->state("id1"), MissingFileLocationsDialog::ItemState::updated);
        QCOMPARE(dialog->iconOf("id1"), icons::kUpdated);
        // A settled row offers nothing more to do, so both lookups now give null.
        QVERIFY(!dialog->updateButton("id1") && !dialog->skipButton("id1"));
        QCOMPARE(closingButton()->text(), QStringLiteral("Done"));
        closingButton()->click();
        QTRY_VERIFY(!presented());
    }

    void skippingAndFailingUpdates() {
        QWidget window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        MissingFileLocationsDialog* dialog =
            showMissingFileLocationsDialog(&window, items(3), [](const QString& id, std::function<void(bool)> done) {
                // Throws before done is called, so the dialog hears neither true nor false. The
                // click must still return normally and leave id2 missing, with its update button
                // in place.
                if (id == "id2") throw std::runtime_error("picker failed");
                done(true);
            });
        QTRY_VERIFY(presented());
        QCOMPARE(dialog->headingText()->text(), missingFilesText(3));
        // A click beside it does not close it.
        QTest::mouseClick(presented(), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(presented());
        dialog->updateButton("id2")->click();
        QCOMPARE(dialog->state("id2"), MissingFileLocationsDialog::ItemState::missing);
        QVERIFY(dialog->updateButton("id2"));
        dialog->skipButton("id2")->click();
        QCOMPARE(dialog->iconOf("id2"), icons::kSkipped);
        dialog->skipButton("id1")->click();
        // Two of three rows are skipped here, but id3 is still missing, and one missing row is
        // enough to keep Cancel.
        QVERIFY(!dialog->isFinished());
        QCOMPARE(closingButton()->text(), QStringLiteral("Cancel"));
        dialog->updateButton("id3")->click();
        // Skipped and updated rows both count as settled: two skips and one update finish the
        // dialog.
        QVERIFY(dialog->isFinished());
        QCOMPARE(closingButton()->text(), QStringLiteral("Done"));
        closingButton()->click();
        QTRY_VERIFY(!presented());
    }
};

QTEST_MAIN(MissingTest)
#include "tst_missing.moc"
