/*
 * Keeps the review's state in sorted files, hashes keyed by path, and lists derived from both. The
 * constructor fills everything; later edits change a hash or set, rebuild the derived lists where
 * needed, and only then emit the signals, so a slot reads finished state. Type switches run
 * through rebuildVisible and regroup, category edits through regroup alone. The focus is an index
 * into the sorted visible list, not into the grouped display order. Edits from the details panel
 * find their files through targets, and buildSummary finally gathers the checked files into one
 * plan.
 */
#include "import/review/ImportReviewState.h"

#include "app/import/ImportCategories.h"
#include "app/import/ImportPipelines.h"
#include "app/state/ScreenStartValues.h"
#include "data/log/Log.h"
#include "data/records/Record.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace penmark::import {

std::optional<QString> importFileType(const QString& path) {
    // With no separator both searches give -1, so the name starts at 0. For "v1.2/notes" the
    // separator is at 4, the name is "notes", and the folder's dot is never seen.
    const int sep = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const QStringView name = QStringView(path).mid(sep + 1);
    const int dot = name.lastIndexOf('.');
    // "draft." has its dot at 5, the last place of 6, and yields no type. A leading dot does
    // count: ".profile" gives "profile".
    if (dot < 0 || dot == name.size() - 1) return std::nullopt;
    return name.mid(dot + 1).toString().toLower();
}

QString fileTypeChipLabel(const QString& type) { return '.' + type.toUpper(); }

QString importButtonLabel(int checkedCount) {
    return "Import " + QString::number(checkedCount) + (checkedCount == 1 ? " Book" : " Books");
}

QList<CategoryGroup> groupByCategory(const QStringList& files, const QHash<QString, QString>& categoryByFile) {
    // std::map over QString orders by UTF-16 code units, as the list must.
    std::map<QString, QStringList> byName;
    const QString uncategorized = QString::fromLatin1(state::kUncategorized);
    for (const QString& f : files) {
        const auto it = categoryByFile.constFind(f);
        // A group comes into being with its first file, so no group is ever empty, and files keep
        // their incoming order within it.
        byName[it != categoryByFile.cend() ? *it : uncategorized] << f;
    }
    QList<CategoryGroup> groups;
    groups.reserve(int(byName.size()));
    for (auto& [name, list] : byName) groups.append({name, std::move(list)});
    return groups;
}

QStringList displayOrder(const QList<CategoryGroup>& groups) {
    QStringList order;
    for (const CategoryGroup& g : groups) order += g.files;
    return order;
}

ImportReviewState::ImportReviewState(QStringList files, QObject* parent) : QObject(parent) {
    // Sorted once by the lower-cased path; the keys are made once, not per
    // comparison.
    std::vector<QString> lower;
    lower.reserve(files.size());
    for (const QString& f : files) lower.push_back(f.toLower());
    std::vector<int> order(files.size());
    std::iota(order.begin(), order.end(), 0);
    // Indexes are sorted instead of the paths, so each key stays matched to its file. Paths that
    // differ only in case, such as "A.md" and "a.md", compare equal and keep the order they came
    // in.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lower[a] < lower[b]; });
    m_files.reserve(files.size());
    for (int i : order) m_files << files[i];

    QSet<QString> types;
    m_checked.reserve(m_files.size());
    for (const QString& f : m_files) {
        m_checked.insert(f);
        m_titles.insert(f, defaultImportTitle(f));
        const auto type = importFileType(f);
        m_typeOf.insert(f, type);
        if (type) types.insert(*type);
    }
    m_fileTypes = QStringList(types.cbegin(), types.cend());
    // The set removed duplicates but has no dependable order, so the chips' order is fixed here.
    std::sort(m_fileTypes.begin(), m_fileTypes.end());

    const FolderCategories folders = categorizeByFolder(m_files);
    for (const QString& key : folders.keys) {
        const FolderCategoryGroup& g = folders.groups.value(key);
        for (const QString& f : g.paths) {
            m_choicesOf.insert(f, g.categories);
            // first() needs a non-empty list, so each folder group must bring at least one
            // category.
            m_categories.insert(f, g.categories.first());
        }
    }
    // No type is switched off yet, so all files are visible. regroup comes last because it reads
    // both m_visible and m_categories.
    m_visible = m_files;
    regroup();
}

