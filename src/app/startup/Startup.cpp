/*
 * Takes the program from bare process to visible main window, and down again. Startup::run() walks
 * through replaceable steps: failures while preparing or loading the look are logged and passed
 * over, but a refused lock, a blocked health check or an unopened database ends the sequence with
 * its own outcome. The state container is built on the opened database and the root window is
 * bound to it, so shutdown() takes them apart from the window inwards and gives up the lock last.
 * A restart is only noted while the event loop ends; shutdown() acts on it at its very end.
 */
#include "app/startup/Startup.h"

#include "app/shell/AlreadyRunningScreen.h"
#include "app/shell/AppRoot.h"
#include "app/shell/KitNotices.h"
#include "ui/MessageDialog.h"
#include "app/startup/ErrorHandlers.h"
#include "app/startup/InstanceLock.h"
#include "app/startup/PlatformLog.h"
#include "app/startup/StartupNotices.h"
#include "app/startup/WindowSetup.h"
#include "app/hub/HubProviders.h"
#include "app/state/Providers.h"
#include "app/state/RootOverrides.h"
#include "data/db/AppDatabase.h"
#include "data/db/Errors.h"
#include "data/folders/DataFolders.h"
#include "data/import/ImportRegistry.h"
#include "data/import/SecurePathStore.h"
#include "data/log/Log.h"
#include "data/recovery/StartupChecks.h"
#include "data/settings/Settings.h"
#include "platform/Process.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <utility>

namespace penmark {

namespace {

// The checks repair what they can themselves; a file they must not touch
// (locked, unreadable) stops start-up with their message.
void runStartupHealthChecksStep() {
    const recovery::StartupCheckOutcome outcome = recovery::runStartupHealthChecks(databaseFilePath());
    // Turned into an exception so that run() has one path for a stopped start: its catch shows
    // this text and returns Outcome::failed.
    if (outcome.blockingError) throw PenmarkError(*outcome.blockingError);
}

// Watches the main window for the first frame it draws.
class FirstFrameWatch : public QObject {
public:
    // The watched window is the parent, so the watch is freed with it and releaseFirstFrame()
    // needs to keep no pointer.
    FirstFrameWatch(QWidget* window, std::function<void()> onFirstFrame)
        : QObject(window), m_onFirstFrame(std::move(onFirstFrame)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            watched->removeEventFilter(this);
            // After the frame: once this paint has been delivered.
            QTimer::singleShot(0, this, [this] {
                if (m_onFirstFrame) m_onFirstFrame();
            });
        }
        // The paint must still reach the window; returning true would swallow it and leave the
        // first frame undrawn.
        return false;
    }

private:
    std::function<void()> m_onFirstFrame;
    bool m_seen = false;
};

// A std::exception from either close is logged and the lock is released all the same, so a failed
// close does not keep the lock file in place. Without a held lock the release does nothing, which
// lets a refused second instance pass through here too.
void closeLibraryAndReleaseLock() {
    try {
        // The settings store goes before the database it uses.
        if (Settings::isOpen()) Settings::close();
        if (AppDatabase::isInitialized()) AppDatabase::resetInstance();
    } catch (const std::exception& e) {
        logError("database_close_failed", {{"error", errorText(e)}});
    }
    InstanceLock::instance().release();
}

} // namespace

