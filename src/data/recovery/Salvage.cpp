/*
 * Rebuilds a library database by reading the rows that can still be read from a damaged copy into
 * a fresh output file. salvageLibrary opens the copy, if need be under a newly written header, and
 * walks each library table into the output within one transaction. A second transaction adds the
 * backup rows whose keys are missing and then gives every book its section link. Damaged text is
 * mended after that, the search index is rebuilt last, and the closed file is synced and checked.
 * The order matters: salvaged rows go in first so that they win over the backup, and links can
 * only be judged once books, sections and pages are in place.
 */
#include "data/recovery/Salvage.h"

#include "data/db/AppDatabase.h"
#include "data/db/Conversions.h"
#include "data/db/Schema.h"
#include "data/fts/FtsIndexMaintainer.h"
#include "data/hub/HubIds.h"
#include "data/hub/HubPageStore.h"
#include "data/log/Log.h"
#include "data/recovery/DatabaseCheck.h"
#include "platform/FileReplace.h"

#include <QElapsedTimer>
#include <SQLiteCpp/Database.h>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace penmark::recovery {

namespace {

// Size of the SQLite file header. readHead asks for this many bytes, and openWorkingCopy puts the
// same stretch back when no header it tried works.
constexpr int kHeaderSize = 100;
// The array's closing NUL belongs to the magic: sizeof gives 16, the length the file format asks
// for, so both the compare and the copy include it.
const char kMagic[] = "SQLite format 3";

LogFields recoveryFields(LogFields f) {
    f.insert("category", "Database Recovery");
    return f;
}

// Keeps the storage class SQLite reports instead of forcing the declared column type. Text is
// taken by byte length, so a NUL inside it does not cut it short, but bytes that are not UTF-8
// turn into replacement characters. A caller that cares about such damage has to look at the raw
// bytes, as walkTable does.
SqlValue columnValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return sqlite3_column_double(st, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default: return SqlValue();
    }
}