// Filters m_files, so the sorted order survives. m_currentIndex is left alone: after a filter it
// may point at another file or past the end, which clampedIndex absorbs.
void ImportReviewState::rebuildVisible() {
    m_visible.clear();
    for (const QString& f : m_files) {
        const auto& type = m_typeOf.value(f);
        if (!type || isTypeEnabled(*type)) m_visible << f;
    }
    regroup();
}

void ImportReviewState::regroup() {
    m_groups = groupByCategory(m_visible, m_categories);
    // The member function of the same name hides the free one, hence the qualified call.
    m_displayOrder = import::displayOrder(m_groups);
}

void ImportReviewState::setTypeEnabled(const QString& type, bool enabled) {
    m_typeEnabled.insert(type, enabled);
    for (const QString& f : m_files) {
        // A file without a type holds an empty optional, which equals no string, so its check is
        // never touched here.
        if (m_typeOf.value(f) != type) continue;
        if (enabled) m_checked.insert(f);
        else m_checked.remove(f);
    }
    rebuildVisible();
    emit listChanged();
    emit checksChanged();
    emit detailsChanged();
}

void ImportReviewState::toggleFile(const QString& path) {
    // remove tells whether the path was in the set, so one lookup both unchecks and decides
    // whether to check.
    if (!m_checked.remove(path)) m_checked.insert(path);
    emit checksChanged();
}

void ImportReviewState::setChecked(const QStringList& paths, bool checked) {
    for (const QString& p : paths) {
        if (checked) m_checked.insert(p);
        else m_checked.remove(p);
    }
    emit checksChanged();
}

void ImportReviewState::toggleAll() {
    if (allVisibleChecked()) m_checked.clear();
    else m_checked = QSet<QString>(m_visible.cbegin(), m_visible.cend());
    emit checksChanged();
}

int ImportReviewState::clampedIndex() const {
    // An empty list would give clamp an upper bound of -1, below its lower bound, which is
    // undefined. Otherwise index 7 among 3 files becomes 2, and -1 becomes 0.
    if (m_visible.isEmpty()) return 0;
    return std::clamp(m_currentIndex, 0, int(m_visible.size()) - 1);
}

std::optional<QString> ImportReviewState::currentFile() const {
    // clampedIndex also answers 0 for an empty list, where at(0) would be out of range, so
    // emptiness is tested first.
    if (m_visible.isEmpty()) return std::nullopt;
    return m_visible.at(clampedIndex());
}

void ImportReviewState::settleCurrentIndex() {
    // Emits only when the index really moves, so repeated calls stay quiet. An empty list leaves
    // the index as it was.
    if (!m_visible.isEmpty() && m_currentIndex >= m_visible.size()) {
        m_currentIndex = int(m_visible.size()) - 1;
        emit selectionChanged();
    }
}

// Shift spans from the anchor and leaves the anchor in place: with a, b, c, d, a click on b and
// shift on d selects b to d, and shift on a then selects a and b. Shift without an anchor acts as
// a click without shift. The other two branches move the anchor to the tapped file.
void ImportReviewState::tap(const QString& path, const QStringList& order, bool shift, bool controlOrMeta) {
    // The range is taken from the order on screen, but the focus indexes m_visible, so the two
    // positions are looked up separately.
    const int visibleIndex = int(m_visible.indexOf(path));
    if (shift && m_anchor) {
        const int a = int(order.indexOf(*m_anchor));
        const int b = int(order.indexOf(path));
        if (a >= 0 && b >= 0) {
            m_bulk.clear();
            for (int i = std::min(a, b); i <= std::max(a, b); ++i) m_bulk.insert(order.at(i));
        }
        m_currentIndex = visibleIndex;
    } else if (!controlOrMeta) {
        m_bulk.clear();
        m_currentIndex = visibleIndex;
        m_anchor = path;
    } else {
        if (m_bulk.remove(path)) {
            // Removing the last selected file ends bulk mode, so the focus moves to that file and
            // the details have a single target again.
            if (m_bulk.isEmpty()) m_currentIndex = visibleIndex;
        } else {
            m_bulk.insert(path);
        }
        m_anchor = path;
    }
    emit selectionChanged();
    emit detailsChanged();
}

void ImportReviewState::setTitle(const QString& path, const QString& text) {
    // A missing entry also reads as an empty string; contains tells it apart from a title that was
    // emptied.
    if (m_titles.value(path) == text && m_titles.contains(path)) return;
    m_titles.insert(path, text);
    emit fileChanged(path);
}

