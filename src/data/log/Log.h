#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The application log. Writing never throws; a failure to write is swallowed.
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

void logError(const QString& event, const QVariantMap& data = {},
              const std::optional<LogSource>& source = std::nullopt);
void logWarn(const QString& event, const QVariantMap& data = {},
             const std::optional<LogSource>& source = std::nullopt);
void logInfo(const QString& event, const QVariantMap& data = {},
             const std::optional<LogSource>& source = std::nullopt);
void logDebugEvent(const QString& event, const QVariantMap& data = {},
                   const std::optional<LogSource>& source = std::nullopt);

// A line for the developer console only (never the log file).
void logToConsole(const QString& line);

// The log entry for a file that could not be copied.
void logFileCopyFailure(const QString& reason);

} // namespace penmark
