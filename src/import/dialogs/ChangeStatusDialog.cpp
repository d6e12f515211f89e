/*
 * Asks for a new status for the selected documents and returns before the answer is known. Each
 * entry closes the dialog with its status key, Cancel closes it with no value, and the closing
 * callback turns either into the optional status given to done.
 */
#include "import/dialogs/ChangeStatusDialog.h"

#include "app/hub/SectionPageTexts.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Icons.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/ListEntry.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace penmark::import {

using namespace ui;

void askChangeStatus(QWidget* context, int selectedCount, ContentStatusAnswer done) {
    const std::optional<QString> title = hubtexts::changeStatusTitle(selectedCount);
    if (!title) {
        // Without a title no dialog opens, yet the answer still comes from the event loop, after
        // this function has returned, just as a caller expects from the dialog.
        QTimer::singleShot(0, qApp, [done] {
            if (done) done(std::nullopt);
        });
        return;
    }
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("change_status"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* prompt = new QLabel(hubtexts::kChangeStatusPrompt, body);
    prompt->setObjectName(QStringLiteral("change_status_prompt"));
    prompt->setProperty("textRole", QStringLiteral("secondary"));
    column->addWidget(prompt);
    column->addSpacing(16);
    for (const hubtexts::StatusChoice& choice : hubtexts::changeStatusChoices()) {
        // Clearing is a real answer: it gives ContentStatus::empty, while cancelling gives no
        // status at all.
        const bool clear = choice.status == ContentStatus::empty;
        QWidget* leading = clear ? static_cast<QWidget*>(new icons::IconLabel(kClearStatusIcon, 18, ColorRole::onSurfaceVariant))
                                 : new ColourDot(writingStatusColor(choice.status), 12);
        auto* entry = new ListEntry(choice.label, leading, body);
        entry->setObjectName(clear ? QStringLiteral("change_status_clear") : QStringLiteral("change_status_entry"));
        // The key is captured by value because the click comes long after the loop has ended.
        QObject::connect(entry, &QAbstractButton::clicked, entry, [entry, key = writingStatusKey(choice.status)] {
            AdaptiveDialogPresenter::closeFrom(entry, key);
        });
        column->addWidget(entry);
        if (clear) {
            auto* divider = new QFrame(body);
            divider->setProperty("surface", QStringLiteral("divider"));
            divider->setFixedHeight(1);
            column->addWidget(divider);
        }
    }
    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("change_status_cancel"));
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { AdaptiveDialogPresenter::closeFrom(cancel); });
    AdaptiveDialogPresenter::open(*title, context, body, {cancel}, [done](const std::optional<QVariant>& v) {
        if (!done) return;
        // The value comes back as a QVariant holding the key, which is read as text and mapped to
        // its status.
        done(v ? std::optional<ContentStatus>(writingStatusFromKey(std::optional<QString>(v->toString())))
               : std::nullopt);
    });
}

} // namespace penmark::import
