// The lightbox's services on a real library: the "Close Lightbox?"
// preference across a restart, and a save the database refuses.
#include "app/hub/ContentHubNotifier.h"
#include "app/lightbox/LightboxService.h"
#include "data/settings/Settings.h"
#include "HubFixture.h"
#include "TestLibrary.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::test;

class LightboxServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void confirmCloseIsRememberedAcrossARestart() {
        TestLibrary lib;
        // Forgetting drops what is held in memory and leaves the stored row alone. It stands in
        // for a restart below, and here it stops an earlier answer from hiding the missing row.
        forgetLightboxCloseConfirm();
        QVERIFY(shouldConfirmLightboxClose()); // missing: asks
        disableLightboxCloseConfirm();
        QVERIFY(!shouldConfirmLightboxClose());
        // The default passed is true, so false can only come from a stored row.
        QCOMPARE(Settings::readAsync(kConfirmCloseKey, true), false);
        forgetLightboxCloseConfirm(); // a restart
        QVERIFY(!shouldConfirmLightboxClose());
        forgetLightboxCloseConfirm();
    }

    void aRefusedSaveLeavesRowAndState() {
        HubLibrary lib;
        lib.page(kDefaultPageId, 0);
        lib.section("novels", "Novels", 0);
        lib.book("b1");
        lib.link("novels", "b1", 0);
        ContentHubNotifier hub(lib.db());
        QFuture<void> f = hub.load();
        QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 20000);
        // The book is in the database, but the lookup goes through the sections the hub has
        // loaded, so it finds nothing yet.
        QVERIFY(!loadContentForLightbox(hub, "b1")); // its section not loaded
        hub.loadSection("novels");
        const std::optional<ContentItem> shown = loadContentForLightbox(hub, "b1");
        QVERIFY(shown);
        // The trigger aborts each update of this table inside SQLite, so the save fails at the
        // write itself.
        lib.db().execute("CREATE TRIGGER refuse BEFORE UPDATE ON content_metadatas "
                         "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 saveLightboxItem(hub, shown->copyWith({.title = QString("New")})));
        QCOMPARE(lib.text("SELECT title FROM content_metadatas WHERE id = 'b1'"),
                 QStringLiteral("Title b1"));
        // The hub's copy must match the row: a title changed in memory before the failed write
        // would show up here.
        QCOMPARE(hub.findContentById("b1")->title, QStringLiteral("Title b1"));
        lib.db().execute("DROP TRIGGER refuse");
        // The same edit now passes, so the trigger alone caused the refusal.
        saveLightboxItem(hub, shown->copyWith({.title = QString("New")}));
        QCOMPARE(lib.text("SELECT title FROM content_metadatas WHERE id = 'b1'"),
                 QStringLiteral("New"));
    }
};

QTEST_MAIN(LightboxServiceTest)
#include "tst_lightbox_service.moc"
