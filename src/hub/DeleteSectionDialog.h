#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

// The question asked before sections are deleted: whether their books go
// with them.
namespace penmark::hub {

enum class SectionDeleteChoice { cancel, deleteSectionOnly, deleteSectionAndBooks };

struct DeleteSectionTexts {
    QString title;
    QString body;
    std::optional<QString> question; // "What would you like to do?" with books
    QString deleteLabel;             // the button that takes the books too
    bool offersSectionOnly = false;  // "Delete Section Only"
    bool operator==(const DeleteSectionTexts&) const = default;
};

// "Delete section?" / "Delete 3 sections?"; "This section is empty." or
// "This section contains 1 book." / "... 5 books.".
DeleteSectionTexts deleteSectionTexts(int sections, qint64 books);

// The dialog's content and buttons: the delete button in the error colours
// at the start, "Delete Section Only" (with books) and "Cancel" at the end.
class DeleteSectionDialog : public QWidget {
    Q_OBJECT
public:
    DeleteSectionDialog(int sections, qint64 books, QWidget* parent = nullptr);
    const DeleteSectionTexts& texts() const { return m_texts; }

signals:
    void answered(penmark::hub::SectionDeleteChoice choice);

private:
    DeleteSectionTexts m_texts;
};

// Asks and gives the answer; cancel at once for no sections, and when the
// dialog is dismissed.
SectionDeleteChoice askDeleteSection(QWidget* context, int sections, qint64 books);

} // namespace penmark::hub
