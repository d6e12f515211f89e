#pragma once

#include "data/records/LibraryRecords.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the book lightbox that need no widget: the editor's fields
// loaded from a book and turned back into one, what the form accepts, which
// question a close asks and what its answers do, and the steps to the
// neighbours of the list it was opened from.
namespace penmark::lightbox {

// ------------------------------------------------------------- the form

inline constexpr int kMaxWordDigits = 9;
inline const QString kNoSummary = QStringLiteral("No summary yet. You can add one later.");
inline const QString kSummaryHint = QStringLiteral("Add a summary here...");
inline const QString kWordsHint = QStringLiteral("Words");
inline const QString kNoStatusEntry = QStringLiteral("Status...");
inline constexpr int kSummaryLimit = 10000;

// What the editor holds while a book is edited.
struct LightboxEdits {
    QString title;
    QString summary;
    QString words;
    std::optional<QString> series;
    ContentStatus status = ContentStatus::empty;
    QStringList tags;
    std::optional<QString> shownCover;     // the file a save records; none: no cover
    std::optional<QString> chosenDocument; // none until another document is picked
    bool operator==(const LightboxEdits&) const = default;
};

// The fields as the book has them; the status as stored (idea is idea).
LightboxEdits editsFrom(const ContentItem& item);
// The book a save writes. Title trimmed, the old one when that is empty;
// tags none when the list is empty; the status as chosen ("Status..." is
// empty); words as wordCountFromText, except that an untouched field keeps
// the stored count; the document and cover as the editor holds them.
ContentItem editedItem(const ContentItem& current, const LightboxEdits& edits);

// The count in the words field: trimmed, digits only, at most 9 of them;
// none for anything else ("", "abc", "12 500", a tenth digit).
std::optional<qint64> wordCountFromText(const QString& text);
// What the words field keeps of typed text: its digits, the first 9.
QString acceptWordsInput(const QString& text);
// The words field for a stored count.
QString wordsText(const std::optional<qint64>& count);

// The tag list with the trimmed text added, unless blank or already there.
QStringList addTag(const QStringList& tags, const QString& text);
QStringList removeTag(const QStringList& tags, const QString& tag);

// The status drop-down: "Status..." standing for empty, then the statuses
// from idea to onHold, each with its label.
struct StatusEntry {
    ContentStatus status;
    QString label;
    bool operator==(const StatusEntry&) const = default;
};
QList<StatusEntry> statusEntries();
int statusEntryIndex(ContentStatus status);
// "Status dropdown changed to: " and the key ("empty" for "Status...").
QString statusChangeLogLine(ContentStatus status);

// The summary shown in view mode: the trimmed text, or none (kNoSummary).
std::optional<QString> shownSummary(const std::optional<QString>& summary);
// A link in the summary opens only for http, https and mailto.
bool opensSummaryLink(const QString& link);

// The two debug lines a save from the close question writes.
QString saveTagsDebugLine(const QStringList& tags);
QString saveStatusDebugLine(ContentStatus chosen, ContentStatus current);

// ------------------------------------------------------------ closing

enum class CloseQuestion { none, confirmClose, unsavedChanges };
// Editing asks about the edits; otherwise "Close Lightbox?" when the
// preference asks, else nothing.
CloseQuestion closeQuestion(bool editing, bool confirmClose);

enum class CloseStep { stay, close, discardAndClose, saveAndClose };
// "Close Lightbox?" answered: Close (true) closes, anything else stays.
CloseStep afterConfirmClose(std::optional<bool> answer);
// "Unsaved Changes" answered "save", "discard", "cancel" or nothing.
CloseStep afterUnsavedChanges(const std::optional<QString>& answer);

struct CloseDialogTexts {
    QString title;
    QString body;
    QString checkBox;
    QStringList buttons;
};
CloseDialogTexts closeLightboxTexts();
CloseDialogTexts unsavedChangesTexts();

// ---------------------------------------------------------- neighbours

// The list the lightbox was opened from, with each id's first place kept in
// a hash, so a step to a neighbour costs the same in a list of 10 or 10,000.
class NeighbourList {
public:
    NeighbourList() = default;
    explicit NeighbourList(QList<ContentItem> items);
    const QList<ContentItem>& items() const { return m_items; }
    // The entries before and after the first entry with the id; none at
    // the ends and for an id not in the list.
    std::optional<ContentItem> previous(const QString& id) const;
    std::optional<ContentItem> next(const QString& id) const;

private:
    QList<ContentItem> m_items;
    QHash<QString, int> m_first;
};

} // namespace penmark::lightbox
