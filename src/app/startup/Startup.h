#pragma once

#include "app/shell/AlreadyRunningScreen.h"
#include "app/shell/AppRoot.h"
#include "ui/Theme.h"
#include "app/startup/StartupNotices.h"
#include "app/startup/WindowSetup.h"
#include "app/state/Container.h"
#include "data/records/ResultRecords.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace penmark {

class AppDatabase;

// The steps start-up calls, in the order it calls them. Each has a default
// (the real service); tests replace single steps to watch the order or to
// make one fail.
struct StartupSteps {
    std::function<void()> startLog;
    std::function<bool()> acquireLock;
    std::function<void()> moveLegacyLayout;
    std::function<void()> preloadSecurePaths;
    std::function<void()> migrateImportRegistry;
    std::function<void()> runHealthChecks;
    std::function<AppDatabase&()> startDatabase;
    std::function<ThemeMode()> loadThemeMode;
    std::function<double()> loadFontScale;
    // The outcome the start-up recovery left for the writer, and its removal.
    std::function<std::optional<RecoveryResult>()> pendingRecovery;
    std::function<void()> clearPendingRecovery;
    // Ends the run and starts Penmark again (the maintenance notice's
    // "Restart App").
    std::function<void()> restartApplication;

    static StartupSteps defaults();
};

// The program's start: the fixed sequence that prepares the log, refuses a
// second instance, checks and opens the library, and only then shows the
// themed main window with its tray icon.
//
// Order: error handlers and the stall monitor; the log; the single-instance
// lock, before anything writes shared files; the move of older layouts; the
// secure-path preload; the import-registry migration; the health checks and
// recovery; the database; the theme; the root; window and tray; the first
// frame. A second instance stops right after the lock and shows only the
// already-running screen; it writes nothing but its log.
class Startup : public QObject {
    Q_OBJECT
public:
    enum class Outcome { running, secondInstance, failed };

    explicit Startup(StartupSteps steps = StartupSteps::defaults(), QObject* parent = nullptr);
    ~Startup() override;

    Outcome run();

    // Closes the window, the settings store and the database, then releases
    // the lock (so the next start finds a closed library), pauses briefly so
    // the file system settles, and starts Penmark again when a restart was
    // asked for.
    void shutdown();

    shell::AppRoot* root() const { return m_root; }
    // The root scope: the state holders, with the database start-up opened.
    state::Container* container() const { return m_container.get(); }
    shell::AlreadyRunningScreen* alreadyRunningScreen() const { return m_alreadyRunning; }
    WindowSetup* windowSetup() const { return m_windowSetup.get(); }
    StartupNotices* notices() const { return m_notices; }
    bool firstFrameShown() const { return m_firstFrame; }

    // The start-up steps the run went through, by name, in order.
    const QStringList& trace() const { return m_trace; }

signals:
    void firstFrame();

private:
    void showAlreadyRunning();
    void showStartupFailure(const QString& error);
    void releaseFirstFrame();
    void warmUpHubState();
    void step(const QString& name);

    StartupSteps m_steps;
    std::unique_ptr<state::Container> m_container;
    QPointer<shell::AppRoot> m_root;
    QPointer<shell::AlreadyRunningScreen> m_alreadyRunning;
    std::unique_ptr<WindowSetup> m_windowSetup;
    QPointer<StartupNotices> m_notices;
    bool m_firstFrame = false;
    bool m_shutDown = false;
    QStringList m_trace;
};

// Finishes an interrupted repair (a checked clean copy), opens the library,
// validates the full-text index under its maintenance lock and opens the
// settings store. Returns the open database; when none could be opened,
// throws the open sequence's message for the writer (which names the file).
AppDatabase& startDatabase();

// Ends the run so that Penmark starts again: the event loop is left, and
// Startup::shutdown() starts the new process once the window is gone, the
// database closed and the lock released, so the new start finds the library
// free. When the new process cannot be started the writer is told. The new
// start gets the given arguments, or the run's own.
void restartApplication(const std::optional<QStringList>& arguments = std::nullopt);
bool isRestartRequested();

} // namespace penmark
