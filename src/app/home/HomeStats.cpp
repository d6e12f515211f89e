#include "app/home/HomeStats.h"

#include "app/hub/HubProviders.h"
#include "data/hub/HubIds.h"

#include <QSet>

namespace penmark::home {

namespace {

// The figures that need no list of ids: they are sums of the tallies.
void countTallies(const ContentHubState& s, HomeStats& out) {
    out.sections = 0;
    for (const QString& id : s.orderedSections) {
        // The ungrouped section is always there; it is a section of the
        // writer's only while it holds a book.
        if (isUngroupedSectionId(id) && s.sectionBookCounts.value(id) <= 0) continue;
        ++out.sections;
    }
    out.totalWords = 0;
    for (const qint64 words : s.sectionWordCounts) out.totalWords += words;
    out.byStatus.fill(0);
    for (const StatusCounts& counts : s.sectionStatusCounts)
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) out.byStatus[std::size_t(it.key())] += it.value();
}

bool sameList(const QStringList& a, const QStringList& b) {
    // Lists the hub did not touch share their data with the ones seen last.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool sameKey(const QString& a, const QString& b) { return a.constData() == b.constData() || a == b; }

} // namespace

HomeStats computeHomeStats(const ContentHubState& s) {
    HomeStats out;
    countTallies(s, out);
    QSet<QString> ids;
    for (const QStringList& list : s.sectionOrder)
        for (const QString& id : list) ids.insert(id);
    out.totalBooks = ids.size();
    return out;
}

const HomeStats& HomeStatsCounter::update(const ContentHubState& s) {
    if (!updateInPlace(s.sectionOrder)) rebuild(s.sectionOrder);
    countTallies(s, m_stats);
    m_stats.totalBooks = m_times.size();
    return m_stats;
}

bool HomeStatsCounter::updateInPlace(const IdListMap& order) {
    // The usual change leaves the map's sections and their order as they
    // were, so each section is compared with the one at its place.
    if (qsizetype(m_listed.size()) != order.size()) return false;
    std::size_t i = 0;
    for (auto it = order.cbegin(); it != order.cend(); ++it, ++i) {
        Listed& seen = m_listed[i];
        if (!sameKey(seen.section, it.key())) return false;
        if (sameList(seen.ids, it.value())) continue;
        replace(seen.ids, it.value());
        seen.ids = it.value();
    }
    return true;
}

void HomeStatsCounter::rebuild(const IdListMap& order) {
    std::vector<Listed> next;
    next.reserve(order.size());
    std::vector<bool> kept(m_listed.size(), false);
    for (auto it = order.cbegin(); it != order.cend(); ++it) {
        const qsizetype at = m_at.value(it.key(), -1);
        if (at >= 0) {
            kept[std::size_t(at)] = true;
            const QStringList& before = m_listed[std::size_t(at)].ids;
            if (!sameList(before, it.value())) replace(before, it.value());
        } else {
            add(it.value());
        }
        next.push_back({it.key(), it.value()});
    }
    for (std::size_t j = 0; j < m_listed.size(); ++j)
        if (!kept[j]) remove(m_listed[j].ids);
    m_listed = std::move(next);
    m_at.clear();
    m_at.reserve(qsizetype(m_listed.size()));
    for (std::size_t j = 0; j < m_listed.size(); ++j) m_at.insert(m_listed[j].section, qsizetype(j));
}

void HomeStatsCounter::replace(const QStringList& before, const QStringList& after) {
    // A change of the hub moves, adds or drops a few ids of a list: the
    // start and the end the two lists share stay counted as they are.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && sameKey(before[head], after[head])) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && sameKey(before[before.size() - 1 - tail], after[after.size() - 1 - tail])) ++tail;
    remove(before, head, before.size() - tail);
    add(after, head, after.size() - tail);
}

void HomeStatsCounter::add(const QStringList& ids, qsizetype from, qsizetype to) {
    if (to < 0) to = ids.size();
    for (qsizetype i = from; i < to; ++i) ++m_times[ids[i]];
}

void HomeStatsCounter::remove(const QStringList& ids, qsizetype from, qsizetype to) {
    if (to < 0) to = ids.size();
    for (qsizetype i = from; i < to; ++i) {
        auto it = m_times.find(ids[i]);
        if (it == m_times.end()) continue;
        if (--*it <= 0) m_times.erase(it);
    }
}

HomeStatsHolder::HomeStatsHolder(state::Container& c) {
    auto& hub = c.read(state::contentHubProvider);
    set(m_counter.update(hub.state()));
    connect(&hub, &state::HolderBase::changed, this, [this, &hub] { set(m_counter.update(hub.state())); });
}

const state::Provider<HomeStatsHolder> homeStatsProvider(
    "homeStatsProvider", [](state::Container& c) { return std::make_unique<HomeStatsHolder>(c); });

// ------------------------------------------------------------------ texts

QString totalBooksText(const HomeStats& s) { return QString::number(s.totalBooks); }
QString sectionsText(const HomeStats& s) { return QString::number(s.sections); }
QString totalWordsText(const HomeStats& s) { return compactCount(s.totalWords); }

QList<StatusChip> statusChips(const HomeStats& s) {
    QList<StatusChip> chips;
    for (const WritingStatus status : kAllWritingStatuses) {
        const qint64 n = s.count(status);
        if (status == WritingStatus::empty && n == 0) continue;
        chips.append({status, writingStatusLabel(status), n});
    }
    return chips;
}

int quickActionTileWidth(int windowWidth) { return windowWidth >= 600 ? 200 : windowWidth / 2 - 32; }

} // namespace penmark::home
