#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// "Create New Page" and "Rename Page": one field "Page Name"; its submit
// or the filled button answers the trimmed name, and a blank one keeps the
// dialog open.
namespace penmark::hub {

using NameAnswer = std::function<void(const std::optional<QString>& name)>;

// The field's content; the dialog's button calls submit().
class PageNameField : public QWidget {
    Q_OBJECT
public:
    PageNameField(const QString& text, const QString& hint, QWidget* parent = nullptr);
    QLineEdit* edit() const { return m_edit; }
    // Closes the dialog with the trimmed text, unless it is blank.
    bool submit();

private:
    QLineEdit* m_edit;
};

void askCreatePageName(QWidget* context, NameAnswer done);
void askRenamePageName(QWidget* context, const QString& currentTitle, NameAnswer done);

} // namespace penmark::hub
