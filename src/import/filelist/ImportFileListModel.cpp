/*
 * Shows the review state's groups as a tree of two levels, categories with their files below.
 * Groups, checks and statuses are read from the state on demand; the model itself keeps a map from
 * path to position, a cache of titles and the number of categories released so far. Categories are
 * released in batches as the view asks for more. A changed list resets the model, while the other
 * signals only announce changed data for rows already released.
 */
#include "import/filelist/ImportFileListModel.h"

#include "data/records/WritingStatus.h"
#include "import/review/ImportReviewState.h"

#include <QRegularExpression>

namespace penmark::import {

namespace {
// internalId of a top-level row; a file row carries its category + 1.
constexpr quintptr kCategoryId = 0;
} // namespace

// A title field wins over the file name, even when it is empty, which gives "Untitled". Both slash
// kinds count as separators, so "books\Draft.DOCX" gives "Draft".
QString fileRowTitle(const std::optional<QString>& titleField, const QString& path) {
    static const QRegularExpression ending(QStringLiteral("\\.(epub|pdf|scrivx|docx|doc|txt|rtf|odt)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString title;
    if (titleField) {
        title = *titleField;
    } else {
        const int sep = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
        title = path.mid(sep + 1).remove(ending);
    }
    if (title.isEmpty()) title = QStringLiteral("Untitled");
    // Title fields can carry an ending too: "Draft.docx" shows as "Draft".
    return title.remove(ending);
}

ImportFileListModel::ImportFileListModel(ImportReviewState* state, QObject* parent)
    : QAbstractItemModel(parent), m_state(state) {
    connect(state, &ImportReviewState::listChanged, this, [this] {
        // The positions and the released count change together with the groups, so they are
        // rebuilt between the two reset calls, where views hold no indexes.
        beginResetModel();
        reset();
        endResetModel();
    });
    connect(state, &ImportReviewState::checksChanged, this, &ImportFileListModel::refreshAll);
    connect(state, &ImportReviewState::selectionChanged, this, &ImportFileListModel::refreshAll);
    connect(state, &ImportReviewState::fileChanged, this, &ImportFileListModel::refreshFile);
    reset();
}

// Gives the number of categories released after one more batch starting at from. Each category
// counts as one row plus its files and is never split. If the limit were 100, groups of 60, 30 and
// 80 files would add up to 61, 92 and 173, so all three would go in.
int ImportFileListModel::fetchTarget(int from) const {
    const auto& groups = m_state->groups();
    int rows = 0;
    int to = from;
    while (to < groups.size() && rows < kRowsPerFetch) rows += 1 + int(groups.at(to++).files.size());
    return to;
}

void ImportFileListModel::reset() {
    m_where.clear();
    m_shownTitles.clear();
    const auto& groups = m_state->groups();
    // Covers categories not yet released as well, so that indexOfFile can find a file there and
    // release up to it.
    for (int g = 0; g < groups.size(); ++g)
        for (int r = 0; r < groups.at(g).files.size(); ++r) m_where.insert(groups.at(g).files.at(r), {g, r});
    // A regrouping keeps as many sections available as the writer had
    // scrolled through.
    m_fetched = m_reachedEnd ? int(groups.size())
                             : std::min(int(groups.size()), std::max(m_scrolledThrough, fetchTarget(0)));
    // Stays set once the end was reached, so later lists are released whole. An empty list doesn't
    // count; its 0 of 0 would otherwise pass for the end.
    m_reachedEnd = m_reachedEnd || (!groups.isEmpty() && m_fetched == groups.size());
}

// Titles stay cached here; they are dropped per file in refreshFile or all at once in reset.
void ImportFileListModel::refreshAll() {
    if (m_fetched == 0) return;
    emit dataChanged(index(0, 0), index(m_fetched - 1, 0));
    // A dataChanged range must lie under a single parent, so each category's files need their own
    // signal.
    for (int g = 0; g < m_fetched; ++g) {
        const int n = int(m_state->groups().at(g).files.size());
        if (n > 0) emit dataChanged(index(0, 0, indexOfCategory(g)), index(n - 1, 0, indexOfCategory(g)));
    }
}

void ImportFileListModel::refreshFile(const QString& path) {
    // Comes before the early return, so that a file in an unreleased category still shows its new
    // title later.
    m_shownTitles.remove(path);
    const auto it = m_where.constFind(path);
    if (it == m_where.cend() || it->first >= m_fetched) return;
    const QModelIndex i = index(it->second, 0, indexOfCategory(it->first));
    emit dataChanged(i, i);
}

// A file row stores its category + 1 as internal id, which keeps 0 free for categories. The third
// file of category 3 has row 2 and id 4, and parent turns that back into row 3.
QModelIndex ImportFileListModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid()) return row < m_fetched ? createIndex(row, 0, kCategoryId) : QModelIndex();
    if (parent.internalId() != kCategoryId) return {};
    if (row >= rowCount(parent)) return {};
    return createIndex(row, 0, quintptr(parent.row()) + 1);
}

QModelIndex ImportFileListModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kCategoryId) return {};
    return createIndex(int(child.internalId() - 1), 0, kCategoryId);
}

