#pragma once

#include "ui/Theme.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace penmark {

// Prepares the desktop window and puts the program's icon into the system
// tray. Every step is best effort: a failure is logged and never stops the
// program. Without a tray host (a bare X server, some desktops) the program
// logs that and goes on without a tray icon.
class WindowSetup : public QObject {
    Q_OBJECT
public:
    using ColorForMode = std::function<QColor(ThemeMode)>;

    explicit WindowSetup(QWidget* window, QObject* parent = nullptr);
    ~WindowSetup() override;

    // The tray first, then background colour, title "Penmark", the icon and
    // the window shown, restored when minimised, and focused.
    void setUpWindow(ThemeMode mode, const ColorForMode& colorFor);
    void setUpTray();
    // Restores a minimised window, shows it as the active one and focuses it.
    void showAndFocusWindow();

    QSystemTrayIcon* tray() const { return m_tray; }
    QMenu* trayMenu() const { return m_menu; }
    // The window colour sent for a theme colour: each channel as a byte.
    static QColor backgroundBytes(const QColor& color);

    // Where the icon files are looked for, from the program's folder.
    static QString windowIconPath(const QString& programDir);
    static QStringList trayIconCandidates(const QString& programDir);
    // The first candidate that exists and reads as an icon; a candidate that
    // exists and does not read is logged ("tray_icon_set_failed") and the
    // next is tried.
    static std::optional<QPair<QString, QIcon>> pickTrayIcon(const QStringList& candidates);
    // Every image of the file (an .ico holds one per size) as one size of
    // the icon; a null icon, and the reader's error, when none reads.
    static QIcon readIcon(const QString& path, QString* error = nullptr);

    // What a tray menu entry does, by its id ("show", "settings", "quit").
    void onTrayMenuEntry(const QString& id);

signals:
    void settingsRequested();
    void quitRequested();

private:
    QPointer<QWidget> m_window;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace penmark
