/*
 * Lists, reads, indents, searches, copies, exports and empties log files for the log viewer. The
 * actions take their input from a LogViewerState and answer through its callbacks. Saving and
 * copying both go through shownText, so they give the text in the form the screen has switched on.
 * prettyLogText splits a log into lines and hands each to prettyJson, which lets Qt's parser judge
 * the text and then indents the original characters. Saving, emptying and copying catch exceptions
 * themselves and write them to the log.
 */
#include "data/log/LogActions.h"

#include "data/db/Errors.h"
#include "data/log/Log.h"
#include "data/log/LogFormat.h"
#include "platform/Desktop.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace penmark {

namespace {

QString shownText(const LogViewerState& s) {
    // Works from the text already loaded, so lines added to the file since then are not part of a
    // saved or copied text.
    return s.prettyJson ? prettyLogText(s.loadedText) : s.loadedText;
}

void say(const LogViewerState& s, const QString& text) {
    // The callback may be unset, and calling an empty std::function throws.
    if (s.showShortMessage) s.showShortMessage(text);
}

// The selected name as a file directly in the logs folder; a name that
// would reach elsewhere ("../x", "/etc/x") is refused.
QString selectedFilePath(const LogViewerState& s) {
    const QString name = s.selectedFileName;
    // Both kinds of slash are refused on every platform. The exception is caught in clearLog,
    // which logs it and shows it.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\'))
        throw PenmarkError("not a log file name");
    return QDir(s.logsFolder).filePath(name);
}

} // namespace

QStringList listLogFiles(const QString& folder) {
    QStringList names;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks))
        if (logformat::isDayLogFileName(info.fileName())) names << info.fileName();
    // Year, month and day have fixed widths, so reverse text order is newest first:
    // log_2024-10-01.log comes before log_2024-09-30.log.
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

std::optional<QString> prettyJson(const QString& json) {
    // Checked by Qt's parser (wrapped, so a bare value counts too), then
    // re-indented from the text itself: QJsonObject sorts its keys and
    // rewrites numbers, and the log's order is the order worth reading.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + json.toUtf8() + ']', &error);
    // The size test refuses what only the wrapping made valid: "1,2" parses as an array of two,
    // and empty text as an array of none.
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1) return std::nullopt;

    QString out;
    out.reserve(json.size() * 2);
    int depth = 0;
    const auto newline = [&out, &depth] {
        out += '\n';
        out += QString(depth * 2, ' ');
    };
    // The text is known to be valid JSON from here on, so the scan can rely on closed strings and
    // balanced brackets.
    const qsizetype n = json.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = json.at(i);
        if (c == '"') {
            // Copies a string whole, so brackets, commas and spaces inside it are not treated as
            // structure. A backslash skips two characters, which keeps an escaped quote from
            // ending the string; i stops on the closing quote.
            const qsizetype from = i++;
            while (i < n && json.at(i) != '"') i += json.at(i) == '\\' ? 2 : 1;
            out += QStringView(json).mid(from, i - from + 1);
        } else if (c == '{' || c == '[') {
            qsizetype next = i + 1;
            while (next < n && json.at(next).isSpace()) ++next;
            // Looks past spaces for an immediate close, so "{ }" comes out as "{}" on one line.
            // Moving i to the closing bracket keeps it from lowering the depth.
            if (next < n && (json.at(next) == '}' || json.at(next) == ']')) {
                out += c;
                out += json.at(next);
                i = next;
                continue;
            }
            out += c;
            ++depth;
            newline();
        } else if (c == '}' || c == ']') {
            // Lowered before the line break, so the closing bracket lines up with the line that
            // opened it. In {"a":[1]} the 1 is indented by four spaces, "]" by two and "}" by
            // none.
            --depth;
            newline();
            out += c;
        } else if (c == ',') {
            out += c;
            newline();
        } else if (c == ':') {
            out += QStringLiteral(": ");
        } else if (!c.isSpace()) {
            // Spaces outside strings are dropped, so the original layout does not mix with the new
            // indentation.
            out += c;
        }
    }
    return out;
}

