#pragma once

#include "data/records/LibraryRecords.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

// Small shared rules of the library: ungrouped keys, section colours and the
// file types an import never takes.
namespace penmark {

inline const QString kUngroupedPrefix = QStringLiteral("__ungrouped__");

bool isUngroupedSectionId(const QString& id);

// "#RRGGBB" or "#AARRGGBB" (every "#" dropped, either letter case); no
// colour for anything else.
std::optional<QColor> parseHexColor(const std::optional<QString>& text);

// Executables and scripts: never imported, never linked as a document.
const QStringList& blockedExtensions();
bool isBlockedExtension(const QString& extension);
// False when the text after the path's last full stop is a blocked extension.
bool isImportableFilePath(const QString& path);

// The item filed under a section: its series becomes the section id.
ContentItem fileItemUnderSection(const ContentItem& item, const QString& sectionId);

} // namespace penmark