StartupSteps StartupSteps::defaults() {
    StartupSteps s;
    s.startLog = [] { initLogger(); };
    s.acquireLock = [] { return InstanceLock::instance().acquire(); };
    s.moveLegacyLayout = [] {
        // The folders are made first, so the move of older data finds its destination in place.
        ensureDataFolders();
        migrateLegacyData(getAppFolder());
    };
    // Inside this member function the bare name would find the StartupSteps field, so the free
    // function needs its namespace. The same holds for the other qualified calls below.
    s.preloadSecurePaths = [] { penmark::preloadSecurePaths(); };
    s.migrateImportRegistry = [] { penmark::migrateImportRegistry(); };
    s.runHealthChecks = runStartupHealthChecksStep;
    // The return type is spelled out because a lambda otherwise returns by value, which would try
    // to copy the database instead of passing on the reference.
    s.startDatabase = [] () -> AppDatabase& { return penmark::startDatabase(); };
    s.loadThemeMode = [] { return state::loadThemeMode(); };
    s.loadFontScale = [] { return state::loadFontScale(); };
    s.pendingRecovery = [] { return recovery::pendingRecoveryOutcome(); };
    s.clearPendingRecovery = [] { recovery::takePendingRecoveryOutcome(); };
    s.restartApplication = [] { penmark::restartApplication(); };
    return s;
}

AppDatabase& startDatabase() {
    QString path;
    try {
        path = databaseFilePath();
        // Finishes an interrupted repair, opens the library and validates
        // the full-text index under its maintenance lock.
        AppDatabase& db = recovery::openLibraryDatabase(path);
        // The first statement opens the file; when that failed the
        // connection is closed again and the next call says why.
        if (!db.isOpen()) db.connection();
    } catch (const std::exception& e) {
        logError("database_open_failed", {{"path", path}, {"error", errorText(e)}});
        // A failed open can leave an instance that is registered but not open. It is dropped
        // before the error travels on, so that isInitialized() does not answer true for a library
        // that cannot be used.
        if (AppDatabase::isInitialized() && !AppDatabase::instance().isOpen()) AppDatabase::resetInstance();
        // The open sequence says which file and why (locked, cannot be
        // written); that is what the writer is shown.
        throw;
    }
    if (!AppDatabase::isInitialized())
        throw StateError(QStringLiteral("Database not initialized. Call AppDatabase.initialize() first."));
    AppDatabase& db = AppDatabase::instance();
    // Settings that fail to open do not stop the start: the warning is logged and the open
    // database is returned. If the theme or font scale then cannot be loaded, run() keeps its
    // built-in values.
    try {
        Settings::init(&db);
    } catch (const std::exception& e) {
        logWarn(QStringLiteral("Settings.init() failed: ") + errorText(e) + '\n' + platform::currentStackTrace());
    }
    return db;
}

namespace {
// Empty means that no restart was asked for; a present but empty list means a restart without
// arguments. Being function-local, it can be set without a Startup object at hand.
std::optional<QStringList>& restartArguments() {
    static std::optional<QStringList> args;
    return args;
}

void startAgain(const QStringList& arguments) {
    QString error;
    if (platform::startProgramAgain(arguments, &error)) {
        logInfo("app_restarted", {{"arguments", arguments.join(' ')}});
        return;
    }
    logError("app_restart_failed", {{"error", error}});
    // The message box needs a QApplication; under a plain core application, or none, the log entry
    // is the only report.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    ui::MessageDialog dialog(
        QStringLiteral("Error"),
        QStringLiteral("Penmark could not start again: %1\n\nPlease start it yourself.").arg(error),
        MessageType::error);
    dialog.exec();
}
} // namespace

void restartApplication(const std::optional<QStringList>& arguments) {
    // The first entry is the program itself and is dropped: a run started as "penmark --x file"
    // passes on "--x" and "file". A given list is used as it is, even when empty.
    restartArguments() = arguments.value_or(QCoreApplication::arguments().mid(1));
    QCoreApplication::exit(0);
}

bool isRestartRequested() { return restartArguments().has_value(); }

