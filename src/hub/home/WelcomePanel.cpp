/*
 * Builds a greeting card with an icon, a title and a wrapping text and, if the caller passes a
 * callback, a button beside it that runs the callback. Everything happens in the constructor;
 * afterwards the button's click is the one path back to the caller.
 */
#include "hub/home/WelcomePanel.h"

#include "hub/home/HomeIcons.h"
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace penmark::hub {

WelcomePanel::WelcomePanel(std::function<void()> viewTutorial, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("welcome_panel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("welcome_card"));
    card->setProperty("surface", QStringLiteral("tinted"));
    card->setProperty("tone", ui::colorRoleName(ui::ColorRole::gold));
    auto* inside = new QHBoxLayout(card);
    inside->setContentsMargins(20, 20, 20, 20);
    inside->setSpacing(16);
    // Held at the top, the icon stays beside the title when the texts wrap and the card grows
    // taller.
    inside->addWidget(new ui::icons::IconLabel(homeicons::welcome, 40, ui::ColorRole::primary, card), 0,
                      Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("Welcome to Penmark"), card);
    title->setObjectName(QStringLiteral("welcome_title"));
    title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    title->setProperty("textWeight", QStringLiteral("bold"));
    title->setWordWrap(true);
    texts->addWidget(title);
    auto* text = new QLabel(
        QStringLiteral("Your creative companion for writing, organizing, and publishing your stories."), card);
    text->setObjectName(QStringLiteral("welcome_text"));
    text->setProperty("textStyle", QStringLiteral("bodyMedium"));
    text->setProperty("textRole", QStringLiteral("onSurfaceVariant"));
    text->setWordWrap(true);
    texts->addWidget(text);
    // The texts take the width the icon leaves; both labels wrap within it.
    inside->addLayout(texts, 1);
    row->addWidget(card, 1);

    // An empty function tests false, so no button is made and the pointer keeps its null default.
    // The test has to come before the callback is moved into the click handler below.
    if (viewTutorial) {
        m_tutorial = new QToolButton(this);
        m_tutorial->setObjectName(QStringLiteral("view_tutorial"));
        m_tutorial->setToolTip(QStringLiteral("View Tutorial"));
        m_tutorial->setAccessibleName(QStringLiteral("View Tutorial"));
        m_tutorial->setAutoRaise(true);
        m_tutorial->setIconSize({28, 28});
        ui::icons::setIcon(m_tutorial, homeicons::tutorial, 28, ui::ColorRole::primary);
        // The handler owns the callback from here on, so it lives as long as the connection does.
        connect(m_tutorial, &QToolButton::clicked, this, [f = std::move(viewTutorial)] { f(); });
        // With no stretch the button keeps its own width, and the card takes the rest of the row.
        row->addWidget(m_tutorial, 0, Qt::AlignVCenter);
    }
}

} // namespace penmark::hub