// A bare connection to a file of our own (the working copy, an extracted
// backup): no pragmas of the library, no schema hooks.
class Source {
public:
    Source(const QString& path, bool immutable) {
        QByteArray name = path.toUtf8();
        int flags = SQLITE_OPEN_READWRITE;
        if (immutable) {
            // The path becomes a fully encoded file URL so that a '?', '#' or '%' in a folder name
            // is not taken for URI syntax. With immutable=1 SQLite takes no locks and looks for no
            // journal beside the file.
            name = (QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                    "?immutable=1")
                       .toUtf8();
            flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        }
        if (sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
            const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
            // SQLite usually hands back a connection even when the open fails, and the destructor
            // does not run for a constructor that throws, so it is closed here. The message has to
            // be fetched first because it belongs to that connection.
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            throw PenmarkError("Could not open " + path + ": " + why);
        }
        // A schema entry that does not parse is passed over instead of
        // making every table unreadable; stricter cell checks turn a damaged
        // page into an error rather than rows of garbage.
        sqlite3_exec(m_db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    }
    ~Source() {
        if (m_db) sqlite3_close_v2(m_db);
    }
    // Each object owns its connection; a copy would close the same handle twice.
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // The connection stays owned by this object, so the pointer must not be used after the Source
    // is gone.
    sqlite3* handle() const { return m_db; }

    // Every row of a statement without parameters; throws on any failure.
    QList<SqlParams> rows(const QString& sql) const {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            throw PenmarkError(sql + ": " + QString::fromUtf8(sqlite3_errmsg(m_db)));
        }
        QList<SqlParams> out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            SqlParams row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) row << columnValue(st, i);
            out << row;
        }
        sqlite3_finalize(st);
        // A loop that stopped on anything but SQLITE_DONE met an error, so a partial list is never
        // returned as if it were complete.
        if (rc != SQLITE_DONE) throw PenmarkError(sql + ": " + QString::fromUtf8(sqlite3_errmsg(m_db)));
        return out;
    }

    // The library tables the schema names, with their columns.
    QHash<QString, QStringList> libraryTables() const {
        // Tables the current schema does not know are left out. A table whose columns cannot be
        // listed stays in with an empty list, and the copying loops skip it.
        QHash<QString, QStringList> out;
        for (const SqlParams& row : rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            const QString name = sqlValueToText(row.value(0));
            if (!schema::tableNamed(name)) continue;
            QStringList columns;
            // Column 1 of table_info holds the column's name.
            for (const SqlParams& c : rows("PRAGMA table_info(" + quoteIdentifier(name) + ')'))
                columns << sqlValueToText(c.value(1));
            out.insert(name, columns);
        }
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

// Gives an empty array when the file does not open and fewer than 100 bytes when it is shorter, so
// the caller must check the size before reading offsets.
QByteArray readHead(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(kHeaderSize) : QByteArray();
}

void writeHead(const QString& path, const QByteArray& head) {
    // Opened ReadWrite because WriteOnly alone would truncate the file, and everything after the
    // header must survive.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || f.write(head) != head.size())
        throw PenmarkError("Could not write the header of " + path);
}

// The two-byte field cannot hold 65536, so the format stores that size as 1. Bytes 0x10 0x00 give
// 4096. The array must reach at least to byte 17.
int pageSizeOf(const QByteArray& head) {
    const int raw = qFromBigEndian<quint16>(head.constData() + 16);
    return raw == 1 ? 65536 : raw;
}

// A power of two has a single bit set, so clearing it with size - 1 leaves zero: 4096 & 4095 is 0,
// while 5000 & 4999 is not.
bool isPageSize(int size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// The schema opens and names at least one library table.
std::unique_ptr<Source> openIfReadable(const QString& path) {
    // Opening alone proves little, as SQLite reads the file only when a statement needs it;
    // listing the tables forces it to use the header and the schema. A connection that shows no
    // library table is closed before this returns, so the caller can rewrite the header with no
    // handle of ours open.
    try {
        auto source = std::make_unique<Source>(path, false);
        if (!source->libraryTables().isEmpty()) return source;
    } catch (const std::exception&) {
        // Unreadable as it stands; the caller tries the next way.
    }
    return nullptr;
}

// Opens the working copy as it is, or with a standard header written onto
// it when its own is not one; the page sizes are tried in order of
// likelihood. Nothing (and the original first bytes back) when no way reads.
std::unique_ptr<Source> openWorkingCopy(const QString& path) {
    const QByteArray head = readHead(path);
    if (head.size() < kHeaderSize) return nullptr;
    // A header that passes the check is left alone; if the schema still does not read under it, no
    // other page size is tried.
    if (isStandardHeader(head)) return openIfReadable(path);
    QList<int> sizes;
    // The size in the damaged header goes first when it is at least possible, and the loop below
    // does not try it a second time.
    if (isPageSize(pageSizeOf(head))) sizes << pageSizeOf(head);
    for (int s : {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512})
        if (!sizes.contains(s)) sizes << s;
    const qint64 fileSize = QFileInfo(path).size();
    const bool wal = QFileInfo::exists(path + "-wal");
    for (int size : sizes) {
        QByteArray fixed = standardHeader(size, fileSize);
        // Bytes 18 and 19 are the write and read versions; 2 means write-ahead logging. Without it
        // SQLite would ignore the -wal file next to the database and the changes still in it.
        if (wal) fixed[18] = fixed[19] = 2;
        writeHead(path, fixed);
        if (auto source = openIfReadable(path)) {
            logInfo("salvage_header_restored", recoveryFields({{"page_size", size}}));
            return source;
        }
    }
    // Also matters for a second call on the same file: a trial header left in place would pass as
    // standard, and only its page size would then be tried.
    writeHead(path, head);
    return nullptr;
}

// Reads one table in rowid order. A stretch that fails to read is stepped
// over: the walk probes further and further ahead until a read succeeds,
// then narrows down to the first rowid from which it does, so no row that
// still reads is passed over.
// `onRow` is told whether the row's text shows damage: the values handed
// on are decoded already, and decoding hides bytes that are not UTF-8.
void walkTable(sqlite3* db, const QString& table, const QStringList& columns, SalvageTableCounts& counts,
               const std::function<void(qint64, const SqlParams&, bool)>& onRow) {
    // The rowid is selected ahead of the columns, so table column n sits at result index n + 1. It
    // both orders the walk and marks the place to go on from after a failure.
    QStringList quoted;
    for (const QString& c : columns) quoted << quoteIdentifier(c);
    const QByteArray select = ("SELECT rowid, " + quoted.join(", ") + " FROM " + quoteIdentifier(table) +
                               " WHERE rowid >= ?1 ORDER BY rowid")
                                  .toUtf8();
    const QByteArray probe = select + " LIMIT 1";
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();

    // The first row from `from` on reads, or there is none.
    auto readsFrom = [&](qint64 from) {
        // An empty rest (SQLITE_DONE) counts as readable, because the walk can then end there
        // normally. The probe selects the same columns as the walk, so a row with an unreadable
        // overflow page fails here too.
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, probe.constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;
        }
        sqlite3_bind_int64(st, 1, from);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    };
    // The smallest rowid after `failed` from which reading works again.
    auto resumeAfter = [&](qint64 failed) -> std::optional<qint64> {
        // Rowids span the whole signed 64-bit range, so the distance is kept unsigned: from the
        // smallest rowid to the largest it is 2^64 - 1, which no qint64 holds.
        const quint64 room = quint64(kMax) - quint64(failed);
        auto at = [&](quint64 offset) { return qint64(quint64(failed) + offset); };
        if (room == 0) return std::nullopt;
        // Offsets from the failed rowid: `bad` is the furthest one known to fail, starting with
        // the failed rowid itself, and `good` is one that reads.
        quint64 bad = 0;
        quint64 good = 0;
        // Doubles the distance, and jumps to `room` once doubling would pass it, which also keeps
        // the step from overflowing. Suppose rowid 100 failed and reading works from 109: offsets
        // 1, 2, 4 and 8 fail, 16 reads, leaving bad = 8 and good = 16.
        for (quint64 step = 1;; step = step > room / 2 ? room : step * 2) {
            const quint64 offset = std::min(step, room);
            if (readsFrom(at(offset))) {
                good = offset;
                break;
            }
            bad = offset;
            // Even the last possible rowid fails, so the walk of this table ends.
            if (offset == room) return std::nullopt;
        }
        // Halves the gap while `bad` keeps failing and `good` keeps reading. In the example above
        // the middles 12, 10 and 9 all read, so good ends at 9 and the walk resumes at rowid 109.
        while (good - bad > 1) {
            const quint64 mid = bad + (good - bad) / 2;
            if (readsFrom(at(mid))) good = mid;
            else bad = mid;
        }
        return at(good);
    };

    // Starts at the lowest possible value because rowids may be negative.
    std::optional<qint64> next = std::numeric_limits<qint64>::min();
    // Each pass runs one select from `next`, which always stands just past the last row handed on.
    // After a failure the search starts beyond `next`, so every pass gets at least one rowid
    // further and no row is handed on twice.
    while (next) {
        sqlite3_stmt* st = nullptr;
        bool failed = sqlite3_prepare_v2(db, select.constData(), -1, &st, nullptr) != SQLITE_OK;
        if (!failed) {
            sqlite3_bind_int64(st, 1, *next);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const qint64 rowid = sqlite3_column_int64(st, 0);
                // A damaged tree can hand back rows out of order.
                if (rowid < *next) {
                    // Handled like a failed read. Taking the row could hand on the same rowid
                    // again, and a tree that leads back into itself might otherwise never end.
                    rc = SQLITE_CORRUPT;
                    break;
                }
                SqlParams values;
                values.reserve(columns.size());
                bool damaged = false;
                for (int i = 1; i <= columns.size(); ++i) {
                    values << columnValue(st, i);
                    if (!damaged && sqlite3_column_type(st, i) == SQLITE_TEXT)
                        damaged = isDamagedText(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                sqlite3_column_bytes(st, i));
                }
                onRow(rowid, values, damaged);
                // Adding one to the largest rowid would overflow, so that row ends the walk
                // instead.
                next = rowid == kMax ? std::nullopt : std::optional<qint64>(rowid + 1);
                if (!next) {
                    rc = SQLITE_DONE;
                    break;
                }
            }
            failed = rc != SQLITE_DONE;
        }
        sqlite3_finalize(st);
        if (!failed) return;
        // Counts failed stretches, not lost rows; how many rows a stretch held cannot be known.
        ++counts.unreadableRanges;
        next = resumeAfter(*next);
    }
}

