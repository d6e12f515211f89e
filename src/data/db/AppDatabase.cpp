/*
 * Runs the library's SQLite connection: opens it on first use, creates or upgrades the schema, and
 * runs statements and typed writes. Calls go through prepare, which opens the file when needed and
 * takes the statement from a cache; execute, query and scalar are built on executeChanges and
 * forEachRow, and typed inserts and updates turn column slots into such statements. SQLite errors
 * raised by a statement leave as DatabaseError. One shared instance sits behind initialize, which
 * has to run before instance. Connection, statement cache and transaction depth belong together,
 * and close resets them together.
 */
#include "data/db/AppDatabase.h"

#include "data/db/Conversions.h"
#include "data/db/Schema.h"
#include "data/folders/DataFolders.h"
#include "platform/Environment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <list>
#include <map>
#include <tuple>
#include <unordered_map>

namespace penmark {

namespace {

constexpr int kStatementCacheSize = 64;

std::unique_ptr<AppDatabase>& slot() {
    static std::unique_ptr<AppDatabase> instance;
    return instance;
}

QStringList& migrationFailures() {
    static QStringList failures;
    return failures;
}

DatabaseError toDatabaseError(const SQLite::Exception& e) {
    return DatabaseError(QString::fromUtf8(e.what()), e.getErrorCode(), e.getExtendedErrorCode());
}

// SQLite counts placeholders from 1. Placeholders beyond the given values stay NULL, since a
// statement comes from the cache without bindings; a value too many makes bind throw. bind copies
// text and bytes, so the temporary std::string may end with its line.
void bindAll(SQLite::Statement& s, const SqlParams& params) {
    for (int i = 0; i < params.size(); ++i) {
        const SqlValue& v = params[i];
        const int index = i + 1;
        if (std::holds_alternative<std::monostate>(v)) s.bind(index);
        else if (auto* n = std::get_if<qint64>(&v)) s.bind(index, static_cast<int64_t>(*n));
        else if (auto* d = std::get_if<double>(&v)) s.bind(index, *d);
        else if (auto* t = std::get_if<QString>(&v)) s.bind(index, t->toStdString());
        else if (auto* b = std::get_if<QByteArray>(&v)) s.bind(index, b->constData(), static_cast<int>(b->size()));
    }
}

// Keeps prepared statements for reuse, the least recently used one leaving
// first once 64 are kept.
class StatementCache {
public:
    using Ptr = std::shared_ptr<SQLite::Statement>;

