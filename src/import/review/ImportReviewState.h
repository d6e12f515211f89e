#pragma once

#include "data/records/ResultRecords.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// What the import review holds while the writer goes through the candidate
// files: which are checked, which is in focus, which are selected together,
// and the title, summary, category, status, tags and cover each will get.
// The screen's widgets draw it and report the writer's actions back to it;
// every rule of the review lives here, so its tests need no pixels.
namespace penmark::import {

// The type of a file: the text after the last "." of its file name, in lower
// case; none when the name has no "." or ends with one. Only the name
// counts, so a file in "v1.2/" takes no type from its folder.
std::optional<QString> importFileType(const QString& path);
// ".MD" for "md".
QString fileTypeChipLabel(const QString& type);
// "Import 1 Book", "Import 3 Books".
QString importButtonLabel(int checkedCount);

// The categories of the list in code-unit order ("Zebra" before "apple"),
// each with its files in the order given; a file without a category counts
// under "Uncategorized".
struct CategoryGroup {
    QString name;
    QStringList files;
};
QList<CategoryGroup> groupByCategory(const QStringList& files, const QHash<QString, QString>& categoryByFile);
// The files in the order the grouped list shows them.
QStringList displayOrder(const QList<CategoryGroup>& groups);

class ImportReviewState : public QObject {
    Q_OBJECT
public:
    // Sorts the files by their lower-cased path; every file starts checked,
    // titled with its file name and filed under the first category of its
    // folder.
    explicit ImportReviewState(QStringList files, QObject* parent = nullptr);

    const QStringList& files() const { return m_files; }
    // The files whose type is enabled (or that have none), in sorted order.
    const QStringList& visibleFiles() const { return m_visible; }
    const QList<CategoryGroup>& groups() const { return m_groups; }
    const QStringList& displayOrder() const { return m_displayOrder; }

    // ---------------------------------------------------------- file types
    const QStringList& fileTypes() const { return m_fileTypes; }
    bool isTypeEnabled(const QString& type) const { return m_typeEnabled.value(type, true); }
    // Turning a type off unchecks its files; turning it on checks every file
    // of that type again, also those the writer had unchecked.
    void setTypeEnabled(const QString& type, bool enabled);

    // ------------------------------------------------------------- checks
    const QSet<QString>& checkedFiles() const { return m_checked; }
    bool isChecked(const QString& path) const { return m_checked.contains(path); }
    int checkedCount() const { return int(m_checked.size()); }
    void toggleFile(const QString& path);
    // Several files at once, with one notice.
    void setChecked(const QStringList& paths, bool checked);
    // Empties the checks when every visible file is checked, else checks
    // exactly the visible files.
    void toggleAll();
    bool allVisibleChecked() const { return checkedCount() == m_visible.size(); }

    // ---------------------------------------------------- focus and selection
    // The index asked for; the current file is the visible file at it,
    // clamped to the list.
    int currentIndex() const { return m_currentIndex; }
    int clampedIndex() const;
    std::optional<QString> currentFile() const;
    const QSet<QString>& bulkSelection() const { return m_bulk; }
    bool isBulk() const { return !m_bulk.isEmpty(); }
    std::optional<QString> selectionAnchor() const { return m_anchor; }
    // A click on a row with the list in display order and the keys held.
    void tap(const QString& path, const QStringList& order, bool shift, bool controlOrMeta);
    // After a build that found the index past the end of a shorter list:
    // the index becomes the last file's.
    void settleCurrentIndex();

    // ------------------------------------------------------------- details
    QString title(const QString& path) const { return m_titles.value(path); }
    bool hasTitleField(const QString& path) const { return m_titles.contains(path); }
    // Typing in the title field: no rebuild of the screen, only its row.
    void setTitle(const QString& path, const QString& text);
    QString summary(const QString& path) const { return m_summaries.value(path); }
    void setSummary(const QString& path, const QString& text);
    QString category(const QString& path) const;
    const QHash<QString, QString>& categoryByFile() const { return m_categories; }
    // The categories offered for the current file: its folder group's
    // list, or "Uncategorized" alone.
    QStringList categoryChoices() const;
    QString status(const QString& path) const { return m_statuses.value(path, QStringLiteral("empty")); }
    QStringList tags(const QString& path) const { return m_tags.value(path); }
    std::optional<QString> cover(const QString& path) const { return m_covers.value(path); }

    // The edits of the details panel. Category, status and tags go to the
    // bulk selection in bulk mode, else to the current file; the cover is
    // always the current file's.
    void changeCategory(const QString& category);
    void changeStatus(const QString& status);
    // A tag trimmed first; a blank one adds nothing. A file that holds the
    // exact text already keeps its list.
    void addTag(const QString& tag);
    void removeTag(const QString& tag);
    void setCover(const std::optional<QString>& path);

    // ------------------------------------------------------------- import
    // The plan the import function gets: the checked files in sorted order
    // with their trimmed titles (the file name for a blank one), categories,
    // the non-empty summaries and tag lists, the covers and the statuses.
    ImportSummaryResult buildSummary() const;

    // The bottom bar's four values.
    bool isImporting() const { return m_importing; }
    QString progressMessage() const { return m_progressMessage; }
    int progressDone() const { return m_progressDone; }
    int progressTotal() const { return m_progressTotal; }
    void setImporting(bool importing);
    void setProgress(const QString& message, int done, int total);

signals:
    // The visible list, its grouping or the chips changed.
    void listChanged();
    // Checks, focus or selection changed; the rows and counts redraw.
    void checksChanged();
    void selectionChanged();
    // One file's title, status or tags changed (its row redraws).
    void fileChanged(const QString& path);
    // What the details panel shows changed.
    void detailsChanged();
    // Only the bottom bar listens to these.
    void importingChanged();
    void progressChanged();

private:
    QStringList targets() const;
    void rebuildVisible();
    void regroup();

    QStringList m_files;
    QStringList m_visible;
    QList<CategoryGroup> m_groups;
    QStringList m_displayOrder;
    QHash<QString, std::optional<QString>> m_typeOf;
    QStringList m_fileTypes;
    QHash<QString, bool> m_typeEnabled;
    // The folder groups' category lists, by file.
    QHash<QString, QStringList> m_choicesOf;

    QSet<QString> m_checked;
    int m_currentIndex = 0;
    QSet<QString> m_bulk;
    std::optional<QString> m_anchor;

    QHash<QString, QString> m_titles;
    QHash<QString, QString> m_summaries;
    QHash<QString, QStringList> m_tags;
    QHash<QString, std::optional<QString>> m_covers;
    QHash<QString, QString> m_statuses;
    QHash<QString, QString> m_categories;

    bool m_importing = false;
    QString m_progressMessage;
    int m_progressDone = 0;
    int m_progressTotal = 0;
};

} // namespace penmark::import
