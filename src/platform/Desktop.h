#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// The desktop around the program: handing files, folders and links to it
// (never through a shell), its platform name and its colour preference.
namespace penmark::platform {

// What the program asks of the desktop. Every file, folder and link the
// program opens goes through the process-wide opener below, so tests put a
// recording one in its place and nothing opens on their machine.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // Hands the address to the desktop's handler for it: the browser, the
    // mail program, a file's default program, the file manager for a
    // folder. False when the desktop refused it.
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows the file selected in the file manager. False when nothing could
    // be asked of the desktop.
    virtual bool showInFileManager(const QString& filePath) = 0;
};

// The desktop itself. A file is shown through the file manager's
// org.freedesktop.FileManager1 ShowItems call where the session bus offers
// it (explorer.exe /select on Windows), else its folder is opened.
class SystemDesktopOpener : public DesktopOpener {
public:
    using UrlHandler = std::function<bool(const QUrl&)>;
    // The bus and the handler of addresses are the session bus and
    // QDesktopServices unless given.
    explicit SystemDesktopOpener(std::optional<QDBusConnection> bus = std::nullopt, UrlHandler openUrl = {});
    bool openUrl(const QUrl& url) override;
    bool showInFileManager(const QString& filePath) override;

private:
    QDBusConnection bus() const;
    std::optional<QDBusConnection> m_bus;
    UrlHandler m_openUrl;
};

// Writes down every call instead of opening anything: tests and tools.
// Entries read "open <address>" and "show <path>".
class RecordingDesktopOpener : public DesktopOpener {
public:
    bool openUrl(const QUrl& url) override;
    bool showInFileManager(const QString& filePath) override;
    QStringList calls;
    bool answer = true; // what every call answers
};

// The process-wide opener: the system's unless another was installed.
DesktopOpener& desktopOpener();
// Replaces the process-wide opener; nullptr puts the system's back.
void installDesktopOpener(std::unique_ptr<DesktopOpener> opener);

// Opens a link from anywhere (stored data, settings, a shortcut) in the
// desktop's handler, but only a web address (http, https, with a host) or a
// mail address (mailto). Anything else is refused: false, and the refusal
// notice is told.
bool openLink(const QString& link);
// The address openLink would open; no value, with the reason in *reason,
// when it refuses the link.
std::optional<QUrl> openableLink(const QString& link, QString* reason = nullptr);
// Told of every refused link with the reason (the program logs it); without
// one the refusal goes to the console.
void setLinkRefusalNotice(std::function<void(const QString& link, const QString& reason)> notice);

// Opens a file with its default program, or a folder in the file manager.
// False when the path is empty or the desktop refused it.
bool openWithSystem(const QString& path);

// Shows the file selected in the file manager (its folder opened where the
// file manager cannot select it).
bool showInFolder(const QString& filePath);

// "windows", "macos" or "linux".
QString platformName();

// Whether the desktop prefers dark colours. Read from the platform's palette
// the first time it is asked (before the program sets its own palette), then
// kept for the run.
bool prefersDarkColors();

} // namespace penmark::platform
