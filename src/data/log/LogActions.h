#pragma once

#include <QString>
#include <QStringList>
#include <functional>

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
