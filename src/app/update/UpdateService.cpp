/*
 * Carries an update from the manifest check to the start of the installer. Manifest, notes and
 * installer requests all go through UpdateClient::get, which vets the address, enforces the cap
 * and the time limits, and answers by callback from the event loop. UpdateNotifier owns a client,
 * keeps the last result with its time, and emits changed whenever that state is replaced. The
 * settings check reads the result from the notifier and then asks it for the notes. An installer
 * is written to a temporary folder, synced, renamed, and only then handed to launchInstaller.
 */
#include "app/update/UpdateService.h"

#include "BuildInfo.h"
#include "data/log/Log.h"
#include "platform/Desktop.h"
#include "platform/FileReplace.h"
#include "platform/Installer.h"
#include "platform/Process.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QPointer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

namespace penmark::update {

namespace {

bool isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Takes the charset out of the content type, with or without quotes: both charset=utf-8 and
// charset="utf-8" capture utf-8. A name QStringDecoder doesn't know falls through to ISO-8859-1,
// which can map every byte, so this step has no failure case.
QString decodeNotes(const QByteArray& body, const QString& contentType) {
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = charset.match(contentType);
    if (m.hasMatch()) {
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        if (decoder.isValid()) return decoder.decode(body);
    }
    return QString::fromLatin1(body);
}

} // namespace

// ----------------------------------------------------------------- endpoint

UpdateEndpoint UpdateEndpoint::configured() {
    UpdateEndpoint e;
    e.base = QUrl(QString::fromUtf8(build::kUpdateServiceUrl));
    return e;
}

QUrl UpdateEndpoint::manifestUrl() const {
    QUrl url = base;
    // setPath replaces the whole path, so a path in base has no effect on where the manifest is
    // looked for.
    url.setPath(QString::fromLatin1(kManifestPath));
    return url;
}

// Runs the checks in order and reports the first that fails. It compares against the endpoint's
// base, so that must itself be a full address with scheme and host. reason may be null and is left
// untouched when the address is allowed.
bool isAllowedUpdateUrl(const QUrl& url, const UpdateEndpoint& endpoint, QString* reason) {
    const auto refuse = [reason](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    if (!url.isValid() || url.host().isEmpty()) return refuse(QStringLiteral("not an address: ") + url.toString());
    const QString scheme = url.scheme().toLower();
    // Both hosts must be loopback: allowPlainHttp alone doesn't open http to a remote service, nor
    // to a local address when the service is remote.
    const bool plainAllowed =
        endpoint.allowPlainHttp && isLoopback(url.host()) && isLoopback(endpoint.base.host());
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && plainAllowed))
        return refuse(QStringLiteral("not an https address: ") + url.toString());
    if (scheme != endpoint.base.scheme().toLower())
        return refuse(QStringLiteral("not the update service's scheme: ") + url.toString());
    // Ports are compared after filling in the scheme's default, so an https address without a port
    // equals the same host with :443, while :8443 is refused. The schemes are already known to be
    // equal here, so one default serves both sides.
    if (url.host().compare(endpoint.base.host(), Qt::CaseInsensitive) != 0 ||
        url.port(scheme == QLatin1String("https") ? 443 : 80) !=
            endpoint.base.port(scheme == QLatin1String("https") ? 443 : 80))
        return refuse(QStringLiteral("not on the update service: ") + url.toString());
    if (!url.userInfo().isEmpty()) return refuse(QStringLiteral("an address with a user name: ") + url.toString());
    return true;
}

// ------------------------------------------------------------------- client

UpdateClient::UpdateClient(UpdateEndpoint endpoint, QObject* parent)
    : QObject(parent), m_endpoint(std::move(endpoint)), m_current(QString::fromLatin1(build::kVersion)) {}

namespace {
// State shared by the handlers of one reply, which keep it alive through a shared_ptr. A non-empty
// error means the transfer was ended on purpose; it stops further reading and takes precedence
// over the reply's own error.
struct Transfer {
    QByteArray body;
    // Counted apart from body because body stays empty when a sink takes the pieces.
    qint64 received = 0;
    QString error;
};
} // namespace

