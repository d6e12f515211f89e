/*
 * Runs the update check end to end against a local HTTP server: a manifest is planted there, a
 * check is started from the settings screen or a start-up host, and the resulting dialog, snack
 * bar or silence is compared. Each test gets a fresh rig and server from init, and screenRunning
 * swaps in a notifier whose client asks that server and claims a chosen version. The later tests
 * skip the check and open the notice directly with a hand-made manifest. A recording desktop
 * opener stands in for the real one, so a download can be followed to its end without starting
 * anything.
 */
#include "support/Presented.h"
#include "support/SettingsRig.h"
#include "support/SnackBarRecorder.h"

#include "app/update/UpdateService.h"
#include "editing/settings/SettingsScreen.h"
#include "import/update/UpdateCheckerHost.h"
#include "import/update/UpdateDialog.h"
#include "platform/Desktop.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include "LocalHttpServer.h"

#include <QtTest>

using namespace penmark;
using namespace penmark::update;

namespace {

using LocalServer = test::LocalHttpServer;

QByteArray manifest(const QString& version, const QString& exeUrl, const QString& notes = {}) {
    QJsonObject o{
        {"version", version}, {"exe_url", exeUrl}, {"release_date", "2026-01-02T03:04:05Z"}};
    // Empty notes leave the key out altogether, so the client sees a manifest without notes rather
    // than one with blank notes.
    if (!notes.isEmpty()) o.insert("release_notes", notes);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

class TestUpdateNotice : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsRig> m_rig;
    // Declared after the rig, so plain member destruction would end the server first; cleanup
    // resets both by hand in the other order.
    std::unique_ptr<LocalServer> m_server;

    // Rebuilds the rig's container with the override, then shows a new settings screen over it.
    // The factory copies the version, so it does not depend on how long the caller's argument
    // lives, but it reads m_server when it runs, so the server must exist by then.
    editing::SettingsScreen* screenRunning(const QString& version) {
        m_rig->restart({state::overrideWith<UpdateNotifier>(
            updateProvider, [this, version](state::Container&) {
                auto client = std::make_unique<UpdateClient>(m_server->endpoint());
                client->setCurrentVersion(version);
                return std::make_unique<UpdateNotifier>(std::move(client));
            })});
        return m_rig->show(new editing::SettingsScreen(*m_rig->c));
    }

private slots:
    void init() {
        m_rig = std::make_unique<SettingsRig>();
        m_server = std::make_unique<LocalServer>();
        // Calls to open something are noted in a list instead of reaching the desktop; the
        // download test reads that list.
        platform::installDesktopOpener(std::make_unique<platform::RecordingDesktopOpener>());
    }
    void cleanup() {
        // Several tests end with the notice still open. It is dismissed and waited for here,
        // before the window it was shown over is destroyed.
        if (QAbstractButton* later = presentedButton("Later")) later->click();
        QTRY_VERIFY(!presented());
        platform::installDesktopOpener(nullptr);
        m_rig.reset();
        m_server.reset();
    }

    void checkFromSettingsTellsTheOutcome_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("message"); // empty: the notice opens
        // A 404 has a wording of its own, while other failures such as 500 name the HTTP code.
        QTest::newRow("nothing published") << 404 << ""
                                           << "1.0.0"
                                           << "Update check failed: No updates published yet";
        QTest::newRow("server error") << 500 << ""
                                      << "1.0.0"
                                      << "Update check failed: Failed to fetch updates (HTTP 500)";
        QTest::newRow("same version") << 200 << "1.2.3"
                                      << "1.2.3"
                                      << "You are running the latest version!";
        QTest::newRow("newer") << 200 << "9.9.9"
                               << "1.2.3"
                               << "";
        // The build part counts in the comparison: 1.2.3+1 is offered to a program running 1.2.3,
        // although the three main numbers are equal.
        QTest::newRow("added build part") << 200 << "1.2.3+1"
                                          << "1.2.3"
                                          << "";
    }
    void checkFromSettingsTellsTheOutcome() {
        QFETCH(int, status);
        QFETCH(QString, remote);
        QFETCH(QString, running);
        QFETCH(QString, message);
        // The answer has to be in place before the click below sends the request. A status other
        // than 200 gets the body "x", which is no manifest, so the message must come from the
        // status.
        m_server->answers.insert(
            kManifestPath,
            {status, status == 200 ? manifest(remote, m_server->url("/Penmark-Setup.exe")) : "x"});
        // Made before the click so that no message is missed.
        SnackBarRecorder messages;
        editing::SettingsScreen* s = screenRunning(running);
        s->findChild<QPushButton*>("check_for_updates")->click();
        if (!message.isEmpty()) {
            QTRY_COMPARE(messages.texts(), QStringList{message});
            // Good news stays for 3 seconds, a failure for 4.
            QCOMPARE(messages.shown.first().durationMs, status == 200 ? 3000 : 4000);
            QVERIFY(!presented());
            return;
        }
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Update Available"));
        QCOMPARE(presented()->findChild<QLabel*>("update_headline")->text(),
                 "Version " + remote + " is now available!");
        QVERIFY(presentedButton("Download Update"));
        // The notice replaces the message: a found update must not show both.
        QVERIFY(messages.texts().isEmpty());
    }

