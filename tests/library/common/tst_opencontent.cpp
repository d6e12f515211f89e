// Opening an item from a screen: the lightbox gets it with its neighbours,
// and an item the hub no longer has is reported.
#include "HubFixture.h"
#include "library/common/OpenContent.h"
#include "app/notices/Notices.h"
#include "data/settings/Settings.h"

#include <QWidget>
#include <QtTest>

using namespace penmark;
using namespace penmark::test;

namespace {
// Notes notices as "title: message" and turns down any question put to the presenter.
struct Notices : NoticePresenter {
    QStringList seen;
    void notice(QWidget*, const QString& message, const QString& title, NoticeKind) override {
        seen << title + ": " + message;
    }
    void confirm(QWidget*, const QString&, const QString&, const QString&, std::function<void(bool)> answered) override {
        answered(false);
    }
};
} // namespace

class OpenContentTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithNeighboursOrReportsTheMissingItem() {
        HubLibrary lib;
        lib.section("s", "Poems");
        for (const char* id : {"a", "b", "c"}) {
            lib.book(id);
            // The three links share position 0, so positions do not decide the order a, b, c that
            // the neighbour checks rely on.
            lib.link("s", id, 0);
        }
        ContentHubNotifier hub(lib.db());
        auto f = hub.load(true);
        QTRY_VERIFY(f.isFinished());
        hub.loadSection("s");
        // Read with no wait after loadSection, so the section's items must be in the state when
        // that call returns.
        const QList<ContentItem> list = sectionItems(hub.state(), "s");
        Notices notices;
        setNoticePresenter(&notices);
        QWidget screen;
        screen.show();

        QList<LightboxView> opened;
        const auto open = [&](const LightboxView& v) { opened << v; };
        ContentMetadata row;
        // Only the id is filled in. The item handed to the opener and its neighbours are found
        // from it: "b" has "a" before it and "c" after it.
        row.id = "b";
        openContent(&screen, hub, open, list, std::nullopt, row);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].item.id, QString("b"));
        QCOMPARE(opened[0].previous->id, QString("a"));
        QCOMPARE(opened[0].next->id, QString("c"));

        // No book has this id. The opener is not called, so the count stays at 1, and one error
        // notice is shown instead.
        row.id = "gone";
        openContent(&screen, hub, open, list, std::nullopt, row);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(notices.seen, QStringList({"Error: This content could not be loaded."}));

        screen.hide();
        // This time "a" is passed as a whole item and the hub does have it, yet nothing opens from
        // a hidden screen.
        openContent(&screen, hub, open, list, list.first());
        QCOMPARE(opened.size(), 1);
        // The presenter is a local of this function, so the pointer to it is cleared before it
        // goes out of scope.
        setNoticePresenter(nullptr);
    }
};

QTEST_MAIN(OpenContentTest)
#include "tst_opencontent.moc"
