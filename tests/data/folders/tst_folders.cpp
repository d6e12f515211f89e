/*
 * Checks where the data folders lie and how files of the flat layout move into Data. Each test
 * starts with an empty temporary data root, plants small files in the old and new places, runs
 * migrateLegacyData() and compares both sides afterwards. The result is true when nothing had to
 * stay behind and false when a file could not be moved. File contents are short markers such as
 * old and new, so a test can tell which copy survived.
 */
#include "support/TestSupport.h"
#include "Unprivileged.h"

#include "data/folders/DataFolders.h"
#include "data/log/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <memory>

using namespace penmark;

namespace {

// A file that cannot be opened looks the same as an empty one, so the tests compare with contents
// that are not empty.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The iterator promises no order, hence the sort. QDir::System is needed for links whose target is
// gone, which Qt otherwise leaves out of a listing.
QStringList filesUnder(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

class TestFolders : public QObject {
    Q_OBJECT

private slots:
    // The logger is closed first, so it holds no file in the folder about to be replaced. The app
    // folder is asked for last, because it depends on the data root now in force.
    void init() {
        closeLogger();
        m_root = std::make_unique<TempDataRoot>();
        m_app = getAppFolder();
    }
    // Closing the logger before the root goes lets the temporary folder be removed without an open
    // log file in it.
    void cleanup() {
        closeLogger();
        m_root.reset();
    }

    void foldersComeFromTheDataRoot() {
        QCOMPARE(m_app, m_root->localAppData() + "/Quirewood/Penmark");
        ensureDataFolders();
        for (const char* sub : {"Data", "Settings", "Logs", "Cache", "Backups"})
            QVERIFY2(QFileInfo(m_app + '/' + sub).isDir(), sub);
        QCOMPARE(databaseFilePath(), m_app + "/Data/penmark.db");
        // The backups folder in use lies inside Data and is not the Backups folder made beside it.
        QCOMPARE(backupsFolder(), m_app + "/Data/backups");
    }

    void freshFolderNeedsNothing() {
        // With nothing to move the answer is still true. Data and Settings are created on the way,
        // but Logs is not.
        QVERIFY(migrateLegacyData(m_app));
        QVERIFY(QFileInfo(m_app + "/Data").isDir());
        QVERIFY(QFileInfo(m_app + "/Settings").isDir());
        QVERIFY(!QFileInfo::exists(logsFolder()));
    }

    void flatLayoutMovesIntoData() {
        writeTestFile(m_app + "/penmark.db", "db");
        // The -wal file can hold commits that are not yet in the main file, so it has to move
        // together with its database.
        writeTestFile(m_app + "/penmark.db-wal", "wal");
        writeTestFile(m_app + "/covers/a.jpg", "a");
        writeTestFile(m_app + "/covers/set/deep/b.jpg", "b");
        writeTestFile(m_app + "/bundles/x.bin", "x");

        QVERIFY(migrateLegacyData(m_app));

        QCOMPARE(contentOf(m_app + "/Data/penmark.db"), QByteArray("db"));
        QCOMPARE(contentOf(m_app + "/Data/penmark.db-wal"), QByteArray("wal"));
        QCOMPARE(filesUnder(m_app + "/Data/covers"), QStringList({"a.jpg", "set/deep/b.jpg"}));
        QCOMPARE(contentOf(m_app + "/Data/bundles/x.bin"), QByteArray("x"));
        for (const char* gone : {"penmark.db", "penmark.db-wal", "covers", "bundles"})
            QVERIFY2(!QFileInfo::exists(m_app + '/' + gone), gone);
    }

    void oldDatabaseBesideNewIsSetAsideNotDeleted() {
        writeTestFile(m_app + "/penmark.db", "old");
        writeTestFile(m_app + "/Data/penmark.db", "new");
        QVERIFY(migrateLegacyData(m_app));
        QCOMPARE(contentOf(m_app + "/Data/penmark.db"), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(m_app + "/penmark.db"));
        const QStringList aside = QDir(m_app).entryList({"penmark.legacy-*.db"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(contentOf(m_app + '/' + aside.first()), QByteArray("old"));
    }

    void mergeKeepsWhatCannotMove() {
        writeTestFile(m_app + "/Data/covers/same.jpg", "same");
        writeTestFile(m_app + "/Data/covers/differs.jpg", "new");
        writeTestFile(m_app + "/covers/same.jpg", "same");
        writeTestFile(m_app + "/covers/differs.jpg", "old");
        writeTestFile(m_app + "/covers/moves.jpg", "m");
        writeTestFile(m_app + "/covers/sub/also.jpg", "s");
        // The link points to a file that does move, so it dangles afterwards. It must be left in
        // place and still be listed.
        QVERIFY(QFile::link(m_app + "/covers/moves.jpg", m_app + "/covers/link.jpg"));

        QVERIFY(!migrateLegacyData(m_app));

        // Equal files: the one in Data stays, the old one goes. A different
        // file and the link stay in the old folder, which therefore stays.
        QCOMPARE(filesUnder(m_app + "/covers"), QStringList({"differs.jpg", "link.jpg"}));
        QCOMPARE(contentOf(m_app + "/covers/differs.jpg"), QByteArray("old"));
        QCOMPARE(contentOf(m_app + "/Data/covers/differs.jpg"), QByteArray("new"));
        QCOMPARE(filesUnder(m_app + "/Data/covers"),
                 QStringList({"differs.jpg", "moves.jpg", "same.jpg", "sub/also.jpg"}));
        // A subfolder emptied by the merge is removed, even though its parent has to stay.
        QVERIFY(!QFileInfo::exists(m_app + "/covers/sub"));
    }

    void unmovableFileStaysWithItsFolder() {
        writeTestFile(m_app + "/covers/a.jpg", "a");
        writeTestFile(m_app + "/covers/b.jpg", "b");
        writeTestFile(m_app + "/Data/covers/other.jpg", "o");
        const QString target = m_app + "/Data/covers";
        // Without write permission on the target, files can be neither created in it nor renamed
        // into it.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        bool done = true;
        {
            const PermissionsBind bind;
            // The test means something only if permission bits bind this process, which they do
            // not for root, so this is checked before the migration runs.
            QVERIFY(bind.holds());
            QVERIFY(!QFile(target + "/probe").open(QIODevice::WriteOnly)); // the folder refuses writes
            done = migrateLegacyData(m_app);
        }
        // Write permission is given back before the checks, since a failing check leaves the
        // function and the folder could then not be cleaned up.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!done);
        QCOMPARE(filesUnder(m_app + "/covers"), QStringList({"a.jpg", "b.jpg"}));
        QCOMPARE(filesUnder(target), QStringList({"other.jpg"}));
        // Nothing is left half-copied.
        QVERIFY(QDir(target).entryList({"*.migrating"}, QDir::Files).isEmpty());
    }

private:
    std::unique_ptr<TempDataRoot> m_root;
    QString m_app;
};

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
