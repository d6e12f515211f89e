#pragma once

#include <QString>

// File operations whose exact behaviour matters for data safety.
namespace penmark::platform {

// Renames a file or folder in one step, never by copying. Fails (false, with
// the reason in *error) when the target exists or the rename would have to
// cross file systems, so the caller decides how to copy and check instead.
bool renameExact(const QString& from, const QString& to, QString* error = nullptr);

} // namespace penmark::platform
