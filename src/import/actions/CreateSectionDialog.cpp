/*
 * Builds the field and buttons of the section name prompt and hands them to present(). Enter and
 * "Create" share one submit step that closes with the trimmed name, while "Cancel" closes without
 * a value. The closing value returns as a QVariant and reaches done as a string, or as nullopt
 * when there was none.
 */
#include "import/actions/CreateSectionDialog.h"

#include "import/common/Presenting.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace penmark::import {

void askSectionName(QWidget* context, std::function<void(const std::optional<QString>& name)> done) {
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("create_section"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* label = new QLabel(QStringLiteral("Section Name"), body);
    label->setProperty("textStyle", QStringLiteral("bodySmall"));
    label->setProperty("textRole", QStringLiteral("primary"));
    column->addWidget(label);
    auto* field = new QLineEdit(body);
    field->setObjectName(QStringLiteral("section_name_field"));
    field->setPlaceholderText(QStringLiteral("Enter section name"));
    field->setMinimumWidth(320);
    field->setProperty("variant", QStringLiteral("outlined"));
    column->addWidget(field);
    auto submit = [field] {
        // A name typed as "  Poetry " closes with "Poetry"; three spaces trim to nothing, and the
        // dialog stays.
        const QString name = field->text().trimmed();
        if (!name.isEmpty()) closePresented(field, name);
    };
    QObject::connect(field, &QLineEdit::returnPressed, field, submit);
    auto* cancel = new ui::TextButton(QStringLiteral("Cancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { closePresented(cancel); });
    auto* create = new ui::FilledButton(QStringLiteral("Create"));
    // Enter in the field already submits; within a QDialog an auto-default button could be pressed
    // by the same key.
    create->setAutoDefault(false);
    QObject::connect(create, &QPushButton::clicked, create, submit);
    present(context, {QStringLiteral("Create New Section"), body, {cancel, create}, false, false, true},
            [done = std::move(done)](const std::optional<QVariant>& v) {
                if (done) done(v ? std::optional<QString>(v->toString()) : std::nullopt);
            });
    // The field is used after present(), which therefore has to return while the dialog is still
    // open.
    field->setFocus(Qt::PopupFocusReason);
}

} // namespace penmark::import