// Starts one GET and returns at once. The handlers below collect the pieces and end the transfer
// early by setting transfer->error and calling abort(); abort() makes the reply emit finished, so
// the finished handler is the one place that builds the result. The error therefore has to be set
// before abort() is called. A timeLimitMs or stallMs of 0 switches that limit off.
void UpdateClient::get(const QUrl& url, qint64 cap, int timeLimitMs, int stallMs,
                       const QList<std::pair<QByteArray, QByteArray>>& headers, std::function<void(FetchResult)> done,
                       Sink sink) {
    QString reason;
    if (!isAllowedUpdateUrl(url, m_endpoint, &reason)) {
        // A refusal is also delivered through the event loop, so done never runs before get has
        // returned, and a caller needs only one order of events.
        QTimer::singleShot(0, this, [done, reason] { done({0, {}, {}, "Refused " + reason}); });
        return;
    }
    QNetworkRequest request(url);
    // The address check above sees only the requested address. With redirects left to the caller,
    // a 302 comes back as a plain status instead of leading to a host that was not checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    // Limits the pause without progress, not the total time. The installer uses this alone, so a
    // slow download may run as long as bytes keep coming; manifest and notes use the total limit
    // below instead.
    if (stallMs > 0) request.setTransferTimeout(stallMs);
    QNetworkReply* reply = m_network.get(request);
    auto transfer = std::make_shared<Transfer>();
    if (timeLimitMs > 0)
        QTimer::singleShot(timeLimitMs, reply, [reply, transfer, timeLimitMs] {
            // The timer has the reply as its context and so dies with it, but a finished reply
            // lives on until its deleteLater is handled; without this test a late timer would
            // record an error for a completed answer.
            if (!reply->isFinished()) {
                transfer->error = QStringLiteral("The update service did not answer within %1 seconds")
                                      .arg(timeLimitMs / 1000.0);
                reply->abort();
            }
        });
    // Takes over whatever has arrived. The cap is tested before the piece is stored, so neither
    // the body nor the sink receives data past it: with a cap of 262144, an answer of exactly that
    // size passes and one more byte ends the transfer.
    const auto take = [reply, transfer, cap, sink] {
        // More data may be signalled after a failure; it must not reach the sink or replace the
        // first error.
        if (!transfer->error.isEmpty()) return;
        const QByteArray piece = reply->readAll();
        transfer->received += piece.size();
        if (transfer->received > cap) {
            transfer->error = QStringLiteral("The answer is larger than %1 bytes").arg(cap);
            reply->abort();
            return;
        }
        if (!sink.write) {
            transfer->body += piece;
        } else if (!sink.write(piece)) {
            transfer->error = sink.writeError();
            reply->abort();
        }
    };
    // Turns away an answer whose announced length is already over the cap, before its body is
    // read. The count in take is still needed, since the length header may be absent.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer, cap] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap) {
            transfer->error = QStringLiteral("The answer is larger than %1 bytes").arg(cap);
            reply->abort();
        }
    });
    connect(reply, &QIODevice::readyRead, reply, take);
    connect(reply, &QNetworkReply::finished, this, [reply, transfer, take, done] {
        reply->deleteLater();
        // Bytes can still be waiting when finished arrives; without this last read the end of the
        // answer would be lost.
        if (transfer->error.isEmpty() && reply->bytesAvailable() > 0) take();
        FetchResult r;
        // Without an HTTP answer the attribute is an invalid QVariant, and toInt makes that 0.
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        // A 200 whose body stopped early (the connection closed before the
        // announced length) is a failure like no answer at all; other
        // statuses are reported by their number.
        const bool broken = reply->error() != QNetworkReply::NoError && (r.status == 0 || r.status == 200);
        // Our own error comes first because after abort() the reply would only say that the
        // operation was cancelled. A 404 is no error here: its body and status are passed on for
        // the caller to judge.
        if (!transfer->error.isEmpty()) r.error = transfer->error;
        else if (broken) r.error = reply->errorString();
        else r.body = std::move(transfer->body);
        done(std::move(r));
    });
}

