/*
 * Builds a message label and one button per entry in the texts, then hands both to the dialog
 * presenter and returns without waiting. A click closes the dialog with that button's answer
 * string, and the presenter's callback turns the value into the optional that done receives. The
 * order of the buttons matters, because the last one is drawn filled.
 */
#include "hub/pages/DeletePageDialog.h"

#include "ui/AdaptiveDialogPresenter.h"
#include "ui/Theme.h"
#include "ui/widgets/Buttons.h"

#include <QLabel>
#include <QVBoxLayout>

namespace penmark::hub {

using namespace ui;

void askDeletePage(QWidget* context, const hubtexts::DeletePageTexts& texts, DeletePageAnswer done) {
    auto* message = new QLabel(texts.message);
    message->setObjectName(QStringLiteral("delete_page_message"));
    // Characters such as < in the message are shown as typed, not read as markup.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setProperty("textRole", QStringLiteral("secondary"));

    QList<QAbstractButton*> actions;
    for (qsizetype i = 0; i < texts.buttons.size(); ++i) {
        const hubtexts::ChoiceButton& choice = texts.buttons.at(i);
        // With four buttons only i = 3 is last; a single button is last too, so it is filled.
        const bool last = i + 1 == texts.buttons.size();
        QPushButton* button = nullptr;
        if (last) {
            auto* filled = new FilledButton(choice.label);
            // The plain confirmation's only answer deletes everything.
            filled->setDestructive(!texts.choice);
            button = filled;
        } else {
            auto* text = new TextButton(choice.label);
            // The fixed destructive red, not the theme's error tone.
            if (choice.answer == QLatin1String("delete_all"))
                text->setProperty("tone", colorRoleName(ColorRole::destructive));
            button = text;
        }
        button->setObjectName("delete_page_" + choice.answer);
        // The answer is copied because choice refers into the caller's texts, which may be gone by
        // the time of the click.
        QObject::connect(button, &QPushButton::clicked, button,
                         [button, answer = choice.answer] { AdaptiveDialogPresenter::closeFrom(button, answer); });
        actions << button;
    }
    AdaptiveDialogPresenter::open(texts.title, context, message, actions, [done](const std::optional<QVariant>& v) {
        if (done) done(v ? std::optional<QString>(v->toString()) : std::nullopt);
    });
}

} // namespace penmark::hub
