#include "hub/DeleteSectionDialog.h"

#include "ui/AdaptiveDialogPresenter.h"
#include "ui/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace penmark::hub {

using namespace ui;

DeleteSectionTexts deleteSectionTexts(int sections, qint64 books) {
    DeleteSectionTexts t;
    t.title = "Delete " + (sections == 1 ? QStringLiteral("section") : QString::number(sections) + " sections") + '?';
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

DeleteSectionDialog::DeleteSectionDialog(int sections, qint64 books, QWidget* parent)
    : QWidget(parent), m_texts(deleteSectionTexts(sections, books)) {
    const AppTheme& t = currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* body = new QLabel(m_texts.body, this);
    body->setObjectName(QStringLiteral("delete_section_body"));
    body->setWordWrap(true);
    const QString secondary = QStringLiteral("color: %1;").arg(cssColor(t.colors.onSurfaceVariant));
    if (!m_texts.question) body->setStyleSheet(secondary);
    column->addWidget(body);
    if (m_texts.question) {
        auto* question = new QLabel(*m_texts.question, this);
        question->setObjectName(QStringLiteral("delete_section_question"));
        question->setStyleSheet(secondary);
        column->addWidget(question);
    }
    column->addSpacing(16);

    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* remove = new QPushButton(m_texts.deleteLabel, this);
    remove->setObjectName(QStringLiteral("delete_section_and_books"));
    remove->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                              .arg(cssColor(t.colors.error), cssColor(t.colors.onError)));
    connect(remove, &QPushButton::clicked, this, [this] { emit answered(SectionDeleteChoice::deleteSectionAndBooks); });
    row->addWidget(remove);
    row->addStretch(1);
    if (m_texts.offersSectionOnly) {
        auto* only = new QPushButton(QStringLiteral("Delete Section Only"), this);
        only->setObjectName(QStringLiteral("delete_section_only"));
        only->setProperty("variant", QStringLiteral("filled"));
        connect(only, &QPushButton::clicked, this, [this] { emit answered(SectionDeleteChoice::deleteSectionOnly); });
        row->addWidget(only);
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("delete_section_cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { emit answered(SectionDeleteChoice::cancel); });
    row->addWidget(cancel);
    column->addLayout(row);
}

SectionDeleteChoice askDeleteSection(QWidget* context, int sections, qint64 books) {
    if (sections <= 0) return SectionDeleteChoice::cancel;
    auto* content = new DeleteSectionDialog(sections, books);
    const QString title = content->texts().title;
    QObject::connect(content, &DeleteSectionDialog::answered, content, [content](SectionDeleteChoice c) {
        AdaptiveDialogPresenter::closeFrom(content, QVariant::fromValue(int(c)));
    });
    const std::optional<QVariant> answer = AdaptiveDialogPresenter::present(title, context, content);
    return answer ? SectionDeleteChoice(answer->toInt()) : SectionDeleteChoice::cancel;
}

} // namespace penmark::hub