Startup::Startup(StartupSteps steps, QObject* parent) : QObject(parent), m_steps(std::move(steps)) {
    const StartupSteps d = StartupSteps::defaults();
    // An empty std::function tests false, so a caller may set just the steps it wants to replace
    // and leave the others blank. After the constructor each step can be called without a check.
    auto fill = [](auto& mine, const auto& fallback) {
        if (!mine) mine = fallback;
    };
    fill(m_steps.startLog, d.startLog);
    fill(m_steps.acquireLock, d.acquireLock);
    fill(m_steps.moveLegacyLayout, d.moveLegacyLayout);
    fill(m_steps.preloadSecurePaths, d.preloadSecurePaths);
    fill(m_steps.migrateImportRegistry, d.migrateImportRegistry);
    fill(m_steps.runHealthChecks, d.runHealthChecks);
    fill(m_steps.startDatabase, d.startDatabase);
    fill(m_steps.loadThemeMode, d.loadThemeMode);
    fill(m_steps.loadFontScale, d.loadFontScale);
    fill(m_steps.pendingRecovery, d.pendingRecovery);
    fill(m_steps.clearPendingRecovery, d.clearPendingRecovery);
    fill(m_steps.restartApplication, d.restartApplication);
}

Startup::~Startup() {
    // Neither widget has a parent to free it. The QPointer reads null once shutdown() has deleted
    // the root, and deleting null does nothing. This body runs before the members are destroyed,
    // so the root still goes ahead of the container it is bound to.
    delete m_root;
    delete m_alreadyRunning;
}

// Called before the work it names, so after a start that stopped early the last entry tells where.
void Startup::step(const QString& name) { m_trace << name; }

Startup::Outcome Startup::run() {
    // The toolkit is ready; nothing is shown before the last step.
    step("handlers");
    ErrorHandlers::install();
    bindPlatformLog();

    step("log");
    try {
        m_steps.startLog();
    } catch (...) {
        // Logging stays off; start-up goes on without a word.
    }

    step("lock");
    // False stands for a lock that could not be taken for whatever reason, including an
    // application folder that could not be created. The steps below, which move and open library
    // files, are then not reached.
    if (!m_steps.acquireLock()) {
        showAlreadyRunning();
        return Outcome::secondInstance;
    }

    // This step and the next two may fail without ending the start: a std::exception becomes a
    // warning and the sequence goes on.
    step("legacy_layout");
    try {
        m_steps.moveLegacyLayout();
    } catch (const std::exception& e) {
        logWarn("legacy_layout_migration_failed", {{"error", errorText(e)}});
    }

    step("secure_paths");
    try {
        m_steps.preloadSecurePaths();
    } catch (const std::exception& e) {
        logWarn("secure_path_preload_failed", {{"error", errorText(e)}});
    }

    step("import_registry");
    try {
        m_steps.migrateImportRegistry();
    } catch (const std::exception& e) {
        logWarn("import_registry_migration_failed", {{"error", errorText(e)}});
    }

    step("health_checks");
    try {
        m_steps.runHealthChecks();
    } catch (const std::exception& e) {
        // A library that cannot be checked safely (locked, unreadable) is
        // never opened; the writer is told which file and why.
        ErrorHandlers::onGuardedScopeError(errorText(e), platform::currentStackTrace());
        showStartupFailure(errorText(e));
        return Outcome::failed;
    }

    step("database");
    // A pointer, because a reference could not be set inside the try. The catch returns, so it is
    // set wherever it is used below.
    AppDatabase* db = nullptr;
    try {
        db = &m_steps.startDatabase();
    } catch (const std::exception& e) {
        ErrorHandlers::onGuardedScopeError(errorText(e), platform::currentStackTrace());
        showStartupFailure(errorText(e));
        return Outcome::failed;
    }

    step("theme");
    ThemeMode mode = ThemeMode::system;
    double scale = 1.0;
    try {
        mode = m_steps.loadThemeMode();
    } catch (const std::exception& e) {
        logError("theme_load_failed", {{"error", errorText(e)}, {"stackTrace", platform::currentStackTrace()}});
    }
    // Tried apart from the theme, so that a failure of one does not cost the writer the other.
    try {
        scale = m_steps.loadFontScale();
    } catch (const std::exception& e) {
        logError("font_scale_load_failed", {{"error", errorText(e)}});
    }

    step("root");
    // The database start-up opened, then what the screen areas bind.
    m_container = std::make_unique<state::Container>(QList<state::Override>{state::overrideDatabase(*db)} +
                                                     state::rootOverrides());
    m_root = new shell::AppRoot();
    shell::installKitNotices();
    // The first frame is held back until the window is set up.
    m_root->setUpdatesEnabled(false);
    m_root->setThemeMode(mode);
    m_root->setFontScale(scale);
    m_root->bind(*m_container);
    QSize size(1280, 800);
    // Each side is limited on its own: an available area of 1366 x 728 gives a window of 1280 x
    // 728.
    if (QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableGeometry().size());
    m_root->resize(size);
    m_notices = new StartupNotices(m_root, {m_steps.pendingRecovery, m_steps.clearPendingRecovery,
                                            m_steps.restartApplication},
                                   this);

    step("window");
    m_windowSetup = std::make_unique<WindowSetup>(m_root);
    connect(m_windowSetup.get(), &WindowSetup::quitRequested, qApp, &QCoreApplication::quit);
    connect(m_windowSetup.get(), &WindowSetup::settingsRequested, m_root, [this] {
        if (m_root) m_root->shell()->setRequested(Destination::settings);
    });
    m_windowSetup->setUpWindow(mode, ui::windowBackgroundFor);

    step("first_frame");
    releaseFirstFrame();
    return Outcome::running;
}

