#pragma once

// The generic half of every record: each record names its fields once (a
// tuple of member pointers and their names in RecordMeta<R>), and equality's
// hash, JSON forms, debug texts, row reading and column writing are derived
// from that one list.

#include "data/db/Conversions.h"
#include "data/db/Errors.h"
#include "data/db/SqlValue.h"
#include "data/db/TableDef.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace penmark {

template <class R> struct RecordMeta;

// An enumeration takes part in records through EnumMeta (Enums.h).
template <class E> struct EnumMeta;
template <class E, class = void> struct IsMetaEnum : std::false_type {};
template <class E>
struct IsMetaEnum<E, std::void_t<decltype(EnumMeta<E>::names)>> : std::true_type {};
template <class R, class = void> struct IsRecord : std::false_type {};
template <class R> struct IsRecord<R, std::void_t<decltype(RecordMeta<R>::fields)>> : std::true_type {};

// ---------------------------------------------------------------- companions

// A companion slot: absent (the column is not written) or a value.
template <class T> class Value {
public:
    Value() = default;
    Value(T v) : m_v(std::move(v)) {}                       // NOLINT: implicit by design
    template <class U, class = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                                !std::is_same_v<std::decay_t<U>, Value>>>
    Value(U&& v) : m_v(T(std::forward<U>(v))) {}             // NOLINT
    static Value absent() { return Value(); }
    bool present() const { return m_v.has_value(); }
    const T& value() const { return *m_v; }
    bool operator==(const Value&) const = default;

private:
    std::optional<T> m_v;
};

template <class T> struct IsValue : std::false_type {};
template <class T> struct IsValue<Value<T>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// Every overload is declared before any is defined, so that the container
// templates find each other whatever the nesting (QList<optional<...>>).
QString debugValue(const QString& v);
QString debugValue(const QStringList& v);
template <class T> QString debugValue(const T& v);
template <class T> QString debugValue(const std::optional<T>& v);
template <class T> QString debugValue(const Value<T>& v);
template <class T> QString debugValue(const QList<T>& v);
template <class T> QString debugValue(const QSet<T>& v);
template <class K, class V> QString debugValue(const QHash<K, V>& v);
template <class K, class V> QString debugValue(const QMap<K, V>& v);
template <class T> size_t deepHash(const T& v, size_t seed);
template <class T> size_t deepHash(const std::optional<T>& v, size_t seed);
template <class T> size_t deepHash(const Value<T>& v, size_t seed);
template <class T> size_t deepHash(const QList<T>& v, size_t seed);
template <class T> size_t deepHash(const QSet<T>& v, size_t seed);
template <class K, class V> size_t deepHash(const QHash<K, V>& v, size_t seed);
template <class K, class V> size_t deepHash(const QMap<K, V>& v, size_t seed);
template <class T> void appendJson(QByteArray& out, const T& v);
template <class T> void appendJson(QByteArray& out, const std::optional<T>& v);
template <class T> void appendJson(QByteArray& out, const QList<T>& v);
template <class T> void appendJson(QByteArray& out, const QSet<T>& v);
template <class T> void fromJsonValue(const QJsonValue& j, T& out);
template <class T> void fromJsonValue(const QJsonValue& j, std::optional<T>& out);
template <class T> void fromJsonValue(const QJsonValue& j, QSet<T>& out);
template <class T> void fromJsonValue(const QJsonValue& j, QList<T>& out);

// --------------------------------------------------------------- debug texts

QString debugValue(const QString& v);
QString debugValue(qint64 v);
QString debugValue(int v);
QString debugValue(double v);
QString debugValue(bool v);
QString debugValue(const QDateTime& v);
QString debugValue(const QStringList& v);

template <class T> QString debugValue(const T& v);