// Emits nothing; the text is picked up when summary or buildSummary reads it.
void ImportReviewState::setSummary(const QString& path, const QString& text) { m_summaries.insert(path, text); }

QString ImportReviewState::category(const QString& path) const {
    return m_categories.value(path, QString::fromLatin1(state::kUncategorized));
}

QStringList ImportReviewState::categoryChoices() const {
    const auto current = currentFile();
    if (current) {
        const auto it = m_choicesOf.constFind(*current);
        if (it != m_choicesOf.cend() && !it->isEmpty()) return *it;
    }
    return {QString::fromLatin1(state::kUncategorized)};
}

QStringList ImportReviewState::targets() const {
    if (isBulk()) {
        // In the order of the files, so the edits run alike every time.
        QStringList out;
        // The set's own order is arbitrary. Walking m_files rather than m_visible also reaches
        // selected files whose type is switched off.
        for (const QString& f : m_files)
            if (m_bulk.contains(f)) out << f;
        return out;
    }
    if (const auto current = currentFile()) return {*current};
    return {};
}

void ImportReviewState::changeCategory(const QString& category) {
    const QStringList files = targets();
    if (files.isEmpty()) return;
    for (const QString& f : files) m_categories.insert(f, category);
    // Only the grouping depends on categories. m_visible stays the same, so the focus index still
    // means the same file.
    regroup();
    emit listChanged();
    emit detailsChanged();
}

void ImportReviewState::changeStatus(const QString& status) {
    for (const QString& f : targets()) {
        m_statuses.insert(f, status);
        emit fileChanged(f);
    }
    emit detailsChanged();
}

void ImportReviewState::addTag(const QString& tag) {
    const QString t = tag.trimmed();
    if (t.isEmpty()) return;
    for (const QString& f : targets()) {
        QStringList& list = m_tags[f];
        // The comparison is case-sensitive: "Draft" and "draft" can both be in one list.
        if (!list.contains(t)) list << t;
    }
    emit detailsChanged();
}

void ImportReviewState::removeTag(const QString& tag) {
    for (const QString& f : targets()) {
        // find instead of the index operator, so a file without tags gets no empty entry.
        auto it = m_tags.find(f);
        if (it != m_tags.end()) it->removeAll(tag);
    }
    emit detailsChanged();
}

void ImportReviewState::setCover(const std::optional<QString>& path) {
    const auto current = currentFile();
    if (!current) return;
    // An empty optional is stored as it is; it clears the cover, and buildSummary treats it like a
    // missing entry.
    m_covers.insert(*current, path);
    emit detailsChanged();
}

ImportSummaryResult ImportReviewState::buildSummary() const {
    ImportSummaryResult plan;
    for (const QString& f : m_files) {
        if (!m_checked.contains(f)) continue;
        plan.filePaths << f;
        const QString title = m_titles.value(f).trimmed();
        // A title of spaces trims to nothing and falls back to the default the constructor gave
        // the file.
        plan.titles.insert(f, title.isEmpty() ? defaultImportTitle(f) : title);
        plan.categories.insert(f, category(f));
        const QString summary = m_summaries.value(f);
        if (!summary.isEmpty()) plan.summaries.insert(f, summary);
        const QStringList tags = m_tags.value(f);
        if (!tags.isEmpty()) plan.tags.insert(f, tags);
        if (const auto cover = m_covers.value(f)) plan.coverImagePaths.insert(f, cover);
        plan.statuses.insert(f, status(f));
    }
    plan.reorganizeExisting = false;
    // The level is asked first so the text of all categories is built only when it will be logged.
    if (isLogLevelEnabled(LogLevel::debug))
        logDebug("Import Summary Categories: " + debugValue(plan.categories));
    return plan;
}

void ImportReviewState::setImporting(bool importing) {
    if (m_importing == importing) return;
    m_importing = importing;
    emit importingChanged();
}

void ImportReviewState::setProgress(const QString& message, int done, int total) {
    // All three values must match to skip the signal; a new message with the same counts still
    // goes out.
    if (m_progressMessage == message && m_progressDone == done && m_progressTotal == total) return;
    m_progressMessage = message;
    m_progressDone = done;
    m_progressTotal = total;
    emit progressChanged();
}

} // namespace penmark::import
