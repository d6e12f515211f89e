/*
 * Exercises restoring a library from a backup package, both through the Recover from Backup dialog
 * and by calling restorePackage() directly. In the dialog a package comes from the list or from
 * the scripted picker, the Import Data question follows, and the restore ends in an error message
 * or in Restore Completed. Each test gets a fresh settings rig and picker from init(), and
 * cleanup() closes what is still presented before both go. Presentations appear through the event
 * loop, so the helpers poll for a title before they press a button.
 */
#include "support/Presented.h"
#include "support/ScriptedPicker.h"
#include "support/SettingsRig.h"

#include "app/export/DataExport.h"
#include "app/export/DataImport.h"
#include "import/recovery/RecoverFromBackupDialog.h"

#include <QDir>
#include <QTimer>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace penmark;
using namespace penmark::import;

namespace {

// Looked up anew at each call, and null when nothing is presented, so openList() has to come
// first.
QListWidget* list() {
    return presented() ? presented()->findChild<QListWidget*>("backup_list") : nullptr;
}
QAbstractButton* restoreButton() {
    return presentedButton("Restore");
}

// Waits for the presentation titled so, then presses its button.
void answer(const QString& title, const QString& button) {
    // By default a failing check macro returns from this helper only, so the calling test carries
    // on with its next line and meets the consequences there.
    QTRY_COMPARE(presentedTitle(), title);
    QAbstractButton* b = presentedButton(button);
    QVERIFY(b);
    b->click();
}

} // namespace

class TestRecoveryDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsRig> m_rig;
    // Set anew by init() for each test. Tests script its replies through it and read back what it
    // was asked.
    ScriptedPicker* m_picker = nullptr;
    // One folder for the whole run, since the tests share this object, while the rig is rebuilt
    // for each. Files written here stay for later tests.
    QTemporaryDir m_elsewhere;

    void openList() {
        openRecoverFromBackup(&m_rig->window);
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Recover from Backup"));
    }
    // A package the export makes, with its copy in Backups.
    QString exportPackage() {
        // The scripted picker answers with this folder when the export asks where to save, so it
        // must be set before the export starts.
        m_picker->saveFolder = m_elsewhere.path();
        const dataexport::ExportResult r =
            dataexport::performExportAllData(true, true, true, *m_picker);
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // string. A failure is only logged here, and tests that depend on the package check that
        // the path is not empty.
        if (!r.success) qWarning("%s", qPrintable(r.message));
        return r.path;
    }

