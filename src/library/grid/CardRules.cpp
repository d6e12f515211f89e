/*
 * Turns book and selection data into the texts, colours and sizes that cards show, and watches how
 * fast cards are built. The display rules are plain functions of their arguments. The build
 * monitor is the one piece of shared state: noteCardBuilds() feeds it and logs each flood it hands
 * back.
 */
#include "library/grid/CardRules.h"

#include "app/import/ImportEntryPoints.h"
#include "data/library/LibraryUtils.h"
#include "data/log/Log.h"

#include <QDateTime>
#include <algorithm>

namespace penmark::grid {

QString bookTooltipText(const ContentItem& book) {
    QStringList lines;
    if (!book.title.trimmed().isEmpty()) lines << QStringLiteral("Title: ") + book.title;
    if (book.summary && !book.summary->trimmed().isEmpty()) {
        QString summary = book.summary->trimmed();
        // The cut comes after trimming, so outer spaces do not use up the limit; the dots are
        // added on top, which makes a cut summary 153 characters long.
        if (summary.size() > kTooltipSummaryLength)
            summary = summary.left(kTooltipSummaryLength) + QStringLiteral("...");
        lines << QStringLiteral("Summary: ") + summary;
    }
    if (book.tags && !book.tags->isEmpty()) lines << QStringLiteral("Tags: ") + book.tags->join(QStringLiteral(", "));
    return lines.join('\n');
}

QString bookTitleText(const QString& title, bool hideExtensions) {
    if (!hideExtensions) return title;
    const qsizetype dot = title.lastIndexOf('.');
    // No dot gives -1 and a leading dot gives 0; dropping the extension of ".pdf" would leave an
    // empty title. In "Draft.v2.pdf" the last dot counts, which leaves "Draft.v2".
    if (dot <= 0) return title;
    const QString extension = title.mid(dot + 1);
    if (!folderImportExtensions().contains(extension, Qt::CaseInsensitive)) return title;
    return title.left(dot);
}

QString selectionCountLabel(int count, const QString& noun) {
    return QString::number(count) + ' ' + noun + (count == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" selected");
}

bool allSelected(int selectedCount, int selectableCount) {
    // Without the first test, 0 of 0 would count as all selected and the button would offer
    // "Deselect All".
    return selectableCount > 0 && selectedCount == selectableCount;
}

QString toggleAllLabel(int selectedCount, int selectableCount) {
    return allSelected(selectedCount, selectableCount) ? QStringLiteral("Deselect All") : QStringLiteral("Select All");
}

QColor cardAccentColor(const QString& scopeId, const std::optional<OptionalTextMap>& sectionColors) {
    if (sectionColors) {
        const auto it = sectionColors->constFind(scopeId);
        if (it != sectionColors->constEnd())
            if (const std::optional<QColor> c = parseHexColor(*it)) return *c;
    }
    // Reached when there is no map, no entry for the scope, or an entry that does not parse as a
    // colour.
    return QColor::fromRgba(kDefaultAccent);
}

// A width of 325 gives 1.25; below 182 the scale stays at 0.7 and above 390 at 1.5.
double statusBadgeScale(double cardWidth) { return std::clamp(cardWidth / 260.0, 0.7, 1.5); }

std::optional<WritingStatus> badgeStatus(const QString& statusText) {
    const WritingStatus s = writingStatusFromKey(statusText);
    if (s == WritingStatus::empty) return std::nullopt;
    return s;
}

std::optional<CardBuildMonitor::Flood> CardBuildMonitor::note(qint64 nowMs) {
    ++m_count;
    std::optional<Flood> flood;
    // The build that closes a window is counted in it, and the next window starts at zero. If 150
    // builds have come since the window opened and the last is 130 ms after its start, the flood
    // is {150, 130}; a build at exactly 100 ms still belongs to the open window.
    if (!m_windowStart || nowMs - *m_windowStart > 100) {
        if (m_count > 100) flood = Flood{m_count, m_windowStart ? nowMs - *m_windowStart : 0};
        m_count = 0;
        m_windowStart = nowMs;
    }
    return flood;
}

CardBuildMonitor& cardBuildMonitor() {
    static CardBuildMonitor monitor;
    return monitor;
}

void noteCardBuilds(int builds) {
    // One time serves the whole batch, so only its first build can close a window and a call logs
    // at most one warning.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < builds; ++i)
        if (const auto flood = cardBuildMonitor().note(now))
            logWarn(QStringLiteral("content_card_build_flooding"),
                    {{"total_builds", flood->totalBuilds}, {"time_window_ms", flood->windowMs}});
}

} // namespace penmark::grid
