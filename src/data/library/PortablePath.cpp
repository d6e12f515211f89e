/*
 * Turns absolute paths into stored ones that start with a folder placeholder and back again,
 * derives hashes and ids from paths, and converts library items to stored rows and back. Writing
 * goes through toPortablePath, which evens out the separators before it looks for a known folder.
 * Reading goes through fromPortablePath, which first tries to build the result in one piece and
 * otherwise replaces the placeholders one by one. The folders read from the environment have
 * forward slashes and no trailing slash, so both directions use one spelling. The row conversions
 * apply all this to the document and cover paths.
 */
#include "data/library/PortablePath.h"

#include "platform/Environment.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <optional>

namespace penmark {

namespace {

QString slashed(QString s) { return s.replace('\\', '/'); }

// Collapses runs of separators, keeping the two of a network share's start.
QString collapseSeparators(const QString& path) {
    static const QRegularExpression runs(QStringLiteral("/{2,}"));
    // Exactly two leading slashes are set aside before collapsing, so "//srv//a" becomes
    // "//srv/a". Three or more are an ordinary run: "///a" becomes "/a".
    if (path.startsWith(QLatin1String("//")) && !path.startsWith(QLatin1String("///"))) {
        QString rest = path.mid(2);
        return "//" + rest.replace(runs, QStringLiteral("/"));
    }
    QString p = path;
    return p.replace(runs, QStringLiteral("/"));
}

// Stops at one character, so the root "/" is kept, while "/home/ann//" becomes "/home/ann".
QString withoutTrailingSlash(QString folder) {
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    return folder;
}

// True when path starts with folder at a component boundary, in any case
// only where the file system folds case: elsewhere /home/ANN is not the home
// folder /home/ann, and a placeholder for it would read back as another file.
bool underFolder(const QString& path, const QString& folder) {
    const Qt::CaseSensitivity cs = platform::fileSystemFoldsCase() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // An empty folder is a prefix of every path: without this test "/x" would count as lying under
    // it and gain a placeholder.
    if (folder.isEmpty() || !path.startsWith(folder, cs)) return false;
    // The sizes are compared first because a path equal to the folder has no character at that
    // index.
    return path.size() == folder.size() || path.at(folder.size()) == '/';
}

QString homeFolderSlashed() { return withoutTrailingSlash(slashed(platform::homeFolder())); }
QString envFolder(const char* name) { return withoutTrailingSlash(slashed(platform::env(name))); }

QString sha256Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

QString toPortablePath(const QString& input) {
    const QString path = collapseSeparators(slashed(input));
    struct Candidate {
        QString folder;
        const char* placeholder;
    };
    const QString home = homeFolderSlashed();
    // The first match wins, so the narrower folders must stand before home: with home /home/ann,
    // "/home/ann/Desktop/a.md" becomes "{DESKTOP}/a.md" and not "{USER_HOME}/Desktop/a.md".
    QList<Candidate> candidates;
    // With an empty home the first two candidates would be "/Desktop" and "/Documents" at the
    // root, and would match folders that are not the user's.
    if (!home.isEmpty())
        candidates << Candidate{home + "/Desktop", "{DESKTOP}"}
                   << Candidate{home + "/Documents", "{DOCUMENTS}"}
                   << Candidate{home, "{USER_HOME}"};
    // These come after home, so they apply only when the folder lies outside it. With home
    // C:/Users/ann, a file in C:/Users/ann/AppData/Local is stored under "{USER_HOME}".
    candidates << Candidate{envFolder("LOCALAPPDATA"), "{LOCALAPPDATA}"}
               << Candidate{envFolder("APPDATA"), "{APPDATA}"};
    for (const auto& c : candidates)
        if (underFolder(path, c.folder))
            return QString::fromLatin1(c.placeholder) + path.mid(c.folder.size());
    return path;
}

PortableFolders PortableFolders::current() {
    return {homeFolderSlashed(), envFolder("LOCALAPPDATA"), envFolder("APPDATA")};
}

namespace {
// The stored form: one placeholder, at the start. Expanded in one piece when
// nothing else could be replaced (no other brace, in the path or in the
// folder), which is what the replacements of fromPortablePath come to then.
template <class Text>
std::optional<QString> expandLeadingPlaceholder(Text input, const PortableFolders& folders) {
    if (!input.startsWith(QLatin1Char('{')) || input.indexOf(QLatin1Char('{'), 1) >= 0) return std::nullopt;
    // The folder is a reference into the caller's PortableFolders, so an Expansion must not
    // outlive this call.
    struct Expansion {
        QLatin1String placeholder;
        const QString& folder;
        QLatin1String under;
    };
    const Expansion expansions[] = {{QLatin1String("{USER_HOME}"), folders.home, {}},
                                    {QLatin1String("{DESKTOP}"), folders.home, QLatin1String("/Desktop")},
                                    {QLatin1String("{DOCUMENTS}"), folders.home, QLatin1String("/Documents")},
                                    {QLatin1String("{LOCALAPPDATA}"), folders.local, {}},
                                    {QLatin1String("{APPDATA}"), folders.roaming, {}}};
    for (const Expansion& e : expansions) {
        if (!input.startsWith(e.placeholder)) continue;
        // Both cases are left to the replacements in fromPortablePath: an empty folder keeps its
        // placeholder in the text, and a folder with a brace may itself contain something to
        // replace.
        if (e.folder.isEmpty() || e.folder.contains(QLatin1Char('{'))) return std::nullopt;
        const Text rest = input.sliced(e.placeholder.size());
        QString path;
        path.reserve(e.folder.size() + e.under.size() + rest.size());
        // With home /home/ann, "{DESKTOP}/a.md" is put together from "/home/ann", "/Desktop" and
        // "/a.md". The space is reserved beforehand, so the appends do not allocate again.
        path.append(e.folder).append(e.under).append(rest);
        return path;
    }
    // A leading brace that opens no known placeholder ends here, and the caller then returns such
    // text unchanged.
    return std::nullopt;
}
} // namespace

QString fromPortablePath(QLatin1String input, const PortableFolders& folders) {
    if (const auto path = expandLeadingPlaceholder(input, folders)) return *path;
    // The conversion selects the QString overload, which also deals with text that has no brace at
    // all.
    return fromPortablePath(QString(input), folders);
}

QString fromPortablePath(const QString& input, const PortableFolders& folders) {
    if (!input.contains(QLatin1Char('{'))) return input;
    if (const auto path = expandLeadingPlaceholder(QStringView(input), folders)) return *path;
    QString path = input;
    // A group whose folder is unknown is skipped, so its placeholder stays readable in the result
    // instead of turning into a wrong path such as "/Desktop".
    if (!folders.home.isEmpty()) {
        path.replace(QLatin1String("{USER_HOME}"), folders.home);
        path.replace(QLatin1String("{DESKTOP}"), folders.home + "/Desktop");
        path.replace(QLatin1String("{DOCUMENTS}"), folders.home + "/Documents");
    }
    if (!folders.local.isEmpty()) path.replace(QLatin1String("{LOCALAPPDATA}"), folders.local);
    if (!folders.roaming.isEmpty()) path.replace(QLatin1String("{APPDATA}"), folders.roaming);
    return path;
}

QString fromPortablePath(const QString& input) {
    // Most stored paths hold no placeholder: the environment is not asked.
    if (!input.contains(QLatin1Char('{'))) return input;
    return fromPortablePath(input, PortableFolders::current());
}

// Hashes the path as given, without placeholders and without collapsing separators, so "a//b" and
// "a/b" have different references.
QString pathReference(const QString& path) { return sha256Hex(platform::foldPathKey(slashed(path))); }

// Hashing the portable form keeps the id when the profile folder changes: x.md directly in the
// home folder has the same id for /home/ann and /home/bob. A change to the normalising or to the
// candidate order in toPortablePath would give files new ids.
QString contentIdForPath(const QString& path) {
    const QString h = sha256Hex(platform::foldPathKey(toPortablePath(path)));
    return h.mid(0, 8) + '-' + h.mid(8, 4) + '-' + h.mid(12, 4) + '-' + h.mid(16, 4) + '-' + h.mid(20, 12);
}

ContentMetadata contentItemToMetadata(const ContentItem& item, const std::optional<QDateTime>& addedAt) {
    ContentMetadata m;
    m.id = item.id;
    m.title = item.title;
    m.series = item.series;
    m.summary = item.summary;
    m.coverPath = item.coverPath ? std::optional<QString>(toPortablePath(*item.coverPath)) : std::nullopt;
    m.tags = item.tags;
    m.docPath = toPortablePath(item.docPath);
    // The caller's time wins, then the item's own, and the current time is used only when both are
    // missing.
    m.addedAt = addedAt ? addedAt : (item.addedAt ? item.addedAt : currentTime());
    m.lastOpenedAt = item.lastOpenedAt;
    m.favorites = item.favorites;
    m.status = writingStatusKey(item.status);
    m.wordCount = item.wordCount;
    // The row is written as not deleted, whatever the item's own deletedAt holds.
    m.deletedAt = std::nullopt;
    m.sectionId = item.sectionId;
    m.pageId = item.pageId;
    return m;
}

// Reads the environment on every call. A loop over many rows should take
// PortableFolders::current() once and use the overload below.
ContentItem metadataToContentItem(const ContentMetadata& row) {
    return metadataToContentItem(row, PortableFolders::current());
}

ContentItem metadataToContentItem(const ContentMetadata& row, const PortableFolders& folders) {
    ContentItem item;
    item.id = row.id;
    item.title = row.title;
    // A missing document path becomes an empty string, while a missing cover stays absent.
    item.docPath = row.docPath ? fromPortablePath(*row.docPath, folders) : QString();
    item.coverPath =
        row.coverPath ? std::optional<QString>(fromPortablePath(*row.coverPath, folders)) : std::nullopt;
    item.series = row.series;
    item.tags = row.tags;
    item.summary = row.summary;
    item.addedAt = row.addedAt;
    item.lastOpenedAt = row.lastOpenedAt;
    item.favorites = row.favorites;
    item.status = writingStatusFromKey(row.status);
    item.wordCount = row.wordCount;
    item.deletedAt = row.deletedAt;
    return item;
}

} // namespace penmark