// Errors that concern a single row, so the copy counts it and goes on with the next. Any other
// error, such as a full disk, is thrown on and ends the salvage.
bool isRefusal(const DatabaseError& e) {
    return e.code() == SQLITE_CONSTRAINT || e.code() == SQLITE_MISMATCH || e.code() == SQLITE_TOOBIG;
}

// The order follows the current schema, not the file. Columns that only one side has drop out, so
// a column the old file lacks gets its default on insert.
QStringList shared(const TableDef& t, const QStringList& present) {
    QStringList out;
    for (const ColumnDef& c : t.columns)
        if (present.contains(c.name)) out << c.name;
    return out;
}

// With `withRowid` the rowid must be the first value bound. Salvaged rows keep their rowids;
// backup rows are inserted without, since a salvaged row may already hold the same number.
QString insertStatement(const TableDef& t, const QStringList& columns, bool withRowid) {
    QStringList names;
    QStringList marks;
    if (withRowid) {
        names << QStringLiteral("rowid");
        marks << QStringLiteral("?");
    }
    for (const QString& c : columns) {
        names << quoteIdentifier(c);
        marks << QStringLiteral("?");
    }
    return "INSERT INTO " + quoteIdentifier(t.name) + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ')';
}

// The columns that tell two rows of a table apart: its key, or the id of a
// table that declares none.
QStringList keyColumns(const TableDef& t) {
    return t.primaryKey.isEmpty() ? QStringList{QStringLiteral("id")} : t.primaryKey;
}

