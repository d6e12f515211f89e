#pragma once

#include "data/records/LibraryRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Which section a document belongs to by the folder it lies in, and the
// grouping of imported items by those categories.
//
// Category tables are keyed by categoryPathKey(path): the path as given, its
// case folded only where the file system folds case. Build and look up keys
// only through these functions, so both sides agree.
namespace penmark {

// Groups in first-seen order of their keys; members in arrival order.
template <class T> struct CategoryGroups {
    QStringList keys;
    QHash<QString, QList<T>> members;

    void add(const QString& key, const T& value) {
        auto it = members.find(key);
        if (it == members.end()) {
            keys << key;
            members.insert(key, {value});
        } else {
            it->append(value);
        }
    }
    bool operator==(const CategoryGroups&) const = default;
};

// Path -> category, keyed by categoryPathKey.
using CategoryByPath = QHash<QString, QString>;

QString categoryPathKey(const QString& path);

// The folders above a file, root first: "C:\Books\Novels\a.docx" gives
// ["C:\", "Books", "Novels"], "/home/ann/a.txt" gives ["/", "home", "ann"].
// Both separators are taken on every platform.
QStringList folderComponents(const QString& path);

// The category of a scanned file: the folder that holds it (the folder above
// when that one is a ".scriv" package); none for an empty name, a "-bak-"
// copy or a path without folders; the root for a file at the root.
std::optional<QString> categoryForProjectPath(const QString& path);

// The category the loader files a document under: the deepest folder that is
// not "Documents" or "Desktop" (any case) and not a ".scriv" package or a
// "-bak-" copy; none when the path has fewer than two folders or no folder
// qualifies.
std::optional<QString> extractCategory(const QString& path);

// Logs "category_map_from_paths".
CategoryByPath categoryMapFromPaths(const QStringList& paths);
// The import summary's choices re-keyed; logs "category_map_from_summary".
CategoryByPath categoryMapFromSummary(const QHash<QString, QString>& categoriesByPath);

// Item i under the category of paths[i], or the default page's ungrouped
// section when it has none; logs "import_categories_grouped".
CategoryGroups<ContentItem> groupImportedByCategory(const QList<ContentItem>& items, const QStringList& paths,
                                                    const CategoryByPath& categories);
// Each item under the category of its key, or "Ungrouped" when it has none.
CategoryGroups<ContentItem> groupByCategory(const QList<ContentItem>& items,
                                            const std::function<QString(const ContentItem&)>& keyOf,
                                            const CategoryByPath& categories);
// Item ids under extractCategory of their document path, or the default
// page's ungrouped section.
CategoryGroups<QString> groupIdsByFolderCategory(const QList<ContentItem>& items);

// Drops items with an empty id and all but the first of a repeated id, order
// kept; logs "dedupe_start" and "dedupe_complete".
QList<ContentItem> dedupeById(const QList<ContentItem>& items);

} // namespace penmark