template <class T> QString debugValue(const std::optional<T>& v) {
    return v ? debugValue(*v) : QStringLiteral("null");
}
template <class T> QString debugValue(const Value<T>& v) {
    return v.present() ? "Value(" + debugValue(v.value()) + ")" : QStringLiteral("Value.absent()");
}
template <class T> QString debugValue(const QList<T>& v) {
    QStringList parts;
    for (const auto& e : v) parts << debugValue(e);
    return '[' + parts.join(", ") + ']';
}
template <class T> QString debugValue(const QSet<T>& v) {
    QStringList parts;
    for (const auto& e : v) parts << debugValue(e);
    parts.sort();
    return '{' + parts.join(", ") + '}';
}
template <class K, class V> QString debugValue(const QHash<K, V>& v) {
    QStringList parts;
    for (auto it = v.begin(); it != v.end(); ++it) parts << debugValue(it.key()) + ": " + debugValue(it.value());
    parts.sort();
    return '{' + parts.join(", ") + '}';
}
template <class K, class V> QString debugValue(const QMap<K, V>& v) {
    QStringList parts;
    for (auto it = v.begin(); it != v.end(); ++it) parts << debugValue(it.key()) + ": " + debugValue(it.value());
    return '{' + parts.join(", ") + '}';
}

// ---------------------------------------------------------------- deep hash

inline size_t deepHash(const QString& v, size_t seed) { return qHash(v, seed); }
inline size_t deepHash(qint64 v, size_t seed) { return qHash(v, seed); }
inline size_t deepHash(int v, size_t seed) { return qHash(v, seed); }
inline size_t deepHash(double v, size_t seed) { return qHash(v, seed); }
inline size_t deepHash(bool v, size_t seed) { return qHash(v, seed); }
inline size_t deepHash(const QDateTime& v, size_t seed) { return qHash(v.toMSecsSinceEpoch(), seed); }

template <class T> size_t deepHash(const T& v, size_t seed);

template <class T> size_t deepHash(const std::optional<T>& v, size_t seed) {
    return v ? deepHash(*v, seed ^ 0x9e3779b9u) : qHash(0, seed);
}
template <class T> size_t deepHash(const Value<T>& v, size_t seed) {
    return v.present() ? deepHash(v.value(), seed ^ 0x51ed27u) : qHash(1, seed);
}
template <class T> size_t deepHash(const QList<T>& v, size_t seed) {
    size_t h = qHash(v.size(), seed);
    for (const auto& e : v) h = deepHash(e, h * 31u + 7u);
    return h;
}
// Sets and hash maps hash independently of their order, as they compare.
template <class T> size_t deepHash(const QSet<T>& v, size_t seed) {
    size_t h = 0;
    for (const auto& e : v) h += deepHash(e, 0);
    return qHash(h, seed);
}
template <class K, class V> size_t deepHash(const QHash<K, V>& v, size_t seed) {
    size_t h = 0;
    for (auto it = v.begin(); it != v.end(); ++it) h += deepHash(it.value(), deepHash(it.key(), 0));
    return qHash(h, seed);
}
template <class K, class V> size_t deepHash(const QMap<K, V>& v, size_t seed) {
    size_t h = qHash(v.size(), seed);
    for (auto it = v.begin(); it != v.end(); ++it) h = deepHash(it.value(), deepHash(it.key(), h));
    return h;
}

// ---------------------------------------------------------------- JSON forms

// A record's JSON form (recordToJson) keeps its keys in field order, nested
// records too; a QJsonObject sorts its keys, so the form is written as text.
// Texts, numbers and truth values stand as they are, a time as whole
// milliseconds since the epoch, lists as arrays, a set as an array in the
// order of its elements' JSON texts, an absent optional as null and an
// enumeration member by its name.
QJsonValue toJsonValue(const QString& v);
QJsonValue toJsonValue(qint64 v);
QJsonValue toJsonValue(int v);
QJsonValue toJsonValue(double v);
QJsonValue toJsonValue(bool v);
QJsonValue toJsonValue(const QDateTime& v);
// One value as compact JSON text.
void appendJsonValue(QByteArray& out, const QJsonValue& v);

