/*
 * Finds table rows whose text is not valid UTF-8, or which the caller already knows to be damaged,
 * and overwrites them with the same rows from a backup where it can. mendDamagedRows first scans
 * the tables with findDamaged and asks for the backup only if something turned up. mendTable then
 * looks each row up in the backup by its key and updates the library by rowid, all tables within
 * one transaction. Rows with no usable counterpart stay unchanged and are listed as kept damaged,
 * so the report accounts for every row found. SQLite failures surface as PenmarkError, except a
 * refused row update, which only leaves that row as it was.
 */
#include "data/recovery/RowCheck.h"

#include "data/db/Errors.h"
#include "data/db/Schema.h"
#include "data/log/Log.h"

#include <QFileInfo>
#include <QUrl>
#include <QVariantList>
#include <cstring>
#include <map>
#include <memory>
#include <vector>
#include <sqlite3.h>

namespace penmark::recovery {

namespace {

LogFields recoveryFields(LogFields f) {
    f.insert("category", "Database Recovery");
    return f;
}

// Quotes a name for use in SQL, where it cannot be a bound parameter. A quote inside is doubled:
// a"b becomes "a""b".
QString quoted(const QString& identifier) { return '"' + QString(identifier).replace('"', "\"\"") + '"'; }

// One prepared statement, finalized on every path.
class Statement {
public:
    // A failed prepare leaves m_st null, so nothing leaks although the destructor does not run
    // after a throwing constructor.
    Statement(sqlite3* db, const QString& sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_st, nullptr) != SQLITE_OK) fail(sql);
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_st; }
    // True on a row, false when done; throws on anything else.
    bool step() {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(QString::fromUtf8(sqlite3_sql(m_st)));
    }
    // Needed before each new round of binds: SQLite refuses to bind to a statement that has been
    // stepped and not reset. The reset alone would keep the old values, so they are cleared too.
    void reset() {
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        throw PenmarkError(what + ": " + QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied into a QString before sqlite3_free releases SQLite's buffer.
        const QString why = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw PenmarkError(QString::fromLatin1(sql) + ": " + why);
    }
}

struct ValueDeleter {
    void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
};
using Value = std::unique_ptr<sqlite3_value, ValueDeleter>;

// Only TEXT is judged; numbers, blobs and NULL pass as whole. The type is asked first because
// sqlite3_value_text may convert the value, and the text comes before the byte count so that the
// count is that of the UTF-8 form.
bool isDamagedValue(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return isDamagedText(text, sqlite3_value_bytes(v));
}

// Column 1 of a table_info row is the column's name. A table that does not exist gives an empty
// list, not an error.
QStringList columnsOf(sqlite3* db, const QString& table) {
    QStringList out;
    Statement st(db, "PRAGMA table_info(" + quoted(table) + ')');
    while (st.step()) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
    return out;
}

// A table that declares no primary key is looked up by "id". findDamaged and mendTable both take
// the key from here, so the values of DamagedRow::key line up with the placeholders of the lookup.
QStringList keyColumns(const TableDef& t) {
    return t.primaryKey.isEmpty() ? QStringList{QStringLiteral("id")} : t.primaryKey;
}

// The key values are owned copies in the order of keyColumns. They may be used for a lookup only
// while keyReadable is true; otherwise the list can be short or hold damaged text. id is just the
// name shown in the report and the log.
struct DamagedRow {
    qint64 rowid = 0;
    std::vector<Value> key;
    bool keyReadable = true;
    QString id;
};

// A file of our own (the extracted backup): read-only, nobody else holds it.
class BackupConnection {
public:
    explicit BackupConnection(const QString& path) {
        const QByteArray uri =
            (QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) + "?immutable=1")
                .toUtf8();
        if (sqlite3_open_v2(uri.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
            // The destructor does not run when the constructor throws, so the connection that
            // SQLite hands back even on failure is closed here.
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            throw PenmarkError("Could not open the backup's database " + path + ": " + why);
        }
    }
    ~BackupConnection() { sqlite3_close_v2(m_db); }
    BackupConnection(const BackupConnection&) = delete;
    BackupConnection& operator=(const BackupConnection&) = delete;
    sqlite3* get() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// The damaged rows of one table, read in rowid order.
std::vector<DamagedRow> findDamaged(sqlite3* db, const TableDef& t, const QStringList& columns,
                                    const QSet<qint64>& known) {
    QStringList names;
    for (const QString& c : columns) names << quoted(c);
    QList<int> keyAt;
    // An indexOf of -1 marks a key column the library's table lacks. The rows are then still found
    // and reported, but none can be looked up in the backup.
    for (const QString& k : keyColumns(t)) keyAt << columns.indexOf(k);
    const bool keyed = !keyAt.contains(-1);
    std::vector<DamagedRow> out;
    // The rowid takes result column 0, so the column at index i is read at i + 1. The table must
    // have a rowid, because the later update addresses the row by it.
    Statement st(db, "SELECT rowid, " + names.join(", ") + " FROM " + quoted(t.name) + " ORDER BY rowid");
    while (st.step()) {
        const qint64 rowid = sqlite3_column_int64(st.get(), 0);
        // A row the caller names counts as damaged even if all its text reads as whole, and its
        // values are then not examined.
        bool damaged = known.contains(rowid);
        for (int i = 0; i < columns.size() && !damaged; ++i) damaged = isDamagedValue(sqlite3_column_value(st.get(), i + 1));
        if (!damaged) continue;
        DamagedRow row;
        row.rowid = rowid;
        row.keyReadable = keyed;
        QStringList idParts;
        for (int at : keyAt) {
            if (at < 0) break;
            sqlite3_value* v = sqlite3_column_value(st.get(), at + 1);
            // NULL never equals anything in an SQL comparison, and damaged text would miss the
            // backup's row or hit a wrong one, so either rules the lookup out.
            if (sqlite3_value_type(v) == SQLITE_NULL || isDamagedValue(v)) row.keyReadable = false;
            // The column's value is valid only until the next step, so the row keeps a duplicate.
            row.key.emplace_back(sqlite3_value_dup(v));
            idParts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)));
        }
        // A key of two parts "a" and "b" is shown as "a/b". Without a readable key the row is
        // named by its position, such as "rowid 17".
        row.id = row.keyReadable ? idParts.join('/') : QStringLiteral("rowid %1").arg(rowid);
        out.push_back(std::move(row));
    }
    return out;
}

