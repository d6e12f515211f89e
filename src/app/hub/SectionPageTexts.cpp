/*
 * Builds the wording of the hub's section and page dialogs, menus and notices from plain counts,
 * titles and ids, together with the small decisions behind them. Nothing here keeps state: delete
 * progress goes in as a value and comes out as a new one, so the caller must hold the latest and
 * pass it back. Reports and timer ticks both advance that value, and the progress line is worded
 * from it. Functions that give an optional use the empty value to say there is nothing to ask
 * about.
 */
#include "app/hub/SectionPageTexts.h"

#include "data/hub/HubIds.h"

#include <algorithm>
#include <cmath>

namespace penmark::hubtexts {

namespace {
// Zero takes the plural ("0 books"). Only an s is added, so the word must have a regular plural.
QString plural(qint64 n, const QString& word) { return n == 1 ? word : word + 's'; }
QString quoted(const QString& s) { return '"' + s + '"'; }
} // namespace

QString sectionDisplayTitle(const QString& sectionId, const QString& title) {
    // The id decides before the title is looked at, so an ungrouped section shows the fixed title
    // whatever name it was given.
    if (isUngroupedSectionId(sectionId)) return kUngroupedTitle;
    QString out = title;
    bool wordStart = true;
    // Changes the copy one UTF-16 unit at a time. Only a blank starts a new word, so "sci-fi
    // NOVEL" becomes "Sci-fi Novel", and a leading digit uses up the word start: "2ND draft"
    // becomes "2nd Draft".
    for (QChar& c : out) {
        if (c == ' ') {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

QString duplicateSectionNameMessage() {
    return QStringLiteral("A section with that name already exists.\nSection names must be unique (case-insensitive).");
}

QStringList sectionStatusKeys() {
    // sectionStatusForDialog matches stored values against these exact strings, so respelling a
    // key here would make values stored under the old spelling open as "empty".
    return {"empty", "idea", "drafting", "editing", "publishing", "completed", "onHold"};
}

QString sectionStatusLabel(const QString& key) {
    return writingStatusLabel(writingStatusFromKey(std::optional<QString>(key)));
}

QString sectionStatusForDialog(const std::optional<QString>& stored) {
    // The match is case-sensitive: "onhold" is not "onHold" and falls back to "empty", as does an
    // absent value.
    return stored && sectionStatusKeys().contains(*stored) ? *stored : QStringLiteral("empty");
}

ConfirmTexts confirmDeleteEverything(qint64 books, int sections) {
    const QString what = sections == 1 ? QStringLiteral("this section")
                                       : QString::number(sections) + QStringLiteral(" sections");
    return {QStringLiteral("Are you sure?"),
            "This will PERMANENTLY delete " + what + " and remove " + QString::number(books) + ' ' +
                plural(books, "book") + " from your Content Hub.\n\nThis cannot be undone!",
            QStringLiteral("Delete Everything")};
}

DeleteProgress reportDeleteProgress(const DeleteProgress& p, qint64 done, qint64 total) {
    // A total of 0 gives 0 rather than a division by zero, and the clamp holds a done count beyond
    // the total at a full bar. A report of 3 of 12 gives 0.25 even if the bar had crept to 0.40,
    // so a report can move it back.
    const double fraction = total != 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 0.0;
    // The earlier finalizing flag is carried over, so a later report with a larger total lowers
    // the fraction without leaving the finalizing state.
    return {fraction, p.finalizing || fraction >= 1.0, done, total};
}

DeleteProgress creepDeleteProgress(const DeleteProgress& p, qint64 msSinceReport) {
    // Exactly 700 ms still waits. Because creeping stops at 0.96, it can never fill the bar: only
    // a report turns the state to finalizing.
    if (p.finalizing || msSinceReport <= 700 || p.progress >= 0.96) return p;
    DeleteProgress n = p;
    // From 0.955 the step would give 0.965, which the clamp cuts to 0.96. The counts stay as last
    // reported, so the percentage may run ahead of them.
    n.progress = std::clamp(p.progress + 0.01, 0.0, 0.96);
    return n;
}

QString deleteProgressLine(const DeleteProgress& p) {
    const QString count =
        p.total >= 1 ? " (" + QString::number(p.current) + '/' + QString::number(p.total) + ')' : QString();
    if (p.finalizing) return "Finalizing" + count;
    // The whole part, with a little slack so that 0.29 * 100 reads 29.
    const int percent = std::clamp(int(std::floor(p.progress * 100.0 + 1e-9)), 0, 100);
    return QString::number(percent) + "% complete" + count;
}

PagePickerTexts movePickerForSection(const QString& sectionTitle) {
    return {QStringLiteral("Move Section to Page"), "Select the page to move " + quoted(sectionTitle) + " to:"};
}

PagePickerTexts movePickerForSections(int count) {
    return {QStringLiteral("Move Sections to Page"),
            "Select the page to move " + QString::number(count) + ' ' + plural(count, "section") + " to:"};
}

QString sectionMovedNotice(const QString& pageTitle) { return "Section moved to " + quoted(pageTitle); }

QString sectionsMovedNotice(int count, const QString& pageTitle) {
    return "Moved " + QString::number(count) + ' ' + plural(count, "section") + " to " + quoted(pageTitle);
}

QList<MenuEntry> pageMenuEntries(const QString& pageId) {
    QList<MenuEntry> out{{"create", "Create New Page", false}, {"rename", "Rename Page", false}};
    // Appended last, so the other two entries keep their places on every page.
    if (pageId != kDefaultPageId) out.append({"delete", "Delete Page", true});
    return out;
}

QString pageCreatedNotice(const QString& title) { return "Page " + quoted(title) + " created"; }
QString pageRenamedNotice(const QString& title) { return "Page renamed to " + quoted(title); }
QString pageDeletedNotice(const QString& title) { return "Page " + quoted(title) + " deleted"; }

DeletePageTexts deletePageTexts(const QString& pageTitle, qint64 sections, qint64 books) {
    const QString title = "Delete Page " + quoted(pageTitle) + '?';
    // One section is enough for the choice dialog, even when the page holds no books; the books
    // count is not used on this path.
    if (sections >= 1)
        return {true,
                title,
                "This page has " + QString::number(sections) + ' ' + plural(sections, "section") +
                    ".\n\nWhat would you like to do?",
                {{"Cancel", "cancel"},
                 {"Delete Everything", "delete_all"},
                 {"Move Books Only", "move_books_only"},
                 {"Move Sections + Books", "move_sections_and_books"}}};
    QString message = QStringLiteral("Are you sure you want to delete this page?");
    // With neither sections nor books the bare question stands alone; one book adds "Its 1 book
    // will be removed".
    if (books >= 1)
        message += "\n\nIts " + QString::number(books) + ' ' + plural(books, "book") +
                   " will be removed from Content Hub. (Does not touch your files.)";
    return {false, title, message, {{"Cancel", "cancel"}, {"Delete", "delete_all"}}};
}

std::optional<QString> changeStatusTitle(int count) {
    if (count < 1) return std::nullopt;
    return "Change Status (" + QString::number(count) + ' ' + plural(count, "book") + ')';
}

QList<StatusChoice> changeStatusChoices() {
    // Clearing is itself a status, ContentStatus::empty, but it is labelled as an action here
    // instead of through writingStatusLabel.
    QList<StatusChoice> out{{"Clear Status", ContentStatus::empty}};
    for (ContentStatus s : {ContentStatus::idea, ContentStatus::drafting, ContentStatus::editing,
                            ContentStatus::publishing, ContentStatus::completed, ContentStatus::onHold})
        out.append({writingStatusLabel(s), s});
    return out;
}

ConfirmTexts deleteBooksTexts(int count) {
    // Words any count as given, so 1 reads "Delete 1 book(s)?"; confirmDeleteBooks instead gives
    // nothing below 1.
    return {QStringLiteral("Delete Books"), "Delete " + QString::number(count) + " book(s)?",
            QStringLiteral("Delete")};
}

std::optional<ConfirmTexts> confirmDeleteBooks(int count) {
    if (count < 1) return std::nullopt;
    const QString message =
        count == 1 ? QStringLiteral("This removes the book link from Content Hub. (Does not touch your files.)")
                   : "This removes " + QString::number(count) +
                         " book links from Content Hub. (Does not touch your files.)";
    return ConfirmTexts{"Delete " + QString::number(count) + ' ' + plural(count, "book") + '?', message,
                        QStringLiteral("Delete")};
}

QString moveRowLabel(const QString& title, bool current) { return current ? title + " (current)" : title; }

// An empty choice means that no row has been picked yet.
bool moveEnabled(const QString& chosen, const QString& current) { return !chosen.isEmpty() && chosen != current; }

} // namespace penmark::hubtexts
