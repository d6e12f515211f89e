/*
 * Works out a screen's starting selection and expansion purely from the arguments, with no state
 * kept between calls.
 */
#include "app/state/ScreenStartValues.h"

namespace penmark::state {

MoveDialogStart moveDialogStart(const QStringList& sectionIds, const QString& currentSectionId,
                                const QHash<QString, QString>& sectionPageMapping) {
    if (sectionIds.isEmpty()) return {};
    if (!sectionIds.contains(currentSectionId)) return {sectionIds.first(), {}};
    MoveDialogStart start{currentSectionId, {}};
    const auto page = sectionPageMapping.constFind(currentSectionId);
    // A section without an entry in the mapping is still selected; it just starts with no page
    // expanded.
    if (page != sectionPageMapping.constEnd()) start.expandedPages.insert(*page);
    return start;
}

QHash<QString, bool> importListStartExpanded(const QStringList& files,
                                             const QHash<QString, QString>& categoryByFile) {
    QHash<QString, bool> expanded;
    for (const QString& file : files) {
        const auto category = categoryByFile.constFind(file);
        // insert overwrites, so files sharing a category leave one entry: two files under "Law"
        // and one unmapped give "Law" and "Uncategorized".
        expanded.insert(category != categoryByFile.constEnd() ? *category : QString::fromLatin1(kUncategorized),
                        true);
    }
    return expanded;
}

} // namespace penmark::state
