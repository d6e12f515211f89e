/*
 * Builds the shortcut form and runs it as a dialog that answers through a callback. The content
 * widget holds the fields and the chosen icon; askShortcut adds the buttons and reads the content
 * when Save is clicked. A valid shortcut travels through a shared result from the Save handler to
 * the closing callback, while a refused one leaves the dialog open.
 */
#include "import/shortcutform/ShortcutFormDialog.h"

#include "app/shortcuts/Shortcuts.h"
#include "import/iconpicker/IconPickerDialog.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/MessageDialog.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/ClickableSurface.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace penmark::import {

// A new shortcut, or an edited one whose code point is 0 or negative, starts with the default
// icon, so the glyph drawn below has a usable value.
ShortcutFormContent::ShortcutFormContent(const std::optional<ShortcutItem>& edited, QWidget* parent)
    : QWidget(parent), m_icon(edited && edited->icon.codePoint > 0 ? edited->icon.codePoint : shortcuts::kNewShortcutIcon) {
    setObjectName(QStringLiteral("shortcut_form"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_iconRow = new ui::ClickableSurface(this);
    m_iconRow->setObjectName(QStringLiteral("shortcut_icon_row"));
    m_iconRow->setProperty("surface", QStringLiteral("card"));
    m_iconRow->setAccessibleName(QStringLiteral("Tap to change icon"));
    auto* row = new QHBoxLayout(m_iconRow);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    m_iconGlyph = new ui::icons::IconLabel(char32_t(m_icon), 40, ui::ColorRole::primary, m_iconRow);
    row->addWidget(m_iconGlyph);
    auto* hint = new QLabel(QStringLiteral("Tap to change icon"), m_iconRow);
    hint->setProperty("textRole", QStringLiteral("onSurfaceVariant"));
    row->addWidget(hint, 1);
    column->addWidget(m_iconRow);

    // Builds one captioned line edit, appends it to the column and returns the edit. The calls
    // below therefore decide the order on screen: label first, then URL.
    auto field = [this, column](const QString& label, const QString& text, const char* name) {
        auto* caption = new QLabel(label, this);
        caption->setProperty("textStyle", QStringLiteral("labelMedium"));
        caption->setProperty("textRole", QStringLiteral("onSurfaceVariant"));
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QLatin1String(name));
        edit->setProperty("variant", QStringLiteral("outlined"));
        edit->setAccessibleName(label);
        edit->setPlaceholderText(label);
        caption->setBuddy(edit);
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(caption);
        box->addWidget(edit);
        column->addLayout(box);
        return edit;
    };
    m_label = field(QStringLiteral("Label"), edited ? edited->label : QString(), "shortcut_label");
    m_url = field(QStringLiteral("URL"), edited ? edited->url : QString(), "shortcut_url");

    connect(m_iconRow, &ui::ClickableSurface::clicked, this, [this] {
        // The picker answers later, when the form may already be gone. The guarded pointer turns
        // null in that case and the answer is dropped.
        QPointer<ShortcutFormContent> self(this);
        askIcon(this, [self](std::optional<qint64> cp) {
            // An answer without a code point changes nothing, so the former icon stays.
            if (self && cp) self->setIconCodePoint(*cp);
        });
    });
}

// Sets the stored value and the drawn glyph together; Save reads the stored one, so changing only
// the glyph would show one icon and save another.
void ShortcutFormContent::setIconCodePoint(qint64 codePoint) {
    m_icon = codePoint;
    m_iconGlyph->setGlyph(char32_t(codePoint), 40, ui::ColorRole::primary);
}

void askShortcut(QWidget* context, const std::optional<ShortcutItem>& edited, const QStringList& takenIds,
                 std::function<void(std::optional<ShortcutItem>)> done) {
    auto* content = new ShortcutFormContent(edited);
    // Shared because the Save handler and the closing callback both run after this function has
    // returned. It stays empty until a save succeeds.
    auto result = std::make_shared<std::optional<ShortcutItem>>();
    auto* cancel = new ui::TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("shortcut_form_cancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { ui::AdaptiveDialogPresenter::closeFrom(cancel); });
    auto* save = new ui::FilledButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("shortcut_form_save"));
    // edited and takenIds are captured by value, since the caller's references may end before the
    // click.
    QObject::connect(save, &QPushButton::clicked, save, [save, content, edited, takenIds, result] {
        const shortcuts::ShortcutFormResult r =
            shortcuts::saveShortcutForm(edited, content->labelField()->text(), content->urlField()->text(),
                                        content->iconCodePoint(), QDateTime::currentMSecsSinceEpoch(), takenIds);
        // Returning before the dialog is closed keeps what was typed, so the writer can correct it
        // and save again.
        if (!r.item) {
            ui::showMessageDialog(content, QStringLiteral("Error"), r.error, MessageType::error);
            return;
        }
        *result = r.item;
        // The result must be stored before this call, because the closing callback reads it. The
        // value true marks the close as a save.
        ui::AdaptiveDialogPresenter::closeFrom(save, true);
    });
    ui::AdaptiveDialogPresenter::open(
        edited ? QStringLiteral("Edit Shortcut") : QStringLiteral("Add Shortcut"), context, content, {cancel, save},
        [done, result](const std::optional<QVariant>& v) {
            // Without a closing value the callback gets none; with one it gets what Save stored.
            if (done) done(v ? *result : std::nullopt);
        });
}

} // namespace penmark::import