// Every failure inside the callback, from a transport error to an unreadable version, is thrown
// and caught there, so it reaches done as a result with an error text. The running version is
// copied at the start, so a later setCurrentVersion doesn't affect a check under way.
void UpdateClient::checkUpdateManifest(std::function<void(UpdateCheckResult)> done) {
    const QString current = m_current;
    QUrl url = m_endpoint.manifestUrl();
    logInfo("update_check_start", {{"current_version", current}, {"manifest_url", url.toString()}});
    QUrlQuery query;
    // The time in milliseconds makes each request's address different, so a cache on the way can't
    // answer with an older manifest.
    query.addQueryItem(QStringLiteral("t"), QString::number(QDateTime::currentMSecsSinceEpoch()));
    url.setQuery(query);
    get(url, m_endpoint.manifestCap, m_endpoint.timeLimitMs, 0,
        {{"Cache-Control", "no-cache, no-store, must-revalidate"}, {"Pragma", "no-cache"}},
        [current, done](const FetchResult& r) {
            try {
                if (!r.error.isEmpty()) throw PenmarkError(r.error);
                if (r.status == 200) {
                    QJsonParseError error{};
                    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
                    if (error.error != QJsonParseError::NoError || !doc.isObject())
                        throw PenmarkError(QStringLiteral("The update manifest is not a JSON object"));
                    const UpdateManifest manifest = UpdateManifest::fromJson(doc.object());
                    const Version running = parseVersion(current);
                    const Version remote = parseVersion(manifest.version);
                    const bool available = remote > running;
                    logInfo("update_check_complete", {{"current_version", current},
                                                      {"remote_version", manifest.version},
                                                      {"update_available", available}});
                    // Being below the minimum only adds a log entry; the result passed to done is
                    // the same as for any other manifest.
                    if (manifest.minimumVersion && running < parseVersion(*manifest.minimumVersion))
                        logWarn("update_required", {{"current_version", current},
                                                    {"minimum_version", *manifest.minimumVersion},
                                                    {"reason", "Current version below minimum required"}});
                    done({available, manifest, std::nullopt, current});
                    return;
                }
                // Nothing published yet is logged at debug level rather than as a warning, but the
                // result still carries an error text and no manifest.
                if (r.status == 404) {
                    logDebugEvent("update_manifest_not_found",
                                  {{"status_code", r.status}, {"message", "Update manifest not yet published"}});
                    done({false, std::nullopt, QString::fromLatin1(kNoUpdatesPublished), current});
                    return;
                }
                logWarn("update_check_failed", {{"status_code", r.status}, {"reason", "HTTP error"}});
                done({false, std::nullopt, QStringLiteral("Failed to fetch updates (HTTP %1)").arg(r.status), current});
            } catch (const std::exception& e) {
                logError("update_check_error", {{"error", errorText(e)}, {"stack_trace", QString()}});
                done({false, std::nullopt, errorText(e), current.isEmpty() ? QStringLiteral("0.0.0") : current});
            }
        });
}

// The address comes from the manifest and is vetted by get, so a refused one ends in the error
// branch like a network failure. Any status but 200, a redirect included, gives no notes and no
// log entry.
void UpdateClient::fetchReleaseNotes(const QString& address, std::function<void(std::optional<QString>)> done) {
    get(QUrl(address), m_endpoint.notesCap, m_endpoint.timeLimitMs, 0, {}, [address, done](const FetchResult& r) {
        if (!r.error.isEmpty()) {
            logWarn("release_notes_download_failed", {{"url", address}, {"error", r.error}});
            done(std::nullopt);
            return;
        }
        done(r.status == 200 ? std::optional(decodeNotes(r.body, r.contentType)) : std::nullopt);
    });
}

// Streams the answer into the .part file and gives the file its final name only after the status
// was 200 and the data was synced, so a file under the final name is a complete one. Failures
// before the transfer starts are also reported from the event loop.
void UpdateClient::downloadInstaller(const QString& address,
                                     std::function<void(std::optional<QString>, QString)> done) {
    const QUrl url(address);
    // The member order matters: part is destroyed before folder, so the file is closed by the time
    // the folder is removed. Windows doesn't delete a file that is still open this way.
    struct Download {
        QTemporaryDir folder{QDir::tempPath() + '/' + QLatin1String(kInstallerFolderPrefix) + "XXXXXX"};
        QFile part;
    };
    // Shared with the transfer's handlers; the last one to let go removes
    // the folder unless the download was kept.
    auto d = std::make_shared<Download>();
    const auto fail = [done](const QString& why) { done(std::nullopt, "Failed to download installer: " + why); };
    if (!d->folder.isValid()) {
        QTimer::singleShot(0, this, [fail] { fail(QStringLiteral("no temporary folder")); });
        return;
    }
    const QString target = d->folder.filePath(QString::fromLatin1(kInstallerFileName));
    d->part.setFileName(target + ".part");
    if (!d->part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Capturing d keeps the file object, and with it the error text, alive until the report is
        // made.
        QTimer::singleShot(0, this, [fail, d] { fail(d->part.errorString()); });
        return;
    }
    // A short write counts as a failure, for instance on a full disk. Both functions hold d, so
    // the file stays open while pieces can still arrive.
    Sink sink{[d](const QByteArray& piece) { return d->part.write(piece) == piece.size(); },
              [d] { return "Could not write " + d->part.fileName() + ": " + d->part.errorString(); }};
    get(url, m_endpoint.installerCap, 0, m_endpoint.installerStallMs, {},
        [d, target, fail, done](const FetchResult& r) {
            // The body of an error page has gone into the .part file like any other, so the status
            // is tested before the file can be renamed. The sync comes last because it needs the
            // file complete and still open.
            QString error;
            if (!r.error.isEmpty()) error = r.error;
            else if (r.status != 200) error = QStringLiteral("HTTP %1").arg(r.status);
            else if (!platform::syncToDisk(d->part)) error = "Could not write " + d->part.fileName();
            // Closed before both the rename and the folder's removal, as Windows refuses either on
            // a file held open.
            d->part.close();
            if (error.isEmpty() && platform::renameOver(d->part.fileName(), target, &error)) {
                // Without this the folder, and the installer in it, would vanish when the last
                // holder of d lets go.
                d->folder.setAutoRemove(false);
                done(target, {});
                return;
            }
            // Nothing half-downloaded stays behind.
            d->folder.remove();
            fail(error);
        },
        std::move(sink));
}

