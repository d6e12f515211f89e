/*
 * Gives the page key after pageDestination() has turned values without a page into home, so 3
 * yields "home-page".
 */
#include "app/state/Destination.h"

namespace penmark {

QString destinationPageKey(Destination d) {
    switch (pageDestination(d)) {
    case Destination::bookHub: return QStringLiteral("book-hub-page");
    case Destination::characterHub: return QStringLiteral("character-hub-page");
    case Destination::settings: return QStringLiteral("settings-page");
    default: return QStringLiteral("home-page");
    }
}

} // namespace penmark
