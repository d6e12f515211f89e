#include "platform/Files.h"

#include "platform/Environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace penmark::platform {

std::optional<QByteArray> fileSha256(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return std::nullopt;
    return hash.result();
}

namespace {

// The resolved components of an absolute path; nullopt when it cannot be
// resolved without guessing what a ".." below a missing folder would mean.
std::optional<QStringList> resolvedComponents(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QString existing = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    // absoluteFilePath keeps "." and ".." as written: the file system
    // resolves the part that exists, nothing is resolved by text. A dangling
    // link counts as existing, so it fails to resolve rather than being
    // taken for a plain name.
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const qsizetype slash = existing.lastIndexOf('/');
        if (slash < 0) return std::nullopt;
        QString parent = existing.left(slash);
        if (parent.isEmpty()) parent = QStringLiteral("/");
        else if (parent.endsWith(':')) parent += '/'; // a bare drive
        if (parent == existing) return std::nullopt;
        const QString last = existing.mid(slash + 1);
        if (!last.isEmpty() && last != ".") rest.prepend(last);
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty()) return std::nullopt;
    if (rest.contains(QStringLiteral(".."))) return std::nullopt;
    QStringList parts = canonical.split('/', Qt::SkipEmptyParts);
    if (canonical.startsWith("//")) parts.prepend(QString()); // a network share stays one
    for (QString& p : parts) p = foldPathKey(p);
    for (const QString& r : rest) parts << foldPathKey(r);
    return parts;
}

} // namespace

bool isPathInsideFolder(const QString& path, const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    const auto f = resolvedComponents(folder);
    const auto p = resolvedComponents(path);
    if (!f || !p || p->size() <= f->size()) return false;
    for (qsizetype i = 0; i < f->size(); ++i)
        if ((*f)[i] != (*p)[i]) return false;
    return true;
}

namespace {
std::filesystem::path fsPath(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()),
                                               static_cast<size_t>(utf8.size())));
}
} // namespace

bool renameExact(const QString& from, const QString& to, QString* error) {
    // std::filesystem::rename replaces an existing target on some systems;
    // a rename here must never overwrite anything.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        if (error) *error = QStringLiteral("target exists");
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec) {
        if (error) *error = QString::fromStdString(ec.message());
        return false;
    }
    return true;
}

bool linkFile(const QString& existing, const QString& newName, QString* error) {
    std::error_code ec;
    std::filesystem::create_hard_link(fsPath(existing), fsPath(newName), ec);
    if (ec) {
        if (error) *error = QString::fromStdString(ec.message());
        return false;
    }
    return true;
}

} // namespace penmark::platform