// The variant index in front of each value keeps the integer 5 apart from the text "5", and the
// separator keeps ("a", "bc") apart from ("ab", "c").
QString keyText(const SqlParams& values) {
    QStringList parts;
    for (const SqlValue& v : values) parts << QString::number(v.index()) + ':' + sqlValueToText(v);
    return parts.join(QChar(0x1f));
}

struct Link {
    QString section;
    QString content;
    // Left as raw values because a salvaged row may hold NULL here; settleLinks fills those in
    // before writing.
    SqlValue position;
    SqlValue addedAt;
};

QList<Link> linksOf(const QList<SqlParams>& rows) {
    QList<Link> out;
    for (const SqlParams& r : rows)
        out << Link{sqlValueToText(r.value(0)), sqlValueToText(r.value(1)), r.value(2), r.value(3)};
    return out;
}

// The order is fixed: linksOf reads the values by position and settleLinks binds them the same
// way.
const QString kLinkColumns = QStringLiteral("section_id, content_id, position, added_at");

QSet<QString> textColumn(AppDatabase& db, const QString& sql) {
    QSet<QString> out;
    db.forEachRow(sql, {}, [&](const RowReader& r) { out.insert(r.text(0)); });
    return out;
}

// Adds the backup rows whose key the output does not hold yet, so a salvaged row is never replaced
// here, even when the backup's version differs. Works inside the caller's transaction. An
// unreadable backup table throws and ends the whole salvage.
void copyBackupRows(AppDatabase& out, const Source& backup, SalvageReport& report) {
    const QHash<QString, QStringList> present = backup.libraryTables();
    for (const TableDef* t : schema::allTables()) {
        // Links are left to settleLinks, which chooses one per book; merging them by key could
        // leave a book with two.
        if (t == &schema::sectionItems() || !present.contains(t->name)) continue;
        const QStringList columns = shared(*t, present.value(t->name));
        const QStringList key = keyColumns(*t);
        const bool keyed =
            std::all_of(key.begin(), key.end(), [&](const QString& k) { return columns.contains(k); });
        // Without the complete key there is no telling whether the output already has a row, so
        // the table is passed over.
        if (columns.isEmpty() || !keyed) continue;
        QStringList quotedKey;
        QList<int> keyAt;
        for (const QString& k : key) {
            quotedKey << quoteIdentifier(k);
            keyAt << columns.indexOf(k);
        }
        // Keys already in the output, read once so that the loop below needs no query per row.
        QSet<QString> have;
        out.forEachRow("SELECT " + quotedKey.join(", ") + " FROM " + quoteIdentifier(t->name), {},
                       [&](const RowReader& r) {
                           SqlParams k;
                           for (int i = 0; i < key.size(); ++i) k << r.value(i);
                           have.insert(keyText(k));
                       });
        QStringList quoted;
        for (const QString& c : columns) quoted << quoteIdentifier(c);
        const QString insert = insertStatement(*t, columns, false);
        SalvageTableCounts& counts = report.tables[t->name];
        for (const SqlParams& row :
             backup.rows("SELECT " + quoted.join(", ") + " FROM " + quoteIdentifier(t->name) + " ORDER BY rowid")) {
            SqlParams k;
            for (int i : keyAt) k << row.value(i);
            const QString rowKey = keyText(k);
            if (have.contains(rowKey)) continue;
            // Noted before the insert, so a later backup row with the same key is skipped even
            // when this one is refused.
            have.insert(rowKey);
            try {
                out.execute(insert, row);
                ++counts.fromBackup;
            } catch (const DatabaseError& e) {
                if (!isRefusal(e)) throw;
                ++counts.refused;
            }
        }
    }
}

