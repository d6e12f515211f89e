#pragma once

#include "data/db/SqlValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The declarative description of a table: one per table drives its CREATE
// statement, ADD COLUMN statements, insert validation, client defaults and
// the mapping of rows to records.
namespace penmark {

enum class ColumnKind { Text, Integer, Flag, Time, TagList };

enum class ClientDefault {
    None,
    Uuid, // a random version-4 UUID when the writer gives none
    Now,  // the current time when the writer gives none
};

struct ColumnDef {
    QString name;  // SQL name
    QString field; // record field name (JSON key, messages)
    ColumnKind kind = ColumnKind::Text;
    bool nullable = true;
    std::optional<QString> sqlDefault; // literal as written after DEFAULT
    ClientDefault clientDefault = ClientDefault::None;
    bool required = false; // must be given at insert
    QString constraint;    // written after the default
    std::optional<int> minLength;
    std::optional<int> maxLength;
};

struct TableDef {
    QString name;
    QString recordName;    // e.g. "ContentMetadata"
    QString companionName; // e.g. "ContentMetadatasCompanion"
    QList<ColumnDef> columns;
    QStringList primaryKey;

    int indexOf(const QString& column) const;
    const ColumnDef& column(const QString& name) const;
};

// "name TYPE NOT NULL DEFAULT x CONSTRAINT", identifiers in double quotes.
QString columnDefinition(const ColumnDef& c);
QString createTableStatement(const TableDef& t);
QString addColumnStatement(const TableDef& t, const ColumnDef& c);

// The written record's debug text, made only when a write is refused.
using RecordText = std::function<QString()>;

// The values of one write: one slot per column of the table (absent or
// present, a present slot may hold NULL) plus the optional rowid.
struct ColumnSlots {
    QList<std::optional<SqlValue>> cells;
    std::optional<qint64> rowid;
};

// Checks the present slots against the column rules; on insert also the
// required columns. Throws InvalidDataError with the "Sorry, ..." text, which
// names the record by recordText.
void validateWrite(const TableDef& t, const ColumnSlots& values, bool isInsert,
                   const RecordText& recordText);

// Fills absent slots that have a client default (UUID, now).
void fillClientDefaults(const TableDef& t, ColumnSlots& values);

} // namespace penmark
