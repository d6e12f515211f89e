/*
 * Hands links, files and folders to the desktop's own programs, and answers what platform and
 * colour preference it has. The free functions check or absolutise their input, then call
 * whichever opener sits in one process-wide slot. The system opener sends addresses to a handler
 * function and asks the session bus to select a file, falling back to opening the folder. Links
 * pass a scheme check first; a refused one goes to a second process-wide slot, the notice, and
 * never reaches the opener.
 */
#include "platform/Desktop.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>

namespace penmark::platform {

namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");

// Whether the bus has a file manager that answers ShowItems, running or
// started on demand.
[[maybe_unused]] bool fileManagerOffered(const QDBusConnection& bus) {
    // A connection without a bus interface cannot be asked about services, so it counts as
    // offering none and the caller opens the folder.
    if (!bus.isConnected() || !bus.interface()) return false;
    QDBusConnectionInterface* iface = bus.interface();
    if (iface->isServiceRegistered(kFileManagerService).value()) return true;
    // A file manager that is not running still counts when the bus can start it, because the
    // ShowItems call itself then launches it.
    const QDBusReply<QStringList> activatable = iface->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kFileManagerService);
}

// Holds the opener in a function-local static, so it exists from first use, whatever the
// initialisation order of other files. It starts out null; desktopOpener() fills it.
std::unique_ptr<DesktopOpener>& openerSlot() {
    static std::unique_ptr<DesktopOpener> opener;
    return opener;
}

std::function<void(const QString&, const QString&)>& refusalNotice() {
    static std::function<void(const QString&, const QString&)> notice;
    return notice;
}

} // namespace

SystemDesktopOpener::SystemDesktopOpener(std::optional<QDBusConnection> bus, UrlHandler openUrl)
    : m_bus(std::move(bus)), m_openUrl(std::move(openUrl)) {
    // An empty function would throw when called, so a missing handler is replaced here and later
    // code can call m_openUrl without testing it.
    if (!m_openUrl) m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QDBusConnection SystemDesktopOpener::bus() const { return m_bus ? *m_bus : QDBusConnection::sessionBus(); }

bool SystemDesktopOpener::openUrl(const QUrl& url) { return url.isValid() && m_openUrl(url); }

bool SystemDesktopOpener::showInFileManager(const QString& filePath) {
    if (filePath.isEmpty()) return false;
    const QFileInfo info(filePath);
    // The containing folder is worked out up front, because both the immediate fallback and the
    // late one after a failed bus call need it.
    const QUrl folder = QUrl::fromLocalFile(info.absolutePath());
#if defined(Q_OS_WIN)
    if (QProcess::startDetached(QStringLiteral("explorer.exe"),
                                {QStringLiteral("/select,"), QDir::toNativeSeparators(info.absoluteFilePath())}))
        return true;
    return openUrl(folder);
#else
    const QDBusConnection connection = bus();
    if (!fileManagerOffered(connection)) return openUrl(folder);
    QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       kFileManagerService, QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id; the id is left empty, but the argument
    // must be there for the signature to match.
    call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    // The answer comes later; a file manager that fails it still leaves the
    // writer with the folder open.
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call));
    // The lambda holds copies of the handler and the folder, not this object, since the answer may
    // arrive after installDesktopOpener has destroyed the opener. The watcher has no parent, so it
    // deletes itself once finished.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [handler = m_openUrl, folder](QDBusPendingCallWatcher* w) {
                         if (w->isError()) handler(folder);
                         w->deleteLater();
                     });
    // True means only that the call was sent; a later failure shows up as the folder opening, not
    // in this result.
    return true;
#endif
}

bool RecordingDesktopOpener::openUrl(const QUrl& url) {
    calls << QStringLiteral("open ") + url.toString();
    return answer;
}

bool RecordingDesktopOpener::showInFileManager(const QString& filePath) {
    calls << QStringLiteral("show ") + filePath;
    return answer;
}

// Creates the system opener on first use and again after a nullptr was installed. The reference
// dies with the next installDesktopOpener, so fetch it per call instead of keeping it.
DesktopOpener& desktopOpener() {
    auto& slot = openerSlot();
    if (!slot) slot = std::make_unique<SystemDesktopOpener>();
    return *slot;
}

void installDesktopOpener(std::unique_ptr<DesktopOpener> opener) { openerSlot() = std::move(opener); }

void setLinkRefusalNotice(std::function<void(const QString&, const QString&)> notice) {
    refusalNotice() = std::move(notice);
}

// Checks run from trimmed text to scheme to the part that scheme needs, and the first failure
// decides the reason. "notes.html" gives "no scheme", and a file: address gives "scheme not
// allowed: file". On success *reason is left untouched.
std::optional<QUrl> openableLink(const QString& link, QString* reason) {
    const auto refuse = [reason](const QString& why) -> std::optional<QUrl> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    const QString text = link.trimmed();
    if (text.isEmpty()) return refuse(QStringLiteral("empty"));
    const QUrl url(text);
    if (!url.isValid()) return refuse(QStringLiteral("not an address"));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // Text such as "https:notes" parses as valid but names no server, hence the separate host
        // test.
        if (url.host().isEmpty()) return refuse(QStringLiteral("no host"));
        return url;
    }
    if (scheme == QLatin1String("mailto")) {
        // A mailto with only a query, such as "mailto:?subject=x", has an empty path and so no
        // recipient.
        if (url.path().isEmpty()) return refuse(QStringLiteral("no mail address"));
        return url;
    }
    return refuse(scheme.isEmpty() ? QStringLiteral("no scheme") : QStringLiteral("scheme not allowed: ") + scheme);
}

bool openLink(const QString& link) {
    QString reason;
    const std::optional<QUrl> url = openableLink(link, &reason);
    if (!url) {
        if (refusalNotice())
            refusalNotice()(link, reason);
        else
            qWarning("link refused (%s)", qPrintable(reason));
        return false;
    }
    return desktopOpener().openUrl(*url);
}

// Goes straight to the opener, not through openLink, whose scheme check would refuse the file:
// address built here.
bool openWithSystem(const QString& path) {
    if (path.isEmpty()) return false;
    return desktopOpener().openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool showInFolder(const QString& filePath) {
    if (filePath.isEmpty()) return false;
    return desktopOpener().showInFileManager(QFileInfo(filePath).absoluteFilePath());
}

QString platformName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

bool prefersDarkColors() {
    // The static runs the lambda once, so the first call must come after the application object
    // exists; without one the answer is false and stays false.
    static const bool dark = [] {
        if (!qGuiApp) return false;
        const QPalette p = QGuiApplication::palette();
        // Dark means the window background is darker than its text: lightness 40 against 230 gives
        // true, equal values give false.
        return p.color(QPalette::Window).lightness() < p.color(QPalette::WindowText).lightness();
    }();
    return dark;
}

} // namespace penmark::platform
