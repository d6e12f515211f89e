#include "import/actions/CreateSectionDialog.h"

#include "import/common/Presenting.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace penmark::import {

void askSectionName(QWidget* context, std::function<void(const std::optional<QString>& name)> done) {
    const auto& t = ui::currentTheme();
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("create_section"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* label = new QLabel(QStringLiteral("Section Name"), body);
    label->setFont(t.text.bodySmall.font(label->font()));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ui::cssColor(t.colors.primary)));
    column->addWidget(label);
    auto* field = new QLineEdit(body);
    field->setObjectName(QStringLiteral("section_name_field"));
    field->setPlaceholderText(QStringLiteral("Enter section name"));
    field->setMinimumWidth(320);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: 1px solid %1; border-radius: 4px; "
                                        "padding: 10px 12px; } QLineEdit:focus { border: 2px solid %2; }")
                             .arg(ui::cssColor(t.colors.outline), ui::cssColor(t.colors.primary)));
    column->addWidget(field);
    auto submit = [field] {
        const QString name = field->text().trimmed();
        if (!name.isEmpty()) closePresented(field, name);
    };
    QObject::connect(field, &QLineEdit::returnPressed, field, submit);
    auto* cancel = new ui::TextButton(QStringLiteral("Cancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { closePresented(cancel); });
    auto* create = new ui::FilledButton(QStringLiteral("Create"));
    create->setAutoDefault(false);
    QObject::connect(create, &QPushButton::clicked, create, submit);
    present(context, {QStringLiteral("Create New Section"), body, {cancel, create}, false, false, true},
            [done = std::move(done)](const std::optional<QVariant>& v) {
                if (done) done(v ? std::optional<QString>(v->toString()) : std::nullopt);
            });
    field->setFocus(Qt::PopupFocusReason);
}

} // namespace penmark::import