void Startup::releaseFirstFrame() {
    // The watch is in place before updates are switched on, so the first paint cannot slip past
    // it. The update below only queues that paint; run() returns first and the callback follows
    // from the event loop.
    new FirstFrameWatch(m_root, [this] {
        m_firstFrame = true;
        emit firstFrame();
        if (m_notices) m_notices->afterFirstFrame();
        warmUpHubState();
    });
    m_root->setUpdatesEnabled(true);
    m_root->update();
}

void Startup::warmUpHubState() {
    // The library's pages start loading before the writer turns to them.
    QTimer::singleShot(0, this, [this] {
        // This runs a turn of the event loop later, when the window may be hidden or shutdown()
        // may already have removed the root and the container.
        if (!m_root || !m_root->isVisible() || !m_container) return;
        try {
            m_container->read(state::contentHubProvider);
            m_container->read(state::hubPagesProvider);
        } catch (...) {
            // Only an early start: the screens read these holders again and
            // show a failure there, with its message and a retry.
        }
    });
}

void Startup::showAlreadyRunning() {
    m_alreadyRunning = new shell::AlreadyRunningScreen();
    connect(m_alreadyRunning, &shell::AlreadyRunningScreen::exitRequested, qApp, [] { QCoreApplication::exit(0); });
    m_alreadyRunning->show();
    m_alreadyRunning->raise();
    m_alreadyRunning->activateWindow();
}

void Startup::showStartupFailure(const QString& error) {
    // The dialog's exec() runs an event loop of its own, so it works although run() is called
    // before the main loop; run() waits here until it is closed.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    ui::MessageDialog dialog(QStringLiteral("Error"),
                                QStringLiteral("Penmark could not open your library.\n\n%1").arg(error),
                                MessageType::error);
    dialog.setWindowTitle(QStringLiteral("Penmark"));
    dialog.exec();
}

void Startup::shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    // The window setup holds the root and the root is bound to the container, so each goes before
    // what it relies on. The database outlives all three.
    if (m_windowSetup) m_windowSetup.reset();
    delete m_root;
    m_container.reset();
    // Read before the release clears it; the pause is only for a process that really held the
    // lock.
    const bool held = InstanceLock::instance().isHeld();
    closeLibraryAndReleaseLock();
    if (held) QThread::msleep(100);
    // The exchange empties the request as it is read, so one request starts one process. It comes
    // last because the new process takes the same lock and opens the same database.
    if (auto args = std::exchange(restartArguments(), std::nullopt)) startAgain(*args);
}

} // namespace penmark
