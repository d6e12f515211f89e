#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The file actions behind the log viewer. Each catches and logs its own
// failure; none throws to the screen.
namespace penmark {

// What the actions use of the log viewer. They work on a copy taken when
// they start, so a reload meanwhile does not change what they write.
struct LogViewerState {
    QString logsFolder;
    QString selectedFileName;
    QString loadedText;
    bool prettyJson = false;
    // The screen's message bar: hides the message showing and shows this
    // one for 4 seconds.
    std::function<void(const QString&)> showShortMessage;
    // Reads the selected file again.
    std::function<void()> reload;
    // Asks "Clear log" (see confirmClearLog in the notices); true to clear.
    std::function<bool()> confirmClear;
};

inline constexpr auto kClearLogTitle = "Clear log";
inline constexpr auto kClearLogText = "This will erase the contents of the selected log file. Are you sure?";
inline constexpr auto kClearLogConfirm = "Clear";

// The day files of a folder, newest first; saved copies are not day files.
QStringList listLogFiles(const QString& folder);

// Each line that is JSON shown indented by two spaces; lines apart by an
// empty line.
QString prettyLogText(const QString& text);
// One JSON text (an object, array or bare value) indented by two spaces a
// level, its members in the order written and its numbers and strings as
// written; nothing when it is not JSON. Empty objects and arrays stay "{}"
// and "[]".
std::optional<QString> prettyJson(const QString& json);

// A piece of the shown text: plain, or a match of the search.
struct TextRun {
    qsizetype start = 0;
    qsizetype length = 0;
    bool highlighted = false;
    bool operator==(const TextRun&) const = default;
};
// The shown text cut into runs around each match of the search, letter case
// ignored, matches not overlapping, searched left to right. An empty search
// gives one plain run of the whole text; otherwise the runs end with the
// plain rest of the text after the last match, which may be empty.
QList<TextRun> highlightMatches(const QString& text, const QString& search);

// A log file's text as UTF-8, read on a worker thread so a large log keeps
// the window painting; empty when the file is missing or unreadable.
QFuture<QString> readLogFileAsync(const QString& path);
QString readLogFile(const QString& path);
// Every character outside A-Z, a-z, 0-9, "_", "." and "-" becomes "_".
QString safeLogFileName(const QString& name);

// Writes the shown text (pretty when switched on) to <safe name>.export.log
// in the logs folder.
void saveLogCopy(LogViewerState state);
// Empties the selected file (it stays) after the question; a file that is
// gone is reported, not announced as cleared.
void clearLog(LogViewerState state);
void copyLogToClipboard(LogViewerState state);
void openLogsFolder(const LogViewerState& state);

} // namespace penmark
