/*
 * Sorts import paths into groups by folder and proposes category names for each group from the
 * folder names above its files. The paths are first gathered under a folded folder key, then the
 * first path of each group supplies the candidates for the whole group.
 */
#include "app/import/ImportCategories.h"

#include "data/hub/FolderCategories.h"
#include "platform/Environment.h"


namespace penmark {

namespace {

QString slashed(QString s) { return s.replace('\\', '/'); }

// The folder part: everything before the last separator ("/" stays "/").
std::optional<QString> folderPart(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    const QString p = slashed(path);
    const int slash = p.lastIndexOf('/');
    // A bare name such as "a.md" lies in ".", so only an empty path has no folder. For "C:/a.md"
    // the result is "C:", without the slash.
    if (slash < 0) return QStringLiteral(".");
    if (slash == 0) return QStringLiteral("/");
    return p.left(slash);
}

// The root that folderComponents puts first: "/", "C:\\", "C:" or a share.
bool isRoot(const QString& c) {
    const QString s = slashed(c);
    return s == QLatin1String("/") || s.startsWith(QLatin1String("//")) ||
           (s.size() >= 2 && s.size() <= 3 && s.at(1) == ':' && (s.size() == 2 || s.at(2) == '/'));
}

// Folders that hold a user's own folder: "Users" on Windows, "home" on Unix.
bool isUsersFolder(const QString& lower) { return lower == QLatin1String("users") || lower == QLatin1String("home"); }

// Components passed over when no Documents, Desktop or Scrivener folder
// anchors the walk.
bool isPassedOver(const QString& c) {
    const QString lower = c.toLower();
    return isRoot(c) || isUsersFolder(lower) || lower == QLatin1String("onedrive") ||
           lower == QLatin1String("backups");
}

} // namespace

QString folderKey(const QString& path) {
    const auto folder = folderPart(path);
    if (!folder) return QStringLiteral("unknown");
    return platform::foldPathKey(*folder);
}

FolderCategories categorizeByFolder(const QStringList& paths) {
    FolderCategories out;
    for (const QString& path : paths) {
        const QString key = folderKey(path);
        // This test must precede the next line, whose operator[] inserts the key.
        if (!out.groups.contains(key)) out.keys << key;
        out.groups[key].paths << path;
    }
    for (const QString& key : out.keys) {
        FolderCategoryGroup& g = out.groups[key];
        g.categories = folderCategoryCandidates(g.paths.first());
    }
    return out;
}

QStringList folderCategoryCandidates(const QString& path) {
    QStringList candidates;
    try {
        const QStringList c = folderComponents(path);
        const int n = c.size();
        // The first match from the root wins and only what lies below it counts: C:\, Users, me,
        // Documents, Novel gives anchor 4 and the candidate Novel. A file directly in Documents
        // leaves no candidate but the fallback.
        int anchor = -1;
        for (int i = 0; i < n && anchor < 0; ++i) {
            const QString lower = c[i].toLower();
            if (lower == QLatin1String("scrivener") || lower == QLatin1String("documents") ||
                lower == QLatin1String("desktop"))
                anchor = i + 1;
        }
        if (anchor < 0) {
            // Stays 0 when every component is passed over; the loop below still drops the root.
            anchor = 0;
            for (int i = 0; i < n; ++i) {
                if (!isPassedOver(c[i])) {
                    anchor = i;
                    break;
                }
            }
        }
        for (int i = n - 1; i >= anchor; --i) {
            const QString& name = c[i];
            if (isRoot(name)) continue; // a drive or a share is no folder name
            if (name.contains(QLatin1String(".scriv")) || name.contains(QLatin1String("-bak-"))) continue;
            // The folder right under Users or home is skipped unless it is the last one:
            // /home/me/Drafts gives Drafts, while /home/me gives me.
            if (i > 0 && i < n - 1 && isUsersFolder(c[i - 1].toLower())) continue;
            candidates << name;
        }
    } catch (...) {
        candidates.clear();
    }
    // Outside the try, so a failure above still leaves one category.
    candidates << kUngroupedCategory;
    return candidates;
}

} // namespace penmark
