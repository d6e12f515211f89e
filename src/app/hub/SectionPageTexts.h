#pragma once

#include "data/records/WritingStatus.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The texts and small rules of the section and page dialogs, menus and
// notices, as pure functions: the screens draw what these give.
namespace penmark::hubtexts {

// ------------------------------------------------------------- sections

// A section's title as its header shows it: "Ungrouped" for an ungrouped
// section, else the first letter of every blank-separated word upper case
// and the rest lower case ("my first BOOK" -> "My First Book").
QString sectionDisplayTitle(const QString& sectionId, const QString& title);
QString duplicateSectionNameMessage(); // shown under "Warning"
inline const QString kWarningTitle = QStringLiteral("Warning");

// The seven section statuses in dialog order, and the one a stored value
// opens on: anything outside the seven ("active" included) is "empty".
QStringList sectionStatusKeys();
QString sectionStatusLabel(const QString& key);
QString sectionStatusForDialog(const std::optional<QString>& stored);

// ---------------------------------------------------- section deletion

inline const QString kUngroupedNotDeletable = QStringLiteral("Ungrouped sections cannot be deleted.");
struct ConfirmTexts {
    QString title;
    QString message;
    QString confirm;
    bool operator==(const ConfirmTexts&) const = default;
};
// "Are you sure?" before sections go with their books.
ConfirmTexts confirmDeleteEverything(qint64 books, int sections);

// What the delete progress dialog shows.
struct DeleteProgress {
    double progress = 0;
    bool finalizing = false;
    qint64 current = 0;
    qint64 total = 0;
    bool operator==(const DeleteProgress&) const = default;
};
inline const QString kDeleteProgressTitle = QStringLiteral("Deleting items...");
// A report of (done, total): it replaces any crept value; a full bar turns
// to finalizing, which stays on.
DeleteProgress reportDeleteProgress(const DeleteProgress& p, qint64 done, qint64 total);
// A tick of the 250 ms timer, msSinceReport after the last report: past
// 700 ms the bar gains 1%, up to 96%; never while finalizing.
DeleteProgress creepDeleteProgress(const DeleteProgress& p, qint64 msSinceReport);
inline constexpr int kCreepIntervalMs = 250;
// "Finalizing (c/t)" or "NN% complete (c/t)"; no count part for a total
// below 1.
QString deleteProgressLine(const DeleteProgress& p);

// ------------------------------------------------- moving to pages

inline const QString kNoOtherPages = QStringLiteral("No other pages available. Create another page first.");
inline const QString kCreateAnotherPageFirst = QStringLiteral("Create another page first to move sections.");
inline const QString kUngroupedNotMovable = QStringLiteral("Ungrouped sections cannot be moved between pages.");
struct PagePickerTexts {
    QString title;
    QString prompt;
    bool operator==(const PagePickerTexts&) const = default;
};
PagePickerTexts movePickerForSection(const QString& sectionTitle);
PagePickerTexts movePickerForSections(int count);
QString sectionMovedNotice(const QString& pageTitle);
QString sectionsMovedNotice(int count, const QString& pageTitle);
inline const QString kMoveSectionFailed = QStringLiteral("Failed to move section: ");
inline const QString kMoveSectionsFailed = QStringLiteral("Failed to move sections: ");

// ------------------------------------------------------------- pages

// The page menu's entries: "create", "rename", and "delete" except for
// the default page.
struct MenuEntry {
    QString key;
    QString label;
    bool danger = false;
    bool operator==(const MenuEntry&) const = default;
};
QList<MenuEntry> pageMenuEntries(const QString& pageId);

QString pageCreatedNotice(const QString& title);
QString pageRenamedNotice(const QString& title);
QString pageDeletedNotice(const QString& title);
inline const QString kCreatePageFailed = QStringLiteral("Failed to create page: ");
inline const QString kRenamePageFailed = QStringLiteral("Failed to rename page: ");
inline const QString kDeletePageFailed = QStringLiteral("Failed to delete page: ");

struct ChoiceButton {
    QString label;
    QString answer;
    bool operator==(const ChoiceButton&) const = default;
};
struct DeletePageTexts {
    bool choice = false;          // the choice dialog, else the plain confirmation
    QString title;
    QString message;
    QList<ChoiceButton> buttons;  // in the order shown; the last is the filled one
    bool operator==(const DeletePageTexts&) const = default;
};
// From the counts the deletion uses: with sections, the choice dialog and
// its four answers; without, the plain confirmation ("delete_all") naming
// the books that would be removed.
DeletePageTexts deletePageTexts(const QString& pageTitle, qint64 sections, qint64 books);

// -------------------------------------------------- books of a selection

struct StatusChoice {
    QString label;
    ContentStatus status;
    bool operator==(const StatusChoice&) const = default;
};
// None for no books.
std::optional<QString> changeStatusTitle(int count);
inline const QString kChangeStatusPrompt = QStringLiteral("Select the new status:");
// "Clear Status" first, then the six statuses.
QList<StatusChoice> changeStatusChoices();
// The list view's "Delete Books" / "Delete N book(s)?".
ConfirmTexts deleteBooksTexts(int count);
// "Delete 1 book?" with its text; none for no books.
std::optional<ConfirmTexts> confirmDeleteBooks(int count);

// The move-to-section dialog's rows: the current one marked " (current)";
// "Move" stays disabled, with its tooltip, until another row is chosen.
QString moveRowLabel(const QString& title, bool current);
bool moveEnabled(const QString& chosen, const QString& current);
inline const QString kAlreadyInSection = QStringLiteral("Already in this section");

} // namespace penmark::hubtexts