bool hasTable(sqlite3* db, const QString& name) {
    Statement st(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"));
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(st.get(), 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return st.step();
}

// Takes the backup's row for each damaged row whose key it holds with text
// that is whole; the rest stay as they read.
void mendTable(sqlite3* db, const TableDef& t, const QStringList& columns, std::vector<DamagedRow>& rows,
               sqlite3* backup, DamagedTableRows& counts) {
    // One flag per row, false until its update has gone through. Any way out of the steps below,
    // including no backup at all, thus leaves the row among those kept damaged.
    std::vector<bool> mended(rows.size(), false);
    if (backup && hasTable(backup, t.name)) {
        const QStringList key = keyColumns(t);
        const QStringList theirs = columnsOf(backup, t.name);
        // Columns present on both sides, without the key. The key is what matched, so it is not
        // rewritten, and a column the backup does not have keeps the library's value.
        QStringList shared;
        for (const QString& c : columns)
            if (theirs.contains(c) && !key.contains(c)) shared << c;
        bool keyed = true;
        for (const QString& k : key) keyed = keyed && theirs.contains(k);
        if (keyed && !shared.isEmpty()) {
            QStringList select, where, set;
            for (const QString& c : shared) select << quoted(c);
            for (int i = 0; i < key.size(); ++i) where << quoted(key[i]) + " = ?" + QString::number(i + 1);
            // The rowid's placeholder follows those of the columns: with title and series shared,
            // the update reads SET "title" = ?1, "series" = ?2 WHERE rowid = ?3.
            for (int i = 0; i < shared.size(); ++i) set << quoted(shared[i]) + " = ?" + QString::number(i + 1);
            Statement find(backup, "SELECT " + select.join(", ") + " FROM " + quoted(t.name) + " WHERE " +
                                       where.join(" AND ") + " LIMIT 1");
            Statement update(db, "UPDATE " + quoted(t.name) + " SET " + set.join(", ") + " WHERE rowid = ?" +
                                     QString::number(shared.size() + 1));
            for (size_t r = 0; r < rows.size(); ++r) {
                DamagedRow& row = rows[r];
                if (!row.keyReadable) continue;
                find.reset();
                for (size_t i = 0; i < row.key.size(); ++i) sqlite3_bind_value(find.get(), int(i + 1), row.key[i].get());
                if (!find.step()) continue;
                bool whole = true;
                // One damaged value in the backup's row rejects the whole row, so a library row is
                // never left as a mix of restored and damaged columns.
                for (int i = 0; i < shared.size() && whole; ++i) whole = !isDamagedValue(sqlite3_column_value(find.get(), i));
                if (!whole) continue;
                update.reset();
                // The values come straight from the row find stands on, so find must be neither
                // stepped nor reset before these binds are done.
                for (int i = 0; i < shared.size(); ++i) sqlite3_bind_value(update.get(), i + 1, sqlite3_column_value(find.get(), i));
                sqlite3_bind_int64(update.get(), shared.size() + 1, row.rowid);
                // Uses the raw call because Statement::step would throw, and that would roll back
                // the repairs of all tables for the sake of one refused row.
                if (sqlite3_step(update.get()) != SQLITE_DONE) {
                    // A row the schema refuses (a constraint it fails) stays as it reads.
                    continue;
                }
                mended[r] = true;
            }
        }
    }
    // The series of a book mirrors its one section link, which stays as it is.
    const bool followLinks = &t == &schema::contentMetadatas() && hasTable(db, QStringLiteral("section_items")) &&
                             columns.contains(QStringLiteral("series"));
    // Stays null for other tables, and the loop below uses that as its switch. The EXISTS clause
    // leaves the backup's series in place for a book without any link; otherwise the update would
    // set it to NULL. With several links the one with the lowest rowid wins.
    std::unique_ptr<Statement> follow;
    if (followLinks)
        follow = std::make_unique<Statement>(
            db, QStringLiteral("UPDATE content_metadatas SET series = (SELECT section_id FROM section_items WHERE "
                               "content_id = content_metadatas.id ORDER BY rowid LIMIT 1) WHERE rowid = ?1 AND "
                               "EXISTS (SELECT 1 FROM section_items WHERE content_id = content_metadatas.id)"));
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!mended[r]) {
            counts.keptDamaged << rows[r].id;
            continue;
        }
        counts.fromBackup << rows[r].id;
        if (follow) {
            // Runs only for mended rows, since only their series was overwritten with the
            // backup's. A failure here does throw and undoes the whole repair.
            follow->reset();
            sqlite3_bind_int64(follow->get(), 1, rows[r].rowid);
            follow->step();
        }
    }
}

