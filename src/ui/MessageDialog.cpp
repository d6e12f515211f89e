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
    return icons::info;
}

QColor MessageDialog::colorFor(MessageType type) {
    switch (type) {
    case MessageType::info: return currentTheme().colors.primary;
    case MessageType::success: return QColor(0x4C, 0xAF, 0x50);
    case MessageType::error: return currentTheme().colors.error;
    case MessageType::warning: return QColor(0xFF, 0x98, 0x00);
    }
    return currentTheme().colors.primary;
}

MessageDialog::MessageDialog(const QString& title, const QString& message, MessageType type, QWidget* parent)
    : QDialog(parent), m_title(title), m_type(type) {
    setObjectName(QStringLiteral("message_dialog"));
    setProperty("role", QStringLiteral("dialog"));
    setWindowTitle(title);
    setModal(true);
    const AppTheme& t = currentTheme();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(12);
    titleRow->addWidget(new icons::IconLabel(iconFor(type), 24, colorFor(type), this));
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("message_title"));
    heading->setFont(t.text.headlineSmall.font(font()));
    heading->setWordWrap(true);
    titleRow->addWidget(heading, 1);
    column->addLayout(titleRow);

    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("message_text"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setFont(t.text.bodyMedium.font(font()));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(t.colors.onSurfaceVariant)));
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
    m_message->setMaximumWidth(512);
}

QString MessageDialog::message() const { return m_message->text(); }
char32_t MessageDialog::iconCodePoint() const { return iconFor(m_type); }
QColor MessageDialog::iconColor() const { return colorFor(m_type); }

MessageDialog* showMessageDialog(QWidget* context, const QString& title, const QString& message, MessageType type,
                                 std::function<void()> done) {
    if (!context || !context->isVisible()) return nullptr;
    auto* dialog = new MessageDialog(title, message, type, context->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Tied to the screen: a screen gone before the notice closes hears nothing.
    if (done) QObject::connect(dialog, &QDialog::finished, context, [done = std::move(done)] { done(); });
    dialog->open();
    return dialog;
}

} // namespace penmark::ui