template <class T> void appendJson(QByteArray& out, const std::optional<T>& v) {
    if (v) appendJson(out, *v);
    else out += "null";
}
template <class T> void appendJson(QByteArray& out, const QList<T>& v) {
    out += '[';
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (i > 0) out += ',';
        appendJson(out, v[i]);
    }
    out += ']';
}
template <class T> void appendJson(QByteArray& out, const QSet<T>& v) {
    QList<QByteArray> parts;
    for (const auto& e : v) {
        QByteArray part;
        appendJson(part, e);
        parts << part;
    }
    std::sort(parts.begin(), parts.end());
    out += '[' + parts.join(',') + ']';
}

void fromJsonValue(const QJsonValue& j, QString& out);
void fromJsonValue(const QJsonValue& j, qint64& out);
void fromJsonValue(const QJsonValue& j, int& out);
void fromJsonValue(const QJsonValue& j, double& out);
void fromJsonValue(const QJsonValue& j, bool& out);
void fromJsonValue(const QJsonValue& j, QDateTime& out);
void fromJsonValue(const QJsonValue& j, QStringList& out);
template <class T> void fromJsonValue(const QJsonValue& j, std::optional<T>& out);
template <class T> void fromJsonValue(const QJsonValue& j, QSet<T>& out);
template <class T> void fromJsonValue(const QJsonValue& j, T& out);
template <class T> void fromJsonValue(const QJsonValue& j, std::optional<T>& out) {
    if (j.isNull() || j.isUndefined()) {
        out.reset();
        return;
    }
    T v{};
    fromJsonValue(j, v);
    out = std::move(v);
}
template <class T> void fromJsonValue(const QJsonValue& j, QSet<T>& out) {
    out.clear();
    for (const auto& e : j.toArray()) {
        T v{};
        fromJsonValue(e, v);
        out.insert(v);
    }
}

// ---------------------------------------------------- column (SQL) conversions

SqlValue toSqlValue(const QString& v);
SqlValue toSqlValue(qint64 v);
SqlValue toSqlValue(bool v);
SqlValue toSqlValue(const QDateTime& v);
SqlValue toSqlValue(const std::optional<QStringList>& v);
template <class T> SqlValue toSqlValue(const std::optional<T>& v) {
    return v ? toSqlValue(*v) : SqlValue();
}

// Each throws RowReadError with a short reason when the value does not fit.
void fromSqlValue(const SqlValue& s, QString& out);
void fromSqlValue(const SqlValue& s, qint64& out);
void fromSqlValue(const SqlValue& s, bool& out);
void fromSqlValue(const SqlValue& s, QDateTime& out);
void fromSqlValue(const SqlValue& s, std::optional<QStringList>& out);
template <class T> void fromSqlValue(const SqlValue& s, std::optional<T>& out) {
    if (isNull(s)) {
        out.reset();
        return;
    }
    T v{};
    fromSqlValue(s, v);
    out = std::move(v);
}

// Enumerations: by member name (EnumMeta<E>::names in declaration order).
template <class E> QString enumName(E e) {
    return QString::fromLatin1(EnumMeta<E>::names[static_cast<size_t>(e)]);
}
// The member with exactly this name, else the fallback.
template <class E> E enumFromName(const QString& name, E fallback) {
    const auto& names = EnumMeta<E>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (name == QLatin1String(names[i])) return static_cast<E>(i);
    return fallback;
}

template <class R> QString recordDebugText(const R& r);
template <class R> size_t recordHash(const R& r, size_t seed);
template <class R> QByteArray recordToJson(const R& r);
template <class R> R recordFromJson(const QJsonObject& o);