QVariantList toList(const QStringList& ids) {
    QVariantList out;
    for (const QString& id : ids) out << id;
    return out;
}

} // namespace

// Strict UTF-8 check that also refuses a zero byte inside the text. Empty text is whole. For C3 A9
// the lead gives extra = 1 and cp = 3, and the next byte adds its low six bits: 3 << 6 | 0x29 =
// 0xE9, a valid character.
bool isDamagedText(const char* bytes, qint64 size) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    qint64 i = 0;
    while (i < size) {
        const unsigned char c = s[i];
        if (c == 0) return true;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        // C0 and C1 are left out because they could only begin an overlong form of an ASCII
        // character, so two-byte sequences need no range check afterwards.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return true; // a continuation byte first, an overlong lead, or past U+10FFFF
        }
        // The sequence needs extra + 1 bytes. A lone C3 at the end has size - i = 1, which is not
        // more than extra = 1, so it counts as cut off and the loop below never reads past the
        // end.
        if (size - i <= extra) return true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char n = s[i + k];
            if ((n & 0xC0) != 0x80) return true;
            cp = (cp << 6) | (n & 0x3F);
        }
        // The lead byte alone cannot rule these out. E0 80 80 decodes to 0, an overlong form; ED
        // A0 80 gives U+D800, a surrogate; F4 90 80 80 gives 0x110000, past the last code point.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return true;
        i += extra + 1;
    }
    return false;
}

