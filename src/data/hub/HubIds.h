#pragma once

#include "data/library/LibraryUtils.h"
#include "data/records/WritingStatus.h"

#include <QString>
#include <optional>

// The fixed identifiers of the content hub. Every page P has an ungrouped
// section keyed "__ungrouped__" + P that is never a row of `sections`; its
// members are the `section_items` links under that key.
namespace penmark {

inline const QString kDefaultPageId = QStringLiteral("default-page");
inline const QString kDefaultPageTitle = QStringLiteral("Main");
// The single ungrouped group of libraries made before pages existed.
inline const QString kLegacyUngroupedId = kUngroupedPrefix;
inline const QString kDefaultUngroupedId = kUngroupedPrefix + kDefaultPageId;
inline const QString kUngroupedTitle = QStringLiteral("Ungrouped");

inline QString ungroupedSectionId(const QString& pageId) { return kUngroupedPrefix + pageId; }

// The page an ungrouped key belongs to: the text after the prefix.
inline QString pageOfUngroupedSection(const QString& sectionId) {
    return sectionId.mid(kUngroupedPrefix.size());
}

// The member named exactly by the text; empty for anything else.
inline ContentStatus parseContentStatus(const std::optional<QString>& text) {
    return writingStatusFromKey(text);
}

} // namespace penmark
