/*
 * Puts yes-or-no questions on screen and returns at once. Both public functions only supply the
 * wording; ask builds the two buttons, and each closes the dialog with its own boolean, which the
 * closing callback turns into the answer.
 */
#include "import/review/ReviewQuestions.h"

#include "import/common/Presenting.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QLabel>

namespace penmark::import {

namespace {

QLabel* message(const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("dialog_message"));
    label->setProperty("textRole", QStringLiteral("secondary"));
    // Plain text keeps the line breaks in the question and stops Qt from reading any of it as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textStyle", QStringLiteral("bodyMedium"));
    return label;
}

void ask(QWidget* context, const QString& title, const QString& text, const QString& no, const QString& yes,
         YesNo done) {
    auto* noButton = new ui::TextButton(no);
    // The button is also the connection's context object, so the connection ends with it.
    QObject::connect(noButton, &QPushButton::clicked, noButton, [noButton] { closePresented(noButton, false); });
    auto* yesButton = new ui::FilledButton(yes);
    QObject::connect(yesButton, &QPushButton::clicked, yesButton, [yesButton] { closePresented(yesButton, true); });
    present(context, {title, message(text), {noButton, yesButton}, true, false, true},
            [done = std::move(done)](const std::optional<QVariant>& v) {
                // A dialog closed without a value counts as no: an empty v gives false, and only a
                // stored true gives true. An empty callback is skipped.
                if (done) done(v && v->toBool());
            });
}

} // namespace

void askLargeImport(QWidget* context, int count, YesNo done) {
    ask(context, QStringLiteral("Large Import Detected"),
        "You are about to import " + QString::number(count) +
            " items. This may take a while.\n\nAre you sure you want to continue?",
        QStringLiteral("No, Go Back"), QStringLiteral("Yes, Continue"), std::move(done));
}

void askReorganize(QWidget* context, YesNo done) {
    ask(context, QStringLiteral("No new files"),
        QStringLiteral("No new files found. Would you like to reorganize existing books into categories based on "
                       "their folder structure?"),
        QStringLiteral("Cancel"), QStringLiteral("Reorganize"), std::move(done));
}

} // namespace penmark::import
