/*
 * Runs version comparison, manifest parsing, update checks and installer downloads, with a small
 * HTTP server on this machine in place of the real update service. A test registers answers by
 * path, builds an UpdateClient on the server's endpoint and lets the event loop run until the
 * callback has delivered a result. The requests that the server recorded then show what was asked
 * and how often. The data root, the logger and the desktop opener are set up afresh before each
 * test and put back after it.
 */
#include "support/TestSupport.h"

#include "app/update/UpdateService.h"
#include "data/log/Log.h"
#include "platform/Desktop.h"
#include "platform/Installer.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include "LocalHttpServer.h"

#include <QScopeGuard>
#include <QtTest>

// Lets a test data column carry an Answer inside a QVariant, as installerDownloads() needs. The
// macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(penmark::test::LocalHttpServer::Answer)

using namespace penmark;
using namespace penmark::update;

namespace {

using LocalServer = test::LocalHttpServer;

// Without notes the member is left out altogether, so the manifest looks like one that never had
// it, not like one with an empty address.
QByteArray manifest(const QString& version, const QString& exeUrl, const QString& notes = {}) {
    QJsonObject o{{"version", version}, {"exe_url", exeUrl}, {"release_date", "2026-01-02T03:04:05Z"}};
    if (!notes.isEmpty()) o.insert("release_notes", notes);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Turns the callback into a return value by running the event loop until the result is there, for
// at most 5 seconds.
UpdateCheckResult check(UpdateClient& client) {
    std::optional<UpdateCheckResult> got;
    client.checkUpdateManifest([&got](UpdateCheckResult r) { got = std::move(r); });
    // On a timeout the QTRY macro leaves its function with a plain return, which would not compile
    // in a function that returns a result. The lambda takes that return; the failure is recorded
    // and the caller gets a default result.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(got.has_value(), 5000); }();
    return got.value_or(UpdateCheckResult{});
}

} // namespace

class TestUpdate : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataRoot> m_root;

private slots:
    void init() {
        // Closed before the root changes, so that the next log is opened under the new one.
        closeLogger();
        m_root = std::make_unique<TempDataRoot>();
        // Notes each request to open something in a list, so that tests can check it without a
        // window appearing on the desktop.
        platform::installDesktopOpener(std::make_unique<platform::RecordingDesktopOpener>());
    }
    void cleanup() {
        platform::installDesktopOpener(nullptr);
        closeLogger();
        // The root goes last, because the log file lies under it and must be closed first.
        m_root.reset();
    }

