// The hub's holders in the state container.
#include "HubFixture.h"
#include "app/hub/HubProviders.h"
#include "app/state/Providers.h"
#include "data/backup/BackupFiles.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::state;
using namespace penmark::test;

class ProvidersTest : public QObject {
    Q_OBJECT
private slots:
    void firstReadQueuesTheFirstLoad() {
        HubLibrary lib;
        lib.db().transaction([&] {
            // No book is linked to a section, so all 150 land in Ungrouped, which is then the
            // first section in the order.
            for (int i = 0; i < 150; ++i) lib.book(QStringLiteral("b%1").arg(i), QStringLiteral("/lib/Novels/%1.docx").arg(i));
        });
        Container c({overrideDatabase(lib.db())});
        QList<LoadProgress> progress;
        // Connected before the hub is read, because that read queues the load and a later
        // connection could miss its progress.
        connect(&c.read(libraryLoadProgressProvider), &HolderBase::changed, this,
                [&] { progress << c.value(libraryLoadProgressProvider); });
        ContentHubNotifier& hub = c.read(contentHubProvider);
        QVERIFY(!hub.state().isLoaded);
        QTRY_VERIFY(hub.state().isLoaded);
        QCOMPARE(hub.state().sectionBookCounts.value(hub.state().orderedSections.first()), qint64(150));
        // Progress of a load of 100 or more, then none.
        QCOMPARE(progress, QList<LoadProgress>({std::pair<qint64, qint64>(150, 150), std::nullopt}));
        // A second read returns the same object; it does not build another hub or start another
        // load.
        QCOMPARE(&c.read(contentHubProvider), &hub);
    }

    void aLoadIsFollowedByADueBackup() {
        // The temporary data root comes first, so that the database, the settings and the backups
        // are all created under it. The inner block destroys the container before the settings and
        // the database it uses are closed.
        TempDataRoot root;
        AppDatabase& db = AppDatabase::initialize();
        Settings::init(&db);
        db.execute("INSERT INTO content_metadatas (id, title) VALUES ('b1', 'Kept safe')");
        {
            Container c({overrideDatabase(db)});
            QTRY_VERIFY(c.read(contentHubProvider).state().isLoaded);
            QVERIFY(backup::listBackups().isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(!backup::listBackups().isEmpty(), 6000);
            QVERIFY(backup::listBackups().first().fileName().startsWith("backup_"));
        }
        Settings::close();
        AppDatabase::resetInstance();
        closeLogger();
    }

    void editContentMustBeBound() {
        HubLibrary lib;
        Container c({overrideDatabase(lib.db())});
        QVERIFY_THROWS_EXCEPTION(StateError, c.read(editContentProvider));
        // The macro above checks the type alone, so a second read is needed to get at the message.
        try {
            c.read(editContentProvider);
        } catch (const StateError& e) {
            QCOMPARE(e.message(), QString("Provide an override for editContentProvider"));
        }
        // The variadic lambda fits whatever parameters the service has; it is bound here but not
        // called.
        Container bound({overrideDatabase(lib.db()), overrideEditContent([](auto&&...) { return QFuture<void>(); })});
        QVERIFY(bound.read(editContentProvider).service());
    }
};

QTEST_GUILESS_MAIN(ProvidersTest)
#include "tst_providers.moc"
