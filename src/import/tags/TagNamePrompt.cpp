/*
 * Builds the name field and its two buttons and hands them to present, whose callback passes the
 * result on to done. "Add" and Enter share one submit step that closes the prompt with the name as
 * its value; "Cancel" closes it without one.
 */
#include "import/tags/TagNamePrompt.h"

#include "import/common/Presenting.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QLineEdit>
#include <QPointer>

namespace penmark::import {

void askTagName(QWidget* context, TagAnswer done) {
    auto* field = new QLineEdit();
    field->setObjectName(QStringLiteral("tag_name_field"));
    field->setPlaceholderText(QStringLiteral("Enter tag name"));
    field->setMinimumWidth(320);
    field->setProperty("variant", QStringLiteral("outlined"));
    auto submit = [field] {
        const QString name = field->text().trimmed();
        if (!name.isEmpty()) closePresented(field, name);
    };
    QObject::connect(field, &QLineEdit::returnPressed, field, submit);
    auto* cancel = new ui::TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("tag_name_cancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { closePresented(cancel); });
    auto* add = new ui::FilledButton(QStringLiteral("Add"));
    add->setObjectName(QStringLiteral("tag_name_add"));
    // An auto-default button in a dialog can be pressed by Enter as well, which would submit a
    // second time beside the returnPressed connection.
    add->setAutoDefault(false);
    QObject::connect(add, &QPushButton::clicked, add, submit);
    // A close without a value reaches done as nullopt, never as an empty name.
    present(context, {QStringLiteral("Add Tag"), field, {cancel, add}, true, false},
            [done = std::move(done)](const std::optional<QVariant>& v) {
                if (done) done(v ? std::optional<QString>(v->toString()) : std::nullopt);
            });
    field->setFocus();
}

} // namespace penmark::import