// An invalid index stands for the root, so a result for an unreleased category must not be passed
// on as a parent. Callers here check or fetch first.
QModelIndex ImportFileListModel::indexOfCategory(int group) const {
    return group < m_fetched ? createIndex(group, 0, kCategoryId) : QModelIndex();
}

// At the top only released categories count, but a released category shows all its files at once.
int ImportFileListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return m_fetched;
    if (parent.internalId() != kCategoryId || parent.row() >= m_fetched) return 0;
    return int(m_state->groups().at(parent.row()).files.size());
}

int ImportFileListModel::columnCount(const QModelIndex&) const { return 1; }

bool ImportFileListModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

bool ImportFileListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_state && m_fetched < m_state->groups().size();
}

void ImportFileListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    // canFetchMore has made sure that a category is left, so the inserted range isn't empty.
    const int to = fetchTarget(m_fetched);
    beginInsertRows({}, m_fetched, to - 1);
    // The count may change only between beginInsertRows and endInsertRows, since rowCount reports
    // it.
    m_fetched = to;
    m_scrolledThrough = std::max(m_scrolledThrough, to);
    m_reachedEnd = m_reachedEnd || to == m_state->groups().size();
    endInsertRows();
}

// Not a plain lookup: it can insert rows, releasing batches until the file's category is there. An
// unknown path gives an invalid index and releases nothing.
QModelIndex ImportFileListModel::indexOfFile(const QString& path) {
    const auto it = m_where.constFind(path);
    if (it == m_where.cend()) return {};
    while (it->first >= m_fetched && canFetchMore({})) fetchMore({});
    return index(it->second, 0, indexOfCategory(it->first));
}

QStringList ImportFileListModel::filesOf(const QModelIndex& category) const {
    if (!category.isValid() || category.internalId() != kCategoryId) return {};
    return m_state->groups().at(category.row()).files;
}

QString ImportFileListModel::categoryName(const QModelIndex& category) const {
    if (!category.isValid() || category.internalId() != kCategoryId) return {};
    return m_state->groups().at(category.row()).name;
}

// Rows are neither selectable nor checkable for the view, so it won't change selection or checks
// by itself; both are read from the review state.
Qt::ItemFlags ImportFileListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant ImportFileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_state) return {};
    const auto& groups = m_state->groups();
    if (index.internalId() == kCategoryId) {
        const CategoryGroup& g = groups.at(index.row());
        // Counted afresh on each request, so the cost of a category's check state grows with its
        // files.
        auto checkedCount = [&] {
            int n = 0;
            for (const QString& f : g.files) n += m_state->isChecked(f) ? 1 : 0;
            return n;
        };
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: return g.name;
        case IsCategoryRole: return true;
        case FileCountRole: return int(g.files.size());
        case CheckedCountRole: return checkedCount();
        case Qt::CheckStateRole: {
            const int n = checkedCount();
            // Zero is tested first, so an empty category is unchecked, not checked. Of three
            // files, none checked gives Unchecked, two PartiallyChecked and three Checked.
            return n == 0 ? Qt::Unchecked : n == g.files.size() ? Qt::Checked : Qt::PartiallyChecked;
        }
        default: return {};
        }
    }
    const QString& path = groups.at(int(index.internalId() - 1)).files.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        // The title is worked out on first display and kept, which spares the pattern matching on
        // later repaints.
        auto it = m_shownTitles.constFind(path);
        if (it == m_shownTitles.cend())
            it = m_shownTitles.insert(path, fileRowTitle(m_state->hasTitleField(path)
                                                             ? std::optional<QString>(m_state->title(path))
                                                             : std::nullopt,
                                                         path));
        return *it;
    }
    case PathRole: return path;
    case IsCategoryRole: return false;
    case Qt::CheckStateRole: return m_state->isChecked(path) ? Qt::Checked : Qt::Unchecked;
    case StatusColorRole: return writingStatusColor(writingStatusFromKey(m_state->status(path)));
    case IsCurrentRole: return m_state->currentFile() == path;
    case IsBulkRole: return m_state->bulkSelection().contains(path);
    default: return {};
    }
}

} // namespace penmark::import