// Every book gets exactly one link: the salvaged one when it still names a
// section or page the library has, else the backup's, else the default
// page's ungrouped section. A book whose link changes gets the matching
// series, as every move writes both.
void settleLinks(AppDatabase& out, const QList<Link>& salvaged, const QList<Link>& fromBackup,
                 SalvageLinkCounts& counts) {
    const QSet<QString> sections = textColumn(out, QStringLiteral("SELECT id FROM sections"));
    const QSet<QString> pages = textColumn(out, QStringLiteral("SELECT id FROM hub_pages"));
    auto valid = [&](const QString& section) {
        if (sections.contains(section)) return true;
        // An ungrouped section is recognised by its id prefix and stands as long as the page named
        // in that id exists.
        return section.startsWith(kUngroupedPrefix) && pages.contains(pageOfUngroupedSection(section));
    };
    // Deleted books are included, as the query does not filter them, so they keep a link as well.
    QStringList books;
    out.forEachRow(QStringLiteral("SELECT id FROM content_metadatas ORDER BY rowid"), {},
                   [&](const RowReader& r) { books << r.text(0); });
    const QSet<QString> bookSet(books.begin(), books.end());
    // The first usable link wins when a book has several. Both lists arrive in rowid order, so the
    // choice is the same on every run.
    auto firstValid = [&](const QList<Link>& links) {
        QHash<QString, Link> out;
        for (const Link& l : links)
            if (bookSet.contains(l.content) && valid(l.section) && !out.contains(l.content)) out.insert(l.content, l);
        return out;
    };
    const QHash<QString, Link> mine = firstValid(salvaged);
    const QHash<QString, Link> theirs = firstValid(fromBackup);
    // Counts links to missing books, links to missing sections and second links alike: 10 salvaged
    // links that settle 7 books make 3 dropped.
    counts.dropped += salvaged.size() - mine.size();

    // Books sent to the default section go behind those already there: with positions 0 and 4
    // taken, the next is 5. Links on both sides count, even a backup link that loses to a salvaged
    // one, which may leave a gap but no clash.
    qint64 nextDefault = 0;
    for (const QHash<QString, Link>* side : {&mine, &theirs})
        for (const Link& l : *side)
            if (l.section == kDefaultUngroupedId && std::holds_alternative<qint64>(l.position))
                nextDefault = std::max(nextDefault, std::get<qint64>(l.position) + 1);
    const qint64 now = timeToStoredSeconds(currentTime());
    const QString insert = "INSERT INTO section_items (" + kLinkColumns + ") VALUES (?, ?, ?, ?)";
    // The table is emptied and written anew from memory, which is why the caller reads the
    // salvaged links beforehand.
    out.execute(QStringLiteral("DELETE FROM section_items"));
    for (const QString& book : books) {
        Link link;
        if (const auto it = mine.constFind(book); it != mine.constEnd()) {
            link = *it;
            ++counts.fromSalvage;
        } else if (const auto b = theirs.constFind(book); b != theirs.constEnd()) {
            link = *b;
            ++counts.fromBackup;
        } else {
            link = Link{kDefaultUngroupedId, book, nextDefault++, now};
            ++counts.toDefault;
        }
        if (isNull(link.position)) link.position = qint64(0);
        if (isNull(link.addedAt)) link.addedAt = now;
        out.execute(insert, {link.section, link.content, link.position, link.addedAt});
        if (!mine.contains(book))
            out.execute(QStringLiteral("UPDATE content_metadatas SET series = ? WHERE id = ?"), {link.section, book});
    }
}

} // namespace

