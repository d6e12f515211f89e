#pragma once

#include <functional>
#include <QString>
#include <QWidget>

namespace penmark::state {
class Container;
}

namespace penmark::editing {

// The actions of the page that reach outside the program or do the
// destructive work; tests give their own.
struct SettingsBindings {
    std::function<bool(state::Container&)> reset;
    std::function<bool()> openSettingsFolder;
    std::function<bool()> openWebsite;
    std::function<void(const QString&)> copyToClipboard;

    // The settings actions.
    static SettingsBindings standard();
};

// The Settings page: a column of at most 900 under the page header, with
// the "Personalization", "Storage" and "Information" sections, scrolling.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(state::Container& c, QWidget* parent = nullptr,
                            SettingsBindings bindings = SettingsBindings::standard());

    void openLogs();
    void checkForUpdates();

private:
    state::Container& m_c;
    SettingsBindings m_bindings;
};

} // namespace penmark::editing