template <class T> QString debugValue(const T& v) {
    if constexpr (IsMetaEnum<T>::value) return QString::fromLatin1(EnumMeta<T>::typeName) + '.' + enumName(v);
    else return recordDebugText(v);
}
template <class T> size_t deepHash(const T& v, size_t seed) {
    if constexpr (IsMetaEnum<T>::value) return qHash(static_cast<int>(v), seed);
    else return recordHash(v, seed);
}
template <class T> void fromJsonValue(const QJsonValue& j, T& out) {
    if constexpr (IsMetaEnum<T>::value) out = enumFromName<T>(j.toString(), EnumMeta<T>::fallback);
    else out = recordFromJson<T>(j.toObject());
}
template <class T> void fromJsonValue(const QJsonValue& j, QList<T>& out) {
    out.clear();
    for (const auto& e : j.toArray()) {
        T v{};
        fromJsonValue(e, v);
        out.append(std::move(v));
    }
}

// --------------------------------------------------------- generic records

template <class F, class Tuple, size_t... I>
void forEachIndexed(Tuple&& t, F&& f, std::index_sequence<I...>) {
    (f(std::integral_constant<size_t, I>{}, std::get<I>(t)), ...);
}
template <class Tuple, class F> void forEachIndexed(Tuple&& t, F&& f) {
    constexpr size_t n = std::tuple_size_v<std::decay_t<Tuple>>;
    forEachIndexed(std::forward<Tuple>(t), std::forward<F>(f), std::make_index_sequence<n>{});
}

// RecordMeta<R> provides: name (text), fields (tuple of member pointers) and
// fieldNames() (their names in order). These derive the rest.
template <class R> QString recordDebugText(const R& r) {
    const QStringList names = RecordMeta<R>::fieldNames();
    QStringList parts;
    forEachIndexed(RecordMeta<R>::fields, [&](auto i, auto member) {
        parts << names[static_cast<int>(i())] + ": " + debugValue(r.*member);
    });
    return QString(RecordMeta<R>::name) + '(' + parts.join(", ") + ')';
}

template <class R> size_t recordHash(const R& r, size_t seed) {
    size_t h = qHash(QString(RecordMeta<R>::name), seed);
    forEachIndexed(RecordMeta<R>::fields, [&](auto, auto member) { h = deepHash(r.*member, h); });
    return h;
}

// Compact JSON text, keys in field order.
template <class R> QByteArray recordToJson(const R& r) {
    QByteArray out;
    appendJson(out, r);
    return out;
}

template <class T> void appendJson(QByteArray& out, const T& v) {
    if constexpr (IsMetaEnum<T>::value) {
        appendJsonValue(out, enumName(v));
    } else if constexpr (IsRecord<T>::value) {
        const QStringList names = RecordMeta<T>::fieldNames();
        out += '{';
        forEachIndexed(RecordMeta<T>::fields, [&](auto i, auto member) {
            if (i() > 0) out += ',';
            appendJsonValue(out, names[static_cast<int>(i())]);
            out += ':';
            appendJson(out, v.*member);
        });
        out += '}';
    } else {
        appendJsonValue(out, toJsonValue(v));
    }
}

template <class R> R recordFromJson(const QJsonObject& o) {
    const QStringList names = RecordMeta<R>::fieldNames();
    R r{};
    forEachIndexed(RecordMeta<R>::fields, [&](auto i, auto member) {
        fromJsonValue(o.value(names[static_cast<int>(i())]), r.*member);
    });
    return r;
}

// A JSON form read back; an object is expected, anything else gives the
// record's defaults.
template <class R> R recordFromJson(const QByteArray& json) {
    return recordFromJson<R>(QJsonDocument::fromJson(json).object());
}

// Row records of declared tables: RecordMeta<R>::table() is the TableDef, and
// fields stand in column order.
template <class R> QStringList tableFieldNames() {
    QStringList names;
    for (const auto& c : RecordMeta<R>::table().columns) names << c.field;
    return names;
}

