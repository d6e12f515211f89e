#pragma once

#include "app/state/Container.h"
#include "data/hub/HubState.h"
#include "data/records/WritingStatus.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The home page's library statistics and the dashboard's small rules. The
// figures come from the hub's per-section lists and tallies, never from the
// items, so they cost the same whether sections are loaded or not.
namespace penmark::home {

struct HomeStats {
    qint64 totalBooks = 0; // distinct ids over every section's list
    qint64 sections = 0;   // the hub's sections; an empty ungrouped one is left out
    qint64 totalWords = 0;
    std::array<qint64, kAllWritingStatuses.size()> byStatus{}; // by WritingStatus
    qint64 count(WritingStatus s) const { return byStatus[std::size_t(s)]; }
    bool operator==(const HomeStats&) const = default;
};

// The figures of a state, from scratch.
HomeStats computeHomeStats(const ContentHubState& s);

// The same figures kept from one state to the next: a section whose list is
// the one seen before (the hub's lists are shared until changed) costs a
// comparison, so one change of the hub recounts only the lists it touched.
class HomeStatsCounter {
public:
    const HomeStats& update(const ContentHubState& s);
    const HomeStats& stats() const { return m_stats; }

private:
    struct Listed {
        QString section;
        QStringList ids;
    };
    bool updateInPlace(const IdListMap& order);
    void rebuild(const IdListMap& order);
    void replace(const QStringList& before, const QStringList& after);
    void add(const QStringList& ids, qsizetype from = 0, qsizetype to = -1);
    void remove(const QStringList& ids, qsizetype from = 0, qsizetype to = -1);

    std::vector<Listed> m_listed;    // the lists seen last, in the map's order
    QHash<QString, qsizetype> m_at;  // section -> its place in m_listed
    QHash<QString, qint32> m_times;  // id -> how often the lists name it
    HomeStats m_stats;
};

// The statistics of the hub, recomputed on every change of contentHubProvider.
class HomeStatsHolder : public state::StateHolder<HomeStats> {
public:
    explicit HomeStatsHolder(state::Container& c);

private:
    HomeStatsCounter m_counter;
};
extern const state::Provider<HomeStatsHolder> homeStatsProvider;

// ------------------------------------------------------------------ texts

inline const QString kLibraryStatsTitle = QStringLiteral("Library Stats");
inline const QString kTotalBooksLabel = QStringLiteral("Total Books");
inline const QString kSectionsLabel = QStringLiteral("Sections");
inline const QString kTotalWordsLabel = QStringLiteral("Total Words");
inline const QString kBooksByStatusTitle = QStringLiteral("Books by Status");

// Plain digits for the books and sections, the short form for words
// (1,234 -> "1.2K", 999 -> "999").
QString totalBooksText(const HomeStats& s);
QString sectionsText(const HomeStats& s);
QString totalWordsText(const HomeStats& s);

// One chip of "Books by Status": every status in the declaration order, the
// "No Status" one only when some book has no status.
struct StatusChip {
    WritingStatus status = WritingStatus::empty;
    QString label;
    qint64 count = 0;
    bool operator==(const StatusChip&) const = default;
};
QList<StatusChip> statusChips(const HomeStats& s);

// The width of a quick action tile: 200 in a window of 600 or more, else half
// the window less 32 (500 -> 218).
int quickActionTileWidth(int windowWidth);

} // namespace penmark::home