    // The caller's copy of the pointer marks the statement as in use until the caller lets go; a
    // statement pushed out of the cache lives on until then.
    Ptr take(SQLite::Database& db, const QString& sql) {
        auto it = m_map.find(sql);
        if (it != m_map.end()) {
            // splice moves the list node without invalidating iterators, so the one stored in the
            // map stays right.
            m_order.splice(m_order.begin(), m_order, it->second.second);
            // A statement still running (a query inside another's row loop)
            // cannot be reset under its user: hand out a fresh one.
            if (it->second.first.use_count() > 1)
                return std::make_shared<SQLite::Statement>(db, sql.toStdString());
            Ptr p = it->second.first;
            p->reset();
            p->clearBindings();
            return p;
        }
        Ptr p = std::make_shared<SQLite::Statement>(db, sql.toStdString());
        m_order.push_front(sql);
        m_map.emplace(sql, std::make_pair(p, m_order.begin()));
        // Checked after the insertion: the 65th text pushes out the entry at the back, never the
        // new one at the front. The map entry goes first, because its key is read from the list
        // node.
        if (static_cast<int>(m_map.size()) > kStatementCacheSize) {
            m_map.erase(m_order.back());
            m_order.pop_back();
        }
        return p;
    }
    void clear() {
        m_map.clear();
        m_order.clear();
    }

private:
    struct Hash {
        size_t operator()(const QString& s) const { return qHash(s); }
    };
    std::list<QString> m_order;
    std::unordered_map<QString, std::pair<Ptr, std::list<QString>::iterator>, Hash> m_map;
};

QString insertVerb(InsertMode mode) {
    switch (mode) {
    case InsertMode::abort: return "INSERT INTO ";
    // REPLACE deletes the conflicting row before inserting, so with foreign keys on, the delete
    // actions of referencing tables take effect. IGNORE skips the row without an error.
    case InsertMode::replace: return "INSERT OR REPLACE INTO ";
    case InsertMode::ignore: return "INSERT OR IGNORE INTO ";
    }
    return "INSERT INTO ";
}

} // namespace

struct AppDatabase::Impl {
    std::unique_ptr<SQLite::Database> db;
    StatementCache cache;
    // Insert texts by table, columns present and mode. Tables are told apart by address, so a
    // TableDef used for inserts has to stay where it is. The texts do not depend on the connection
    // and are kept across close.
    std::map<std::tuple<const TableDef*, quint64, int>, QString> insertSql;
};

// ------------------------------------------------------------------ rows

SqlValue SqlRow::value(const QString& label) const {
    // A missing label and a stored NULL both come back as the empty SqlValue. When two columns
    // share a label, the first one wins here, while toHash keeps the last.
    const int i = m_labels->indexOf(label);
    return i < 0 ? SqlValue() : m_values.at(i);
}

QHash<QString, SqlValue> SqlRow::toHash() const {
    QHash<QString, SqlValue> h;
    for (int i = 0; i < m_values.size(); ++i) h.insert(m_labels->at(i), m_values.at(i));
    return h;
}

int RowReader::columnCount() const { return m_s.getColumnCount(); }
QString RowReader::columnName(int i) const { return QString::fromUtf8(m_s.getColumnName(i)); }

const SQLite::Column& RowReader::column(int i) const {
    if (i >= 0 && size_t(i) < m_cols.size()) return m_cols[size_t(i)];
    m_s.getColumn(i); // throws "Column index out of range."
    throw SQLite::Exception("Column index out of range.");
}

SqlType RowReader::type(int i) const {
    switch (column(i).getType()) {
    case SQLITE_INTEGER: return SqlType::integer;
    case SQLITE_FLOAT: return SqlType::real;
    case SQLITE_TEXT: return SqlType::text;
    case SQLITE_BLOB: return SqlType::blob;
    default: return SqlType::null;
    }
}

bool RowReader::isNull(int i) const { return column(i).isNull(); }
qint64 RowReader::integer(int i) const { return column(i).getInt64(); }
double RowReader::real(int i) const { return column(i).getDouble(); }
QString RowReader::text(int i) const {
    const SQLite::Column& c = column(i);
    // getText comes first and in its own statement: it may convert the value to text, and getBytes
    // then gives the length of the converted form. Passing the length keeps text with embedded
    // zero bytes whole.
    const char* text = c.getText();
    return QString::fromUtf8(text, c.getBytes());
}

// The view points into SQLite's own memory. It holds only until the next step or reset of the
// statement, or a conversion of that column, so a callback that keeps the bytes must copy them.
QByteArrayView RowReader::utf8(int i) const {
    const SQLite::Column& c = column(i);
    const char* text = c.getText();
    return QByteArrayView(text, c.getBytes());
}

SqlValue RowReader::value(int i) const {
    const SQLite::Column& c = column(i);
    switch (c.getType()) {
    case SQLITE_INTEGER: return qint64(c.getInt64());
    case SQLITE_FLOAT: return c.getDouble();
    case SQLITE_TEXT: {
        const char* text = c.getText();
        return QString::fromUtf8(text, c.getBytes());
    }
    case SQLITE_BLOB: {
        const void* blob = c.getBlob();
        return QByteArray(static_cast<const char*>(blob), c.getBytes());
    }
    default: return SqlValue();
    }
}

// ------------------------------------------------------------ connection

AppDatabase::AppDatabase(QString path) : m_path(std::move(path)), m_impl(std::make_unique<Impl>()) {}

AppDatabase::~AppDatabase() { close(); }

bool AppDatabase::isOpen() const { return m_impl->db != nullptr; }

void AppDatabase::close() {
    // Cached statements belong to the connection and have to be finalized before it closes. An
    // unfinished transaction is rolled back with the connection, hence depth 0; the next statement
    // opens the file again.
    m_impl->cache.clear();
    m_impl->db.reset();
    m_transactionDepth = 0;
}

void AppDatabase::ensureOpen() {
    if (!m_impl->db) openConnection();
}

SQLite::Database& AppDatabase::connection() {
    ensureOpen();
    return *m_impl->db;
}

void AppDatabase::openConnection() {
    try {
        // Stored in the member before the version check: userVersion, transaction and execute
        // below call ensureOpen, which would otherwise open again without end.
        m_impl->db = std::make_unique<SQLite::Database>(m_path.toStdString(),
                                                        SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        SQLite::Database& raw = *m_impl->db;
        raw.exec("PRAGMA journal_mode = WAL;");
        raw.exec("PRAGMA foreign_keys = ON;");
        raw.exec("PRAGMA synchronous = FULL;");
    } catch (const SQLite::Exception& e) {
        m_impl->db.reset();
        throw toDatabaseError(e);
    }
    try {
        const int version = userVersion();
        // SQLite gives a new file user_version 0. Tables and version are written in one
        // transaction, so a creation cut short leaves the file at 0 and the next open starts
        // afresh.
        if (version == 0) {
            transaction([&] {
                createSchema(*this);
                execute(QStringLiteral("PRAGMA user_version = %1;").arg(schema::kSchemaVersion));
            });
        } else if (version < schema::kSchemaVersion) {
            upgradeSchema(*this, version, schema::kSchemaVersion);
        } else if (version > schema::kSchemaVersion) {
            // A newer Penmark wrote this file: use it as it is, never set it back.
            logWarn("database_newer_schema", {{"version", version}, {"supported", schema::kSchemaVersion}});
        }
        // Has to stay outside a transaction: SQLite ignores a foreign_keys change inside one.
        beforeOpen(*this);
    } catch (...) {
        // A connection whose set-up failed must not stay, or ensureOpen would take it as ready on
        // the next call.
        close();
        throw;
    }
}

std::shared_ptr<SQLite::Statement> AppDatabase::prepare(const QString& sql) {
    ensureOpen();
    try {
        return m_impl->cache.take(*m_impl->db, sql);
    } catch (const SQLite::Exception& e) {
        throw toDatabaseError(e);
    }
}

void AppDatabase::execute(const QString& sql, const SqlParams& params) { executeChanges(sql, params); }

qint64 AppDatabase::executeChanges(const QString& sql, const SqlParams& params) {
    auto s = prepare(sql);
    try {
        bindAll(*s, params);
        while (s->executeStep()) {
        }
        // Read before another statement runs on the connection. A statement that is not an INSERT,
        // UPDATE or DELETE does not set the count, so the number is then that of an earlier one.
        const qint64 changes = sqlite3_changes64(m_impl->db->getHandle());
        s->reset();
        return changes;
    } catch (const SQLite::Exception& e) {
        s->tryReset();
        throw toDatabaseError(e);
    }
}

void AppDatabase::forEachRow(const QString& sql, const SqlParams& params,
                             const std::function<void(const RowReader&)>& onRow) {
    auto s = prepare(sql);
    try {
        bindAll(*s, params);
        std::vector<SQLite::Column> cols;
        RowReader reader(*s, cols);
        while (s->executeStep()) {
            // Column handles can be taken only once a row is there, so this waits for the first
            // step. A handle names a column, not a row: the same ones read each later row. The
            // reader refers to this vector, which was still empty when the reader was made.
            if (cols.empty()) {
                const int n = s->getColumnCount();
                cols.reserve(size_t(n));
                for (int i = 0; i < n; ++i) cols.push_back(s->getColumn(i));
            }
            onRow(reader);
        }
        s->reset();
    } catch (const SQLite::Exception& e) {
        s->tryReset();
        throw toDatabaseError(e);
    } catch (...) {
        // The callback's own exceptions pass unchanged, but the statement is reset first; left in
        // mid-run, it would keep its read of the database open.
        s->tryReset();
        throw;
    }
}

QList<SqlRow> AppDatabase::query(const QString& sql, const SqlParams& params) {
    QList<SqlRow> rows;
    std::shared_ptr<QStringList> labels;
    forEachRow(sql, params, [&](const RowReader& r) {
        const int n = r.columnCount();
        if (!labels) {
            labels = std::make_shared<QStringList>();
            for (int i = 0; i < n; ++i) labels->append(r.columnName(i));
        }
        QList<SqlValue> values;
        values.reserve(n);
        for (int i = 0; i < n; ++i) values.append(r.value(i));
        rows.append(SqlRow(labels, std::move(values)));
    });
    return rows;
}

std::optional<SqlValue> AppDatabase::scalar(const QString& sql, const SqlParams& params) {
    std::optional<SqlValue> out;
    forEachRow(sql, params, [&](const RowReader& r) {
        // Later rows are stepped over, not kept. No row gives an absent result, while a first row
        // holding NULL gives a present but empty value.
        if (!out) out = r.value(0);
    });
    return out;
}

// The number belongs to the connection, so ask right after the insert; an insert skipped by
// InsertMode::ignore leaves the earlier number in place.
qint64 AppDatabase::lastInsertRowid() { return connection().getLastInsertRowid(); }

int AppDatabase::userVersion() {
    const auto v = scalar(QStringLiteral("PRAGMA user_version"));
    return v && std::holds_alternative<qint64>(*v) ? static_cast<int>(std::get<qint64>(*v)) : 0;
}

bool AppDatabase::tableExists(const QString& name) {
    return scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {name}).has_value();
}

void AppDatabase::transaction(const std::function<void()>& work) {
    // Opens first, since opening may run a transaction of its own for the schema, which has to be
    // over before the depth is read.
    ensureOpen();
    const int depth = m_transactionDepth;
    // The outermost call uses BEGIN and COMMIT, a call inside it the savepoint sp_1, one inside
    // that sp_2. An inner failure therefore undoes only its own work when the outer work catches
    // the exception.
    const QString savepoint = QStringLiteral("sp_%1").arg(depth);
    execute(depth == 0 ? QStringLiteral("BEGIN") : "SAVEPOINT " + savepoint);
    ++m_transactionDepth;
    try {
        work();
    } catch (...) {
        --m_transactionDepth;
        try {
            if (depth == 0) {
                execute(QStringLiteral("ROLLBACK"));
            } else {
                // ROLLBACK TO undoes the changes but keeps the savepoint on SQLite's stack;
                // RELEASE takes it off.
                execute("ROLLBACK TO " + savepoint);
                execute("RELEASE " + savepoint);
            }
        } catch (const std::exception& e) {
            logError("transaction_rollback_failed", {{"error", errorText(e)}});
        }
        throw;
    }
    --m_transactionDepth;
    try {
        execute(depth == 0 ? QStringLiteral("COMMIT") : "RELEASE " + savepoint);
    } catch (...) {
        if (depth == 0 && m_impl->db && !m_impl->db->getHandle()) throw;
        // A failed COMMIT, for example on a busy file, can leave the transaction open; autocommit
        // is 0 as long as it is. Without the rollback the next BEGIN would fail.
        if (depth == 0 && m_impl->db && sqlite3_get_autocommit(m_impl->db->getHandle()) == 0) {
            try {
                execute(QStringLiteral("ROLLBACK"));
            } catch (...) {
                // The failed COMMIT is what the caller hears, just below; a
                // rollback that fails too leaves SQLite to end the transaction.
            }
        }
        throw;
    }
}

// --------------------------------------------------------------- typed

QString AppDatabase::selectColumns(const TableDef& t, const QString& alias) {
    QStringList cols;
    const QString prefix = alias.isEmpty() ? QString() : alias + '.';
    for (const ColumnDef& c : t.columns) cols << prefix + quoteIdentifier(c.name);
    return "SELECT " + cols.join(", ") + " FROM " + quoteIdentifier(t.name) +
           (alias.isEmpty() ? QString() : ' ' + alias);
}

void AppDatabase::insertSlots(const TableDef& t, ColumnSlots values, InsertMode mode,
                              const RecordText& recordText) {
    fillClientDefaults(t, values);
    validateWrite(t, values, true, recordText);
    // The statement text depends only on which columns are present, so it is
    // built once per shape; bulk writes then reuse one prepared statement.
    quint64 mask = values.rowid ? 1 : 0;
    SqlParams params;
    params.reserve(t.columns.size() + 1);
    for (int i = 0; i < t.columns.size(); ++i) {
        if (!values.cells[i]) continue;
        // Bit 0 stands for rowid and bit i + 1 for column i: rowid with columns 0 and 2 gives 1 +
        // 2 + 8 = 11. The 64 bits hold a table of up to 63 columns.
        mask |= quint64(1) << (i + 1);
        params << *values.cells[i];
    }
    // The rowid value goes last, matching its place at the end of the column list below; both
    // loops have to visit the columns in the same order.
    if (values.rowid) params << SqlValue(*values.rowid);
    const auto key = std::make_tuple(&t, mask, int(mode));
    auto it = m_impl->insertSql.find(key);
    if (it == m_impl->insertSql.end()) {
        QStringList cols;
        QStringList marks;
        for (int i = 0; i < t.columns.size(); ++i) {
            if (!values.cells[i]) continue;
            cols << quoteIdentifier(t.columns[i].name);
            marks << QStringLiteral("?");
        }
        if (values.rowid) {
            cols << QStringLiteral("rowid");
            marks << QStringLiteral("?");
        }
        const QString sql = cols.isEmpty()
                                ? insertVerb(mode) + quoteIdentifier(t.name) + " DEFAULT VALUES"
                                : insertVerb(mode) + quoteIdentifier(t.name) + " (" + cols.join(", ") +
                                      ") VALUES (" + marks.join(", ") + ')';
        it = m_impl->insertSql.emplace(key, sql).first;
    }
    execute(it->second, params);
}

qint64 AppDatabase::updateSlots(const TableDef& t, const ColumnSlots& values, const QString& where,
                                const SqlParams& params, const RecordText& recordText) {
    validateWrite(t, values, false, recordText);
    QStringList sets;
    SqlParams all;
    for (int i = 0; i < t.columns.size() && i < values.cells.size(); ++i) {
        if (!values.cells[i]) continue;
        sets << quoteIdentifier(t.columns[i].name) + " = ?";
        all << *values.cells[i];
    }
    if (sets.isEmpty()) return 0;
    // Placeholders in SET come before those in WHERE, so the caller's parameters follow the new
    // values. An empty where updates every row.
    all << params;
    return executeChanges("UPDATE " + quoteIdentifier(t.name) + " SET " + sets.join(", ") +
                              (where.isEmpty() ? QString() : " WHERE " + where),
                          all);
}

// ------------------------------------------------------------- instance

AppDatabase& AppDatabase::initialize(const std::optional<QString>& path) {
    // An instance already there wins: the path given to a later call has no effect until
    // resetInstance.
    if (slot()) return *slot();
    logDebugEvent("[DatabaseService] Initializing DB...");
    const QString file = path ? *path : resolveDatabasePath();
    logDebugEvent("[DatabaseService] Opening connection at: " + file);
    slot() = std::make_unique<AppDatabase>(file);
    try {
        slot()->execute(QString::fromLatin1(schema::kCreateFtsStateTable));
        logDebugEvent("fts_state_tracker_initialized");
    } catch (const std::exception& e) {
        logError("fts_state_tracker_init_failed", {{"error", errorText(e)}, {"stack_trace", QString()}});
        // The first statement opens the file: when it fails, the file is no
        // library this run can use, and no instance that never opened may
        // stay for later callers to write through.
        slot().reset();
        throw;
    }
    logDebugEvent("[DatabaseService] Checking schema version...");
    logDebugEvent("[DatabaseService] DB ready.");
    return *slot();
}

AppDatabase& AppDatabase::instance() {
    if (!slot()) throw StateError("Database not initialized. Call AppDatabase.initialize() first.");
    return *slot();
}

bool AppDatabase::isInitialized() { return slot() != nullptr; }

// Destroys the instance and closes its connection; references handed out by instance or initialize
// dangle from here on.
void AppDatabase::resetInstance() { slot().reset(); }

QStringList AppDatabase::lastMigrationFailures() { return migrationFailures(); }

AppDatabase& requireDatabase() { return AppDatabase::instance(); }

// --------------------------------------------------------------- schema

void createSchema(AppDatabase& db) {
    for (const TableDef* t : schema::allTables()) db.execute(createTableStatement(*t));
}

void beforeOpen(AppDatabase& db) {
    db.execute("PRAGMA journal_mode = DELETE;");
    db.execute("PRAGMA foreign_keys = ON;");
    db.execute("PRAGMA synchronous = FULL;");
}

namespace {

bool hasColumn(AppDatabase& db, const QString& table, const QString& column) {
    for (const SqlRow& row : db.query("PRAGMA table_info(" + quoteIdentifier(table) + ")"))
        if (sqlValueToText(row.value("name")) == column) return true;
    return false;
}

// Each step throws what went wrong: the upgrade rolls back and keeps the old
// version. What a step finds already in place (a column, a table, an index)
// it leaves alone, so a file that a step partly reached still upgrades.
void migrateToV3(AppDatabase& db) {
    const TableDef& t = *schema::tableNamed("content_metadatas");
    for (const char* column : {"added_at", "favorites"}) {
        if (hasColumn(db, t.name, QString::fromLatin1(column))) continue;
        db.execute(addColumnStatement(t, t.column(column)));
    }
    logDebugEvent("[DatabaseService] Migration to v3 applied.");
}

void migrateToV15(AppDatabase& db, int from) {
    const QList<const TableDef*> tables = {&schema::characters(), &schema::characterTraits(),
                                           &schema::characterRelationships(), &schema::characterAppearances(),
                                           &schema::characterBackstories(), &schema::characterDialects()};
    for (const TableDef* t : tables) {
        db.execute(createTableStatement(*t));
        logDebugEvent("[DatabaseService] Created " + t->name + " table.");
    }
    struct Index {
        const char* sql;
        const char* done;
    };
    const Index indexes[] = {
        {"CREATE INDEX IF NOT EXISTS idx_character_traits_character ON character_traits(character_id)",
         "[DatabaseService] Created index on character_traits.character_id."},
        {"CREATE INDEX IF NOT EXISTS idx_character_relationships_character ON character_relationships(character_id)",
         "[DatabaseService] Created index on character_relationships.character_id."},
        {"CREATE INDEX IF NOT EXISTS idx_characters_content ON characters(content_id)",
         "[DatabaseService] Created index on characters.content_id."},
    };
    for (const Index& i : indexes) {
        db.execute(QString::fromLatin1(i.sql));
        logDebugEvent(QString::fromLatin1(i.done));
    }
    logDebugEvent(QStringLiteral("[DatabaseService] Migration from %1 \u2192 15 applied.").arg(from));
}

void migrateToV17(AppDatabase& db) {
    logInfo("migration_v17_started");
    if (!hasColumn(db, QStringLiteral("sections"), QStringLiteral("status"))) {
        // Rows already stored read 'active' in the new column; SQLite applies a constant default
        // to them without rewriting the table.
        db.execute("ALTER TABLE sections ADD COLUMN status TEXT DEFAULT 'active'");
        logInfo("migration_v17_added_status_column");
    } else {
        logInfo("migration_v17_status_column_already_exists");
    }
    logInfo("migration_v17_completed");
}

} // namespace

// Every step runs in one transaction with the version write: a failed step
// rolls the whole upgrade back and keeps the old version, so the next start
// tries again instead of running on a half-upgraded schema.
void upgradeSchema(AppDatabase& db, int from, int to) {
    logDebugEvent("[DatabaseService] Running migrations...");
    migrationFailures().clear();
    // Thrown inside the work to make transaction roll back, and caught right outside it: a failed
    // step ends in a log entry and a normal return, and openConnection goes on at the old version.
    // Other errors, such as a failing COMMIT, reach the caller.
    struct Rollback {};
    try {
        db.transaction([&] {
            auto step = [&](int version, const std::function<void()>& run) {
                // A file at version 3 skips the first step and runs 15 and 17; one at 16 runs only
                // 17.
                if (from >= version) return;
                try {
                    run();
                } catch (const std::exception& e) {
                    // Noted, not thrown, so the later steps still run and the list names each one
                    // that failed.
                    migrationFailures() << QStringLiteral("Migration to v%1 failed: %2").arg(version).arg(errorText(e));
                    logError(QStringLiteral("migration_v%1_failed").arg(version),
                             {{"error", errorText(e)}, {"stackTrace", QString()}});
                }
            };
            step(3, [&] { migrateToV3(db); });
            step(15, [&] { migrateToV15(db, from); });
            step(17, [&] { migrateToV17(db); });
            if (!migrationFailures().isEmpty()) throw Rollback{};
            db.execute(QStringLiteral("PRAGMA user_version = %1;").arg(to));
        });
    } catch (const Rollback&) {
        logError("migrations_completed_with_failures",
                 {{"failed_count", migrationFailures().size()}, {"failures", migrationFailures().join("; ")},
                  {"kept_version", from}});
    }
}

// ----------------------------------------------------------------- paths

QString resolveDatabasePath() {
    const QString app = platform::appFolder();
    migrateLegacyDatabase(app);
    const QString data = app + "/Data";
    // SQLite creates a missing file but no folder, so a failure that is only logged here comes up
    // again when the file is opened.
    if (!QDir().mkpath(data)) logError("database_folder_create_failed", {{"path", data}});
    return data + "/penmark.db";
}

} // namespace penmark