// Reads one record from a value source: get(i) gives the value of column i
// and whether the column was present in the result at all.
template <class R, class Get> R readRecordFrom(Get&& get) {
    const TableDef& t = RecordMeta<R>::table();
    R r{};
    forEachIndexed(RecordMeta<R>::fields, [&](auto i, auto member) {
        const ColumnDef& c = t.columns[static_cast<int>(i())];
        const std::optional<SqlValue> v = get(static_cast<int>(i()));
        using T = std::decay_t<decltype(r.*member)>;
        if (!v || (isNull(*v) && !IsOptional<T>::value))
            throw RowReadError(QStringLiteral("%1.%2 is %3 but the column is not nullable")
                                   .arg(t.name, c.name, v ? QStringLiteral("NULL") : QStringLiteral("missing")));
        try {
            fromSqlValue(*v, r.*member);
        } catch (const RowReadError& e) {
            throw RowReadError(QStringLiteral("%1.%2: %3").arg(t.name, c.name, e.message()));
        }
    });
    return r;
}

// readRow of a result row given as label -> value; with a prefix every column
// is looked up as prefix + "." + name and a bare label is ignored.
template <class R> R readRow(const QHash<QString, SqlValue>& row, const QString& prefix = {}) {
    const TableDef& t = RecordMeta<R>::table();
    return readRecordFrom<R>([&](int i) -> std::optional<SqlValue> {
        const QString label = prefix.isEmpty() ? t.columns[i].name : prefix + '.' + t.columns[i].name;
        auto it = row.find(label);
        if (it == row.end()) return std::nullopt;
        return *it;
    });
}

// A row record as the slots of an insert: every column present.
template <class R> ColumnSlots recordToSlots(const R& r) {
    ColumnSlots s;
    s.cells.reserve(std::tuple_size_v<decltype(RecordMeta<R>::fields)>);
    forEachIndexed(RecordMeta<R>::fields, [&](auto, auto member) { s.cells.append(toSqlValue(r.*member)); });
    return s;
}

// A companion as slots: only its present fields; the last field is rowid.
template <class C> ColumnSlots companionToSlots(const C& c) {
    ColumnSlots s;
    constexpr size_t n = std::tuple_size_v<decltype(RecordMeta<C>::fields)>;
    forEachIndexed(RecordMeta<C>::fields, [&](auto i, auto member) {
        const auto& slot = c.*member;
        if constexpr (i() + 1 == n) {
            if (slot.present()) s.rowid = slot.value();
        } else {
            s.cells.append(slot.present() ? std::optional<SqlValue>(toSqlValue(slot.value())) : std::nullopt);
        }
    });
    return s;
}

// The column map of a companion or row record: column name -> value.
QList<std::pair<QString, SqlValue>> slotsToColumnMap(const TableDef& t, const ColumnSlots& s);

// "&R::id, &R::title" -> ["id", "title"]: the field names of a record are
// the member names its meta lists, so they are written only once.
QStringList fieldNamesFromText(const char* memberList);

} // namespace penmark

// Declares a record's fields (member pointers, in order); use inside
// namespace penmark. The JSON keys and debug labels are the member names.
#define PENMARK_RECORD_MEMBERS(R, ...)                                                            \
    static constexpr const char* name = #R;                                                       \
    static constexpr auto fields = std::make_tuple(__VA_ARGS__);                                  \
    static const QStringList& fieldNames() {                                                      \
        static const QStringList n = fieldNamesFromText(#__VA_ARGS__);                            \
        return n;                                                                                 \
    }

#define PENMARK_RECORD(R, ...)                                                                    \
    template <> struct RecordMeta<R> {                                                            \
        PENMARK_RECORD_MEMBERS(R, __VA_ARGS__)                                                    \
    };

// A row record (or companion) of a declared table: fields in column order,
// followed for a companion by rowid.
#define PENMARK_TABLE_RECORD(R, tableFn, ...)                                                     \
    template <> struct RecordMeta<R> {                                                            \
        PENMARK_RECORD_MEMBERS(R, __VA_ARGS__)                                                    \
        static const TableDef& table() { return tableFn(); }                                     \
    };

// Records declare value equality with a defaulted operator==; this gives the
// hash that agrees with it, for QHash/QSet keys.
#define PENMARK_RECORD_HASH(R)                                                                    \
    inline size_t qHash(const R& r, size_t seed = 0) { return ::penmark::recordHash(r, seed); }
