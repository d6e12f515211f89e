/*
 * Defines the home page's quick entries and connects each to its action. The three providers hold
 * empty values by default; homePageOverrides supplies the filled ones for a scope. An entry is
 * then started through runHomeEntryAction, which looks its id up in the bound actions and turns a
 * missing action or a failure into a short message. runHomeAction is a second way in, which goes
 * by id alone and needs no bound actions.
 */
#include "app/shell/HomeEntries.h"

#include "ui/Icons.h"
#include "app/state/Providers.h"
#include "data/db/Errors.h"

#include <QPointer>
#include <QWidget>

namespace penmark::shell {

using namespace ui;

QList<HomeEntry> homePageEntries() {
    // The ids are the keys that tie an entry to its action: the same strings appear in
    // runHomeAction and in the HomeActions built below. An id changed only here would end in the
    // "coming soon" message.
    return {{QStringLiteral("bookHub"), icons::homeEntryBookHub, QStringLiteral("Book Hub"),
             QStringLiteral("View your book library and projects.")},
            {QStringLiteral("settings"), icons::homeEntrySettings, QStringLiteral("Settings"),
             QStringLiteral("Configure your workspace preferences.")}};
}

void openBookHubFromHome(state::Container& c) { c.read(state::navigationControllerProvider).set(Destination::bookHub); }
void openSettingsFromHome(state::Container& c) { c.read(state::navigationControllerProvider).set(Destination::settings); }

bool runHomeAction(state::Container& c, const QString& id) {
    if (id == QLatin1String("bookHub")) {
        openBookHubFromHome(c);
        return true;
    }
    if (id == QLatin1String("settings")) {
        openSettingsFromHome(c);
        return true;
    }
    return false;
}

// --------------------------------------------------- the home page's scope

const state::Provider<BoundHolder<QList<HomeEntry>>> homeEntriesProvider(
    "homeEntriesProvider", [](state::Container&) { return std::make_unique<BoundHolder<QList<HomeEntry>>>(); });
const state::Provider<BoundHolder<HomeActions>> homeActionsProvider(
    "homeActionsProvider", [](state::Container&) { return std::make_unique<BoundHolder<HomeActions>>(); });
const state::Provider<BoundHolder<std::function<void()>>> viewTutorialCallbackProvider(
    "viewTutorialCallbackProvider",
    [](state::Container&) { return std::make_unique<BoundHolder<std::function<void()>>>(); });

QList<state::Override> homePageOverrides(std::function<void()> viewTutorial) {
    // Works in three steps: navigate takes the opening function, the lambda it returns takes the
    // scope, and that one yields the HomeAction itself, which ignores the screen it is given.
    const auto navigate = [](void (*open)(state::Container&)) {
        return [open](state::Container& scope) -> HomeAction {
            // The scope is held by reference, so the action must not be run after its container is
            // gone.
            return [open, &scope](QWidget*) {
                open(scope);
                // Navigation is done by the time the action returns, so its future is already
                // finished.
                return QtFuture::makeReadyFuture();
            };
        };
    };
    return {state::overrideWith<BoundHolder<QList<HomeEntry>>>(
                homeEntriesProvider,
                [](state::Container&) { return std::make_unique<BoundHolder<QList<HomeEntry>>>(homePageEntries()); }),
            state::overrideWith<BoundHolder<HomeActions>>(
                homeActionsProvider,
                [navigate](state::Container& scope) {
                    return std::make_unique<BoundHolder<HomeActions>>(
                        HomeActions{{QStringLiteral("bookHub"), navigate(&openBookHubFromHome)(scope)},
                                    {QStringLiteral("settings"), navigate(&openSettingsFromHome)(scope)}});
                }),
            state::overrideWith<BoundHolder<std::function<void()>>>(
                viewTutorialCallbackProvider, [viewTutorial = std::move(viewTutorial)](state::Container&) {
                    // Copied rather than moved, as the builder is a const call and keeps its own
                    // callback for a further run. An empty callback stays empty.
                    return std::make_unique<BoundHolder<std::function<void()>>>(viewTutorial);
                })};
}

QString comingSoonText(const QString& title) { return title + QStringLiteral(" coming soon!"); }
QString actionFailedText(const QString& error) { return QStringLiteral("Action failed: ") + error; }

void runHomeEntryAction(QWidget* context, const HomeEntry& entry, const HomeActions& actions,
                        std::function<void(const QString&)> showShortMessage) {
    const QPointer<QWidget> screen(context);
    auto say = [screen, showShortMessage](const QString& text) {
        // With a null context screen is null from the start, so nothing is said at all.
        if (screen && showShortMessage) showShortMessage(text);
    };
    const auto found = actions.constFind(entry.id);
    // An id without an entry and an entry holding an empty function are treated alike; calling the
    // latter would throw.
    if (found == actions.cend() || !*found) {
        say(comingSoonText(entry.title));
        return;
    }
    QFuture<void> done;
    try {
        // An action can fail in two ways: by throwing here, before there is a future, or through
        // the future it returns.
        done = (*found)(context);
    } catch (const std::exception& e) {
        say(actionFailedText(errorText(e)));
        return;
    }
    if (done.isFinished()) {
        try {
            // Does not block, since the future is finished; it is called because it rethrows an
            // exception stored in it.
            done.waitForFinished();
        } catch (const std::exception& e) {
            say(actionFailedText(errorText(e)));
        }
        return;
    }
    // A later failure is told on the screen's thread, while it lives.
    if (!context) return;
    done.onFailed(context, [say](const std::exception& e) { say(actionFailedText(errorText(e))); });
}

} // namespace penmark::shell
