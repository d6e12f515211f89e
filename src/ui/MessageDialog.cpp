/*
 * Builds a modal notice whose icon and colour come from its type, and shows it without blocking.
 * iconFor() and roleFor() are the two tables behind it, read by the constructor and the accessors,
 * so a new type needs a case in both. OK, Escape and the window's close button all end in
 * QDialog::finished, which runs the caller's callback.
 */
#include "ui/MessageDialog.h"

#include "ui/Icons.h"
#include "ui/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace penmark::ui {

char32_t MessageDialog::iconFor(MessageType type) {
    switch (type) {
    case MessageType::info: return icons::info;
    case MessageType::success: return icons::checkCircle;
    case MessageType::error: return icons::error;
    case MessageType::warning: return icons::warning;
    }
    // There is no default label, so a compiler can warn about a type without a case; a value
    // outside the enumeration ends here.
    return icons::info;
}

ColorRole MessageDialog::roleFor(MessageType type) {
    switch (type) {
    case MessageType::info: return ColorRole::primary;
    case MessageType::success: return ColorRole::success;
    case MessageType::error: return ColorRole::error;
    case MessageType::warning: return ColorRole::warning;
    }
    return ColorRole::primary;
}

QColor MessageDialog::colorFor(MessageType type) { return currentTheme().color(roleFor(type)); }

MessageDialog::MessageDialog(const QString& title, const QString& message, MessageType type, QWidget* parent)
    : QDialog(parent), m_title(title), m_type(type) {
    setObjectName(QStringLiteral("message_dialog"));
    setProperty("role", QStringLiteral("dialog"));
    setWindowTitle(title);
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(12);
    // Given the role rather than a colour, the icon follows theme changes.
    titleRow->addWidget(new icons::IconLabel(iconFor(type), 24, roleFor(type), this));
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("message_title"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    heading->setWordWrap(true);
    titleRow->addWidget(heading, 1);
    column->addLayout(titleRow);

    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("message_text"));
    // Markup in the message is shown as typed.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setProperty("textStyle", QStringLiteral("bodyMedium"));
    // The style sheet matches this name in its QLabel[textRole] rules.
    m_message->setProperty("textRole", colorRoleName(ColorRole::onSurfaceVariant));
    column->addWidget(m_message);

    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setProperty("variant", QStringLiteral("filled"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    actions->addWidget(m_ok);
    column->addLayout(actions);

    setMinimumWidth(320);
    setMaximumWidth(560);
    // The widest dialog, 560, less its two side margins of 24.
    m_message->setMaximumWidth(512);
}

QString MessageDialog::message() const { return m_message->text(); }
char32_t MessageDialog::iconCodePoint() const { return iconFor(m_type); }
QColor MessageDialog::iconColor() const { return colorFor(m_type); }

MessageDialog* showMessageDialog(QWidget* context, const QString& title, const QString& message, MessageType type,
                                 std::function<void()> done) {
    if (!context || !context->isVisible()) return nullptr;
    auto* dialog = new MessageDialog(title, message, type, context->window());
    // The returned pointer is good until the notice closes; callers must not keep it longer or
    // delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Tied to the screen: a screen gone before the notice closes hears nothing.
    if (done) QObject::connect(dialog, &QDialog::finished, context, [done = std::move(done)] { done(); });
    // Returns before the user has answered, so follow-up work belongs in done, not after the call.
    dialog->open();
    return dialog;
}

} // namespace penmark::ui
