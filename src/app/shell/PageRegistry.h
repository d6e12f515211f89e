#pragma once

#include "app/state/Destination.h"

#include <QHash>
#include <functional>
#include <optional>

class QWidget;

namespace penmark::state {
class Container;
}

namespace penmark::shell {

// How long a page lives: rebuilt each time it is shown, or kept (hidden)
// while another page is shown, so it comes back as it was left.
enum class PageLifetime { rebuilt, kept };

// The pages the screen areas offer, by destination. The shell asks it for the
// page to show and knows no screen; a destination nobody registered shows its
// title until its screen exists.
class PageRegistry {
public:
    using Factory = std::function<QWidget*(state::Container& container, QWidget* parent)>;
    struct Page {
        Factory factory;
        PageLifetime lifetime = PageLifetime::rebuilt;
    };

    // The registry main() fills before the window is built.
    static PageRegistry& instance();

    void registerPage(Destination destination, Factory factory, PageLifetime lifetime = PageLifetime::rebuilt);
    void unregisterPage(Destination destination);
    std::optional<Page> page(Destination destination) const;
    // The strip along the right edge of the shell, built once with the pages.
    void registerShortcutsBar(Factory factory) { m_shortcutsBar = std::move(factory); }
    const Factory& shortcutsBar() const { return m_shortcutsBar; }

private:
    QHash<int, Page> m_pages;
    Factory m_shortcutsBar;
};

} // namespace penmark::shell
