/*
 * Builds a prompt with one entry per page, in the order given, and shows it in a dialog with a
 * Cancel button. A click on an entry closes the dialog with that page's id, which the presenter's
 * callback passes to done. The list is not filtered here, and an empty one would leave only the
 * prompt and Cancel, so callers check their pages first.
 */
#include "hub/sections/MoveSectionToPageDialog.h"

#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/ListEntry.h"

#include <QLabel>
#include <QVBoxLayout>

namespace penmark::hub {

using namespace ui;

void askPageForSections(QWidget* context, const hubtexts::PagePickerTexts& texts, const QList<HubPageModel>& pages,
                        char32_t entryIcon, PageAnswer done) {
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("page_picker"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* prompt = new QLabel(texts.prompt, body);
    prompt->setObjectName(QStringLiteral("page_picker_prompt"));
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    prompt->setProperty("textRole", QStringLiteral("secondary"));
    column->addWidget(prompt);
    column->addSpacing(16);
    for (const HubPageModel& page : pages) {
        auto* entry = new ListEntry(page.title, new icons::IconLabel(entryIcon, 24, ColorRole::onSurfaceVariant), body);
        entry->setObjectName(QStringLiteral("page_picker_entry"));
        // The entries share one object name, so this property is what tells them apart.
        entry->setProperty("pageId", page.id);
        // The id is copied because the list belongs to the caller and may be gone before the
        // click.
        QObject::connect(entry, &QAbstractButton::clicked, entry,
                         [entry, id = page.id] { AdaptiveDialogPresenter::closeFrom(entry, id); });
        column->addWidget(entry);
    }
    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("page_picker_cancel"));
    // Closes without a value, which the callback below turns into nullopt.
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { AdaptiveDialogPresenter::closeFrom(cancel); });
    PresentOptions options;
    options.contentWidth = 300;
    AdaptiveDialogPresenter::open(
        texts.title, context, body, {cancel},
        [done](const std::optional<QVariant>& v) {
            if (done) done(v ? std::optional<QString>(v->toString()) : std::nullopt);
        },
        options);
}

} // namespace penmark::hub
