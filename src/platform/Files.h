#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// File operations whose exact behaviour matters for data safety.
namespace penmark::platform {

// Renames a file or folder in one step, never by copying. Fails (false, with
// the reason in *error) when the target exists or the rename would have to
// cross file systems, so the caller decides how to copy and check instead.
bool renameExact(const QString& from, const QString& to, QString* error = nullptr);

// Gives an existing file a second name on the same file system (a hard
// link: both names share the bytes, and deleting one leaves the other).
// Fails (false, with the reason in *error) when the target exists, the
// names lie on different file systems or the file system has no links, so
// the caller copies instead.
bool linkFile(const QString& existing, const QString& newName, QString* error = nullptr);

// The SHA-256 digest of a file's bytes, read in pieces; nullopt when the
// file cannot be read to its end.
std::optional<QByteArray> fileSha256(const QString& path);

// True when path lies strictly below folder once both are resolved the way
// the file system resolves them (links, "." and ".."), compared component by
// component, case folded where the file system folds case. The path need not
// exist: its deepest existing ancestor is resolved and the rest appended,
// and a ".." in that rest counts as outside. A folder that does not exist
// contains nothing.
bool isPathInsideFolder(const QString& path, const QString& folder);

} // namespace penmark::platform
