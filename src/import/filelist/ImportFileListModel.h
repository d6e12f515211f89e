#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>
#include <optional>

// The review's files as a tree: one top-level row per category, in the
// list's order, with the category's files under it. Categories are made
// available in batches as the list scrolls (fetchMore), so a large import
// does not lay out every section at once; a category's rows come together.
// The model only reads the review state: the panel turns clicks into the
// review's actions.
namespace penmark::import {

class ImportReviewState;

// The title a row shows: the title field, or the file name without a
// document ending when there is no field; "Untitled" for an empty one; a
// document ending is dropped in either case ("Chapter.DOCX" shows as
// "Chapter", "notes.md" keeps its ending).
QString fileRowTitle(const std::optional<QString>& titleField, const QString& path);

class ImportFileListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole + 1, // a file row's path
        IsCategoryRole,
        StatusColorRole,  // the file's dot
        IsCurrentRole,    // the file in focus
        IsBulkRole,       // a file of the bulk selection
        CheckedCountRole, // a category's checked files
        FileCountRole,    // a category's files
    };
    // Categories are handed out until at least this many file rows are
    // available, then more when the view scrolls to the end.
    static constexpr int kRowsPerFetch = 400;

    explicit ImportFileListModel(ImportReviewState* state, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The row of a file, fetching its category first when needed; invalid
    // for a file that is not listed.
    QModelIndex indexOfFile(const QString& path);
    QModelIndex indexOfCategory(int group) const;
    // The files of a category row.
    QStringList filesOf(const QModelIndex& category) const;
    QString categoryName(const QModelIndex& category) const;
    int fetchedCategories() const { return m_fetched; }

private:
    void reset();
    void refreshAll();
    void refreshFile(const QString& path);
    int fetchTarget(int from) const;

    QPointer<ImportReviewState> m_state;
    int m_fetched = 0;
    int m_scrolledThrough = 0;
    bool m_reachedEnd = false;
    // Each listed file's category and row in it.
    QHash<QString, QPair<int, int>> m_where;
    // Titles shown, kept until the file's title or the grouping changes.
    mutable QHash<QString, QString> m_shownTitles;
};

} // namespace penmark::import
