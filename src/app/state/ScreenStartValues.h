#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// Where screens start when no holder tells them: the rules with a choice in
// them. (The other start values are plain member defaults of the screens.)
namespace penmark::state {

struct MoveDialogStart {
    std::optional<QString> selected;
    QSet<QString> expandedPages;
    bool operator==(const MoveDialogStart&) const = default;
};

// The current section when it is offered (its page then starts expanded),
// else the first section offered; nothing when none is.
MoveDialogStart moveDialogStart(const QStringList& sectionIds, const QString& currentSectionId,
                                const QHash<QString, QString>& sectionPageMapping);

inline constexpr auto kUncategorized = "Uncategorized";

// Every category of the files starts expanded; a file without one counts
// under "Uncategorized".
QHash<QString, bool> importListStartExpanded(const QStringList& files,
                                             const QHash<QString, QString>& categoryByFile);

} // namespace penmark::state
