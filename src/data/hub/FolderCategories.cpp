/*
 * Derives category names from document paths and sorts items into groups by them. folderComponents
 * splits a path into folders, and two rules choose from the result: categoryForProjectPath looks
 * at the holding folder and at most one above it, while extractCategory climbs until a folder
 * qualifies. Tables built from scanned paths or from import choices share one key form with the
 * lookups in the grouping functions, which fall back to an ungrouped key on a miss. No state is
 * kept between calls.
 */
#include "data/hub/FolderCategories.h"

#include "data/hub/HubIds.h"
#include "data/log/Log.h"
#include "platform/Environment.h"

#include <QSet>

namespace penmark {

namespace {
bool isSeparator(QChar c) { return c == '/' || c == '\\'; }
} // namespace

QString categoryPathKey(const QString& path) { return platform::foldPathKey(path); }

QStringList folderComponents(const QString& path) {
    QString root;
    int rest = 0;
    const int n = path.size();
    if (n >= 2 && path[1] == ':' && path[0].isLetter()) {
        // A drive: "C:\" or "C:/" when a separator follows, else "C:".
        rest = (n >= 3 && isSeparator(path[2])) ? 3 : 2;
        // The separator stays in the root, so "C:\a.txt" gives ["C:\"], while "C:a.txt" has none
        // to take and gives ["C:"].
        root = path.left(rest);
    } else if (n >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // A network share: the server and share name form the root.
        int i = 2;
        for (int part = 0; part < 2 && i < n; ++part) {
            while (i < n && !isSeparator(path[i])) ++i;
            // Steps over the separator after the server name but not the one after the share. For
            // "\\srv\share\Books\a.txt" the root is "\\srv\share", and the loop below starts on
            // the separator before "Books".
            if (part == 0 && i < n) ++i;
        }
        root = path.left(i);
        rest = i;
    } else if (n >= 1 && isSeparator(path[0])) {
        root = path.left(1);
        rest = 1;
    }
    QStringList parts;
    QString current;
    for (int i = rest; i < n; ++i) {
        if (isSeparator(path[i])) {
            // Repeated or leading separators leave `current` empty and add no folder, so
            // "C:\Books\\a.docx" still gives ["C:\", "Books"].
            if (!current.isEmpty()) parts << current;
            current.clear();
        } else {
            current += path[i];
        }
    }
    // What follows the last separator is the file itself, not a folder.
    QStringList out;
    // A path that ends in a separator has nothing left in `current`, so its last folder counts:
    // "/home/ann/" gives ["/", "home", "ann"]. A bare "a.txt" gives an empty list.
    if (!root.isEmpty()) out << root;
    out << parts;
    return out;
}

std::optional<QString> categoryForProjectPath(const QString& path) {
    const QStringList folders = folderComponents(path);
    if (folders.isEmpty()) return std::nullopt;
    QString candidate = folders.last();
    // Steps up once at most: "/b/N.scriv/x.scrivx" gives "b", but "/b/N.scriv/Files/a.rtf" gives
    // "Files". The "-bak-" test comes after this step, so it also applies to the folder above a
    // package.
    if (folders.size() >= 2 && candidate.contains(QLatin1String(".scriv"))) candidate = folders.at(folders.size() - 2);
    if (candidate.isEmpty() || candidate.contains(QLatin1String("-bak-"))) return std::nullopt;
    return candidate;
}

std::optional<QString> extractCategory(const QString& path) {
    try {
        const QStringList folders = folderComponents(path);
        // The root counts as a folder, so "/a.txt" has one and gets no category here, although
        // categoryForProjectPath gives "/" for it.
        if (folders.size() < 2) return std::nullopt;
        // The climb includes the root: "/Documents/a.txt" skips "Documents" and gives "/". Only
        // the two folder names are compared in lower case; the ".scriv" and "-bak-" tests are
        // case-sensitive.
        for (int i = folders.size() - 1; i >= 0; --i) {
            const QString& c = folders[i];
            const QString lower = c.toLower();
            if (c.isEmpty() || lower == QLatin1String("documents") || lower == QLatin1String("desktop")) continue;
            if (c.contains(QLatin1String(".scriv")) || c.contains(QLatin1String("-bak-"))) continue;
            return c;
        }
        return std::nullopt;
    } catch (const std::exception& e) {
        logError("category_extraction_failed", {{"path", path}, {"error", QString::fromUtf8(e.what())}});
        return std::nullopt;
    }
}

CategoryByPath categoryMapFromPaths(const QStringList& paths) {
    CategoryByPath out;
    QStringList distinct;
    for (const QString& p : paths) {
        const auto c = categoryForProjectPath(p);
        if (!c) continue;
        // Paths that fold to the same key share one entry, and the later path's category replaces
        // the earlier one.
        out.insert(categoryPathKey(p), *c);
    }
    // A second walk over the paths lists the categories in first-seen order for the log, which
    // iterating the hash would not guarantee.
    QSet<QString> seen;
    for (const QString& p : paths) {
        auto it = out.constFind(categoryPathKey(p));
        if (it != out.constEnd() && !seen.contains(*it)) {
            seen.insert(*it);
            distinct << *it;
        }
    }
    logInfo("category_map_from_paths",
            {{"total_paths", paths.size()}, {"categorized", out.size()}, {"categories", distinct}});
    return out;
}

CategoryByPath categoryMapFromSummary(const QHash<QString, QString>& categoriesByPath) {
    CategoryByPath out;
    for (auto it = categoriesByPath.begin(); it != categoriesByPath.end(); ++it)
        out.insert(categoryPathKey(it.key()), it.value());
    // QHash iterators yield values, so this set holds the category names, not the paths.
    const QSet<QString> distinct(out.begin(), out.end());
    logInfo("category_map_from_summary", {{"file_count", out.size()}, {"category_count", distinct.size()}});
    return out;
}

CategoryGroups<ContentItem> groupImportedByCategory(const QList<ContentItem>& items, const QStringList& paths,
                                                    const CategoryByPath& categories) {
    CategoryGroups<ContentItem> g;
    for (int i = 0; i < items.size(); ++i) {
        // Items and paths are matched by index. An item beyond the end of `paths` is looked up
        // with an empty path, which has no folders and so gets no entry from categoryMapFromPaths.
        const QString path = i < paths.size() ? paths[i] : QString();
        g.add(categories.value(categoryPathKey(path), kDefaultUngroupedId), items[i]);
    }
    logInfo("import_categories_grouped", {{"totalGroups", g.keys.size()}, {"categories", g.keys}});
    return g;
}

CategoryGroups<ContentItem> groupByCategory(const QList<ContentItem>& items,
                                            const std::function<QString(const ContentItem&)>& keyOf,
                                            const CategoryByPath& categories) {
    CategoryGroups<ContentItem> g;
    // A miss is filed under the title, which sectionIdForCategory maps to the default ungrouped
    // section. The other two grouping functions use that section's id as the key instead.
    for (const ContentItem& item : items) g.add(categories.value(categoryPathKey(keyOf(item)), kUngroupedTitle), item);
    return g;
}

CategoryGroups<QString> groupIdsByFolderCategory(const QList<ContentItem>& items) {
    CategoryGroups<QString> g;
    for (const ContentItem& item : items) g.add(extractCategory(item.docPath).value_or(kDefaultUngroupedId), item.id);
    return g;
}

QList<ContentItem> dedupeById(const QList<ContentItem>& items) {
    logInfo("dedupe_start", {{"input_count", items.size()}});
    QList<ContentItem> out;
    out.reserve(items.size());
    QSet<QString> seen;
    int empty = 0;
    int duplicates = 0;
    for (const ContentItem& item : items) {
        // Tested before the duplicate check, so repeated empty ids count as empty, not as
        // duplicates. The logged input count therefore equals output plus empty plus duplicates.
        if (item.id.isEmpty()) {
            ++empty;
            continue;
        }
        if (seen.contains(item.id)) {
            ++duplicates;
            continue;
        }
        seen.insert(item.id);
        out << item;
    }
    logInfo("dedupe_complete", {{"input_count", items.size()},
                                {"output_count", out.size()},
                                {"empty_id_count", empty},
                                {"duplicate_count", duplicates}});
    return out;
}

} // namespace penmark
