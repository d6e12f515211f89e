#pragma once

#include <QWidget>

class QPushButton;

namespace penmark::shell {

// What a second start shows instead of the library: the program is already
// running, and an "Exit" button. It needs nothing but the toolkit.
class AlreadyRunningScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kTitle = "Penmark is Already Running";
    static constexpr auto kText =
        "Another instance of Penmark is already open.\n\nRunning multiple instances simultaneously can corrupt "
        "your database.\n\nPlease close the other instance first, or check your system tray.";

    explicit AlreadyRunningScreen(QWidget* parent = nullptr);
    QPushButton* exitButton() const { return m_exit; }

signals:
    void exitRequested();

private:
    QPushButton* m_exit;
};

} // namespace penmark::shell
