#pragma once

#include "app/state/Container.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The home page's quick entries and what they do. The home dashboard shows
// them; until it exists the home page shows its title.
namespace penmark::shell {

struct HomeEntry {
    QString id;
    char32_t icon = 0;
    QString title;
    QString description;
    bool operator==(const HomeEntry&) const = default;
};

// "bookHub" and "settings", in that order.
QList<HomeEntry> homePageEntries();

// The entries' actions: show the Book Hub or the settings.
void openBookHubFromHome(state::Container& c);
void openSettingsFromHome(state::Container& c);
// Runs the action of an entry id; false for an id without one.
bool runHomeAction(state::Container& c, const QString& id);

// --------------------------------------------------- the home page's scope

// What a quick entry does, given the screen it was started from; it may
// finish later, and a failure is the future's.
using HomeAction = std::function<QFuture<void>(QWidget* screen)>;
using HomeActions = QHash<QString, HomeAction>;

// A holder of a value fixed when it is made: what a scope binds.
template <class T> class BoundHolder : public state::HolderBase {
public:
    explicit BoundHolder(T value = T{}) : m_value(std::move(value)) {}
    const T& value() const { return m_value; }

private:
    T m_value;
};

// What the home dashboard reads. Outside the home page's scope they are
// empty: no quick entries, no actions, no tutorial callback (so no "View
// Tutorial" button).
extern const state::Provider<BoundHolder<QList<HomeEntry>>> homeEntriesProvider;
extern const state::Provider<BoundHolder<HomeActions>> homeActionsProvider;
extern const state::Provider<BoundHolder<std::function<void()>>> viewTutorialCallbackProvider;

// The bindings of the home page: the two entries, their actions (the Book
// Hub, the settings) and the tutorial callback it is given. The home page
// makes a state::Container scope over the root with them, for as long as it
// lives.
QList<state::Override> homePageOverrides(std::function<void()> viewTutorial);

// Runs a quick entry's action from actions. Without one the short message
// reads "<title> coming soon!"; one that fails, at once or later, "Action
// failed: <text>". Messages come only while context lives.
void runHomeEntryAction(QWidget* context, const HomeEntry& entry, const HomeActions& actions,
                        std::function<void(const QString&)> showShortMessage);
QString comingSoonText(const QString& title);
QString actionFailedText(const QString& error);

} // namespace penmark::shell
