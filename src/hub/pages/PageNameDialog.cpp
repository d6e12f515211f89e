/*
 * Asks for a page name in a dialog that serves both creating and renaming; the two differ only in
 * title, starting text, hint and button label. Enter and the confirm button both go through the
 * field's submit, which closes the dialog with the trimmed name. The presenter's callback then
 * passes that name to done, or nullopt when the dialog closed without one.
 */
#include "hub/pages/PageNameDialog.h"

#include "ui/AdaptiveDialogPresenter.h"
#include "ui/widgets/Buttons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace penmark::hub {

using namespace ui;

PageNameField::PageNameField(const QString& text, const QString& hint, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("page_name"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* label = new QLabel(QStringLiteral("Page Name"), this);
    label->setObjectName(QStringLiteral("page_name_label"));
    label->setProperty("textStyle", QStringLiteral("bodySmall"));
    label->setProperty("textRole", QStringLiteral("secondary"));
    column->addWidget(label);
    m_edit = new QLineEdit(text, this);
    m_edit->setObjectName(QStringLiteral("page_name_field"));
    m_edit->setProperty("variant", QStringLiteral("outlined"));
    m_edit->setPlaceholderText(hint);
    m_edit->setAccessibleName(QStringLiteral("Page Name"));
    label->setBuddy(m_edit);
    column->addWidget(m_edit);
    // Enter takes the same path as the confirm button, so the check for a blank name covers both.
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { submit(); });
}

// "  Novels " answers "Novels", while "   " trims to nothing, returns false and leaves the dialog
// open. Otherwise the result is what closeFrom returns.
bool PageNameField::submit() {
    const QString name = m_edit->text().trimmed();
    if (name.isEmpty()) return false;
    return AdaptiveDialogPresenter::closeFrom(this, name);
}

namespace {
void askName(QWidget* context, const QString& title, const QString& text, const QString& hint,
             const QString& confirm, NameAnswer done) {
    auto* field = new PageNameField(text, hint);
    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("page_name_cancel"));
    auto* ok = new FilledButton(confirm);
    ok->setObjectName(QStringLiteral("page_name_confirm"));
    // Closes without a value, so done hears nullopt and not an empty name.
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { AdaptiveDialogPresenter::closeFrom(cancel); });
    // The field is the connection's context, so the click can no longer reach it once it is
    // destroyed.
    QObject::connect(ok, &QPushButton::clicked, field, [field] { field->submit(); });
    // The field is used again only if open returns true. Selecting its text lets the first key
    // typed replace the current title.
    if (AdaptiveDialogPresenter::open(title, context, field, {cancel, ok}, [done](const std::optional<QVariant>& v) {
            if (done) done(v ? std::optional<QString>(v->toString()) : std::nullopt);
        }))
        field->edit()->selectAll();
}
} // namespace

void askCreatePageName(QWidget* context, NameAnswer done) {
    askName(context, QStringLiteral("Create New Page"), {}, QStringLiteral("Enter page name"),
            QStringLiteral("Create"), std::move(done));
}

void askRenamePageName(QWidget* context, const QString& currentTitle, NameAnswer done) {
    askName(context, QStringLiteral("Rename Page"), currentTitle, {}, QStringLiteral("Rename"), std::move(done));
}

} // namespace penmark::hub