    void startUpAnnouncesANewVersionOncePerRun() {
        m_server->answers.insert(kManifestPath,
                                 {200, manifest("9.9.9", m_server->url("/Penmark-Setup.exe"))});
        screenRunning("1.0.0");
        auto* host = new import::UpdateCheckerHost(*m_rig->c, &m_rig->window, 0);
        // Attached before control returns to the event loop, so a result delivered from there is
        // caught.
        QSignalSpy checked(host, &import::UpdateCheckerHost::checked);
        QVERIFY(checked.wait(5000));
        // Compared without a retry: the notice must already be open once the checked signal has
        // been handled.
        QCOMPARE(presentedTitle(), QStringLiteral("Update Available"));
        QCOMPARE(host->announcedVersion(), QStringLiteral("9.9.9"));
        presentedButton("Later")->click();
        QTRY_VERIFY(!presented());

        // A second host of the same run skips the check made minutes ago;
        // the settings' check always asks and offers it again.
        auto* again = new import::UpdateCheckerHost(*m_rig->c, &m_rig->window, 0);
        // The second host shares the rig's container and so the same notifier, which is what lets
        // it know of the earlier check. It still has to emit checked when it skips the request.
        QSignalSpy againChecked(again, &import::UpdateCheckerHost::checked);
        QVERIFY(againChecked.wait(5000));
        m_rig->screen->findChild<QPushButton*>("check_for_updates")->click();
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Update Available"));
    }

    // No manifest is planted here, so there is nothing to announce. The check must still finish
    // with its signal, but leave no dialog, snack bar or message box.
    void startUpShowsNoFailure() {
        SnackBarRecorder messages;
        screenRunning("1.0.0");
        auto* host = new import::UpdateCheckerHost(*m_rig->c, &m_rig->window, 0);
        QSignalSpy checked(host, &import::UpdateCheckerHost::checked);
        QVERIFY(checked.wait(5000));
        QVERIFY(!presented());
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(!SettingsRig::message());
    }

    void noticeShowsNotesOrTheDefaultSentence() {
        UpdateManifest m;
        m.version = "9.9.9";
        const import::UpdateNoticeTexts plain = import::updateNoticeTexts(m, std::nullopt, false);
        QCOMPARE(plain.body,
                 QStringLiteral("A new version is available with improvements and bug fixes."));
        QCOMPARE(plain.hint,
                 QStringLiteral("Click \"Download Update\" to get the latest version."));
        // Notes that are present but empty are not the same as no notes: the result must hold a
        // value, whose text is empty.
        const import::UpdateNoticeTexts store = import::updateNoticeTexts(m, QString(), true);
        QCOMPARE(store.notes, std::optional<QString>(QString()));
        QCOMPARE(store.actionLabel, QStringLiteral("Open Store"));

        UpdateClient client(m_server->endpoint());
        import::showUpdateNotice(&m_rig->window, client, m, QStringLiteral("line one\nline two"),
                                 false);
        QTRY_COMPARE(presentedTitle(), QStringLiteral("Update Available"));
        QCOMPARE(presented()->findChild<QPlainTextEdit*>("update_notes")->toPlainText(),
                 QStringLiteral("line one\nline two"));
    }

    void aRefusedInstallerIsShown_data() {
        QTest::addColumn<QString>("exeUrl");
        QTest::newRow("foreign host") << "https://elsewhere.example/Penmark-Setup.exe";
        // Differs from the client's endpoint in its port, which is enough for a refusal.
        QTest::newRow("plain http to another port") << "http://127.0.0.1:1/Penmark-Setup.exe";
    }
    void aRefusedInstallerIsShown() {
        QFETCH(QString, exeUrl);
        UpdateManifest m;
        m.version = "9.9.9";
        m.exeUrl = exeUrl;
        UpdateClient client(m_server->endpoint());
        import::showUpdateNotice(&m_rig->window, client, m, std::nullopt, false);
        QTRY_VERIFY(presentedButton("Download Update"));
        // The address is refused at the click, not when the notice opens: the button is offered
        // first.
        presentedButton("Download Update")->click();
        QTRY_VERIFY(SettingsRig::message());
        QCOMPARE(SettingsRig::message()->title(), QStringLiteral("Update Failed"));
        // Some reason must be given; its wording is left open.
        QVERIFY(!SettingsRig::message()->message().isEmpty());
    }

    void aDownloadedInstallerNeverRunsHere() {
        m_server->answers.insert("/Penmark-Setup.exe", {200, "MZ not really"});
        UpdateManifest m;
        m.version = "9.9.9";
        // The same server as the client's endpoint, so this address passes the check that the
        // refused ones fail.
        m.exeUrl = m_server->url("/Penmark-Setup.exe");
        UpdateClient client(m_server->endpoint());
        // The cast holds because init installed exactly this type; it must change if init does.
        auto* opener = static_cast<platform::RecordingDesktopOpener*>(&platform::desktopOpener());
        import::showUpdateNotice(&m_rig->window, client, m, std::nullopt, false);
        QTRY_VERIFY(presentedButton("Download Update"));
        presentedButton("Download Update")->click();
        // Under Linux its folder is shown and nothing starts.
        QTRY_COMPARE(opener->calls.size(), 1);
        QVERIFY(opener->calls.first().startsWith("open "));
        QVERIFY(opener->calls.first().contains("penmark_update_"));
        // The download counts as done, so no failure message may follow.
        QVERIFY(!SettingsRig::message());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included by hand below.
QTEST_MAIN(TestUpdateNotice)
#include "tst_update_notice.moc"
