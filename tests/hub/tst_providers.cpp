// The hub's holders in the state container.
#include "HubFixture.h"
#include "app/hub/HubProviders.h"
#include "app/state/Providers.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::state;
using namespace penmark::test;

// The container is tested without widgets, so a guiless main is enough and the event loop turns
// only where a test waits.
class ProvidersTest : public QObject {
    Q_OBJECT
private slots:
    // The books are linked to no section, so all 150 must be counted under the first section the
    // hub orders.
    void firstReadQueuesTheFirstLoad() {
        HubLibrary lib;
        lib.db().transaction([&] {
            for (int i = 0; i < 150; ++i) lib.book(QStringLiteral("b%1").arg(i), QStringLiteral("/lib/Novels/%1.docx").arg(i));
        });
        Container c({overrideDatabase(lib.db())});
        QList<LoadProgress> progress;
        // Connected before the hub is first read, because that read queues the load and progress
        // sent earlier would be missed.
        connect(&c.read(libraryLoadProgressProvider), &HolderBase::changed, this,
                [&] { progress << c.value(libraryLoadProgressProvider); });
        ContentHubNotifier& hub = c.read(contentHubProvider);
        // Still unloaded here: read() only queues the load, which runs once the wait below turns
        // the event loop.
        QVERIFY(!hub.state().isLoaded);
        QTRY_VERIFY(hub.state().isLoaded);
        QCOMPARE(hub.state().sectionBookCounts.value(hub.state().orderedSections.first()), qint64(150));
        // Progress of a load of 100 or more, then none.
        QCOMPARE(progress, QList<LoadProgress>({std::pair<qint64, qint64>(150, 150), std::nullopt}));
        // Addresses are compared: a second read must give the same notifier, not a fresh one.
        QCOMPARE(&c.read(contentHubProvider), &hub);
    }

    void editContentMustBeBound() {
        HubLibrary lib;
        Container c({overrideDatabase(lib.db())});
        QVERIFY_THROWS_EXCEPTION(StateError, c.read(editContentProvider));
        try {
            c.read(editContentProvider);
        } catch (const StateError& e) {
            QCOMPARE(e.message(), QString("Provide an override for editContentProvider"));
        }
        // The generic lambda takes whatever arguments the service is called with; it is only bound
        // here, not run.
        Container bound({overrideDatabase(lib.db()), overrideEditContent([](auto&&...) { return QFuture<void>(); })});
        QVERIFY(bound.read(editContentProvider).service());
    }
};

QTEST_GUILESS_MAIN(ProvidersTest)
#include "tst_providers.moc"
