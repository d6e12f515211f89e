#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The category proposals of the import dialog, read from the folders the
// documents lie in.
namespace penmark {

inline const QString kUngroupedCategory = QStringLiteral("Ungrouped");

struct FolderCategoryGroup {
    QStringList paths;      // the paths of one folder, in input order
    QStringList categories; // most specific first, "Ungrouped" last
    bool operator==(const FolderCategoryGroup&) const = default;
};

// Groups by folder key, keys in order of first appearance.
struct FolderCategories {
    QStringList keys;
    QHash<QString, FolderCategoryGroup> groups;
};

// The folder part of a path with backslashes made slashes, its case folded
// where the file system folds case; "unknown" when there is none.
QString folderKey(const QString& path);

FolderCategories categorizeByFolder(const QStringList& paths);

// The folder names of the path's folder that can serve as its category,
// the most specific first, always ending with "Ungrouped". Never fails.
QStringList folderCategoryCandidates(const QString& path);

} // namespace penmark
