#include "data/log/Log.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace penmark {

namespace {

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::error: return "ERROR";
    case LogLevel::warn: return "WARN";
    case LogLevel::info: return "INFO";
    case LogLevel::debug: return "DEBUG";
    }
    return "INFO";
}

void write(LogLevel level, const QString& event, const QVariantMap& data,
           const std::optional<LogSource>& source) {
    try {
        QString line = QStringLiteral("[%1] %2").arg(QString::fromLatin1(levelName(level)), event);
        if (source) line += QStringLiteral(" (%1/%2/%3)").arg(source->category, source->component, source->operation);
        if (!data.isEmpty())
            line += ' ' + QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact));
        if (level == LogLevel::error || level == LogLevel::warn) qWarning().noquote() << line;
    } catch (...) {
    }
}

} // namespace

void logError(const QString& e, const QVariantMap& d, const std::optional<LogSource>& s) { write(LogLevel::error, e, d, s); }
void logWarn(const QString& e, const QVariantMap& d, const std::optional<LogSource>& s) { write(LogLevel::warn, e, d, s); }
void logInfo(const QString& e, const QVariantMap& d, const std::optional<LogSource>& s) { write(LogLevel::info, e, d, s); }
void logDebugEvent(const QString& e, const QVariantMap& d, const std::optional<LogSource>& s) { write(LogLevel::debug, e, d, s); }

void logToConsole(const QString& line) {
    qDebug().noquote() << line;
}

void logFileCopyFailure(const QString& reason) {
    logError("File copy failure",
             {{"op", "file_copy_failure"}, {"src", "[file]"}, {"dest", "[file]"}, {"reason", reason}},
             LogSource{"FileSystem", "FileOperations", "copyFile"});
}

} // namespace penmark
