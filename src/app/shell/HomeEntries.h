#pragma once

#include <QList>
#include <QString>

namespace penmark::state {
class Container;
}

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

} // namespace penmark::shell