QString prettyLogText(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    QStringList entries;
    for (const QString& line : text.split(lineEnd)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            // A blank line stays as an empty entry, so "a", a blank line and "b" end up with four
            // line breaks between a and b.
            entries << QString();
            continue;
        }
        const std::optional<QString> pretty = prettyJson(trimmed);
        // A line that is not JSON is kept untrimmed, with its own leading spaces.
        entries << (pretty ? *pretty : line);
    }
    return entries.join("\n\n");
}

QList<TextRun> highlightMatches(const QString& text, const QString& search) {
    // An empty search is found at every position without moving on, so the loop below would never
    // end.
    if (search.isEmpty()) return {TextRun{0, text.size(), false}};
    QList<TextRun> runs;
    qsizetype pos = 0;
    while (true) {
        const qsizetype at = text.indexOf(search, pos, Qt::CaseInsensitive);
        if (at < 0) break;
        if (at > pos) runs.append({pos, at - pos, false});
        runs.append({at, search.size(), true});
        // Moves past the whole match: searching "aa" in "aaa" gives a match at 0 with length 2,
        // then a plain run at 2 with length 1. The runs join without gaps, so together they give
        // back the text.
        pos = at + search.size();
    }
    runs.append({pos, text.size() - pos, false});
    return runs;
}

QString readLogFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QFuture<QString> readLogFileAsync(const QString& path) {
    // The path is captured by value because the caller's string may be gone by the time the worker
    // runs.
    return QtConcurrent::run([path] { return readLogFile(path); });
}

QString safeLogFileName(const QString& name) {
    static const QRegularExpression unsafe(QStringLiteral("[^a-zA-Z0-9_.-]"));
    return QString(name).replace(unsafe, QStringLiteral("_"));
}

void saveLogCopy(LogViewerState state) {
    try {
        // With its slashes replaced the name stays in the logs folder: "../x" gives
        // ".._x.export.log". The suffix also keeps the copy from matching the day file pattern, so
        // it is neither listed nor cleaned away.
        const QString name = safeLogFileName(state.selectedFileName) + ".export.log";
        // QSaveFile writes to a temporary file and puts it in place on commit, so a failed save
        // leaves an earlier copy as it was. Write errors are reported by commit, which is why
        // success is announced only after it.
        QSaveFile file(QDir(state.logsFolder).filePath(name));
        if (!file.open(QIODevice::WriteOnly)) throw PenmarkError(file.errorString());
        file.write(shownText(state).toUtf8());
        if (!file.commit()) throw PenmarkError(file.errorString());
        say(state, "Log saved: " + name);
    } catch (const std::exception& e) {
        logError("log_save_copy_failed", {{"file", state.selectedFileName}, {"error", errorText(e)}});
    }
}

void clearLog(LogViewerState state) {
    try {
        // A missing callback counts as a "no", so nothing is emptied without a confirmed question.
        if (!state.confirmClear || !state.confirmClear()) return;
        const QString path = selectedFilePath(state);
        QString failure;
        if (!QFileInfo(path).isFile()) {
            failure = QStringLiteral("the file no longer exists");
        } else {
            // Emptied in place, not replaced: the logger keeps today's file
            // open and must go on appending to the same file.
            QFile file(path);
            if (!file.resize(0)) failure = file.errorString();
        }
        // Runs after a failure as well, so the viewer is brought up to date in either case.
        if (state.reload) state.reload();
        if (!failure.isEmpty()) {
            logError("log_clear_failed", {{"file", state.selectedFileName}, {"error", failure}});
            say(state, "Could not clear log: " + failure);
            return;
        }
        say(state, QStringLiteral("Log cleared"));
    } catch (const std::exception& e) {
        logError("log_clear_failed", {{"file", state.selectedFileName}, {"error", errorText(e)}});
        say(state, "Could not clear log: " + errorText(e));
    }
}

void copyLogToClipboard(LogViewerState state) {
    try {
        // qGuiApp is null in a process without a GUI application, so it is tested before the
        // clipboard is asked for.
        if (!qGuiApp || !QGuiApplication::clipboard()) throw PenmarkError("no clipboard");
        QGuiApplication::clipboard()->setText(shownText(state));
        say(state, QStringLiteral("Log copied to clipboard"));
    } catch (const std::exception& e) {
        logError("log_copy_to_clipboard_failed", {{"error", errorText(e)}});
    }
}

void openLogsFolder(const LogViewerState& state) {
    platform::openWithSystem(state.logsFolder);
}

} // namespace penmark
