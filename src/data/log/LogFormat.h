#pragma once

#include "data/log/Log.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The text forms of the log: file names, the run header and one line. Pure
// functions, so the exact output can be checked without a file.
namespace penmark::logformat {

// "log_2026-12-26.log" for the given local date.
QString logFileNameFor(const QDate& date);
QString logFileNameForToday();
// A day file's exact name; saved copies ("….log.export.log") are not.
bool isDayLogFileName(const QString& fileName);

// Local time without zone: 2026-12-26T09:05:07.123 (the clock has no
// microseconds to add).
QString isoLocalTime(const QDateTime& t);
// The five lines that open a run, ending in a line feed.
QString sessionHeader(const QDateTime& start);

// Masks the user's name, the home folder, "Users/<name>" path parts and
// document file names.
QString redactText(const QString& text);
// null -> "null", maps and lists as JSON indented by eight spaces, anything
// else its usual text.
QString renderLogValue(const QVariant& value);
// contentId -> content_id (every capital becomes "_" + lower case, then one
// leading "_" goes).
QString logKeyName(const QString& key);
// Wraps a text holding a space in single quotes unless it is quoted already.
QString quoteLogValue(const QString& text);

// One line (without its line feed), or an empty text when the entry has
// nothing to say.
QString formatLogLine(const QString& level, const QString& event, const LogFields& data,
                      const std::optional<LogSource>& location, const QDateTime& now);

} // namespace penmark::logformat
