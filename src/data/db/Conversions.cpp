/*
 * Converts between in-memory values and the forms kept in the database, and builds quoted text for
 * SQL statements. Times pass through one cached zone object, so those built from milliseconds or
 * stored seconds share the same zone. Tag lists are written as compact JSON and read back in
 * stages: a byte scanner for plain ASCII, a character scanner for other text, then the full JSON
 * parser for whatever both refuse. Unusable stored values come back as nullopt rather than as an
 * exception.
 */
#include "data/db/Conversions.h"

#include "data/db/Errors.h"
#include "data/db/SqlValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace penmark {

QString errorText(const std::exception& e) {
    if (auto* p = dynamic_cast<const PenmarkError*>(&e)) return p->message();
    return QString::fromUtf8(e.what());
}

// The visitor needs one overload for each alternative of SqlValue. Text is returned without
// quotes, so the string "NULL" and a null value look alike here. Doubles use QString::number's
// default six significant digits: 1234567.0 becomes 1.23457e+06.
QString sqlValueToText(const SqlValue& v) {
    struct Visitor {
        QString operator()(std::monostate) const { return QStringLiteral("NULL"); }
        QString operator()(qint64 i) const { return QString::number(i); }
        QString operator()(double d) const { return QString::number(d); }
        QString operator()(const QString& s) const { return s; }
        QString operator()(const QByteArray& b) const { return QStringLiteral("<blob %1 bytes>").arg(b.size()); }
    };
    return std::visit(Visitor{}, v);
}

const QTimeZone& localZone() {
    // Initialised on the first call and kept until the process ends, so a later change of the
    // system zone is not picked up.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

QDateTime currentTime() { return QDateTime::currentDateTimeUtc().toTimeZone(localZone()); }

QDateTime timeFromMillis(qint64 millis) { return QDateTime::fromMSecsSinceEpoch(millis, localZone()); }

qint64 timeToStoredSeconds(const QDateTime& t) {
    // QDateTime carries milliseconds, so the first step (microseconds / 1000,
    // floor) is already done; C++ division truncates towards zero.
    return t.toMSecsSinceEpoch() / 1000;
}

std::optional<QDateTime> storedSecondsToTime(qint64 seconds) {
    constexpr qint64 limitMs = 8'640'000'000'000'000LL;
    // The range is checked in seconds, before the multiplication below, so that seconds * 1000
    // cannot overflow.
    if (seconds > limitMs / 1000 || seconds < -limitMs / 1000) return std::nullopt;
    return timeFromMillis(seconds * 1000);
}

qint64 timeToJsonMillis(const QDateTime& t) {
    return t.toMSecsSinceEpoch();
}

std::optional<QString> encodeTags(const std::optional<QStringList>& tags) {
    // An empty list is stored like an absent one, so it reads back as nullopt, while a stored []
    // decodes to a present but empty list.
    if (!tags || tags->isEmpty()) return std::nullopt;
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(*tags)).toJson(QJsonDocument::Compact));
}

namespace {
// The compact form encodeTags writes, ["a","b"], read without building a
// JSON document: loading a library reads one list per book. Gives false for
// anything else (spaces, escapes, control or surrogate characters, other
// values), which the JSON parser then reads.
bool readCompactTags(QStringView t, QStringList& out) {
    if (t.size() < 2 || t.front() != u'[' || t.back() != u']') return false;
    qsizetype i = 1;
    // Index of the closing bracket. For ["a","b"] end is 8: the tags are cut at 2 and 6, and i
    // reaches 8 after the second closing quote. A trailing comma leaves i on the bracket, which is
    // not a quote, so the text is refused.
    const qsizetype end = t.size() - 1;
    if (i == end) return true;
    while (true) {
        if (t[i] != u'"') return false;
        const qsizetype start = ++i;
        while (i < end && t[i] != u'"') {
            const QChar c = t[i];
            if (c == u'\\' || c.unicode() < 0x20 || c.isSurrogate()) return false;
            ++i;
        }
        if (i == end) return false;
        // Tags found before a later refusal stay in out, so the caller must discard the list when
        // the result is false.
        out.append(t.sliced(start, i - start).toString());
        ++i;
        if (i == end) return true;
        if (t[i] != u',') return false;
        ++i;
    }
}

// readCompactTags over plain ASCII bytes, each tag made once from its own
// bytes rather than from a decoded copy of the whole text.
bool readCompactAsciiTags(QByteArrayView t, QStringList& out) {
    // With every byte below 0x80, one byte is one character, which makes the fromLatin1 call below
    // exact.
    for (char c : t)
        if (uchar(c) >= 0x80) return false;
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    qsizetype i = 1;
    const qsizetype end = t.size() - 1;
    if (i == end) return true;
    while (true) {
        if (t[i] != '"') return false;
        const qsizetype start = ++i;
        while (i < end && t[i] != '"') {
            const char c = t[i];
            if (c == '\\' || uchar(c) < 0x20) return false;
            ++i;
        }
        if (i == end) return false;
        out.append(QString::fromLatin1(t.sliced(start, i - start)));
        ++i;
        if (i == end) return true;
        if (t[i] != ',') return false;
        ++i;
    }
}
} // namespace

std::optional<QStringList> decodeTags(QByteArrayView utf8) {
    if (utf8.isEmpty()) return std::nullopt;
    QStringList compact;
    if (readCompactAsciiTags(utf8, compact)) return compact;
    // The explicit optional selects the text overload, where a compact list with accented letters
    // can still avoid the JSON parser.
    return decodeTags(std::optional<QString>(QString::fromUtf8(utf8)));
}

std::optional<QStringList> decodeTags(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    QStringList compact;
    if (readCompactTags(*text, compact)) return compact;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    QStringList out;
    const QJsonArray arr = doc.array();
    out.reserve(arr.size());
    for (const auto& v : arr) {
        // One element of another type rejects the whole list: ["a",1] gives nullopt, not a list
        // holding a.
        if (!v.isString()) return std::nullopt;
        out.append(v.toString());
    }
    return out;
}

QString newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString sqlStringLiteral(const QString& s) {
    QString out = s;
    // Doubling keeps an inner quote from ending the literal: O'Brien becomes 'O''Brien'.
    out.replace('\'', QStringLiteral("''"));
    return '\'' + out + '\'';
}

QString quoteIdentifier(const QString& name) {
    QString out = name;
    out.replace('"', QStringLiteral("\"\""));
    return '"' + out + '"';
}

} // namespace penmark
