/*
 * Converts the plain values that fields hold, such as texts, numbers and times, to debug text,
 * JSON and SQL values and back. The templates in Record.h walk a record's field list and end in
 * these overloads, selected by the member's type. JSON reading replaces an unfitting value with a
 * default, while the SQL readers for text, numbers, truth values and times throw RowReadError.
 */
#include "data/records/Record.h"

namespace penmark {

QString debugValue(const QString& v) { return v; }
QString debugValue(qint64 v) { return QString::number(v); }
QString debugValue(int v) { return QString::number(v); }
QString debugValue(double v) { return QString::number(v); }
QString debugValue(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString debugValue(const QDateTime& v) { return v.toString(Qt::ISODateWithMs); }
QString debugValue(const QStringList& v) { return '[' + v.join(", ") + ']'; }

QJsonValue toJsonValue(const QString& v) { return v; }
QJsonValue toJsonValue(qint64 v) { return QJsonValue(v); }
QJsonValue toJsonValue(int v) { return QJsonValue(v); }
QJsonValue toJsonValue(double v) { return QJsonValue(v); }
QJsonValue toJsonValue(bool v) { return QJsonValue(v); }
QJsonValue toJsonValue(const QDateTime& v) { return QJsonValue(timeToJsonMillis(v)); }

void appendJsonValue(QByteArray& out, const QJsonValue& v) {
    // Wrapped, since a document holds only an array or an object.
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // Cuts off the two brackets: the text a is wrapped as the five bytes ["a"], and sliced(1, 3)
    // leaves "a" with its quotes.
    out += QByteArrayView(wrapped).sliced(1, wrapped.size() - 2);
}

void fromJsonValue(const QJsonValue& j, QString& out) { out = j.toString(); }
// A missing or non-numeric value gives 0, and so does one with a fraction: 2.5 reads as 0, not 2.
void fromJsonValue(const QJsonValue& j, qint64& out) { out = j.toInteger(); }
void fromJsonValue(const QJsonValue& j, int& out) { out = j.toInt(); }
void fromJsonValue(const QJsonValue& j, double& out) { out = j.toDouble(); }
void fromJsonValue(const QJsonValue& j, bool& out) { out = j.toBool(); }
void fromJsonValue(const QJsonValue& j, QDateTime& out) {
    out = timeFromMillis(j.toInteger());
}
void fromJsonValue(const QJsonValue& j, QStringList& out) {
    out.clear();
    for (const auto& e : j.toArray()) out.append(e.toString());
}

SqlValue toSqlValue(const QString& v) { return v; }
SqlValue toSqlValue(qint64 v) { return v; }
SqlValue toSqlValue(bool v) { return qint64(v ? 1 : 0); }
SqlValue toSqlValue(const QDateTime& v) { return timeToStoredSeconds(v); }
SqlValue toSqlValue(const std::optional<QStringList>& v) {
    const auto text = encodeTags(v);
    return text ? SqlValue(*text) : SqlValue();
}

void fromSqlValue(const SqlValue& s, QString& out) {
    if (auto* t = std::get_if<QString>(&s)) out = *t;
    else if (auto* i = std::get_if<qint64>(&s)) out = QString::number(*i);
    else if (auto* d = std::get_if<double>(&s)) out = QString::number(*d);
    else if (auto* b = std::get_if<QByteArray>(&s)) out = QString::fromUtf8(*b);
    else throw RowReadError("NULL where a text was expected");
}

void fromSqlValue(const SqlValue& s, qint64& out) {
    if (auto* i = std::get_if<qint64>(&s)) {
        out = *i;
    } else if (auto* d = std::get_if<double>(&s)) {
        out = static_cast<qint64>(*d); // towards zero
    } else if (auto* t = std::get_if<QString>(&s)) {
        // Surrounding spaces are accepted, so " 42 " gives 42, but "4.5" throws, with out already
        // set to 0.
        bool ok = false;
        out = t->trimmed().toLongLong(&ok);
        if (!ok) throw RowReadError("'" + *t + "' is not a whole number");
    } else {
        throw RowReadError("not a whole number");
    }
}

void fromSqlValue(const SqlValue& s, bool& out) {
    qint64 v = 0;
    // The whole-number rules apply first: the text "0" is false, "true" throws, and 0.5 is cut to
    // 0 and so reads as false.
    fromSqlValue(s, v);
    out = v != 0;
}

void fromSqlValue(const SqlValue& s, QDateTime& out) {
    qint64 seconds = 0;
    fromSqlValue(s, seconds);
    const auto t = storedSecondsToTime(seconds);
    if (!t) throw RowReadError(QStringLiteral("time %1 is out of range").arg(seconds));
    out = *t;
}

void fromSqlValue(const SqlValue& s, std::optional<QStringList>& out) {
    // Anything but a text, a number included, reads as absent instead of throwing.
    if (auto* t = std::get_if<QString>(&s)) out = decodeTags(*t);
    else out.reset();
}

QList<std::pair<QString, SqlValue>> slotsToColumnMap(const TableDef& t, const ColumnSlots& s) {
    QList<std::pair<QString, SqlValue>> out;
    // Cells match columns by position, so they must stand in column order. Absent ones are left
    // out: columns id and title with cells absent and "A" give only title.
    for (int i = 0; i < t.columns.size() && i < s.cells.size(); ++i)
        if (s.cells[i]) out.append({t.columns[i].name, *s.cells[i]});
    if (s.rowid) out.append({QStringLiteral("rowid"), SqlValue(*s.rowid)});
    return out;
}

QStringList fieldNamesFromText(const char* memberList) {
    QStringList names;
    // Splits at every comma, so a member expression must contain none itself: an extra name would
    // shift the names against the tuple positions that index them.
    for (QString part : QString::fromLatin1(memberList).split(',')) {
        part = part.trimmed();
        // In "&R::title" the last "::" is at 2, so mid(4) gives "title".
        const int sep = part.lastIndexOf("::");
        names << (sep >= 0 ? part.mid(sep + 2) : part).trimmed();
    }
    return names;
}

} // namespace penmark