// Exactly one of two ways is taken, by platform: launched and error belong to the first,
// folderOpened to the second.
InstallerOutcome launchInstaller(const QString& path) {
    InstallerOutcome out;
    out.path = path;
    if (platform::startsInstallers()) {
        QString error;
        out.launched = platform::startSignedInstaller(path, &error);
        if (!out.launched) out.error = error;
        return out;
    }
    // Nothing downloaded runs here: the writer finds the file in its folder.
    out.folderOpened = platform::openWithSystem(QFileInfo(path).absolutePath());
    return out;
}

// done is called once on either path. A failed download ends with an empty path, while a failed
// launch keeps the path, so the two can be told apart although both log the same event.
void downloadAndLaunchInstaller(UpdateClient& client, const QString& url, std::function<void(InstallerOutcome)> done) {
    logInfo("downloading_installer", {{"url", url}});
    client.downloadInstaller(url, [url, done](std::optional<QString> path, const QString& error) {
        if (!path) {
            logError("installer_download_failed", {{"url", url}, {"error", error}, {"stack_trace", QString()}});
            done({{}, false, false, error});
            return;
        }
        logInfo("installer_downloaded", {{"path", *path}, {"size_bytes", QFileInfo(*path).size()}});
        InstallerOutcome outcome = launchInstaller(*path);
        if (outcome.launched) logInfo("installer_launched", {{"path", *path}});
        else if (!outcome.error.isEmpty())
            logError("installer_download_failed", {{"url", url}, {"error", outcome.error}, {"stack_trace", QString()}});
        done(outcome);
    });
}

// A plain, case-sensitive substring test: "C:\Program Files\WindowsApps\x\app.exe" matches, a
// folder spelled "windowsapps" does not.
bool isStoreInstall(const QString& programPath) { return programPath.contains(QLatin1String("WindowsApps")); }

bool isStoreInstall() {
    const QString path = platform::programFilePath();
    const bool store = isStoreInstall(path);
    logDebugEvent("store_detection", {{"executable_path", path}, {"is_store_app", store}});
    return store;
}

