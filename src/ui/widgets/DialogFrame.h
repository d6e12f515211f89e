#pragma once

#include <QFrame>
#include <QList>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace penmark::ui {

// The panel of a dialog: the heading, the body and the row of buttons, on
// the high container colour with corners of 16 and elevation 16. Its inner
// space is the alert dialog's: 24 on every side, 16 between heading and
// body, 24 between body and buttons, 8 between two buttons.
class DialogFrame : public QFrame {
    Q_OBJECT
public:
    static constexpr int kPadding = 24;
    static constexpr int kHeadingGap = 16;
    static constexpr int kActionsGap = 24;
    static constexpr int kButtonSpacing = 8;
    static constexpr int kElevation = 16;

    explicit DialogFrame(const QString& heading = {}, QWidget* parent = nullptr);

    void setHeading(const QString& heading);
    QString heading() const;
    QLabel* headingLabel() const { return m_heading; }

    // The body; replaces (and deletes) an earlier one. Takes ownership.
    void setBody(QWidget* body);
    // A body of one message in the secondary text colour, wrapped.
    QLabel* setMessage(const QString& message);
    QWidget* body() const { return m_body; }

    // Buttons at the end of the row, left to right in the order added.
    void addAction(QAbstractButton* button);
    // Buttons at the start of the row: the row is then spread to both ends.
    void addLeadingAction(QAbstractButton* button);
    QList<QAbstractButton*> actions() const;
    bool hasActions() const;

private:
    QVBoxLayout* m_column;
    QLabel* m_heading;
    QWidget* m_body = nullptr;
    QWidget* m_actionRow;
    QHBoxLayout* m_actions;
    int m_leading = 0;
};

} // namespace penmark::ui
