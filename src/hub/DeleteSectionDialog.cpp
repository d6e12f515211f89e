/*
 * Asks what to do with the books of sections about to be deleted, and deletes nothing itself. The
 * wording is worked out first as plain data from the two counts, and the dialog is then built from
 * it, so the texts decide which labels and buttons appear. Each button closes the dialog with its
 * choice as an integer, and the close handler turns that back into the enum for the caller.
 */
#include "hub/DeleteSectionDialog.h"

#include "ui/AdaptiveDialogPresenter.h"
#include "ui/ThemeManager.h"
#include "ui/widgets/Buttons.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace penmark::hub {

using namespace ui;

DeleteSectionTexts deleteSectionTexts(int sections, qint64 books) {
    DeleteSectionTexts t;
    t.title = "Delete " + (sections == 1 ? QStringLiteral("section") : QString::number(sections) + " sections") + '?';
    // Without books there is nothing to choose, so question stays unset and offersSectionOnly
    // false, which leaves the dialog with the delete and the cancel button.
    if (books <= 0) {
        t.body = QStringLiteral("This section is empty.");
        t.deleteLabel = QStringLiteral("Delete Section");
        return t;
    }
    t.body = "This section contains " + QString::number(books) + (books == 1 ? " book" : " books") + '.';
    t.question = QStringLiteral("What would you like to do?");
    t.deleteLabel = QStringLiteral("Delete Section + Books");
    t.offersSectionOnly = true;
    return t;
}

void askDeleteSection(QWidget* context, int sections, qint64 books, std::function<void(SectionDeleteChoice)> done) {
    if (sections <= 0) {
        // The answer is posted to the event loop, so here too done runs after this function has
        // returned, as a caller may rely on.
        QTimer::singleShot(0, [done] {
            if (done) done(SectionDeleteChoice::cancel);
        });
        return;
    }
    const DeleteSectionTexts texts = deleteSectionTexts(sections, books);
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("delete_section"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* text = new QLabel(texts.body, body);
    text->setObjectName(QStringLiteral("delete_section_body"));
    text->setWordWrap(true);
    // The body takes the quieter text role when it stands alone; with a question below it, the
    // question takes that role instead.
    if (!texts.question) text->setProperty("textRole", QStringLiteral("secondary"));
    column->addWidget(text);
    if (texts.question) {
        auto* question = new QLabel(*texts.question, body);
        question->setObjectName(QStringLiteral("delete_section_question"));
        question->setProperty("textRole", QStringLiteral("secondary"));
        column->addWidget(question);
    }

    QList<QAbstractButton*> actions;
    // The button is captured because closeFrom finds the dialog to close from a widget inside it.
    auto answer = [](QPushButton* b, SectionDeleteChoice c) {
        QObject::connect(b, &QPushButton::clicked, b,
                         [b, c] { AdaptiveDialogPresenter::closeFrom(b, QVariant::fromValue(int(c))); });
    };
    auto* remove = new FilledButton(texts.deleteLabel);
    remove->setObjectName(QStringLiteral("delete_section_and_books"));
    remove->setDestructive(true);
    // An empty section gives this answer too, since its single delete button is the same one under
    // another label.
    answer(remove, SectionDeleteChoice::deleteSectionAndBooks);
    actions << remove;
    if (texts.offersSectionOnly) {
        auto* only = new FilledButton(QStringLiteral("Delete Section Only"));
        only->setObjectName(QStringLiteral("delete_section_only"));
        answer(only, SectionDeleteChoice::deleteSectionOnly);
        actions << only;
    }
    auto* cancel = new TextButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("delete_section_cancel"));
    answer(cancel, SectionDeleteChoice::cancel);
    actions << cancel;
    AdaptiveDialogPresenter::open(texts.title, context, body, actions, [done](const std::optional<QVariant>& v) {
        // No value means the dialog was dismissed. A value that is not a number would read as 0,
        // which is cancel, so that enumerator has to stay first.
        if (done) done(v ? SectionDeleteChoice(v->toInt()) : SectionDeleteChoice::cancel);
    });
}

qint64 booksInSections(const ContentHubState& s, const QStringList& sectionIds) {
    qint64 books = 0;
    // A section without an entry adds 0: with counts of 2 for a and 3 for b, the ids a, b and x
    // give 5. An id listed twice is counted twice.
    for (const QString& id : sectionIds) books += s.sectionBookCounts.value(id, 0);
    return books;
}

void askDeleteSections(QWidget* context, const ContentHubState& s, const QStringList& sectionIds,
                       std::function<void(SectionDeleteChoice)> done) {
    askDeleteSection(context, int(sectionIds.size()), booksInSections(s, sectionIds), std::move(done));
}

} // namespace penmark::hub
