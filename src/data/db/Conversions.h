#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QTimeZone>
#include <QString>
#include <QStringList>
#include <optional>

// The stored forms of the library's values: times in whole seconds, flags as
// 0/1, tag lists as compact JSON, ids as random version-4 UUIDs.
namespace penmark {

// Library times are held in the system's time zone object rather than
// Qt::LocalTime: converting a LocalTime value runs mktime, which re-reads the
// zone file on every call and dominates bulk reads and writes.
const QTimeZone& localZone();
// The current time in localZone().
QDateTime currentTime();
// A time given as milliseconds since the epoch, in localZone().
QDateTime timeFromMillis(qint64 millis);

// A time as stored: milliseconds since the epoch, then divided by 1000 with
// the remainder dropped (towards zero), so times before 1970 move to the later
// whole second.
qint64 timeToStoredSeconds(const QDateTime& t);
// The stored seconds back as a local time; nullopt when out of range.
std::optional<QDateTime> storedSecondsToTime(qint64 seconds);
// A time in JSON forms: whole milliseconds, the floor of the exact value.
qint64 timeToJsonMillis(const QDateTime& t);

// NULL for an absent or empty list, else the compact JSON array.
std::optional<QString> encodeTags(const std::optional<QStringList>& tags);
// No list for NULL, an empty text, invalid JSON or anything but an array of
// strings; never an error.
std::optional<QStringList> decodeTags(const std::optional<QString>& text);
// The same for the stored UTF-8 bytes.
std::optional<QStringList> decodeTags(QByteArrayView utf8);

// A fresh random version-4 UUID, 36 lower-case characters with hyphens.
QString newUuid();

// A text literal for a statement: single quotes, inner quotes doubled.
QString sqlStringLiteral(const QString& s);
// An identifier in double quotes, inner quotes doubled.
QString quoteIdentifier(const QString& name);

} // namespace penmark
