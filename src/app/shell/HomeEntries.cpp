#include "app/shell/HomeEntries.h"

#include "ui/Icons.h"
#include "app/state/Providers.h"

namespace penmark::shell {

using namespace ui;

QList<HomeEntry> homePageEntries() {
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

} // namespace penmark::shell
