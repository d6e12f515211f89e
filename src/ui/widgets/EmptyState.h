#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace penmark::ui {

namespace icons {
class IconLabel;
}
class FilledButton;

// What a view shows when it has nothing to show: a centred column of a
// large icon in the accent colour at half opacity, a heading, a line of
// body text in the secondary text colour and, when one is given, an action.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 64;

    EmptyState(char32_t icon, const QString& heading, const QString& body, QWidget* parent = nullptr);

    // A filled button under the text that runs the action; replaces an
    // earlier one.
    FilledButton* setAction(const QString& label, std::function<void()> action);
    // Further content under the text and the action (cards, tips).
    void addContent(QWidget* content);

    icons::IconLabel* icon() const { return m_icon; }
    QLabel* heading() const { return m_heading; }
    QLabel* body() const { return m_body; }
    FilledButton* action() const { return m_action; }

private:
    QVBoxLayout* m_column;
    icons::IconLabel* m_icon;
    QLabel* m_heading;
    QLabel* m_body;
    FilledButton* m_action = nullptr;
};

} // namespace penmark::ui
