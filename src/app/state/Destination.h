#pragma once

#include <QString>

namespace penmark {

// The shell's pages. The values are the navigation indices the navigation
// holder has always held and the log shows, so they stay as they are; 3 and
// 4 have no page of their own.
enum class Destination { home = 0, bookHub = 1, characterHub = 2, settings = 5 };

constexpr int destinationIndex(Destination d) { return static_cast<int>(d); }

// The page a requested destination shows: home for any value without a page.
constexpr Destination pageDestination(Destination d) {
    switch (d) {
    case Destination::bookHub:
    case Destination::characterHub:
    case Destination::settings: return d;
    default: return Destination::home;
    }
}

// The key the shown page carries ("home-page", "book-hub-page", ...).
QString destinationPageKey(Destination d);

} // namespace penmark
