#pragma once

#include "data/records/LibraryRecords.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Stored paths survive a change of profile folder: the part under one of the
// user's standard folders is kept as a placeholder ("{DESKTOP}", "{DOCUMENTS}",
// "{USER_HOME}", "{LOCALAPPDATA}", "{APPDATA}") and expanded on reading.
namespace penmark {

// Forward slashes, no doubled separators (a leading "//" of a network share
// is kept), and at most one placeholder, at the start. A folder is replaced
// only where the path continues with a separator or ends, so /home/ann never
// swallows the start of /home/anna.
QString toPortablePath(const QString& path);
QString fromPortablePath(const QString& path);

// The folders the placeholders stand for, read from the environment once
// for a batch of stored paths (a section of thousands of books).
struct PortableFolders {
    QString home, local, roaming;
    static PortableFolders current();
};
QString fromPortablePath(const QString& path, const PortableFolders& folders);
// The same for a stored path of plain ASCII (as most are), made in one piece.
QString fromPortablePath(QLatin1String path, const PortableFolders& folders);

// 64 hex digits: SHA-256 of the path with backslashes made forward slashes,
// its case folded where the file system folds case.
QString pathReference(const QString& path);

// The id of an imported file: the first 32 hex digits of the SHA-256 of its
// portable path (case folded where the file system folds case), as 8-4-4-4-12.
QString contentIdForPath(const QString& path);

ContentMetadata contentItemToMetadata(const ContentItem& item,
                                      const std::optional<QDateTime>& addedAt = std::nullopt);
ContentItem metadataToContentItem(const ContentMetadata& row);
ContentItem metadataToContentItem(const ContentMetadata& row, const PortableFolders& folders);

} // namespace penmark