    // "order" is the expected result of comparing a with b: 1 when a is the higher version, -1
    // when it is the lower one, 0 when they are equal.
    void versionsCompare_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << "1.2.0" << "1.2.0" << 0;
        QTest::newRow("patch") << "1.2.1" << "1.2.0" << 1;
        // Compared as numbers, 10 is above 9; compared as text, "1.10" would come before "1.9".
        QTest::newRow("numbers, not text") << "1.10.0" << "1.9.9" << 1;
        QTest::newRow("pre-release below release") << "1.2.0-beta" << "1.2.0" << -1;
        // Unlike in Semantic Versioning, the build part counts for the order: 1.2.3+1 is above
        // 1.2.3. The "build part" row of the service check relies on this to offer an update.
        QTest::newRow("build above none") << "1.2.3+1" << "1.2.3" << 1;
        QTest::newRow("pre-release numbers") << "1.2.3-beta.2" << "1.2.3-beta.1" << 1;
        // A numeric identifier ranks below a textual one whatever its value, so 2 is below
        // "alpha".
        QTest::newRow("number below text") << "1.2.3-2" << "1.2.3-alpha" << -1;
        QTest::newRow("shorter list below") << "1.2.3-alpha" << "1.2.3-alpha.1" << -1;
        // "B" has code 66 and "a" has code 97, so "Beta" comes first. A comparison that ignores
        // case would turn this round.
        QTest::newRow("texts by codes") << "1.2.3-Beta" << "1.2.3-alpha" << -1;
        QTest::newRow("leading zeros") << "01.002.3" << "1.2.3" << 0;
    }
    // Both directions are compared, so an order that holds only one way round is noticed. The
    // results must be exactly -1, 0 or 1, not just have the right sign.
    void versionsCompare() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(compareVersions(parseVersion(a), parseVersion(b)), order);
        QCOMPARE(compareVersions(parseVersion(b), parseVersion(a)), -order);
    }

    // The texts cover a wrong number of parts, an empty pre-release, an empty identifier between
    // two dots, a leading space that must not be trimmed, and a character outside the identifier
    // set. The last one, about 1e20, is beyond even an unsigned 64-bit number (about 1.8e19) and
    // must fail rather than wrap.
    void badVersionsFail_data() {
        QTest::addColumn<QString>("text");
        for (const char* t : {"x", "1.2", "1.2.3.4", "1.2.3-", "1.2.3+a..b", " 1.2.3", "1.2.3-beta_1",
                              "99999999999999999999.0.0"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void badVersionsFail() {
        QFETCH(QString, text);
        try {
            parseVersion(text);
            QFAIL("parsed");
        } catch (const VersionFormatError& e) {
            // The wording matters because an update check passes it on to the user, as the
            // "two-part version" row below shows.
            QCOMPARE(e.message(), "Could not parse \"" + text + "\".");
        }
        // make() checks its numbers itself, without going through the parser.
        QVERIFY_THROWS_EXCEPTION(PenmarkError, Version::make(-1, 0, 0));
    }

    void manifestMembers() {
        const UpdateManifest m = UpdateManifest::fromJson(QJsonDocument::fromJson(manifest("9.9.9", "https://h/x.exe", "https://h/n.txt")).object());
        QCOMPARE(m.version, QStringLiteral("9.9.9"));
        QCOMPARE(m.releaseNotes, std::optional<QString>("https://h/n.txt"));
        QVERIFY(m.releaseDate.isValid());
        // The round trip also shows that toJson() gives a valid object, so the failures below come
        // only from the member that is changed.
        QCOMPARE(UpdateManifest::fromJson(m.toJson()), m);
        // These three are required. The notes are not in the list because a manifest may come
        // without them.
        for (const char* missing : {"version", "exe_url", "release_date"}) {
            QJsonObject o = m.toJson();
            o.remove(missing);
            QVERIFY_THROWS_EXCEPTION(PenmarkError, UpdateManifest::fromJson(o));
        }
        QJsonObject wrongType = m.toJson();
        // A number is not converted to text: the version has to be a JSON string.
        wrongType.insert("version", 9);
        QVERIFY_THROWS_EXCEPTION(PenmarkError, UpdateManifest::fromJson(wrongType));
    }

    // An empty settingsMessage belongs to the rows that offer an update, where the outcome carries
    // an offer instead of a message. Several rows use "x" as exe_url: the check itself does not
    // judge the link, only a download does.
    void checkAgainstALocalService_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("settingsMessage");
        const QByteArray newer = manifest("9.9.9", "http://127.0.0.1/x.exe");
        QTest::newRow("404") << 404 << QByteArray() << "1.0.0" << false << "Update check failed: No updates published yet";
        QTest::newRow("500") << 500 << QByteArray() << "1.0.0" << false
                             << "Update check failed: Failed to fetch updates (HTTP 500)";
        QTest::newRow("same version") << 200 << manifest("1.0.0", "x") << "1.0.0" << false
                                      << "You are running the latest version!";
        QTest::newRow("newer") << 200 << newer << "1.0.0" << true << QString();
        QTest::newRow("build part") << 200 << manifest("1.2.3+1", "x") << "1.2.3" << true << QString();
        QTest::newRow("no exe_url") << 200 << QByteArray(R"({"version":"9.9.9","release_date":"2026-01-02T03:04:05Z"})")
                                    << "1.0.0" << false << "Update check failed: The update manifest's \"exe_url\" is missing";
        QTest::newRow("two-part version") << 200 << manifest("1.2", "x") << "1.0.0" << false
                                          << "Update check failed: Could not parse \"1.2\".";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "1.0.0" << false
                                  << "Update check failed: The update manifest is not a JSON object";
    }
    void checkAgainstALocalService() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, current);
        QFETCH(bool, available);
        QFETCH(QString, settingsMessage);
        // A new server for each row, so that the first recorded request is the one made by this
        // check.
        LocalServer server;
        server.answers.insert("/updates/latest.json", {status, body});
        UpdateClient client(server.endpoint());
        client.setCurrentVersion(current);
        const UpdateCheckResult r = check(client);
        QCOMPARE(r.updateAvailable, available);
        QCOMPARE(r.currentVersion, current);
        const SettingsUpdateOutcome outcome = settingsUpdateOutcome(r);
        QCOMPARE(outcome.message, settingsMessage);
        if (available) {
            QVERIFY(outcome.offer);
            QCOMPARE(updateAvailableHeadline(*outcome.offer), "Version " + outcome.offer->version + " is now available!");
        } else {
            // A failure stays on screen for 4 seconds, the "latest version" message for 3.
            QCOMPARE(outcome.messageMs, settingsMessage.startsWith("Update check failed") ? 4000 : 3000);
        }
        // Asked afresh: the cache-busting query and headers.
        QVERIFY(server.rawRequests.value(0).contains("GET /updates/latest.json?t="));
        // Header names may come in any case, so the request is lowered before the search.
        QVERIFY(server.rawRequests.value(0).toLower().contains("pragma: no-cache"));
    }

    void tooLargeAndTooSlowAnswersFail() {
        LocalServer server;
        UpdateEndpoint e = server.endpoint();
        e.manifestCap = 100;
        // 1000 spaces against a cap of 100 bytes. They are not valid JSON either, so the message
        // checked below proves that the size was what stopped the answer.
        server.answers.insert("/updates/latest.json", {200, QByteArray(1000, ' ')});
        UpdateClient client(e);
        QVERIFY(check(client).error.value_or("").contains("larger than 100 bytes"));

        // A service that never answers.
        QTcpServer silent;
        // The client can connect, but nothing ever replies, so only its own time limit ends the
        // wait. At 300 ms that comes well before check() gives up after 5 seconds.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        UpdateEndpoint s = e;
        s.base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
        s.timeLimitMs = 300;
        UpdateClient slow(s);
        QVERIFY(check(slow).error.value_or("").contains("did not answer"));
    }

    // A link must agree with the service in scheme, host and port and carry no user info. The
    // look-alike row begins with the complete real address, so comparing the start of the text
    // would let it through; the host has to be compared as a whole.
    void onlyTheUpdateServiceIsAsked_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https, same host") << "https://updates.quirewood.com/files/x.exe" << true;
        QTest::newRow("plain http") << "http://updates.quirewood.com/files/x.exe" << false;
        QTest::newRow("foreign host") << "https://evil.example/x.exe" << false;
        QTest::newRow("look-alike host") << "https://updates.quirewood.com.evil.example/x.exe" << false;
        QTest::newRow("other port") << "https://updates.quirewood.com:8443/x.exe" << false;
        QTest::newRow("user info") << "https://a:b@updates.quirewood.com/x.exe" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
    }
    void onlyTheUpdateServiceIsAsked() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        UpdateEndpoint e;
        e.base = QUrl("https://updates.quirewood.com");
        QCOMPARE(isAllowedUpdateUrl(QUrl(url), e), allowed);
        // Plain http is never taken for a service that is not on this machine.
        e.allowPlainHttp = true;
        QVERIFY(!isAllowedUpdateUrl(QUrl("http://updates.quirewood.com/x"), e));
    }

    void installerIsSavedAndNothingRuns() {
        LocalServer server;
        server.answers.insert("/files/setup.exe", {200, "MZ installer bytes", "application/octet-stream"});
        server.answers.insert("/files/gone.exe", {404, "no"});
        UpdateClient client(server.endpoint());

        std::optional<InstallerOutcome> got;
        downloadAndLaunchInstaller(client, server.url("/files/setup.exe"), [&got](InstallerOutcome o) { got = o; });
        QTRY_VERIFY(got.has_value());
        QVERIFY2(got->error.isEmpty(), qPrintable(got->error));
        // The saved name is fixed and does not follow the link, which ends in setup.exe.
        QCOMPARE(QFileInfo(got->path).fileName(), QStringLiteral("Penmark-Setup.exe"));
        QVERIFY(QFileInfo(got->path).absolutePath().section('/', -1).startsWith("penmark_update_"));
        QFile f(got->path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("MZ installer bytes"));
        // Installers are not started here, so the flow ends by opening the folder: launched stays
        // false, folderOpened is true and the opener has exactly one call.
        QVERIFY(!platform::startsInstallers());
        QVERIFY(!got->launched);
        QVERIFY(got->folderOpened);
        // The cast holds because init() installed an opener of this very type and cleanup() has
        // not run yet.
        auto& opener = static_cast<platform::RecordingDesktopOpener&>(platform::desktopOpener());
        QCOMPARE(opener.calls.size(), 1);
        QVERIFY(opener.calls.first().startsWith("open "));
        // After a successful download the folder is left in place for the user, so the test has to
        // remove it.
        QDir(QFileInfo(got->path).absolutePath()).removeRecursively();

        // Emptied before each new download; otherwise the wait below would be satisfied at once by
        // the previous outcome.
        got.reset();
        downloadAndLaunchInstaller(client, server.url("/files/gone.exe"), [&got](InstallerOutcome o) { got = o; });
        QTRY_VERIFY(got.has_value());
        QCOMPARE(got->error, QStringLiteral("Failed to download installer: HTTP 404"));

        // A link to another host is refused before anything is asked.
        got.reset();
        const int asked = server.requests.size();
        // This link also points to the local machine, but to another host and port than the
        // server's. The unchanged request count shows that the server was not contacted.
        downloadAndLaunchInstaller(client, "http://127.0.0.2:1/x.exe", [&got](InstallerOutcome o) { got = o; });
        QTRY_VERIFY(got.has_value());
        QVERIFY(got->error.contains("Refused"));
        QCOMPARE(server.requests.size(), asked);
    }

    void installerDownloads_data() {
        QTest::addColumn<test::LocalHttpServer::Answer>("answer");
        QTest::addColumn<QString>("error"); // empty: the download is kept
        // 300 KiB fits under the cap of 400 KiB set in the test, while two of them, 600 KiB, do
        // not.
        const QByteArray big(300 * 1024, 'i');
        const QByteArray type = "application/octet-stream";
        QTest::newRow("complete, in many pieces") << test::LocalHttpServer::Answer{200, big, type} << QString();
        QTest::newRow("complete, length unannounced")
            << test::LocalHttpServer::Answer{200, big, type, false} << QString();
        QTest::newRow("over the cap, announced")
            << test::LocalHttpServer::Answer{200, big + big, type} << "larger than";
        // With no announced length the client cannot refuse in advance; it has to count the bytes
        // as they arrive and stop at the cap.
        QTest::newRow("over the cap, found on the way")
            << test::LocalHttpServer::Answer{200, big + big, type, false} << "larger than";
        // The server announces 307200 + 4096 = 311296 bytes but sends only 307200. Both are under
        // the cap, so the failure can come only from the missing bytes.
        QTest::newRow("cut short") << test::LocalHttpServer::Answer{200, big, type, true, big.size() + 4096}
                                   << "Failed to download installer";
    }
    void installerDownloads() {
        QFETCH(test::LocalHttpServer::Answer, answer);
        QFETCH(QString, error);
        // The download's folder goes to a temporary folder of this test alone.
        const QString tmp = m_root->path() + "/tmp";
        QVERIFY(QDir().mkpath(tmp));
        const QByteArray savedTmp = qgetenv("TMPDIR");
        // On Unix, Qt takes the temporary folder from TMPDIR. As the new folder starts empty,
        // whatever a download leaves behind shows up in the listing below.
        qputenv("TMPDIR", tmp.toLocal8Bit());
        // Runs on every way out, including the early return of a failing check, so that later
        // tests do not inherit the setting.
        const auto restore = qScopeGuard([&savedTmp] { qputenv("TMPDIR", savedTmp); });

        LocalServer server;
        server.answers.insert("/files/setup.exe", answer);
        UpdateEndpoint e = server.endpoint();
        e.installerCap = 400 * 1024;
        UpdateClient client(e);
        std::optional<QString> path;
        QString failure;
        // A flag of its own, because a missing path is also a finished download: one that failed.
        bool finished = false;
        client.downloadInstaller(server.url("/files/setup.exe"), [&](std::optional<QString> p, QString why) {
            path = p;
            failure = why;
            finished = true;
        });
        QTRY_VERIFY(finished);
        const QStringList folders = QDir(tmp).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (error.isEmpty()) {
            QVERIFY2(path, qPrintable(failure));
            QCOMPARE(QFileInfo(*path).fileName(), QStringLiteral("Penmark-Setup.exe"));
            QCOMPARE(QFileInfo(*path).absolutePath(), QFileInfo(tmp + '/' + folders.value(0)).absoluteFilePath());
            QFile f(*path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), answer.body);
            // The finished installer must be the only file, so a partial copy left under another
            // name would be noticed.
            QCOMPARE(QDir(QFileInfo(*path).absolutePath()).entryList(QDir::Files), QStringList("Penmark-Setup.exe"));
        } else {
            QVERIFY(!path);
            QVERIFY2(failure.contains(error), qPrintable(failure));
            QVERIFY2(folders.isEmpty(), qPrintable(folders.join(", "))); // nothing partial left
        }
    }

    void providerStateAndSettingsCheck() {
        LocalServer server;
        server.answers.insert("/updates/latest.json", {200, manifest("9.9.9", "x", "/notes")});
        // The byte E9 is "é" in Latin-1 but not valid UTF-8 before a space. The notes must
        // therefore be read as Latin-1 to give the expected "Café notes".
        server.answers.insert("/notes", {200, "Caf\xe9 notes", "text/plain"});
        const QString notesUrl = server.url("/notes");
        server.answers.insert("/updates/latest.json", {200, manifest("9.9.9", "x", notesUrl)});
        // Replaces the notifier with one that asks the local server as version 1.0.0. The lambda
        // keeps a reference to the server, which is declared before the container and so outlives
        // it.
        state::Container c({state::overrideWith<UpdateNotifier>(updateProvider, [&server](state::Container&) {
            auto client = std::make_unique<UpdateClient>(server.endpoint());
            client->setCurrentVersion("1.0.0");
            return std::make_unique<UpdateNotifier>(std::move(client));
        })});
        std::optional<SettingsUpdateOutcome> got;
        checkForUpdatesFromSettings(c, [&got](SettingsUpdateOutcome o) { got = o; });
        QTRY_VERIFY(got.has_value());
        QVERIFY(got->offer);
        QCOMPARE(got->notes, std::optional<QString>(QString::fromUtf8("Café notes")));
        const UpdateState& s = c.read(updateProvider).value();
        // lastCheckTime is what the start-up check below goes by when it decides to skip.
        QVERIFY(!s.isChecking && s.lastCheckTime && s.lastResult);

        // The start-up check within six hours is skipped; the settings one never is.
        const int asked = server.requests.count("/updates/latest.json");
        bool done = false;
        c.read(updateProvider).checkOnStartup([&done] { done = true; });
        // Checked without running the event loop: a skipped check still calls back, and does so
        // before checkOnStartup() returns.
        QVERIFY(done);
        QCOMPARE(server.requests.count("/updates/latest.json"), asked);
        got.reset();
        checkForUpdatesFromSettings(c, [&got](SettingsUpdateOutcome o) { got = o; });
        QTRY_VERIFY(got.has_value());
        QVERIFY(got->offer);
        // Exactly one more manifest request, although the last check was only a moment ago.
        QCOMPARE(server.requests.count("/updates/latest.json"), asked + 1);
    }

    void storeInstallsAndAddresses() {
        // Decided from the path text alone; the file does not have to exist. The WindowsApps
        // folder is where Windows puts Store apps.
        QVERIFY(isStoreInstall("C:/Program Files/WindowsApps/Penmark/penmark.exe"));
        QVERIFY(!isStoreInstall("C:/Program Files/Penmark/penmark.exe"));
        QCOMPARE(storeSearchUrl().path(), QStringLiteral("/store/search"));
        QCOMPARE(QUrlQuery(storeSearchUrl()).queryItemValue("q"), QStringLiteral("Penmark"));
        QCOMPARE(UpdateEndpoint::configured().base.scheme(), QStringLiteral("https"));
        QCOMPARE(UpdateEndpoint::configured().manifestUrl().path(), QStringLiteral("/updates/latest.json"));
    }
};

QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"
