/*
 * Builds a column whose first and last items are stretches that hold the content in the middle.
 * Parts added later are placed from fixed points: the action right after the body text, further
 * content just before the closing stretch. The action therefore stands above the further content,
 * whichever is added first.
 */
#include "ui/widgets/EmptyState.h"

#include "ui/Icons.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace penmark::ui {

EmptyState::EmptyState(char32_t icon, const QString& heading, const QString& body, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("empty_state"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(0);
    m_column->addStretch(1);

    // Half the primary colour unless the screen names another role.
    m_icon = new icons::IconLabel(icon, kIconSize, {}, this);
    m_icon->setGlyph(icon, kIconSize, ColorRole::primary, 0.5);
    m_column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_column->addSpacing(16);

    m_heading = new QLabel(heading, this);
    m_heading->setObjectName(QStringLiteral("empty_state_heading"));
    m_heading->setProperty("textStyle", QStringLiteral("titleLarge"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setAlignment(Qt::AlignHCenter);
    m_heading->setWordWrap(true);
    m_column->addWidget(m_heading);
    m_column->addSpacing(8);

    m_body = new QLabel(body, this);
    m_body->setObjectName(QStringLiteral("empty_state_body"));
    m_body->setProperty("textRole", QStringLiteral("secondary"));
    m_body->setProperty("textStyle", QStringLiteral("bodyMedium"));
    m_body->setTextFormat(Qt::PlainText);
    m_body->setAlignment(Qt::AlignHCenter);
    m_body->setWordWrap(true);
    // A hidden label keeps its place in the layout, so setAction() can still find its index.
    m_body->setVisible(!body.isEmpty());
    m_column->addWidget(m_body);

    m_column->addStretch(1);
}

FilledButton* EmptyState::setAction(const QString& label, std::function<void()> action) {
    auto* button = new FilledButton(label, this);
    button->setObjectName(QStringLiteral("empty_state_action"));
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        // Calling an empty std::function would throw; without an action the button does nothing.
        if (action) action();
    });
    if (m_action) {
        // replaceWidget() hands back the old layout item and leaves the old button alive, so each
        // is deleted. The spacing of 24 from the first call stays in place.
        delete m_column->replaceWidget(m_action, button);
        delete m_action;
    } else {
        // After the body text, before any further content and the closing stretch.
        const int at = m_column->indexOf(m_body) + 1;
        m_column->insertSpacing(at, 24);
        m_column->insertWidget(at + 1, button, 0, Qt::AlignHCenter);
    }
    m_action = button;
    return m_action;
}

void EmptyState::addContent(QWidget* content) {
    // The closing stretch is last, so count() - 1 is the place before it. With the 7 items of the
    // constructor the spacing goes to 6; count() is then 8 and the content goes to 7.
    m_column->insertSpacing(m_column->count() - 1, 24);
    m_column->insertWidget(m_column->count() - 1, content, 0, Qt::AlignHCenter);
}

} // namespace penmark::ui