QUrl storeSearchUrl() {
    QUrl url(QString::fromUtf8(build::kStoreUrl));
    // Replaces any path in the configured store address, keeping its scheme and host.
    url.setPath(QStringLiteral("/store/search"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("q"), QStringLiteral("Penmark"));
    url.setQuery(q);
    return url;
}

// -------------------------------------------------------------------- state

UpdateNotifier::UpdateNotifier(std::unique_ptr<UpdateClient> client)
    : m_client(client ? std::move(client) : std::make_unique<UpdateClient>()) {
    // The unique_ptr owns the client; a QObject parent left in place would delete it a second
    // time.
    m_client->setParent(nullptr);
}

// The state is replaced before the signal, so a listener that calls value() sees the new one.
void UpdateNotifier::set(UpdateState s) {
    m_state = std::move(s);
    emit changed();
}

// Starts from a copy of the current state, so the previous result and time stay readable while
// isChecking is true.
void UpdateNotifier::checkForUpdates(std::function<void()> done) {
    UpdateState checking = m_state;
    checking.isChecking = true;
    set(checking);
    QPointer<UpdateNotifier> alive(this);
    m_client->checkUpdateManifest([alive, done](UpdateCheckResult result) {
        logDebugEvent("update_provider_result_received",
                      {{"updateAvailable", result.updateAvailable},
                       {"currentVersion", result.currentVersion},
                       {"remoteVersion", result.updateInfo ? QVariant(result.updateInfo->version) : QVariant()},
                       {"error", result.error ? QVariant(*result.error) : QVariant()}});
        // If the notifier is gone when the answer comes, there is no state to update and done is
        // not called.
        if (!alive) return;
        // The time is recorded for failed checks too, so a failure also holds off checkOnStartup
        // for the next six hours.
        alive->set({false, result, QDateTime::currentDateTime()});
        logDebugEvent("update_provider_state_updated", {{"hasUpdate", result.updateAvailable},
                                                        {"lastCheck_null", false},
                                                        {"updateInfo_null", !result.updateInfo.has_value()}});
        if (done) done();
    });
}

// The state begins without a time, so the first call on a new notifier always checks. When the
// check is skipped, done runs before this function returns; otherwise it runs later, after the
// answer.
void UpdateNotifier::checkOnStartup(std::function<void()> done) {
    const auto& last = m_state.lastCheckTime;
    logDebugEvent("update_provider_checkOnStartup",
                  {{"lastCheckTime", last ? QVariant(last->toString(Qt::ISODateWithMs)) : QVariant()},
                   {"lastCheckTime_null", !last.has_value()}});
    if (last) {
        // Integer division drops the started hour: 5 h 59 min is 21540 s and gives 5, which skips,
        // while 21600 s gives 6, which checks. A clock set back gives a negative age and skips as
        // well.
        const qint64 hours = last->secsTo(QDateTime::currentDateTime()) / 3600;
        if (hours < 6) {
            logDebugEvent("update_check_skipped_recent", {{"hours_since_last", hours}});
            if (done) done();
            return;
        }
    }
    logDebugEvent("update_provider_calling_checkForUpdates");
    checkForUpdates(done);
}

// A missing or empty notes address is answered with none at once, without a request; otherwise
// done runs when the client has its answer.
void UpdateNotifier::fetchReleaseNotes(std::function<void(std::optional<QString>)> done) {
    const auto& result = m_state.lastResult;
    if (!result || !result->updateInfo || !result->updateInfo->releaseNotes ||
        result->updateInfo->releaseNotes->isEmpty()) {
        done(std::nullopt);
        return;
    }
    m_client->fetchReleaseNotes(*result->updateInfo->releaseNotes, done);
}

// Makes the notifier without a client, so its constructor supplies one for the build's configured
// endpoint.
const state::Provider<UpdateNotifier> updateProvider("updateProvider",
                                                     [](state::Container&) { return std::make_unique<UpdateNotifier>(); });

// An offer needs both the flag and the manifest; the flag alone falls through to the messages. A
// check that met a 404 carries an error and so gives "Update check failed: No updates published
// yet" for 4000 ms.
SettingsUpdateOutcome settingsUpdateOutcome(const std::optional<UpdateCheckResult>& result) {
    SettingsUpdateOutcome out;
    if (result && result->updateAvailable && result->updateInfo) {
        out.offer = result->updateInfo;
    } else if (!result || !result->error) {
        out.message = QString::fromLatin1(kLatestVersionMessage);
        out.messageMs = kLatestVersionMessageMs;
    } else {
        out.message = QString::fromLatin1(kCheckFailedPrefix) + *result->error;
        out.messageMs = kCheckFailedMessageMs;
    }
    return out;
}

void checkForUpdatesFromSettings(state::Container& c, std::function<void(SettingsUpdateOutcome)> done) {
    // Guards reading the provider and starting the check; the answer arrives after this function
    // has returned.
    try {
        UpdateNotifier& notifier = c.read(updateProvider);
        QPointer<UpdateNotifier> alive(&notifier);
        notifier.checkForUpdates([alive, done] {
            if (!alive) return;
            const auto& result = alive->value().lastResult;
            logInfo("settings_update_check_result",
                    {{"hasUpdate", result ? result->updateAvailable : false},
                     {"updateAvailable", result ? QVariant(result->updateAvailable) : QVariant()},
                     {"currentVersion", result ? QVariant(result->currentVersion) : QVariant()},
                     {"remoteVersion", result && result->updateInfo ? QVariant(result->updateInfo->version) : QVariant()},
                     {"error", result && result->error ? QVariant(*result->error) : QVariant()}});
            SettingsUpdateOutcome outcome = settingsUpdateOutcome(result);
            if (!outcome.offer) {
                done(outcome);
                return;
            }
            // The lambda owns its copy of the outcome, which is why it is mutable. Notes that
            // could not be fetched stay empty and the offer is still made.
            alive->fetchReleaseNotes([outcome, done](std::optional<QString> notes) mutable {
                outcome.notes = std::move(notes);
                done(outcome);
            });
        });
    } catch (const std::exception& e) {
        logError("check_for_updates_failed", {{"source", "Settings"}, {"error", errorText(e)}});
    }
}

QString updateAvailableHeadline(const UpdateManifest& m) { return "Version " + m.version + " is now available!"; }

} // namespace penmark::update
