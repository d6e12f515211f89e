#pragma once

#include "data/records/ResultRecords.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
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

// Asks, without waiting: the delete button in the error colours, "Delete
// Section Only" (with books) and "Cancel". done hears the answer; cancel at
// once for no sections, and when the dialog is dismissed. The book count is
// the database's (the hub's tallies), never the loaded items'.
void askDeleteSection(QWidget* context, int sections, qint64 books, std::function<void(SectionDeleteChoice)> done);

// The books the sections hold by the hub's counts of the stored links, which
// hold for sections whose items are not loaded.
qint64 booksInSections(const ContentHubState& s, const QStringList& sectionIds);
// Asks for the sections with their books counted so.
void askDeleteSections(QWidget* context, const ContentHubState& s, const QStringList& sectionIds,
                       std::function<void(SectionDeleteChoice)> done);

} // namespace penmark::hub
