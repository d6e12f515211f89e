/*
 * Sets up the application, registers the pages, runs the start-up and then enters the event loop.
 * The first-frame signal is connected before run(), so a frame drawn during it isn't missed. The
 * timing exit is queued because exit() has no effect while no event loop is running.
 */
#include "app/startup/ErrorHandlers.h"
#include "app/startup/Startup.h"
#include "data/db/Errors.h"
#include "editing/EditingPages.h"
#include "hub/HubPages.h"
#include "import/ImportPages.h"
#include "import/update/UpdateCheckerHost.h"
#include "library/LibraryPages.h"
#include "platform/Process.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    penmark::PenmarkApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Penmark"));
    QApplication::setOrganizationName(QStringLiteral("Quirewood"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    penmark::library::registerPages();
    penmark::hub::registerPages();
    penmark::import::registerPages();
    penmark::editing::registerPages();

    // Declared after app and so destroyed before it; the handler below that captures it by
    // reference is tied to its own signal.
    penmark::Startup startup;
    // For start-up timing: end the run as soon as the first frame is drawn.
    if (QCoreApplication::arguments().contains(QStringLiteral("--exit-after-first-frame")))
        QObject::connect(&startup, &penmark::Startup::firstFrame, &app, [] { QCoreApplication::exit(0); },
                         Qt::QueuedConnection);

    // The start-up update check, once the window is drawn.
    QObject::connect(&startup, &penmark::Startup::firstFrame, &app, [&startup] {
        if (startup.container() && startup.root())
            penmark::import::startUpdateCheckerHost(*startup.container(), startup.root());
    });

    // Begins as failed, so an exception from run() ends the same way as a failure it reports:
    // shutdown and exit code 1, without entering the event loop.
    penmark::Startup::Outcome outcome = penmark::Startup::Outcome::failed;
    try {
        outcome = startup.run();
    } catch (const std::exception& e) {
        penmark::ErrorHandlers::onGuardedScopeError(penmark::errorText(e), penmark::platform::currentStackTrace());
    } catch (...) {
        penmark::ErrorHandlers::onGuardedScopeError(QStringLiteral("unknown exception"),
                                                    penmark::platform::currentStackTrace());
    }
    if (outcome == penmark::Startup::Outcome::failed) {
        startup.shutdown();
        return 1;
    }
    const int code = app.exec();
    startup.shutdown();
    return code;
}