qint64 DamagedRowsReport::keptDamaged() const {
    qint64 n = 0;
    for (const DamagedTableRows& t : tables) n += t.keptDamaged.size();
    return n;
}

QString DamagedRowsReport::text() const {
    // With nothing to report the text is empty, not a heading without entries.
    if (isEmpty()) return {};
    QString out = QStringLiteral("Damaged rows\n============\n");
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        out += QStringLiteral("\n%1: %2 damaged, %3 from the backup, %4 kept damaged\n")
                   .arg(it.key())
                   .arg(it->damaged())
                   .arg(it->fromBackup.size())
                   .arg(it->keptDamaged.size());
        for (const QString& id : it->fromBackup) out += "  from backup: " + id + '\n';
        for (const QString& id : it->keptDamaged) out += "  kept damaged: " + id + '\n';
    }
    return out;
}

// The connection must not be inside a transaction, because BEGIN IMMEDIATE fails there. If
// anything throws, the updates are rolled back and no report is returned.
DamagedRowsReport mendDamagedRows(sqlite3* db, const BackupDatabaseSource& backup,
                                  const QMap<QString, QSet<qint64>>& knownDamaged) {
    QList<QPair<const TableDef*, QStringList>> present;
    // A std::map because DamagedRow holds unique_ptrs and can only be moved, while Qt's own map
    // needs values it can copy. The list above keeps the schema's order for the repair.
    std::map<QString, std::vector<DamagedRow>> damaged;
    for (const TableDef* t : schema::allTables()) {
        if (!hasTable(db, t->name)) continue;
        const QStringList columns = columnsOf(db, t->name);
        std::vector<DamagedRow> rows = findDamaged(db, *t, columns, knownDamaged.value(t->name));
        if (rows.empty()) continue;
        present.append({t, columns});
        damaged.emplace(t->name, std::move(rows));
    }
    DamagedRowsReport report;
    // Leaves before the backup is asked for, so a library without damaged rows costs only the
    // scan.
    if (damaged.empty()) return report;

    std::unique_ptr<BackupConnection> from;
    if (backup) {
        // Without a source or a path, from stays null and every row is reported as kept damaged. A
        // backup that fails to open throws here, before the transaction has begun.
        if (const std::optional<QString> path = backup()) from = std::make_unique<BackupConnection>(*path);
    }
    // IMMEDIATE takes the write lock at once, so a busy database is noticed before the first row
    // is changed.
    exec(db, "BEGIN IMMEDIATE");
    try {
        for (const auto& [t, columns] : present)
            mendTable(db, *t, columns, damaged[t->name], from ? from->get() : nullptr, report.tables[t->name]);
        // Inside the try block, so that a failed commit is rolled back too.
        exec(db, "COMMIT");
    } catch (...) {
        // The raw call ignores its result; a throw from exec at this point would replace the error
        // that caused the rollback.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // At WARN, so the shipped log tells support which rows the damage touched.
    for (auto it = report.tables.cbegin(); it != report.tables.cend(); ++it)
        logWarn("damaged_rows", recoveryFields({{"table", it.key()},
                                                {"damaged", it->damaged()},
                                                {"from_backup", it->fromBackup.size()},
                                                {"kept_damaged", it->keptDamaged.size()},
                                                {"from_backup_ids", toList(it->fromBackup)},
                                                {"kept_damaged_ids", toList(it->keptDamaged)},
                                                {"backup_available", from != nullptr}}));
    return report;
}

} // namespace penmark::recovery
