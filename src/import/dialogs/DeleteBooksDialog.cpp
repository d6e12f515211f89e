/*
 * Asks the two delete questions through one shared dialog. Both entry points choose their texts
 * and hand them to ask, which puts a message over a cancel and a confirm button and turns the
 * presenter's answer back into an optional bool. The second entry point then narrows that to a
 * plain bool, and answers without a dialog when there are no texts for the count.
 */
#include "import/dialogs/DeleteBooksDialog.h"

#include "app/hub/SectionPageTexts.h"
#include "ui/AdaptiveDialogPresenter.h"
#include "ui/widgets/Buttons.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

namespace penmark::import {

using namespace ui;

namespace {
void ask(QWidget* context, const hubtexts::ConfirmTexts& texts, bool destructive,
         std::function<void(const std::optional<bool>&)> done) {
    auto* message = new QLabel(texts.message);
    message->setObjectName(QStringLiteral("delete_books_message"));
    // Left to itself, QLabel guesses the format and would render a message that looks like markup.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setProperty("textRole", QStringLiteral("secondary"));
    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("delete_books_cancel"));
    auto* confirm = new FilledButton(texts.confirm);
    confirm->setObjectName(QStringLiteral("delete_books_confirm"));
    confirm->setDestructive(destructive);
    QObject::connect(cancel, &QPushButton::clicked, cancel, [cancel] { AdaptiveDialogPresenter::closeFrom(cancel, false); });
    QObject::connect(confirm, &QPushButton::clicked, confirm,
                     [confirm] { AdaptiveDialogPresenter::closeFrom(confirm, true); });
    AdaptiveDialogPresenter::open(texts.title, context, message, {cancel, confirm},
                                  [done](const std::optional<QVariant>& v) {
                                      // No value means that neither button closed the dialog,
                                      // which stays distinct from the false sent by Cancel.
                                      if (done) done(v ? std::optional<bool>(v->toBool()) : std::nullopt);
                                  });
}
} // namespace

void askDeleteBooks(QWidget* context, int count, std::function<void(const std::optional<bool>&)> done) {
    ask(context, hubtexts::deleteBooksTexts(count), false, std::move(done));
}

void askConfirmDeleteBooks(QWidget* context, int count, std::function<void(bool)> done) {
    const std::optional<hubtexts::ConfirmTexts> texts = hubtexts::confirmDeleteBooks(count);
    if (!texts) {
        // Posted instead of called, so done never runs before this function has returned.
        QTimer::singleShot(0, qApp, [done] {
            if (done) done(false);
        });
        return;
    }
    // Folds dismissal into Cancel: none and false both give false, and only Delete gives true.
    ask(context, *texts, true, [done](const std::optional<bool>& v) {
        if (done) done(v.value_or(false));
    });
}

} // namespace penmark::import
