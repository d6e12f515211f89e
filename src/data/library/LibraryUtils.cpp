/*
 * Small stateless helpers for the library: recognising ungrouped section ids, reading stored
 * colours, refusing program files by extension, and refiling an item under a section.
 */
#include "data/library/LibraryUtils.h"

#include <algorithm>

namespace penmark {

bool isUngroupedSectionId(const QString& id) { return id.startsWith(kUngroupedPrefix); }

std::optional<QColor> parseHexColor(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    QString hex = *text;
    hex.remove('#');
    // Six digits get full opacity in front: "#336699" becomes FF336699, read as alpha, red, green,
    // blue.
    if (hex.size() == 6) hex.prepend(QLatin1String("FF"));
    else if (hex.size() != 8) return std::nullopt;
    // Digits only: the number parser would also take "0x", a sign or blanks.
    const auto isHexDigit = [](QChar c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    if (!std::all_of(hex.cbegin(), hex.cend(), isHexDigit)) return std::nullopt;
    return QColor::fromRgba(hex.toUInt(nullptr, 16));
}

const QStringList& blockedExtensions() {
    static const QStringList list = {"exe", "bat", "cmd", "com", "msi", "scr", "vbs", "js", "jar",
                                     "app", "deb", "rpm", "dmg", "pkg", "run", "bin", "sh", "bash",
                                     "ps1", "psm1", "psd1", "dll", "so", "dylib", "sys", "drv"};
    return list;
}

bool isBlockedExtension(const QString& extension) {
    // The list is in lower case, so "EXE" is found as well.
    return blockedExtensions().contains(extension.toLower());
}

bool isImportableFilePath(const QString& path) {
    const int dot = path.lastIndexOf('.');
    // Only the part after the last dot counts: "a.tar.gz" is judged by "gz". Without a dot the
    // whole text is compared.
    return !isBlockedExtension(dot < 0 ? path : path.mid(dot + 1));
}

ContentItem fileItemUnderSection(const ContentItem& item, const QString& sectionId) {
    // Only series changes; the copy keeps the item's sectionId.
    return item.copyWith({.series = std::optional<QString>(sectionId)});
}

} // namespace penmark
