/*
 * Turns lists of ids into SQL on content_metadatas: the ids are cut into chunks, each chunk
 * becomes an IN list with one bound value per id, and the results are joined or summed across the
 * chunks. The reads by id list, the updates and the deletes share this path, while scan and
 * liveDocPaths pass over the table once in rowid order. The store keeps no rows between calls. The
 * updates open no transaction of their own; deleteContents wraps its chunks in one, so a chunk
 * that fails undoes those before it.
 */
#include "data/hub/ContentMetadataStore.h"

#include "data/db/Conversions.h"
#include "data/db/Schema.h"

#include <algorithm>

namespace penmark {

// size must be at least 1, since the loop advances by it. 1,200 ids at the default 500 give lists
// of 500, 500 and 200; no ids give no list, so callers that loop over the chunks run no statement.
QList<QStringList> chunked(const QStringList& ids, int size) {
    QList<QStringList> out;
    for (int i = 0; i < ids.size(); i += size) out << ids.mid(i, size);
    return out;
}

QString placeholders(int n) {
    QString s;
    s.reserve(n * 3);
    for (int i = 0; i < n; ++i) s += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return s;
}

SqlParams textParams(const QStringList& ids) {
    SqlParams p;
    p.reserve(ids.size());
    for (const QString& id : ids) p << SqlValue(id);
    return p;
}

namespace {
// INSERT ... ON CONFLICT(id) DO UPDATE SET every other column.
const QString& upsertSql() {
    // Built once from the schema and kept. The marks stand in table column order, so upsert has to
    // bind one value per column in that same order.
    static const QString sql = [] {
        const TableDef& t = schema::contentMetadatas();
        QStringList cols, marks, sets;
        for (const ColumnDef& c : t.columns) {
            cols << quoteIdentifier(c.name);
            marks << QStringLiteral("?");
            // The id is the conflict key and already equal on both sides, so it stays out of the
            // SET list.
            if (c.name != QLatin1String("id"))
                sets << quoteIdentifier(c.name) + " = excluded." + quoteIdentifier(c.name);
        }
        return "INSERT INTO " + quoteIdentifier(t.name) + " (" + cols.join(", ") + ") VALUES (" +
               marks.join(", ") + ") ON CONFLICT(" + quoteIdentifier("id") + ") DO UPDATE SET " + sets.join(", ");
    }();
    return sql;
}
} // namespace

std::optional<ContentMetadata> ContentMetadataStore::getById(const QString& id) const {
    const QList<ContentMetadata> rows = database().selectRows<ContentMetadata>("WHERE id = ?", {id});
    if (rows.isEmpty()) return std::nullopt;
    return rows.first();
}

void ContentMetadataStore::upsert(const ContentMetadata& row) const {
    AppDatabase& db = database();
    const TableDef& t = schema::contentMetadatas();
    ColumnSlots cells = recordToSlots(row);
    validateWrite(t, cells, true, [&] { return recordDebugText(row); });
    SqlParams params;
    params.reserve(cells.cells.size());
    // Each cell is dereferenced, so every column must hold a value by now, a NULL included.
    for (const auto& cell : cells.cells) params << *cell;
    db.execute(upsertSql(), params);
}

QList<ContentMetadata> ContentMetadataStore::listAll(bool includeDeleted) const {
    return database().selectRows<ContentMetadata>(includeDeleted ? QString() : QStringLiteral("WHERE deleted_at IS NULL"));
}

// The chunks give rows in no set order, so they are gathered by id first and then picked in the
// order asked for: ids b, a, b give the rows b, a, b.
QList<ContentMetadata> ContentMetadataStore::getByIds(const QStringList& ids) const {
    QHash<QString, ContentMetadata> byId;
    byId.reserve(ids.size());
    readByIds(ids, [&](ContentMetadata&& row) {
        // The key is copied before the row is moved from, which would otherwise take its id along.
        const QString id = row.id;
        byId.emplace(id, std::move(row));
    });
    QList<ContentMetadata> out;
    out.reserve(byId.size());
    for (const QString& id : ids) {
        auto it = byId.constFind(id);
        if (it != byId.constEnd()) out << *it;
    }
    return out;
}

void ContentMetadataStore::readByIds(const QStringList& ids, const std::function<void(ContentMetadata&&)>& onRow) const {
    AppDatabase& db = database();
    // Each chunk's rows are collected before onRow sees the first of them, so at most one chunk of
    // records is held here at a time.
    for (const QStringList& chunk : chunked(ids))
        for (ContentMetadata& row :
             db.selectRows<ContentMetadata>("WHERE id IN (" + placeholders(chunk.size()) + ')', textParams(chunk)))
            onRow(std::move(row));
}

ContentScan ContentMetadataStore::scan() const {
    ContentScan s;
    // Sized once from the row count rather than grown a hundred thousand times.
    const auto rows = database().scalar(QStringLiteral("SELECT COUNT(*) FROM content_metadatas"));
    // The count only sizes the containers; without a usable one the scan gives the same result and
    // they grow as they fill.
    if (rows && std::holds_alternative<qint64>(*rows)) {
        s.allIds.reserve(std::get<qint64>(*rows));
        s.tallies.reserve(std::get<qint64>(*rows));
        s.liveIds.reserve(std::get<qint64>(*rows));
    }
    database().forEachRow(
        "SELECT id, word_count, status, deleted_at IS NULL FROM content_metadatas ORDER BY rowid", {},
        [&](const RowReader& r) {
            const QString id = r.text(0);
            s.allIds.insert(id);
            // Column 3 is the value of "deleted_at IS NULL", so 1 marks a live row. Soft-deleted
            // rows still enter allIds and tallies, which keeps their ids known to the caller.
            if (r.integer(3) != 0) s.liveIds << id;
            s.tallies.insert(id, {r.isNull(1) ? 0 : r.integer(1),
                                  writingStatusFromKey(r.isNull(2) ? std::nullopt : std::optional(r.text(2)))});
        });
    return s;
}

QList<std::pair<QString, QString>> ContentMetadataStore::liveDocPaths() const {
    QList<std::pair<QString, QString>> out;
    // The path is given as stored, not expanded as contentItemFromRow does; a row without one
    // yields a null string.
    database().forEachRow("SELECT id, doc_path FROM content_metadatas WHERE deleted_at IS NULL ORDER BY rowid", {},
                          [&](const RowReader& r) { out.append({r.text(0), r.isNull(1) ? QString() : r.text(1)}); });
    return out;
}

qint64 ContentMetadataStore::updateStatus(const QStringList& ids, ContentStatus status) const {
    AppDatabase& db = database();
    qint64 changed = 0;
    for (const QStringList& chunk : chunked(ids)) {
        // The status is bound first because its mark precedes the IN list: a full chunk binds 501
        // values.
        SqlParams p{writingStatusKey(status)};
        p << textParams(chunk);
        changed += db.executeChanges("UPDATE content_metadatas SET status = ? WHERE id IN (" +
                                         placeholders(chunk.size()) + ')',
                                     p);
    }
    return changed;
}

qint64 ContentMetadataStore::updateSeries(const QStringList& ids, const QString& series) const {
    AppDatabase& db = database();
    qint64 changed = 0;
    for (const QStringList& chunk : chunked(ids)) {
        SqlParams p{series};
        p << textParams(chunk);
        changed += db.executeChanges("UPDATE content_metadatas SET series = ? WHERE id IN (" +
                                         placeholders(chunk.size()) + ')',
                                     p);
    }
    return changed;
}

qint64 ContentMetadataStore::deleteContents(const QStringList& ids, int chunkSize) const {
    if (ids.isEmpty()) return 0;
    AppDatabase& db = database();
    qint64 deleted = 0;
    db.transaction([&] {
        // A chunkSize of zero or less is raised to 1, because chunked would never advance with it.
        for (const QStringList& chunk : chunked(ids, std::max(1, chunkSize)))
            deleted += deleteContentChunk(chunk);
    });
    return deleted;
}

qint64 ContentMetadataStore::deleteContentChunk(const QStringList& ids, bool withLinks) const {
    if (ids.isEmpty()) return 0;
    AppDatabase& db = database();
    const QString in = " IN (" + placeholders(ids.size()) + ')';
    const SqlParams p = textParams(ids);
    // Links first: a link left behind would bring the id back as a member
    // of its section until the next load cleans it up.
    if (withLinks) db.execute("DELETE FROM section_items WHERE content_id" + in, p);
    // Counts content rows only; deleted links do not add to the result.
    return db.executeChanges("DELETE FROM content_metadatas WHERE id" + in, p);
}

} // namespace penmark
