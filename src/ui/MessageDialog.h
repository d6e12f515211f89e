#pragma once

#include "ui/Theme.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace penmark {
// The kind of a short notice, which picks its icon and colour.
enum class MessageType { info, success, error, warning };
} // namespace penmark

namespace penmark::ui {

// The small modal notice: the type's icon and the title, one message, and
// an "OK" button that closes it.
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    MessageDialog(const QString& title, const QString& message, MessageType type, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString message() const;
    MessageType type() const { return m_type; }
    QPushButton* okButton() const { return m_ok; }
    char32_t iconCodePoint() const;
    QColor iconColor() const;

    static char32_t iconFor(MessageType type);
    // The type's colour role: primary (info), the fixed success colour, the
    // theme's error colour, the fixed warning colour.
    static ColorRole roleFor(MessageType type);
    static QColor colorFor(MessageType type);

private:
    QString m_title;
    MessageType m_type;
    QLabel* m_message;
    QPushButton* m_ok;
};

// Opens the notice over the window of the screen that asked for it and
// returns at once; the notice deletes itself when it is closed. done runs
// then, unless the screen is gone by that time. A screen that is no longer
// shown gets no notice, and done is not called. Returns the notice shown.
MessageDialog* showMessageDialog(QWidget* context, const QString& title, const QString& message,
                                 MessageType type = MessageType::info, std::function<void()> done = {});

} // namespace penmark::ui