private slots:
    void init() {
        m_rig = std::make_unique<SettingsRig>();
        m_picker = installScriptedPicker();
    }
    void cleanup() {
        // Presentations can lie on top of each other, so they are closed one at a time from the
        // top, with events processed to let each close take effect. If the same one is still there
        // after a round, the loop gives up, as it would otherwise never end.
        while (QWidget* p = presented()) {
            ui::AdaptiveDialogPresenter::closeFrom(p->findChild<QWidget*>());
            QCoreApplication::processEvents();
            if (presented() == p) break;
        }
        // Takes the scripted picker out of use before the rig is destroyed; the next init()
        // installs a new one.
        installFilePicker(nullptr);
        m_rig.reset();
    }

    void withoutBackupsNothingCanBeRestored() {
        // Removes the folder itself, not just its contents, so a Backups folder that does not
        // exist must give the same notice as one without packages.
        QVERIFY(QDir(exportBackupsFolder()).removeRecursively());
        openList();
        QCOMPARE(presented()->findChild<QLabel*>("no_backups")->text(),
                 QStringLiteral("No backups found in the Backups folder."));
        QVERIFY(!presented()->findChild<QLabel*>("no_backups")->isHidden());
        QVERIFY(!restoreButton()->isEnabled());
    }

    void listShowsPackagesWithTheirSizes() {
        // Sizes are rounded to the nearest KB: 511 bytes is just under half of 1024 and shows as 0
        // KB, while 1536 bytes is 1.5 KB and shows as 2 KB.
        writeTestFile(exportBackupsFolder() + "/small.pmbackup", QByteArray(511, 'x'));
        // The ending is matched without regard to case, so this file is listed, while other.zip is
        // not. That makes two rows.
        writeTestFile(exportBackupsFolder() + "/notes.PMBACKUP", QByteArray(1536, 'x'));
        writeTestFile(exportBackupsFolder() + "/other.zip", "x");
        {
            // Dated back a minute so the two modification times cannot tie; notes.PMBACKUP is then
            // the newer and comes first. The inner scope closes the file before the list is read.
            QFile older(exportBackupsFolder() + "/small.pmbackup");
            QVERIFY(older.open(QIODevice::ReadWrite));
            older.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                              QFileDevice::FileModificationTime);
        }
        openList();
        QCOMPARE(list()->count(), 2);
        QVERIFY(list()->item(0)->text().startsWith("notes.PMBACKUP\n"));
        QVERIFY(list()->item(0)->text().endsWith("  •  2 KB"));
        QVERIFY(list()->item(1)->text().endsWith("  •  0 KB"));
        QVERIFY(!restoreButton()->isEnabled());
        // Focus reaching the list by the keyboard chooses nothing.
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(list(), &focus);
        QVERIFY(!restoreButton()->isEnabled());
        QVERIFY(list()->item(0)->icon().isNull());
        // Choosing a row enables Restore and puts an icon on that row alone, which marks the
        // choice.
        list()->setCurrentRow(1);
        QVERIFY(restoreButton()->isEnabled());
        QVERIFY(!list()->item(1)->icon().isNull());
        QVERIFY(list()->item(0)->icon().isNull());
    }

    void aChosenFileWithAWrongNameIsRefused() {
        // Right ending, but without the penmark_export_ start that a file chosen by hand needs.
        // The refusal comes only after the Import Data question has been answered.
        const QString path = m_elsewhere.path() + "/mydata.pmbackup";
        writeTestFile(path, "x");
        m_picker->file = path;
        openList();
        presentedButton("Choose backup…")->click();
        QCOMPARE(m_picker->lastTitle, QStringLiteral("Select Backup Package"));
        QCOMPARE(m_picker->lastExtensions, QStringList{"pmbackup"});
        answer("Import Data", "Import");
        QTRY_VERIFY(SettingsRig::message());
        QCOMPARE(SettingsRig::message()->title(), QStringLiteral("Invalid Export Package"));
        QCOMPARE(SettingsRig::message()->message(),
                 QStringLiteral(
                     "Please select a valid Penmark backup file (penmark_export_*.pmbackup)."));
    }

    void aFailedRestoreKeepsTheLibraryAndTheList() {
        // This name lacks penmark_export_ too, yet a listed file is not refused for it. It gets as
        // far as being read and fails there, hence Import Failed and not Invalid Export Package.
        writeTestFile(exportBackupsFolder() + "/notes.pmbackup", "not a zip");
        openList();
        QWidget* dialog = presented();
        list()->setCurrentRow(0);
        restoreButton()->click();
        answer("Import Data", "Import");
        QTRY_VERIFY(SettingsRig::message());
        QCOMPARE(SettingsRig::message()->title(), QStringLiteral("Import Failed"));
        QCOMPARE(SettingsRig::message()->message(),
                 QString::fromUtf8(dataimport::kImportFailedListedText));
        // The same widget is still presented with the same row chosen, so the user can try again
        // or pick another backup without starting over.
        QCOMPARE(presented(), dialog);
        QCOMPARE(list()->currentRow(), 0);
        // A failed restore has to leave both stores open, since the program goes on running with
        // the library it had.
        QVERIFY(AppDatabase::instance().isOpen());
        QVERIFY(Settings::isOpen());
    }

    void answeringNoRestoresNothing() {
        exportPackage();
        openList();
        list()->setCurrentRow(0);
        restoreButton()->click();
        answer("Import Data", "Cancel");
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Recover from Backup"));
        // A restore that goes ahead leaves a pre_import_ copy of the database, as
        // aRestoreEndsInRestoreCompleted() checks. None here shows that the restore never began.
        QVERIFY(QDir(backupsFolder()).entryList({"pre_import_*"}).isEmpty());
    }

    void aRestoreEndsInRestoreCompleted() {
        // The export also puts a copy in Backups, and that copy is the row chosen below.
        QVERIFY(!exportPackage().isEmpty());
        openList();
        list()->setCurrentRow(0);
        restoreButton()->click();
        answer("Import Data", "Import");
        // "Importing..." shows while the restore runs and cannot be closed.
        QTRY_VERIFY(presented() && presented()->findChild<QWidget*>("import_progress"));
        QTest::keyClick(presented(), Qt::Key_Escape);
        QVERIFY(presented()->findChild<QWidget*>("import_progress"));
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Restore Completed"));
        QCOMPARE(presented()->findChild<QLabel*>("restore_completed")->text(),
                 QString::fromUtf8(dataimport::kRestoreCompletedText));
        QCOMPARE(QDir(backupsFolder()).entryList({"pre_import_*.db"}).size(), 1);
        // Escape does not dismiss this presentation either. The way on is OK, after which the test
        // waits until the settings and the database are both closed.
        QTest::keyClick(presented(), Qt::Key_Escape);
        QCOMPARE(presentedTitle(), QStringLiteral("Restore Completed"));

        presentedButton("OK")->click();
        QTRY_VERIFY(!Settings::isOpen());
        QVERIFY(!AppDatabase::instance().isOpen());
    }

    void theWindowKeepsTurningWhileAPackageIsUnpacked() {
        // A package large enough that unpacking it takes a while.
        const QString package = m_elsewhere.path() + "/penmark_export_large.pmbackup";
        {
            // Builds the package by hand with just two entries, the marker and one big cover. The
            // enclosing scope ends the writing before the restore opens the file.
            QuaZip zip(package);
            QVERIFY(zip.open(QuaZip::mdCreate));
            QuaZipFile marker(&zip);
            QVERIFY(marker.open(QIODevice::WriteOnly, QuaZipNewInfo(".penmark_export_marker.json")));
            marker.write(dataexport::exportMarkerJson("2026-12-26T09-05-07.123456"));
            marker.close();
            // The loop below overwrites every byte, so the buffer can start uninitialized. The
            // fixed seed gives the same bytes in each run, and the unsigned arithmetic wraps by
            // definition.
            QByteArray piece(1 << 20, Qt::Uninitialized);
            quint32 x = 2463534242u;
            for (char& c : piece) c = char(x = x * 1664525u + 1013904223u);
            QuaZipFile big(&zip);
            // Stored: writing the fixture stays quick, unpacking still reads
            // and checks every byte.
            QVERIFY(big.open(QIODevice::WriteOnly, QuaZipNewInfo("Data/covers/large.jpg"), nullptr, 0, 0));
            // 64 pieces of 1 MiB make 64 MiB, the size the restored cover is compared with at the
            // end.
            for (int i = 0; i < 64; ++i) big.write(piece);
            big.close();
            zip.close();
        }
        // Ticks seen while the package's files are being staged: none at
        // all if the unpacking held the event loop.
        int ticksWhileStaging = 0;
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, this, [&ticksWhileStaging] {
            // The staging folder's name starts with a dot, so it is found only with the Hidden
            // filter.
            if (!QDir(getAppFolder()).entryList({".import_staging_*"}, QDir::Dirs | QDir::Hidden).isEmpty())
                ++ticksWhileStaging;
        });
        ticker.start();
        // Empty until the callback runs, which keeps "not finished yet" apart from "finished and
        // failed".
        std::optional<bool> done;
        // Called directly, the restore starts without the Import Data question, so there is
        // nothing to answer here.
        restorePackage(&m_rig->window, package, false, [&done](bool ok) { done = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(done.has_value(), 30000);
        ticker.stop();
        QVERIFY(*done);
        // With a 5 ms interval, five ticks mean the event loop was reached again and again during
        // staging, not just once at its start or end.
        QVERIFY2(ticksWhileStaging >= 5, qPrintable(QString::number(ticksWhileStaging)));
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Restore Completed"));
        QCOMPARE(QFileInfo(coversFolder() + "/large.jpg").size(), qint64(64) << 20);
    }

    void restoreCompletedOutlivesTheScreenThatAsked() {
        QVERIFY(!exportPackage().isEmpty());
        auto* screen = new QWidget(&m_rig->window);
        m_rig->window.layout()->addWidget(screen);
        screen->show();
        bool done = false;
        restorePackage(screen, exportPackage(), true, [&done](bool ok) { done = ok; });
        // Deleted as soon as the call returns, while the restore still has to report. Neither the
        // callback nor the Restore Completed presentation may depend on the widget that was passed
        // in.
        delete screen;
        QTRY_VERIFY(done);
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Restore Completed"));
    }
};

QTEST_MAIN(TestRecoveryDialogs)
#include "tst_recovery_dialogs.moc"
