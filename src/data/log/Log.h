#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <initializer_list>
#include <optional>
#include <utility>

// The application log: one file a day in the "Logs" folder of the application
// folder. Every call is safe from any thread and never throws; a line that
// cannot be written is dropped.
namespace penmark {

enum class LogLevel { error, warn, info, debug };

// Where an entry comes from: category, component and operation.
struct LogSource {
    QString category;
    QString component;
    QString operation;
    bool operator==(const LogSource&) const = default;
};
using LogLocation = LogSource;

// The data of one entry, in the order the caller wrote it (a QVariantMap
// would sort the keys, and support reads the fields in the order given).
class LogFields {
public:
    using Entry = std::pair<QString, QVariant>;

    LogFields() = default;
    LogFields(std::initializer_list<Entry> entries);
    LogFields(const QVariantMap& map); // NOLINT: implicit, so maps can be passed as they are

    // Replaces the value of an existing key in its place, else appends.
    void insert(const QString& key, const QVariant& value);
    void remove(const QString& key);
    bool contains(const QString& key) const;
    QVariant value(const QString& key) const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry>& entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
};

void logError(const QString& event, const LogFields& data = {},
              const std::optional<LogSource>& source = std::nullopt);
void logWarn(const QString& event, const LogFields& data = {},
             const std::optional<LogSource>& source = std::nullopt);
void logInfo(const QString& event, const LogFields& data = {},
             const std::optional<LogSource>& source = std::nullopt);
void logDebugEvent(const QString& event, const LogFields& data = {},
                   const std::optional<LogSource>& source = std::nullopt);

// The level below which calls return at once, fixed for the run from the
// build setting PENMARK_LOG_LEVEL ("auto", which means warn).
LogLevel configuredLogLevel();
bool isLogLevelEnabled(LogLevel level);

// Opens today's file in the logs folder (cleaning files older than seven
// days first) and writes the run header. True when the log is ready; on
// failure every later call tries again. Start-up calls it before anything
// else; the first log line calls it otherwise.
bool initLogger();
bool ensureLoggerReady();
// The file this run writes to; empty until the logger is ready.
QString currentLogFile();
// Closes the file and forgets it, so the next line opens the day's file of
// the then current data root again (tests, and a restore that replaces the
// data folder).
void closeLogger();

// Deletes day files in the folder whose last change is more than seven days
// old. Saved copies and other files are never touched.
void cleanOldLogs(const QString& logsFolder);

// The developer log (the debug console); never the log file.
void logDebug(const QString& message, const QString& loggerName = {}, const QString& error = {});
// A line for the developer console only (never the log file).
void logToConsole(const QString& line);

// The log entry for a file that could not be copied.
void logFileCopyFailure(const QString& reason);

} // namespace penmark
