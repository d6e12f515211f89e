#pragma once

#include "app/state/Container.h"
#include "app/update/Version.h"

#include <QByteArray>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

// The update check: the manifest, the release notes and the installer, all
// fetched over HTTPS from the configured update host only, each within a
// time limit and a size cap, never following a redirect. Nothing
// downloaded runs unchecked: the installer starts only after the
// platform's signature check (Windows); elsewhere it is saved as
// "Penmark-Setup.exe" and its folder opened.
namespace penmark::update {

inline constexpr auto kManifestPath = "/updates/latest.json";
inline constexpr auto kInstallerFileName = "Penmark-Setup.exe";
inline constexpr auto kInstallerFolderPrefix = "penmark_update_";
inline constexpr auto kNoUpdatesPublished = "No updates published yet";
inline constexpr auto kLatestVersionMessage = "You are running the latest version!";
inline constexpr auto kCheckFailedPrefix = "Update check failed: ";
inline constexpr int kLatestVersionMessageMs = 3000;
inline constexpr int kCheckFailedMessageMs = 4000;

// Where updates come from and how much is taken from it.
struct UpdateEndpoint {
    QUrl base;                       // scheme, host and port of the update service
    bool allowPlainHttp = false;     // only for a service on this machine (tests)
    int timeLimitMs = 10000;         // manifest and notes, the whole answer
    int installerStallMs = 60000;    // the installer: the longest pause between bytes
    qint64 manifestCap = 256 * 1024;
    qint64 notesCap = 1024 * 1024;
    qint64 installerCap = qint64(1) << 30;

    // The build's update service.
    static UpdateEndpoint configured();
    QUrl manifestUrl() const;
};

// Whether a link from the manifest may be fetched: https (http only when the
// endpoint allows it and both are on this machine), the update service's
// host and port, no user name or password. False with the reason.
bool isAllowedUpdateUrl(const QUrl& url, const UpdateEndpoint& endpoint, QString* reason = nullptr);

struct UpdateCheckResult {
    bool updateAvailable = false;
    std::optional<UpdateManifest> updateInfo;
    std::optional<QString> error;
    QString currentVersion;
};

// What one GET gave: the status (0 when none came) and the body, or the
// failure's text.
struct FetchResult {
    int status = 0;
    QByteArray body;
    QString contentType;
    QString error;
};

// The network side. Lives on the main thread; its answers arrive there.
class UpdateClient : public QObject {
    Q_OBJECT
public:
    explicit UpdateClient(UpdateEndpoint endpoint = UpdateEndpoint::configured(), QObject* parent = nullptr);
    const UpdateEndpoint& endpoint() const { return m_endpoint; }
    // The running version; the build's unless set (tests).
    void setCurrentVersion(const QString& version) { m_current = version; }
    QString currentVersion() const { return m_current; }

    // Never fails: every failure is the result's error.
    void checkUpdateManifest(std::function<void(UpdateCheckResult)> done);
    // The notes text, or none (not allowed, a status other than 200, too
    // large, too slow); decoded by the charset the answer names, ISO-8859-1
    // without one.
    void fetchReleaseNotes(const QString& url, std::function<void(std::optional<QString>)> done);
    // Saves the installer as "Penmark-Setup.exe" in a new "penmark_update_…"
    // folder of the temporary folder; the path, or the failure's text. The
    // bytes go to "Penmark-Setup.exe.part" as they arrive (memory stays
    // flat), which is synced and renamed once the whole answer came; a
    // failure (over the cap, stalled, cut short, not 200) removes the folder.
    void downloadInstaller(const QString& url, std::function<void(std::optional<QString> path, QString error)> done);

private:
    // With a sink, the body's pieces go to it as they arrive (false from it
    // ends the transfer with writeError) and the result's body stays empty.
    struct Sink {
        std::function<bool(const QByteArray&)> write;
        std::function<QString()> writeError;
    };
    void get(const QUrl& url, qint64 cap, int timeLimitMs, int stallMs, const QList<std::pair<QByteArray, QByteArray>>& headers,
             std::function<void(FetchResult)> done, Sink sink = {});

    UpdateEndpoint m_endpoint;
    QString m_current;
    QNetworkAccessManager m_network;
};

// The start of a downloaded installer: on Windows only after the system's
// signature check passed; elsewhere its folder is opened and nothing runs.
struct InstallerOutcome {
    QString path;
    bool launched = false;
    bool folderOpened = false;
    QString error; // empty on success
};
InstallerOutcome launchInstaller(const QString& path);

// Downloads and then launches (or shows) the installer; logs
// "downloading_installer", "installer_downloaded", "installer_launched", and
// "installer_download_failed" on failure. The outcome's error is what the
// screen shows.
void downloadAndLaunchInstaller(UpdateClient& client, const QString& url, std::function<void(InstallerOutcome)> done);

// A program under a path with "WindowsApps" is a store installation.
bool isStoreInstall(const QString& programPath);
bool isStoreInstall();
// The store's web search for the product: <store>/store/search?q=Penmark.
QUrl storeSearchUrl();

// ------------------------------------------------------------------ state

struct UpdateState {
    bool isChecking = false;
    std::optional<UpdateCheckResult> lastResult;
    std::optional<QDateTime> lastCheckTime;
};

// The holder behind updateProvider: the state of the run's update checks.
class UpdateNotifier : public state::HolderBase {
    Q_OBJECT
public:
    explicit UpdateNotifier(std::unique_ptr<UpdateClient> client = nullptr);
    const UpdateState& value() const { return m_state; }
    UpdateClient& client() { return *m_client; }

    // Always checks; done runs once the state holds the result.
    void checkForUpdates(std::function<void()> done = {});
    // Checks unless the last check is less than 6 whole hours old.
    void checkOnStartup(std::function<void()> done = {});
    // The notes of the last result's manifest, or none.
    void fetchReleaseNotes(std::function<void(std::optional<QString>)> done);

private:
    void set(UpdateState s);
    UpdateState m_state;
    std::unique_ptr<UpdateClient> m_client;
};

extern const state::Provider<UpdateNotifier> updateProvider;

// What the settings' "Check for Updates" ends in: the update dialog with
// the manifest and its notes, or a short message for its time.
struct SettingsUpdateOutcome {
    std::optional<UpdateManifest> offer;
    std::optional<QString> notes;
    QString message;
    int messageMs = 0;
};
// The rule alone: an available update with a manifest is offered (every
// time, also a version offered before); no result or no error gives "You
// are running the latest version!" for 3 s; an error gives "Update check
// failed: " + error for 4 s.
SettingsUpdateOutcome settingsUpdateOutcome(const std::optional<UpdateCheckResult>& result);
// Runs the check, logs "settings_update_check_result", fetches the notes of
// an offer, then calls done.
void checkForUpdatesFromSettings(state::Container& c, std::function<void(SettingsUpdateOutcome)> done);

// The update dialog's texts.
QString updateAvailableHeadline(const UpdateManifest& m); // "Version <v> is now available!"
inline constexpr auto kUpdateDialogTitle = "Update Available";
inline constexpr auto kWhatsNew = "What's New:";
inline constexpr auto kNoNotesText = "A new version is available with improvements and bug fixes.";
inline constexpr auto kStoreHint = "This app was installed from the Microsoft Store. Click \"Open Store\" to update.";
inline constexpr auto kDownloadHint = "Click \"Download Update\" to get the latest version.";

} // namespace penmark::update