// Rows taken from the backup are not counted: the sum tells whether the damaged file itself gave
// anything.
qint64 SalvageReport::rowsSalvaged() const {
    qint64 n = 0;
    for (const SalvageTableCounts& c : tables) n += c.salvaged;
    return n;
}

// The size is checked first, since the later tests read as far as byte 59. Bytes 21 to 23 have
// fixed values in the format, the schema format at 44 runs from 1 to 4, and the text encoding at
// 56 from 1 to 3.
bool isStandardHeader(const QByteArray& head) {
    if (head.size() < kHeaderSize || std::memcmp(head.constData(), kMagic, sizeof kMagic) != 0) return false;
    const auto byte = [&](int i) { return quint8(head[i]); };
    const quint32 format = qFromBigEndian<quint32>(head.constData() + 44);
    const quint32 encoding = qFromBigEndian<quint32>(head.constData() + 56);
    return isPageSize(pageSizeOf(head)) && (byte(18) == 1 || byte(18) == 2) && (byte(19) == 1 || byte(19) == 2) &&
           byte(21) == 64 && byte(22) == 32 && byte(23) == 32 && format >= 1 && format <= 4 && encoding >= 1 &&
           encoding <= 3;
}

// The page size must pass isPageSize, as it is stored in two bytes and divides the file size.
// Fields not set here stay zero, so SQLite sees no free-page list, and user_version reads as 0
// from this header.
QByteArray standardHeader(int pageSize, qint64 fileSize) {
    QByteArray h(kHeaderSize, '\0');
    std::memcpy(h.data(), kMagic, sizeof kMagic);
    auto put32 = [&](int at, quint32 v) { qToBigEndian<quint32>(v, h.data() + at); };
    qToBigEndian<quint16>(pageSize == 65536 ? 1 : quint16(pageSize), h.data() + 16);
    h[18] = 1; // rollback journal
    h[19] = 1;
    h[21] = 64; // payload fractions, fixed by the file format
    h[22] = 32;
    h[23] = 32;
    put32(24, 1);                                // change counter ...
    // Whole pages only: 10000 bytes at a page size of 4096 give 2, and the cut-off tail is not
    // counted. SQLite uses this number only while the change counter at 24 equals the value at 92,
    // hence the matching 1 in both.
    put32(28, quint32(fileSize / pageSize));     // ... so the page count is trusted
    put32(40, 1);                                // schema cookie
    put32(44, 4);                                // schema format
    put32(56, 1);                                // UTF-8
    put32(92, 1);                                // version-valid-for, equal to the counter
    put32(96, quint32(SQLITE_VERSION_NUMBER));
    return h;
}

