/*
 * Holds the lightbox's decisions as functions apart from its widgets. A book becomes a set of
 * editable fields through editsFrom and goes back through editedItem, which merges the fields into
 * a copy and writes nothing. The close flow runs in two steps: closeQuestion picks what to ask,
 * and one of the two after functions turns the answer into the next step. NeighbourList answers
 * which book comes before or after a given id.
 */
#include "library/lightbox/LightboxRules.h"

#include "data/records/WritingStatus.h"
#include "platform/Desktop.h"

namespace penmark::lightbox {

// A missing summary, word count or tag list becomes an empty field. No chosen document means the
// book's own path is kept on the way back.
LightboxEdits editsFrom(const ContentItem& item) {
    return {.title = item.title,
            .summary = item.summary.value_or(QString()),
            .words = wordsText(item.wordCount),
            .series = item.series,
            .status = item.status,
            .tags = item.tags.value_or(QStringList()),
            .shownCover = item.coverPath,
            .chosenDocument = std::nullopt};
}

ContentItem editedItem(const ContentItem& current, const LightboxEdits& e) {
    const QString title = e.title.trimmed();
    // Text left as it was keeps the stored count without parsing. A stored -5, for instance, shows
    // as "-5", which the parser refuses, so saving an untouched field would otherwise lose it.
    const std::optional<qint64> words =
        e.words == wordsText(current.wordCount) ? current.wordCount : wordCountFromText(e.words);
    // A blank title falls back to the current one, so an edit cannot remove it. An empty tag list
    // is passed as none, while the summary is passed as a string even when empty.
    return current.copyWith(
        {.title = title.isEmpty() ? current.title : title,
         .docPath = e.chosenDocument.value_or(current.docPath),
         .coverPath = e.shownCover,
         .series = e.series,
         .tags = e.tags.isEmpty() ? std::optional<QStringList>() : std::optional(e.tags),
         .summary = std::optional<QString>(e.summary),
         .status = e.status,
         .wordCount = words});
}

// None stands for both an empty field and a refused one: " 12 " gives 12, but "1,200" gives none.
// The characters are compared with 0 to 9 directly, since QChar::isDigit would let digits of other
// scripts through.
std::optional<qint64> wordCountFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > kMaxWordDigits) return std::nullopt;
    for (QChar c : t)
        if (c < '0' || c > '9') return std::nullopt;
    return t.toLongLong();
}

// Drops what does not fit instead of refusing the whole input, so a pasted "1,200" becomes "1200",
// within the digit limit.
QString acceptWordsInput(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c >= '0' && c <= '9' && out.size() < kMaxWordDigits) out += c;
    return out;
}

QString wordsText(const std::optional<qint64>& count) {
    return count ? QString::number(*count) : QString();
}

QStringList addTag(const QStringList& tags, const QString& text) {
    const QString tag = text.trimmed();
    // The comparison is exact and case-sensitive: with "draft" present, " draft " adds nothing but
    // "Draft" is a new tag.
    if (tag.isEmpty() || tags.contains(tag)) return tags;
    return tags + QStringList{tag};
}

QStringList removeTag(const QStringList& tags, const QString& tag) {
    QStringList out = tags;
    out.removeAll(tag);
    return out;
}

QList<StatusEntry> statusEntries() {
    // The empty status goes first under its own label, and the loop skips it so that it is not
    // listed twice.
    QList<StatusEntry> out{{ContentStatus::empty, kNoStatusEntry}};
    for (ContentStatus s : kAllWritingStatuses)
        if (s != ContentStatus::empty) out.append({s, writingStatusLabel(s)});
    return out;
}

int statusEntryIndex(ContentStatus status) {
    const QList<StatusEntry> entries = statusEntries();
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].status == status) return i;
    // A status without an entry falls back to index 0, the entry of the empty status.
    return 0;
}

QString statusChangeLogLine(ContentStatus status) {
    return "Status dropdown changed to: " + writingStatusKey(status);
}

std::optional<QString> shownSummary(const std::optional<QString>& summary) {
    const QString t = summary.value_or(QString()).trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

bool opensSummaryLink(const QString& link) {
    return platform::openableLink(link).has_value();
}

QString saveTagsDebugLine(const QStringList& tags) {
    return "DEBUG Save: tags = [" + tags.join(", ") +
           "] (isEmpty: " + (tags.isEmpty() ? "true" : "false") + ')';
}

QString saveStatusDebugLine(ContentStatus chosen, ContentStatus current) {
    return "DEBUG Save: status = " + writingStatusKey(chosen) +
           " (current was: " + writingStatusKey(current) + ')';
}

CloseQuestion closeQuestion(bool editing, bool confirmClose) {
    // Edit mode alone decides: whether a field really differs is not looked at, and turning off
    // the close confirmation does not silence this question.
    if (editing) return CloseQuestion::unsavedChanges;
    return confirmClose ? CloseQuestion::confirmClose : CloseQuestion::none;
}

CloseStep afterConfirmClose(std::optional<bool> answer) {
    // Dismissing the question counts as cancelling it.
    return answer.value_or(false) ? CloseStep::close : CloseStep::stay;
}

CloseStep afterUnsavedChanges(const std::optional<QString>& answer) {
    if (answer == QStringLiteral("save")) return CloseStep::saveAndClose;
    if (answer == QStringLiteral("discard")) return CloseStep::discardAndClose;
    // Cancelling, dismissing and any unknown answer all end here, so edits are dropped only on an
    // explicit discard.
    return CloseStep::stay;
}

CloseDialogTexts closeLightboxTexts() {
    return {QStringLiteral("Close Lightbox?"),
            QStringLiteral("Are you sure you want to close?"),
            QStringLiteral("Don't remind me again"),
            {QStringLiteral("Cancel"), QStringLiteral("Close")}};
}

CloseDialogTexts unsavedChangesTexts() {
    return {QStringLiteral("Unsaved Changes"),
            QStringLiteral("You have unsaved changes. What would you like to do?"),
            QString(),
            {QStringLiteral("Cancel"), QStringLiteral("Discard"), QStringLiteral("Save")}};
}

// Maps each id to an index, with later inserts replacing earlier ones. For the ids A, B, A the
// entry for A is first 2 and ends as 0, so next(A) is B and previous(A) is none.
NeighbourList::NeighbourList(QList<ContentItem> items) : m_items(std::move(items)) {
    m_first.reserve(m_items.size());
    // From the end, so the first place of a repeated id is the one kept.
    for (int i = m_items.size() - 1; i >= 0; --i)
        m_first.insert(m_items[i].id, i);
}

std::optional<ContentItem> NeighbourList::previous(const QString& id) const {
    const auto it = m_first.constFind(id);
    // An id that is not in the list gives none, just as the first place does; a caller cannot tell
    // the two apart.
    if (it == m_first.constEnd() || *it == 0) return std::nullopt;
    return m_items.at(*it - 1);
}

std::optional<ContentItem> NeighbourList::next(const QString& id) const {
    const auto it = m_first.constFind(id);
    // In a list of three the last index is 2, and 2 + 1 >= 3 gives none; the list does not wrap
    // around.
    if (it == m_first.constEnd() || *it + 1 >= m_items.size()) return std::nullopt;
    return m_items.at(*it + 1);
}

} // namespace penmark::lightbox
