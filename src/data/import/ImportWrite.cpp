/*
 * Turns the groups of an import into section, row and link records. ImportWriter and
 * bulkWriteDocuments share one path: planFor files the items under section keys, itemsToWrite
 * leaves out ids already held, createMissingSections adds the sections, nextPositions finds where
 * each section ends, and writeRows stores the rows with their links. ImportWriter spreads the last
 * step over several transactions and carries its place in the list and the position counters from
 * slice to slice. bulkWriteDocuments does it all in one pass, with the full-text triggers dropped
 * meanwhile.
 */
#include "data/import/ImportWrite.h"

#include "data/db/AppDatabase.h"
#include "data/db/Conversions.h"
#include "data/db/Schema.h"
#include "data/library/LibraryUtils.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"

#include <QElapsedTimer>

namespace penmark {

namespace {

// Bounds the parameters bound to one query. writeRows binds each id twice, so its query carries up
// to 1000 of them; count that doubling before raising this.
constexpr int kIdsPerQuery = 500;

// Built once from the schema's column list, so the marks stand in column order. writeRows binds
// the cells of recordToSlots by position, which therefore has to give them in that same order.
const QString& upsertRowSql() {
    // A live row with the same id is left exactly as it is; a soft-deleted
    // one comes back with the columns the import owns (its file and place).
    // An upsert, unlike REPLACE, runs the update trigger, so the full-text
    // index stays right.
    static const QString sql = [] {
        QStringList cols;
        QStringList marks;
        for (const ColumnDef& c : schema::contentMetadatas().columns) {
            cols << quoteIdentifier(c.name);
            marks << QStringLiteral("?");
        }
        return "INSERT INTO content_metadatas (" + cols.join(", ") + ") VALUES (" + marks.join(", ") +
               ") ON CONFLICT(id) DO UPDATE SET doc_path = excluded.doc_path, series = excluded.series, "
               "section_id = excluded.section_id, page_id = excluded.page_id, deleted_at = NULL "
               "WHERE content_metadatas.deleted_at IS NOT NULL";
    }();
    return sql;
}

// A link that exists already for the same section and item is moved to the new position instead of
// failing the insert.
const QString kLinkSql = QStringLiteral(
    "INSERT INTO section_items (section_id, content_id, position, added_at) VALUES (?, ?, ?, ?) "
    "ON CONFLICT(section_id, content_id) DO UPDATE SET position = excluded.position, added_at = excluded.added_at");

QString placeholders(int n) {
    QStringList marks;
    marks.reserve(n);
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(", ");
}

QString shortIds(const QStringList& ids, int count) {
    QStringList out;
    for (int i = 0; i < ids.size() && i < count; ++i) out << ids[i].left(8);
    return out.join(", ");
}

bool isUngroupedCategory(const QString& category) {
    return category.isEmpty() || category == QLatin1String("Ungrouped") || isUngroupedSectionId(category);
}

// What a write does with its groups: each item filed under its section key,
// keys in first-appearance order, titles of the categories that name one.
struct Plan {
    // Holds each key of keyed once. The hash has no order of its own, so every loop over the plan
    // walks this list.
    QStringList keys;
    QHash<QString, QList<ContentItem>> keyed;
    QHash<QString, QString> titles;
    // Counts all planned items, including those itemsToWrite later skips; progress is measured
    // against it.
    int total = 0;
};

// Groups that map to the same section are merged: with "" and "Ungrouped" both mapped to one id,
// their items end up in one list under one key, in group order. A group without an entry in
// sectionIds falls to the page's own ungrouped key.
Plan planFor(const ImportGroups& groups, const QHash<QString, QString>& sectionIds, const QString& pageId) {
    Plan p;
    for (const QString& groupKey : groups.keys) {
        const QString key = sectionIds.value(groupKey, kUngroupedPrefix + pageId);
        // When several categories share a key, the first one names the section.
        if (!isUngroupedCategory(groupKey) && !p.titles.contains(key)) p.titles.insert(key, groupKey);
        if (!p.keyed.contains(key)) p.keys << key;
        // The list is made even for a group without items, so its key stays in the plan and its
        // section is still created.
        QList<ContentItem>& list = p.keyed[key];
        for (const ContentItem& item : groups.members.value(groupKey)) {
            // The key goes into both series and sectionId; writeRows takes the link's section from
            // series.
            list.append(item.copyWith({.series = std::optional<QString>(key),
                                       .sectionId = std::optional<QString>(key),
                                       .pageId = std::optional<QString>(pageId)}));
            ++p.total;
        }
    }
    return p;
}

// One list in write order, without ids the library holds already and
// without a second copy of an id within the import.
QList<ContentItem> itemsToWrite(AppDatabase& db, const Plan& p, int* skipped) {
    QStringList ids;
    for (const QString& key : p.keys)
        for (const ContentItem& item : p.keyed[key]) ids << item.id;
    // Soft-deleted ids are not in this set, so their items pass through and the upsert brings the
    // rows back.
    const QSet<QString> live = existingContentIds(db, ids);
    QSet<QString> seen;
    QList<ContentItem> out;
    for (const QString& key : p.keys) {
        for (const ContentItem& item : p.keyed[key]) {
            // The first copy of an id wins, along with its section. For ids a, b, a with b live,
            // one item is written and the skip count rises by two.
            if (live.contains(item.id) || seen.contains(item.id)) {
                ++*skipped;
                continue;
            }
            seen.insert(item.id);
            out.append(item);
        }
    }
    return out;
}

// Creates the sections that no row has yet, titled by their category, after
// the page's existing sections. Gives the number created.
int createMissingSections(AppDatabase& db, const Plan& p, const QString& pageId) {
    QSet<QString> existing;
    // Ids are read across all pages, because a category may have been matched to a section on
    // another page; looking only at pageId would insert that id a second time.
    db.forEachRow("SELECT id FROM sections", {}, [&](const RowReader& r) { existing.insert(r.text(0)); });
    // MAX over no rows gives NULL, which is not a qint64, so an empty page starts at 0. A page
    // whose highest order is 4 continues at 5.
    const auto maxOrder = db.scalar("SELECT MAX(order_index) FROM sections WHERE page_id = ?", {pageId});
    qint64 order = maxOrder && std::holds_alternative<qint64>(*maxOrder) ? std::get<qint64>(*maxOrder) + 1 : 0;
    const qint64 now = timeToStoredSeconds(QDateTime::currentDateTime());
    int created = 0;
    for (const QString& key : p.keys) {
        // Ungrouped keys get no row here, though their items are still linked under the key.
        if (existing.contains(key) || isUngroupedSectionId(key)) continue;
        QString title = p.titles.value(key, QStringLiteral("Unknown")).left(255);
        if (title.trimmed().isEmpty()) title = QStringLiteral("Unknown");
        db.execute("INSERT INTO sections (id, title, page_id, order_index, created_at) VALUES (?, ?, ?, ?, ?)",
                   {key, title, pageId, order++, now});
        ++created;
    }
    if (created > 0) logInfo("sections_created_in_db", {{"count", created}});
    return created;
}

// Next free position of every key's section, so imported items follow the
// section's current members.
QHash<QString, qint64> nextPositions(AppDatabase& db, const QStringList& keys) {
    QHash<QString, qint64> next;
    for (const QString& key : keys) {
        // Highest position plus one, not the member count: positions 0, 1 and 5 give 6, so a gap
        // cannot lead to a position that is taken. The database is asked once per write, and
        // writeRows advances the counters from there.
        const auto v = db.scalar("SELECT MAX(position) FROM section_items WHERE section_id = ?", {key});
        next.insert(key, v && std::holds_alternative<qint64>(*v) ? std::get<qint64>(*v) + 1 : 0);
    }
    return next;
}

// Writes rows and their links; a row brought back from a soft delete loses
// its old links, and so does an id that links left behind by a removed row
// still name (the load that would clear them may not have run yet), so every
// item is a member of exactly one section.
void writeRows(AppDatabase& db, const QList<ContentItem>& items, QHash<QString, qint64>& positions,
               qint64 linkedAt) {
    QStringList ids;
    for (const ContentItem& item : items) ids << item.id;
    QSet<QString> returning;
    for (int i = 0; i < ids.size(); i += kIdsPerQuery) {
        const QStringList part = ids.mid(i, kIdsPerQuery);
        // The ids are bound twice, once for each IN list of the query below.
        SqlParams params(part.cbegin(), part.cend());
        params << SqlParams(part.cbegin(), part.cend());
        const QString marks = placeholders(part.size());
        // Live ids were taken out by itemsToWrite, so a row found by the first half is a
        // soft-deleted one. The second half finds links whose row is gone.
        db.forEachRow("SELECT id FROM content_metadatas WHERE id IN (" + marks +
                          ") UNION SELECT content_id FROM section_items WHERE content_id IN (" + marks + ')',
                      params, [&](const RowReader& r) { returning.insert(r.text(0)); });
    }
    const QString& upsert = upsertRowSql();
    for (const ContentItem& item : items) {
        const ContentMetadata row = contentItemToMetadata(item);
        // This only logs; the row is written all the same.
        if (row.docPath && row.docPath->contains('\\'))
            logError("NORMALIZATION FAILED - path still has backslashes!",
                     {{"original", item.docPath}, {"normalized", *row.docPath}});
        const ColumnSlots cells = recordToSlots(row);
        SqlParams params;
        params.reserve(cells.cells.size());
        // An unset cell still binds a default value, since every mark in the statement needs its
        // parameter.
        for (const auto& cell : cells.cells) params << cell.value_or(SqlValue());
        db.execute(upsert, params);
        // Has to come before the new link is inserted, or it would delete that link too.
        if (returning.contains(item.id)) db.execute("DELETE FROM section_items WHERE content_id = ?", {item.id});
        const QString key = item.series.value_or(QString());
        // The counter is shared by all chunks of a write: a section whose next position is 3 gives
        // this item 3 and the following one 4, even when that one falls in a later slice.
        db.execute(kLinkSql, {key, item.id, positions[key]++, linkedAt});
    }
}

void logLinks(const Plan& p, const QList<ContentItem>& written) {
    // Nothing is logged when every item was skipped.
    if (written.isEmpty()) return;
    QStringList ids;
    for (int i = 0; i < written.size() && i < 10; ++i) ids << written[i].id;
    logInfo("section_assignments_written", {{"count", written.size()},
                                            {"sections", p.keys.size()},
                                            {"section_ids", shortIds(p.keys, 4)},
                                            {"content_ids", shortIds(ids, 10)}});
}

} // namespace

QHash<QString, QString> sectionIdsForCategories(AppDatabase& db, const QStringList& categories) {
    QHash<QString, QString> byTitle;
    db.forEachRow("SELECT id, title FROM sections ORDER BY page_id ASC, order_index ASC", {},
                  [&](const RowReader& r) {
                      const QString title = r.text(1);
                      // Keeps the first row for a title, so the ORDER BY above decides which of
                      // several equally titled sections is used.
                      if (!byTitle.contains(title)) byTitle.insert(title, r.text(0));
                  });
    QHash<QString, QString> out;
    for (const QString& category : categories) {
        // A repeated category keeps its first id; without this check a new category listed twice
        // would have its fresh id replaced. The ids made here exist only in the map until
        // createMissingSections writes their rows.
        if (out.contains(category)) continue;
        if (isUngroupedCategory(category)) out.insert(category, kDefaultUngroupedId);
        else out.insert(category, byTitle.value(category, newUuid()));
    }
    return out;
}

QSet<QString> existingContentIds(AppDatabase& db, const QStringList& ids) {
    QSet<QString> found;
    // 1200 ids are asked as 500, 500 and 200; an empty list runs no query.
    for (int i = 0; i < ids.size(); i += kIdsPerQuery) {
        const QStringList part = ids.mid(i, kIdsPerQuery);
        SqlParams params(part.cbegin(), part.cend());
        db.forEachRow("SELECT id FROM content_metadatas WHERE deleted_at IS NULL AND id IN (" +
                          placeholders(part.size()) + ')',
                      params, [&](const RowReader& r) { found.insert(r.text(0)); });
    }
    return found;
}

struct ImportWriter::Impl {
    // Held by reference, so the database must outlive the writer.
    AppDatabase& db;
    Plan plan;
    QString pageId;
    WriteProgress onWritten;
    QList<ContentItem> items;
    QHash<QString, qint64> positions;
    // One time for the whole write, so links from different slices carry the same added_at.
    qint64 linkedAt = 0;
    // Index of the first unwritten entry in items; done also includes the skipped ids, so it can
    // be set against plan.total.
    int next = 0;
    int done = 0;
    bool started = false;
    ImportWriteResult result;
};

// Only builds the plan; the database is first touched in start(). The braces fill the first four
// fields of Impl in their declared order.
ImportWriter::ImportWriter(AppDatabase& db, const ImportGroups& groups, const QHash<QString, QString>& sectionIds,
                           const QString& pageId, WriteProgress onWritten)
    : m(std::make_unique<Impl>(Impl{db, planFor(groups, sectionIds, pageId), pageId, std::move(onWritten)})) {}

// Defined here, where Impl is a complete type, as unique_ptr needs for deleting it.
ImportWriter::~ImportWriter() = default;

bool ImportWriter::start() {
    // A second call does no work and just tells whether rows are left.
    if (m->started) return !done();
    m->started = true;
    const Plan& p = m->plan;
    if (p.total == 0) return false;
    logInfo("import_db_write_start", {{"items_to_write", p.total}, {"note", "Actually writing to database"}});
    m->items = itemsToWrite(m->db, p, &m->result.skippedExisting);
    // Sections exist before any row names them, so every committed slice is
    // complete: its rows, their section and their links.
    m->db.transaction([&] { m->result.sectionsCreated = createMissingSections(m->db, p, m->pageId); });
    m->positions = nextPositions(m->db, p.keys);
    m->linkedAt = timeToStoredSeconds(QDateTime::currentDateTime());
    // Skipped ids count as done. With 120 items of which 20 are held, progress starts at 20 of 120
    // and goes on to 70 and 120.
    m->done = m->result.skippedExisting;
    if (m->done > 0 && m->onWritten) m->onWritten(m->done, p.total);
    if (done()) logLinks(p, m->items);
    return !done();
}

// False until start() has run, because the item list is still empty then and would look finished.
bool ImportWriter::done() const { return m->started && m->next >= m->items.size(); }

int ImportWriter::remainingChunks() const {
    // Rounds up: 120 items left make 3 chunks, none left make 0. Before start() the list is empty,
    // so the answer is 0 then as well.
    return (m->items.size() - m->next + kImportChunkSize - 1) / kImportChunkSize;
}

bool ImportWriter::writeSlice() {
    if (!m->started) start();
    if (done()) return false;
    // Progress after every chunk of 50; a commit (a full sync) only when a
    // slice of time is used up. The caller's turn of the event loop comes
    // after the commit: a turn inside an open transaction would let other
    // work join it.
    QElapsedTimer slice;
    slice.start();
    m->db.transaction([&] {
        do {
            // The loop tests the time only after a chunk, so a slice writes at least one however
            // slow it is, and the write moves forward.
            const QList<ContentItem> chunk = m->items.mid(m->next, kImportChunkSize);
            writeRows(m->db, chunk, m->positions, m->linkedAt);
            m->next += chunk.size();
            m->done += chunk.size();
            // Runs while the transaction is open, so the callback must not spin the event loop.
            if (m->onWritten) m->onWritten(m->done, m->plan.total);
        } while (m->next < m->items.size() && slice.elapsed() < kImportSliceMs);
    });
    // Set only once the transaction has returned, so a slice that throws is not counted as
    // written.
    m->result.written = m->next;
    m->result.links = m->result.written;
    if (done()) logLinks(m->plan, m->items);
    return !done();
}

const ImportWriteResult& ImportWriter::result() const { return m->result; }

ImportWriteResult writeImportedItems(AppDatabase& db, const ImportGroups& groups,
                                     const QHash<QString, QString>& sectionIds, const QString& pageId,
                                     const WriteProgress& onWritten) {
    ImportWriter writer(db, groups, sectionIds, pageId, onWritten);
    // start() is false when there is nothing to write, and then no slice is opened.
    if (writer.start())
        while (writer.writeSlice()) {
        }
    return writer.result();
}

ImportWriteResult bulkWriteDocuments(AppDatabase& db, const ImportGroups& groups,
                                     const QHash<QString, QString>& sectionIds, const QString& pageId,
                                     const StageProgress& progress) {
    auto report = [&](const QString& text, int value) {
        if (progress) progress(text, value);
    };
    ImportWriteResult result;
    const Plan p = planFor(groups, sectionIds, pageId);
    // With the triggers gone, the rows below are not indexed one by one. If a later step throws,
    // the statements that create them again are not reached, and it is the rollback of the
    // caller's transaction that restores them.
    for (const QString& sql : schema::dropFtsTriggerStatements()) db.execute(sql);

    const QList<ContentItem> items = itemsToWrite(db, p, &result.skippedExisting);
    result.sectionsCreated = createMissingSections(db, p, pageId);
    QHash<QString, qint64> positions = nextPositions(db, p.keys);
    writeRows(db, items, positions, timeToStoredSeconds(QDateTime::currentDateTime()));
    result.written = items.size();
    result.links = items.size();
    report("Metadata written (" + QString::number(p.total) + " items)", 70);
    // The links went in together with the rows, so from here the reports only move the display on.
    report(QStringLiteral("Organizing sections..."), 70);
    report(QStringLiteral("Linking to sections..."), 80);
    logLinks(p, items);
    report("Sections linked (" + QString::number(result.links) + " items)", 90);
    report(QStringLiteral("Finalizing database..."), 90);
    // Created again before returning, so that later edits of single rows reach the index.
    for (const QString& sql : schema::createFtsTriggerStatements()) db.execute(sql);
    return result;
}

} // namespace penmark
