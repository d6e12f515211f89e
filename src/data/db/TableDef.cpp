/*
 * Turns table descriptions into SQL text and applies their rules to the values of a write. Both
 * CREATE TABLE and ADD COLUMN take their column text from columnDefinition, so the two cannot
 * drift apart. validateWrite and fillClientDefaults match cells to columns by position.
 */
#include "data/db/TableDef.h"

#include "data/db/Conversions.h"
#include "data/db/Errors.h"

#include <QDateTime>

namespace penmark {

int TableDef::indexOf(const QString& column) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name == column) return i;
    return -1;
}

const ColumnDef& TableDef::column(const QString& name) const {
    const int i = indexOf(name);
    if (i < 0) throw PenmarkError("Unknown column " + name + " of " + this->name);
    return columns[i];
}

QString columnDefinition(const ColumnDef& c) {
    const bool text = c.kind == ColumnKind::Text || c.kind == ColumnKind::TagList;
    QString out = quoteIdentifier(c.name) + (text ? " TEXT" : " INTEGER");
    out += c.nullable ? " NULL" : " NOT NULL";
    // For order_index this gives "order_index" INTEGER NOT NULL DEFAULT 0.
    if (c.sqlDefault) out += " DEFAULT " + *c.sqlDefault;
    if (!c.constraint.isEmpty()) out += ' ' + c.constraint;
    return out;
}

QString createTableStatement(const TableDef& t) {
    QStringList defs;
    for (const auto& c : t.columns) defs << columnDefinition(c);
    QString out = "CREATE TABLE IF NOT EXISTS " + quoteIdentifier(t.name) + " (" + defs.join(", ");
    // An empty key list must skip the clause, as PRIMARY KEY () is a syntax error.
    if (!t.primaryKey.isEmpty()) {
        QStringList keys;
        for (const auto& k : t.primaryKey) keys << quoteIdentifier(k);
        out += ", PRIMARY KEY (" + keys.join(", ") + ")";
    }
    return out + ");";
}

// SQLite refuses to add a NOT NULL column without a non-null default, so such a column needs
// sqlDefault.
QString addColumnStatement(const TableDef& t, const ColumnDef& c) {
    return "ALTER TABLE " + quoteIdentifier(t.name) + " ADD COLUMN " + columnDefinition(c) + ";";
}

// Collects every failure before throwing, so one message lists all refused columns.
void validateWrite(const TableDef& t, const ColumnSlots& values, bool isInsert,
                   const RecordText& recordText) {
    QString failures;
    for (int i = 0; i < t.columns.size(); ++i) {
        const ColumnDef& c = t.columns[i];
        // value(i) gives an empty optional past the end, so a short cell list counts as absent
        // slots.
        const auto& slot = values.cells.value(i);
        QString reason;
        if (!slot) {
            // An absent slot passes on update, and on insert when not required, even for a NOT
            // NULL column, whose value may come from a default.
            if (isInsert && c.required) reason = "This value was required, but isn't present";
        } else if (isNull(*slot)) {
            if (!c.nullable)
                reason = "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.";
        } else if ((c.minLength || c.maxLength) && std::holds_alternative<QString>(*slot)) {
            // A character outside the basic plane counts as two, so 128 emoji of that sort make
            // 256 and exceed a maximum of 255.
            const int len = std::get<QString>(*slot).size(); // UTF-16 code units
            if (c.minLength && len < *c.minLength)
                reason = QStringLiteral("Must at least be %1 characters long.").arg(*c.minLength);
            else if (c.maxLength && len > *c.maxLength)
                reason = QStringLiteral("Must at most be %1 characters long.").arg(*c.maxLength);
        }
        if (!reason.isEmpty()) failures += QStringLiteral("• %1: %2\n").arg(c.field, reason);
    }
    if (!failures.isEmpty())
        throw InvalidDataError("Sorry, " + recordText() + " cannot be used for that because: \n" + failures);
}

// Does not know insert from update: given an update's slots, it would put a new UUID into an
// absent id.
void fillClientDefaults(const TableDef& t, ColumnSlots& values) {
    if (values.cells.size() < t.columns.size()) values.cells.resize(t.columns.size());
    for (int i = 0; i < t.columns.size(); ++i) {
        // A slot holding NULL counts as given and is kept, so validateWrite can still refuse it.
        if (values.cells[i]) continue;
        switch (t.columns[i].clientDefault) {
        case ClientDefault::Uuid: values.cells[i] = SqlValue(newUuid()); break;
        case ClientDefault::Now:
            values.cells[i] = SqlValue(QDateTime::currentSecsSinceEpoch());
            break;
        case ClientDefault::None: break;
        }
    }
}

} // namespace penmark
