/*
 * Builds a self-contained notice with a single button and reports a click on it through
 * exitRequested(). All the work happens in the constructor, which makes its own theme and lays out
 * icon, title, text and button in one centred column. The screen neither closes itself nor ends
 * the program; whoever creates it must connect the signal.
 */
#include "app/shell/AlreadyRunningScreen.h"

#include "ui/Icons.h"
#include "ui/Theme.h"
#include "platform/Desktop.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace penmark::shell {

using namespace ui;

AlreadyRunningScreen::AlreadyRunningScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("already_running_screen"));
    // The default Material scheme, following the desktop's light or dark
    // preference; Penmark's own settings are never read on this path.
    const ThemeMode mode = platform::prefersDarkColors() ? ThemeMode::dark : ThemeMode::light;
    // The theme is built here and set on this widget alone, whose children inherit it, so nothing
    // has to be applied to the whole application first.
    const ThemePtr theme = buildAppTheme(mode, std::nullopt, kDefaultSeedColor);
    setPalette(theme->palette());
    setAutoFillBackground(true);
    setStyleSheet(theme->styleSheet());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    // Pairs with the stretch after the button: both take equal shares of the spare height and keep
    // the column in the middle.
    outer->addStretch(1);

    auto* icon = new icons::IconLabel(icons::alreadyRunning, 64, QColor::fromRgba(FixedColors::warning), this);
    icon->setObjectName(QStringLiteral("already_running_icon"));
    outer->addWidget(icon, 0, Qt::AlignHCenter);
    outer->addSpacing(24);

    auto* title = new QLabel(QString::fromUtf8(kTitle), this);
    title->setObjectName(QStringLiteral("already_running_title"));
    title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    title->setProperty("textWeight", QStringLiteral("bold"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    outer->addWidget(title);
    outer->addSpacing(16);

    auto* text = new QLabel(QString::fromUtf8(kText), this);
    text->setObjectName(QStringLiteral("already_running_text"));
    text->setProperty("textStyle", QStringLiteral("bodyLarge"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // Plain text keeps the blank lines written as "\n\n" and rules out reading the text as markup.
    text->setTextFormat(Qt::PlainText);
    outer->addWidget(text);
    outer->addSpacing(32);

    m_exit = new QPushButton(QStringLiteral("Exit"), this);
    m_exit->setObjectName(QStringLiteral("already_running_exit"));
    m_exit->setDefault(true);
    m_exit->setCursor(Qt::PointingHandCursor);
    outer->addWidget(m_exit, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    connect(m_exit, &QPushButton::clicked, this, &AlreadyRunningScreen::exitRequested);
    resize(640, 480);
}

} // namespace penmark::shell
