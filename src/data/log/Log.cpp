/*
 * Filters log calls by level, formats those that pass and appends them to the day's file; it also
 * holds the ordered field list that entries carry. The four level functions go through logAt to
 * writeLogLine, which takes the shared mutex, opens the file if needed and flushes after the line.
 * A single LoggerState owns the mutex, the open file and the set-up flags. initLocked fills it and
 * closeLogger resets it, after which the next line or initLogger call sets it up again. The
 * console functions do not touch that state.
 */
#include "data/log/Log.h"

#include "data/folders/DataFolders.h"
#include "data/log/LogFormat.h"
#include "data/records/Enums.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRecursiveMutex>
#include <memory>

#ifndef PENMARK_LOG_LEVEL
#define PENMARK_LOG_LEVEL "auto"
#endif

namespace penmark {

// ------------------------------------------------------------------ fields

LogFields::LogFields(std::initializer_list<Entry> entries) {
    // Goes through insert, so a repeated key keeps its first place and its last value: a=1, b=2,
    // a=3 gives a=3, b=2.
    for (const auto& [k, v] : entries) insert(k, v);
}

LogFields::LogFields(const QVariantMap& map) {
    // Map keys are unique, so the search in insert is not needed. The fields come out in the map's
    // sorted order.
    for (auto it = map.begin(); it != map.end(); ++it) m_entries.append({it.key(), it.value()});
}

void LogFields::insert(const QString& key, const QVariant& value) {
    for (auto& e : m_entries) {
        if (e.first == key) {
            e.second = value;
            return;
        }
    }
    m_entries.append({key, value});
}

void LogFields::remove(const QString& key) {
    m_entries.removeIf([&](const Entry& e) { return e.first == key; });
}

bool LogFields::contains(const QString& key) const {
    for (const auto& e : m_entries)
        if (e.first == key) return true;
    return false;
}

QVariant LogFields::value(const QString& key) const {
    for (const auto& e : m_entries)
        if (e.first == key) return e.second;
    // An invalid QVariant also stands for a missing key; use contains to tell that from a stored
    // invalid value.
    return {};
}

// ------------------------------------------------------------------ logger

namespace {

struct LoggerState {
    // Recursive: a log call made while the logger sets itself up (by the
    // folder code it uses) must not deadlock; it finds initialising set and
    // leaves the file alone.
    QRecursiveMutex mutex;
    bool ready = false;
    bool initialising = false;
    std::unique_ptr<QFile> file;
};

LoggerState& state() {
    // Built on first use, which C++ guarantees happens once even when several threads arrive
    // together.
    static LoggerState s;
    return s;
}

const char* levelText(LogLevel level) {
    switch (level) {
    case LogLevel::error: return "ERROR";
    case LogLevel::warn: return "WARN";
    case LogLevel::info: return "INFO";
    case LogLevel::debug: return "DEBUG";
    }
    return "INFO";
}

// The caller must hold s.mutex. A failure leaves ready false, so the next call starts the set-up
// over.
bool initLocked(LoggerState& s) {
    if (s.ready) return true;
    // Only the thread that is running the set-up can get here with the flag set, since other
    // threads are still waiting for the mutex.
    if (s.initialising) return false;
    s.initialising = true;
    bool ok = false;
    try {
        const QString logs = logsFolder();
        if (QDir().mkpath(logs)) {
            cleanOldLogs(logs);
            // The name is chosen when the file is opened, so a run that passes midnight goes on in
            // the same file until closeLogger.
            auto file = std::make_unique<QFile>(logs + '/' + logformat::logFileNameForToday());
            // Append: a second run on the same day continues the file.
            if (file->open(QIODevice::WriteOnly | QIODevice::Append)) {
                const QByteArray header =
                    logformat::sessionHeader(QDateTime::currentDateTime()).toUtf8();
                // write may only fill QFile's buffer, so the flush is needed to learn whether the
                // header could really be written before the file is accepted.
                if (file->write(header) == header.size() && file->flush()) {
                    s.file = std::move(file);
                    writeLocationsFile(logs);
                    // Set after the last step that can throw: if writeLocationsFile fails, the
                    // logger stays not ready and the next attempt replaces the file.
                    s.ready = true;
                    ok = true;
                }
            }
        }
    } catch (...) {
        ok = false;
    }
    // Reached after a failure too, since the exception was swallowed above. If the flag stayed
    // set, every later attempt would return false at once.
    s.initialising = false;
    return ok;
}

void writeLogLine(LogLevel level, const QString& event, const LogFields& data,
                  const std::optional<LogSource>& location) {
    try {
        LoggerState& s = state();
        QMutexLocker lock(&s.mutex);
        // The result is not needed: when the set-up fails the line is still formatted, and errors
        // and warnings still reach the console.
        initLocked(s);
        const QString line = logformat::formatLogLine(QString::fromLatin1(levelText(level)), event,
                                                      data, location, QDateTime::currentDateTime());
        if (line.isEmpty()) return;
        if (level == LogLevel::error || level == LogLevel::warn) logDebug(line);
        if (s.ready && s.file) {
            s.file->write(line.toUtf8() + '\n');
            // Flushed line by line, so a crash of the program does not lose lines already logged
            // and the viewer can read them at once.
            s.file->flush();
        }
    } catch (...) {
        // A line that cannot be formatted or written is dropped.
    }
}

void logAt(LogLevel level, const QString& event, const LogFields& data,
           const std::optional<LogSource>& source) {
    // The gate comes before any formatting, so disabled levels cost nothing.
    if (!isLogLevelEnabled(level)) return;
    writeLogLine(level, event, data, source);
}

} // namespace

LogLevel configuredLogLevel() {
    static const LogLevel level = logLevelFromText(QStringLiteral(PENMARK_LOG_LEVEL));
    return level;
}

bool isLogLevelEnabled(LogLevel level) { return levelPasses(level, configuredLogLevel()); }

void logError(const QString& e, const LogFields& d, const std::optional<LogSource>& s) {
    logAt(LogLevel::error, e, d, s);
}
void logWarn(const QString& e, const LogFields& d, const std::optional<LogSource>& s) {
    logAt(LogLevel::warn, e, d, s);
}
void logInfo(const QString& e, const LogFields& d, const std::optional<LogSource>& s) {
    logAt(LogLevel::info, e, d, s);
}
void logDebugEvent(const QString& e, const LogFields& d, const std::optional<LogSource>& s) {
    logAt(LogLevel::debug, e, d, s);
}

bool initLogger() {
    LoggerState& s = state();
    QMutexLocker lock(&s.mutex);
    return initLocked(s);
}

bool ensureLoggerReady() { return initLogger(); }

QString currentLogFile() {
    LoggerState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.ready && s.file ? s.file->fileName() : QString();
}

void closeLogger() {
    LoggerState& s = state();
    QMutexLocker lock(&s.mutex);
    // Destroying the QFile flushes and closes it. This happens under the mutex, so no other thread
    // can be writing to it.
    s.file.reset();
    s.ready = false;
}

void cleanOldLogs(const QString& logsFolder) {
    try {
        // Seven days are 604800 seconds, counted back from this moment. The test uses the last
        // change and not the date in the name, so an old day file changed yesterday stays.
        const QDateTime cutOff = QDateTime::currentDateTime().addSecs(-7 * 24 * 60 * 60);
        QDirIterator it(logsFolder, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            if (!logformat::isDayLogFileName(info.fileName())) continue;
            if (info.lastModified() < cutOff) QFile::remove(info.filePath());
        }
    } catch (...) {
        // The logger cleans while it starts and cannot log about itself; old
        // day files are tried again at the next start.
    }
}

void logDebug(const QString& message, const QString& loggerName, const QString& error) {
    // Message "x" with logger name "Db" and error "io" gives "[Db] x (io)"; empty parts leave out
    // their brackets.
    QString text = loggerName.isEmpty() ? message : '[' + loggerName + "] " + message;
    if (!error.isEmpty()) text += " (" + error + ')';
    // Without noquote, qDebug would put the string in quotes and escape special characters.
    qDebug().noquote() << text;
}

void logToConsole(const QString& line) { qDebug().noquote() << line; }

void logFileCopyFailure(const QString& reason) {
    // formatLogLine drops the keys "src" and "dest", so the written line shows only op and reason.
    logError("File copy failure",
             {{"op", "file_copy_failure"}, {"src", "[file]"}, {"dest", "[file]"}, {"reason", reason}},
             LogSource{"FileSystem", "FileOperations", "copyFile"});
}

} // namespace penmark
