/*
 * Sets up the tray icon and the main window at start-up, then serves the tray menu for the rest of
 * the run. setUpWindow() does the tray first and then the window, with separate handlers so that
 * one failed step does not take the later ones with it. Tray clicks and menu entries come back
 * through showAndFocusWindow(), while settings and quit leave as signals for others to act on. The
 * window is only watched through a QPointer; the tray icon and its menu belong to this object.
 */
#include "app/startup/WindowSetup.h"

#include "data/db/Errors.h"
#include "data/log/Log.h"
#include "platform/Process.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace penmark {

WindowSetup::WindowSetup(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {}

// Tray icon and menu are created without a parent, so nothing else deletes them. setContextMenu()
// does not take ownership of the menu, hence the separate delete, and the icon goes first because
// it still refers to the menu.
WindowSetup::~WindowSetup() {
    if (m_tray) m_tray->hide();
    delete m_tray;
    delete m_menu;
}

QString WindowSetup::windowIconPath(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("data/assets/app_icon.ico"));
}

QStringList WindowSetup::trayIconCandidates(const QString& programDir) {
    const QDir e(programDir);
    // Listed in order of preference. The last path steps out of the program's folder: for
    // /opt/penmark/bin it becomes /opt/penmark/data/assets/ui/app_icon.ico.
    return {e.filePath(QStringLiteral("app_icon.ico")), e.filePath(QStringLiteral("data/assets/ui/app_icon.ico")),
            QDir::cleanPath(e.filePath(QStringLiteral("../data/assets/ui/app_icon.ico")))};
}

std::optional<QPair<QString, QIcon>> WindowSetup::pickTrayIcon(const QStringList& candidates) {
    for (const QString& path : candidates) {
        // A missing file is passed over without a log entry, since not every layout has all the
        // candidates.
        if (!QFileInfo::exists(path)) continue;
        QString error;
        const QIcon icon = readIcon(path, &error);
        if (icon.isNull()) {
            logError("tray_icon_set_failed", {{"path", path}, {"error", error}});
            continue;
        }
        return QPair<QString, QIcon>(path, icon);
    }
    return std::nullopt;
}

QIcon WindowSetup::readIcon(const QString& path, QString* error) {
    QImageReader reader(path);
    QIcon icon;
    // imageCount() gives 0 for formats without several images and a negative number on an error.
    // At least one read is tried either way, which also gives the reader an error to report.
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        const QImage image = reader.read();
        // Stops at the first image that does not read but keeps those before it: if the third of
        // three fails, the icon has two sizes, counts as read and leaves error untouched.
        if (image.isNull()) break;
        icon.addPixmap(QPixmap::fromImage(image));
    }
    if (icon.isNull() && error) *error = reader.errorString();
    return icon;
}

QColor WindowSetup::backgroundBytes(const QColor& color) {
    // Rounds to the nearest byte instead of cutting off: a channel of 0.5 is about 127.5 and
    // becomes 128.
    auto byte = [](float channel) { return static_cast<int>(std::lround(channel * 255.0)) & 0xFF; };
    return QColor(byte(color.redF()), byte(color.greenF()), byte(color.blueF()), byte(color.alphaF()));
}

void WindowSetup::setUpWindow(ThemeMode mode, const ColorForMode& colorFor) {
    try {
        setUpTray();
    } catch (const std::exception& e) {
        logError("tray_init_failed", {{"error", errorText(e)}, {"stackTrace", platform::currentStackTrace()}});
    }
    try {
        // Goes to the outer handler, which logs it and skips the remaining steps, as they all need
        // the window. The tray has its own handler above and is already set up by now.
        if (!m_window) throw StateError(QStringLiteral("The main window does not exist"));
        const QColor background = backgroundBytes(colorFor(mode));
        try {
            QPalette p = m_window->palette();
            p.setColor(QPalette::Window, background);
            m_window->setPalette(p);
            m_window->setAutoFillBackground(true);
        } catch (const std::exception& e) {
            logError("window_background_set_failed", {{"error", errorText(e)}});
        }
        m_window->setWindowTitle(QStringLiteral("Penmark"));
        try {
            const QString iconPath = windowIconPath(QCoreApplication::applicationDirPath());
            QString error;
            const QIcon icon = readIcon(iconPath, &error);
            if (icon.isNull())
                throw PenmarkError(QStringLiteral("Cannot read the window icon %1: %2").arg(iconPath, error));
            m_window->setWindowIcon(icon);
            // Set on the application too, so that windows without an icon of their own use the
            // same one.
            QApplication::setWindowIcon(icon);
        } catch (const std::exception& e) {
            logError("window_icon_set_failed", {{"error", errorText(e)}});
        }
        try {
            showAndFocusWindow();
        } catch (const std::exception& e) {
            logError("window_show_failed", {{"error", errorText(e)}, {"stackTrace", platform::currentStackTrace()}});
        }
    } catch (const std::exception& e) {
        logError("window_manager_setup_failed",
                 {{"error", errorText(e)}, {"stackTrace", platform::currentStackTrace()}});
    }
}

void WindowSetup::setUpTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // WARN, so that it reaches the shipped log: a missing icon is the
        // first thing support asks about.
        logWarn("no tray host", {{"source", "SystemTray"}});
        return;
    }
    if (!m_tray) m_tray = new QSystemTrayIcon();
    try {
        // A tray icon file comes first, then the icon the window already has. With neither, the
        // code goes on and still attaches the menu.
        if (auto picked = pickTrayIcon(trayIconCandidates(QCoreApplication::applicationDirPath())))
            m_tray->setIcon(picked->second);
        else if (m_window && !m_window->windowIcon().isNull())
            m_tray->setIcon(m_window->windowIcon());
    } catch (const std::exception& e) {
        logError("tray_icon_init_failed", {{"source", "SystemTray"}, {"error", errorText(e)}});
    }
    // Built once, so a second call to setUpTray() reuses the menu and does not connect the actions
    // again; a doubled connection would run each click twice.
    if (!m_menu) {
        m_menu = new QMenu();
        // The first text is what the user sees, the second the id that onTrayMenuEntry() compares.
        // A changed id must be changed there too, or the entry does nothing.
        for (const auto& [label, id] : {std::pair{"Open", "show"}, {"Settings", "settings"}, {"Exit", "quit"}}) {
            QAction* a = m_menu->addAction(QString::fromLatin1(label));
            a->setData(QString::fromLatin1(id));
            connect(a, &QAction::triggered, this, [this, id = QString::fromLatin1(id)] { onTrayMenuEntry(id); });
        }
        m_tray->setContextMenu(m_menu);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a left click on the icon; other clicks do nothing.
            if (reason == QSystemTrayIcon::Trigger) showAndFocusWindow();
        });
    }
    m_tray->setToolTip(QStringLiteral("Penmark"));
    m_tray->show();
}

void WindowSetup::onTrayMenuEntry(const QString& id) {
    if (id == QLatin1String("show")) {
        showAndFocusWindow();
    } else if (id == QLatin1String("settings")) {
        // Brought forward before the signal, so directly connected listeners find the window
        // already shown.
        showAndFocusWindow();
        emit settingsRequested();
    } else if (id == QLatin1String("quit")) {
        emit quitRequested();
    }
}

void WindowSetup::showAndFocusWindow() {
    // The QPointer turns null when the window is destroyed, and a tray click can still arrive
    // after that.
    if (!m_window) return;
    // show() alone leaves a minimised window minimised. showNormal() is kept to that case because
    // it would also undo a maximised window.
    if (m_window->isMinimized()) m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace penmark
