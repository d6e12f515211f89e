#pragma once

#include "data/db/Errors.h"
#include "data/db/SqlValue.h"
#include "data/db/TableDef.h"
#include "data/log/Log.h"
#include "data/records/Record.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace SQLite {
class Column;
class Database;
class Statement;
} // namespace SQLite

namespace penmark {

// One row of an untyped query: values by position or by result label.
class SqlRow {
public:
    SqlRow(std::shared_ptr<const QStringList> labels, QList<SqlValue> values)
        : m_labels(std::move(labels)), m_values(std::move(values)) {}
    int size() const { return m_values.size(); }
    const SqlValue& at(int i) const { return m_values.at(i); }
    // NULL for a label the row does not have.
    SqlValue value(const QString& label) const;
    const QStringList& labels() const { return *m_labels; }
    QHash<QString, SqlValue> toHash() const;

private:
    std::shared_ptr<const QStringList> m_labels;
    QList<SqlValue> m_values;
};

// The storage class of one value of a row.
enum class SqlType { null, integer, real, text, blob };

// Reads the current row of a running statement without copying the others.
// The columns are bound once for the whole statement (cols), so reading a
// value of a row costs no more than SQLite's own call.
class RowReader {
public:
    RowReader(SQLite::Statement& s, const std::vector<SQLite::Column>& cols) : m_s(s), m_cols(cols) {}
    int columnCount() const;
    QString columnName(int i) const;
    SqlType type(int i) const;
    bool isNull(int i) const;
    qint64 integer(int i) const;
    double real(int i) const;
    QString text(int i) const;
    // The column's text as stored, valid until the next row: for comparing
    // without making a QString of every row.
    QByteArrayView utf8(int i) const;
    SqlValue value(int i) const;

private:
    const SQLite::Column& column(int i) const;

    SQLite::Statement& m_s;
    const std::vector<SQLite::Column>& m_cols;
};

// How an insert treats a row whose key already exists.
enum class InsertMode { abort, replace, ignore };

// The one connection to the library database. The file is opened by the
// first statement; opening sets the pragmas, creates or upgrades the schema
// and leaves the connection in rollback-journal mode with full syncs.
// Used from the main thread only.
class AppDatabase {
public:
    explicit AppDatabase(QString path);
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    // The process-wide instance: opened once at start-up, at the data root's
    // Data/penmark.db (or at the given path, for tools and tests). Runs the
    // first statement; when it fails (no database, locked, unwritable) the
    // failure is passed on and the slot stays empty.
    static AppDatabase& initialize(const std::optional<QString>& path = std::nullopt);
    // Throws StateError "Database not initialized. Call AppDatabase.initialize() first."
    static AppDatabase& instance();
    static bool isInitialized();
    // Closes and forgets the instance (a data import before its restart, tests).
    static void resetInstance();

    const QString& path() const { return m_path; }
    bool isOpen() const;
    void close();

    void execute(const QString& sql, const SqlParams& params = {});
    // Runs a statement and gives the number of rows it changed.
    qint64 executeChanges(const QString& sql, const SqlParams& params = {});
    QList<SqlRow> query(const QString& sql, const SqlParams& params = {});
    // The first column of the first row, or nullopt when there is no row.
    std::optional<SqlValue> scalar(const QString& sql, const SqlParams& params = {});
    // Streams the rows of a query; the reader is valid only during the call.
    void forEachRow(const QString& sql, const SqlParams& params,
                    const std::function<void(const RowReader&)>& onRow);
    qint64 lastInsertRowid();
    int userVersion();
    bool tableExists(const QString& name);

    // Runs work in one transaction (a savepoint when one is open already):
    // committed when work returns, rolled back when it throws.
    void transaction(const std::function<void()>& work);
    bool inTransaction() const { return m_transactionDepth > 0; }

    // The raw connection, opened first.
    SQLite::Database& connection();

    // ---------------------------------------------------------- typed access

    // Rows of R's table: "SELECT <columns> FROM <table> [alias] <tail>". A row
    // that cannot become a record is skipped and logged, not fatal.
    template <class R>
    QList<R> selectRows(const QString& tail = {}, const SqlParams& params = {}, const QString& alias = {});

    // Inserts a companion or a row record after validation; absent ids and
    // times with a client default are filled in.
    template <class C> void insert(const C& record, InsertMode mode = InsertMode::abort);
    // Updates the present fields of a companion in the rows matching where.
    template <class C> qint64 update(const C& companion, const QString& where, const SqlParams& params);

    void insertSlots(const TableDef& t, ColumnSlots cells, InsertMode mode, const RecordText& recordText);
    qint64 updateSlots(const TableDef& t, const ColumnSlots& cells, const QString& where,
                       const SqlParams& params, const RecordText& recordText);

    // The text of "Migration to vN failed: ..." entries of the last upgrade.
    static QStringList lastMigrationFailures();

private:
    struct Impl;
    void ensureOpen();
    void openConnection();
    std::shared_ptr<SQLite::Statement> prepare(const QString& sql);
    static QString selectColumns(const TableDef& t, const QString& alias);

    QString m_path;
    std::unique_ptr<Impl> m_impl;
    int m_transactionDepth = 0;
};

// What a service runs before its first statement; the same message as instance().
AppDatabase& requireDatabase();

// The schema hooks, also run by tools that open other library files.
void createSchema(AppDatabase& db);
void upgradeSchema(AppDatabase& db, int from, int to);
void beforeOpen(AppDatabase& db);

// Data/penmark.db under the data root; a database left by older versions
// directly in the application folder is moved there first (checked copies,
// never a delete: migrateLegacyDatabase).
QString resolveDatabasePath();

template <class R>
QList<R> AppDatabase::selectRows(const QString& tail, const SqlParams& params, const QString& alias) {
    const TableDef& t = RecordMeta<R>::table();
    QList<R> out;
    forEachRow(selectColumns(t, alias) + ' ' + tail, params, [&](const RowReader& row) {
        try {
            out.append(readRecordFrom<R>([&](int i) -> std::optional<SqlValue> { return row.value(i); }));
        } catch (const RowReadError& e) {
            logWarn("row_read_skipped", {{"table", t.name}, {"error", e.message()}});
        }
    });
    return out;
}

template <class C> void AppDatabase::insert(const C& record, InsertMode mode) {
    const TableDef& t = RecordMeta<C>::table();
    ColumnSlots cells;
    if constexpr (std::tuple_size_v<std::decay_t<decltype(RecordMeta<C>::fields)>> > 0 &&
                  IsValue<std::decay_t<decltype(record.*std::get<0>(RecordMeta<C>::fields))>>::value)
        cells = companionToSlots(record);
    else
        cells = recordToSlots(record);
    insertSlots(t, std::move(cells), mode, [&] { return recordDebugText(record); });
}

template <class C>
qint64 AppDatabase::update(const C& companion, const QString& where, const SqlParams& params) {
    return updateSlots(RecordMeta<C>::table(), companionToSlots(companion), where, params,
                       [&] { return recordDebugText(companion); });
}

} // namespace penmark