// Gives nothing when the schema cannot be read, the library is from a newer schema or not one row
// could be salvaged; throws when the output cannot be written or fails its check. `damaged` must
// be a copy that may be changed, since its header can be rewritten and its journals deleted.
std::optional<SalvageReport> salvageLibrary(const QString& damaged, const QString& output,
                                            const std::optional<QString>& backupDatabase) {
    QElapsedTimer clock;
    clock.start();
    logInfo("salvage_started", recoveryFields({}));
    std::unique_ptr<Source> source = openWorkingCopy(damaged);
    if (!source && (QFileInfo::exists(damaged + "-journal") || QFileInfo::exists(damaged + "-wal"))) {
        // A journal that cannot be applied must not cost the rest.
        QFile::remove(damaged + "-journal");
        QFile::remove(damaged + "-wal");
        source = openWorkingCopy(damaged);
    }
    if (!source) {
        logWarn("salvage_found_nothing", recoveryFields({{"reason", "the schema cannot be read"}}));
        return std::nullopt;
    }
    try {
        const QList<SqlParams> version = source->rows(QStringLiteral("PRAGMA user_version"));
        // A missing or non-integer version counts as 0 and so passes the check for a newer schema.
        const qint64 found = version.isEmpty() || !std::holds_alternative<qint64>(version.first().value(0))
                                 ? 0
                                 : std::get<qint64>(version.first().value(0));
        if (found > schema::kSchemaVersion) {
            // A newer Penmark's library would lose what this one does not know.
            logWarn("salvage_skipped_newer_schema", recoveryFields({{"version", found}}));
            return std::nullopt;
        }
    } catch (const std::exception&) {
        // The version is part of the header, which was put back if needed.
    }

    SalvageReport report;
    QMap<QString, QSet<qint64>> damagedRowids;
    // Rows are inserted under their old rowids, so leftovers of an earlier run would clash with
    // them.
    QFile::remove(output);
    try {
        AppDatabase out(output);
        out.execute(QStringLiteral("SELECT 1"));
        createFtsStateTable(out);
        const QHash<QString, QStringList> present = source->libraryTables();
        out.transaction([&] {
            for (const TableDef* t : schema::allTables()) {
                if (!present.contains(t->name)) continue;
                const QStringList columns = shared(*t, present.value(t->name));
                if (columns.isEmpty()) continue;
                const QString insert = insertStatement(*t, columns, true);
                SalvageTableCounts& counts = report.tables[t->name];
                walkTable(source->handle(), t->name, columns, counts,
                          [&](qint64 rowid, const SqlParams& values, bool damaged) {
                    SqlParams params{rowid};
                    params << values;
                    try {
                        out.execute(insert, params);
                        ++counts.salvaged;
                        // Must be remembered here: the text was decoded on the way, so the output
                        // holds valid UTF-8 and a later check of its bytes could miss the damage.
                        // The rowid still matches because the insert kept it, and refused rows are
                        // not listed as they are not in the output.
                        if (damaged) damagedRowids[t->name].insert(rowid);
                    } catch (const DatabaseError& e) {
                        if (!isRefusal(e)) throw;
                        ++counts.refused;
                    }
                });
            }
        });
        // Judged before the backup is touched, so a result made of backup rows alone is never
        // passed off as a salvage.
        if (report.rowsSalvaged() == 0) {
            out.close();
            for (const char* s : {"", "-journal", "-wal", "-shm"}) QFile::remove(output + s);
            logWarn("salvage_found_nothing", recoveryFields({{"reason", "no row reads"}}));
            return std::nullopt;
        }

        QList<Link> backupLinks;
        std::unique_ptr<Source> backup;
        // Opened immutable, so reading the backup neither changes it nor leaves files beside it.
        if (backupDatabase) backup = std::make_unique<Source>(*backupDatabase, true);
        out.transaction([&] {
            QList<SqlParams> linkRows;
            out.forEachRow("SELECT " + kLinkColumns + " FROM section_items ORDER BY rowid", {},
                           [&](const RowReader& r) {
                               linkRows << SqlParams{r.value(0), r.value(1), r.value(2), r.value(3)};
                           });
            const QList<Link> salvagedLinks = linksOf(linkRows);
            if (backup) {
                // Comes before the links are settled, so that books, sections and pages only the
                // backup has can take part.
                copyBackupRows(out, *backup, report);
                // The backup's links are used only when its table has all four columns of
                // kLinkColumns.
                if (shared(schema::sectionItems(), backup->libraryTables().value(QStringLiteral("section_items")))
                        .size() == 4)
                    backupLinks =
                        linksOf(backup->rows("SELECT " + kLinkColumns + " FROM section_items ORDER BY rowid"));
            }
            // Has to come before settleLinks, which sends books without a usable link to the
            // default page's ungrouped section.
            HubPageStore(out).ensureDefaultPage();
            settleLinks(out, salvagedLinks, backupLinks, report.links);
        });
        // Runs after the transaction, as mendDamagedRows must be called outside one, and after the
        // links are settled, because a book mended from the backup keeps the link it has in the
        // output.
        report.damagedRows = mendDamagedRows(
            out.connection().getHandle(), [&] { return backupDatabase; }, damagedRowids);
        const auto books =
            out.scalar(QStringLiteral("SELECT COUNT(*) FROM content_metadatas WHERE deleted_at IS NULL"));
        report.books = books && std::holds_alternative<qint64>(*books) ? std::get<qint64>(*books) : 0;
        // Comes after the mending, which can still change the text of rows.
        FtsIndexMaintainer(out).rebuild(true);
        // The database is closed before its side files are removed below; deleting the -wal of an
        // open one could lose changes.
        out.close();
    } catch (...) {
        // The output database was declared inside the try block, so it is already closed when
        // these files are removed.
        for (const char* s : {"", "-journal", "-wal", "-shm"}) QFile::remove(output + s);
        throw;
    }
    for (const char* s : {"-journal", "-wal", "-shm"}) QFile::remove(output + s);
    if (!platform::syncFileAt(output)) throw PenmarkError("Could not write " + output + " to disk");
    if (!isValidDatabaseFile(output)) throw PenmarkError(QStringLiteral("The salvaged library fails integrity_check"));

    // At WARN, so the shipped log tells support what the damage cost.
    for (auto it = report.tables.cbegin(); it != report.tables.cend(); ++it)
        if (it->salvaged || it->fromBackup || it->refused || it->unreadableRanges)
            logWarn("salvage_table_rows", recoveryFields({{"table", it.key()},
                                                      {"salvaged", it->salvaged},
                                                      {"from_backup", it->fromBackup},
                                                      {"refused", it->refused},
                                                      {"unreadable_ranges", it->unreadableRanges}}));
    // The first three counts add up to the number of books, deleted ones included. `dropped`
    // stands apart: a book whose only salvaged link was dropped also appears under from_backup or
    // to_default.
    logWarn("salvage_links", recoveryFields({{"from_salvage", report.links.fromSalvage},
                                             {"from_backup", report.links.fromBackup},
                                             {"to_default", report.links.toDefault},
                                             {"dropped", report.links.dropped}}));
    logWarn("salvage_complete", recoveryFields({{"books", report.books},
                                                {"merged_backup", backupDatabase.has_value()},
                                                {"duration", clock.elapsed()}}));
    return report;
}

} // namespace penmark::recovery
