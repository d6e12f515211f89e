#pragma once

class QWidget;

namespace penmark::state {
class Container;
}

namespace penmark::library {

// "Search Tags": every search tag as a chip that removes it, "Close" and,
// when opened with three or more tags, "Clear All". Removing the last tag
// closes it.
void showSearchTags(QWidget* context, state::Container& c);

} // namespace penmark::library
