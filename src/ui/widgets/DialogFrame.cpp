/*
 * Stacks a heading, an optional body and a row of buttons in one column. The column's own spacing
 * is 0: the gaps are top margins of the body's holder and of the button row, so a gap goes away
 * together with the part below it. The button row stays hidden until the first button is added.
 */
#include "ui/widgets/DialogFrame.h"

#include "ui/widgets/Elevation.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace penmark::ui {

DialogFrame::DialogFrame(const QString& heading, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("dialog_frame"));
    setProperty("surface", QStringLiteral("dialog"));
    setAttribute(Qt::WA_StyledBackground);
    setElevation(this, kElevation);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(0);
    m_heading = new QLabel(heading, this);
    m_heading->setObjectName(QStringLiteral("dialog_title"));
    m_heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    m_heading->setVisible(!heading.isEmpty());
    m_column->addWidget(m_heading);

    m_actionRow = new QWidget(this);
    m_actionRow->setObjectName(QStringLiteral("dialog_actions"));
    m_actions = new QHBoxLayout(m_actionRow);
    m_actions->setContentsMargins(0, kActionsGap, 0, 0);
    m_actions->setSpacing(kButtonSpacing);
    // Divides the row: leading buttons are inserted before this stretch, the others are appended
    // after it.
    m_actions->addStretch(1);
    m_actionRow->hide();
    m_column->addWidget(m_actionRow);
}

void DialogFrame::setHeading(const QString& heading) {
    m_heading->setText(heading);
    m_heading->setVisible(!heading.isEmpty());
    // The gap under the heading belongs to the heading: no heading, no gap.
    if (m_body) m_body->setContentsMargins(0, heading.isEmpty() ? 0 : kHeadingGap, 0, 0);
}

QString DialogFrame::heading() const { return m_heading->text(); }

// Deleting the old holder deletes the old body with it, as its child. A null body just leaves the
// dialog without one. m_body is the holder, so body() returns that and not the widget passed in.
void DialogFrame::setBody(QWidget* body) {
    delete m_body;
    m_body = nullptr;
    if (!body) return;
    // A holder keeps the gap above the body whatever the body's own margins.
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("dialog_content"));
    auto* holder = new QVBoxLayout(m_body);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(body, 1);
    // A body that cannot grow stays at the top.
    holder->addStretch(0);
    m_body->setContentsMargins(0, m_heading->text().isEmpty() ? 0 : kHeadingGap, 0, 0);
    // Index 1 lies between the heading and the button row, and the stretch factor gives the body
    // the spare height.
    m_column->insertWidget(1, m_body, 1);
}

QLabel* DialogFrame::setMessage(const QString& message) {
    auto* label = new QLabel(message);
    label->setObjectName(QStringLiteral("dialog_message"));
    label->setProperty("textRole", QStringLiteral("secondary"));
    label->setProperty("textStyle", QStringLiteral("bodyMedium"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setBody(label);
    return label;
}

void DialogFrame::addAction(QAbstractButton* button) {
    button->setParent(m_actionRow);
    m_actions->addWidget(button);
    m_actionRow->show();
}

void DialogFrame::addLeadingAction(QAbstractButton* button) {
    button->setParent(m_actionRow);
    // m_leading counts the buttons before the stretch, so it is also the next free index: the
    // first two go to 0 and 1, and the stretch moves to 2.
    m_actions->insertWidget(m_leading++, button);
    m_actionRow->show();
}

// Lists the buttons in row order, leading ones first. The stretch is an item without a widget, so
// the cast gives null and it is skipped.
QList<QAbstractButton*> DialogFrame::actions() const {
    QList<QAbstractButton*> out;
    for (int i = 0; i < m_actions->count(); ++i)
        if (auto* b = qobject_cast<QAbstractButton*>(m_actions->itemAt(i)->widget())) out << b;
    return out;
}

bool DialogFrame::hasActions() const { return !actions().isEmpty(); }

} // namespace penmark::ui
