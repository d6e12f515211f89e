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
#include <algorithm>

namespace penmark {

namespace {

QString shownText(const LogViewerState& s) {
    return s.prettyJson ? prettyLogText(s.loadedText) : s.loadedText;
}

void say(const LogViewerState& s, const QString& text) {
    if (s.showShortMessage) s.showShortMessage(text);
}

// The selected name as a file directly in the logs folder; a name that
// would reach elsewhere ("../x", "/etc/x") is refused.
QString selectedFilePath(const LogViewerState& s) {
    const QString name = s.selectedFileName;
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\'))
        throw PenmarkError("not a log file name");
    return QDir(s.logsFolder).filePath(name);
}

} // namespace

QStringList listLogFiles(const QString& folder) {
    QStringList names;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks))
        if (logformat::isDayLogFileName(info.fileName())) names << info.fileName();
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

QString prettyLogText(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    QStringList entries;
    for (const QString& line : text.split(lineEnd)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            entries << QString();
            continue;
        }
        // Parsed inside an array, so a bare JSON value counts as well.
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson('[' + trimmed.toUtf8() + ']', &error);
        if (error.error != QJsonParseError::NoError || doc.array().size() != 1) {
            entries << line;
            continue;
        }
        const QJsonValue v = doc.array().first();
        if ((v.isObject() && v.toObject().isEmpty()) || (v.isArray() && v.toArray().isEmpty())) {
            entries << (v.isObject() ? QStringLiteral("{}") : QStringLiteral("[]"));
        } else if (v.isObject() || v.isArray()) {
            const QJsonDocument inner = v.isObject() ? QJsonDocument(v.toObject()) : QJsonDocument(v.toArray());
            QString indented = QString::fromUtf8(inner.toJson(QJsonDocument::Indented)).trimmed();
            // Qt indents by four; two per level here.
            QStringList lines = indented.split('\n');
            for (QString& l : lines) {
                qsizetype lead = 0;
                while (lead < l.size() && l.at(lead) == ' ') ++lead;
                l.remove(0, lead / 2);
            }
            entries << lines.join('\n');
        } else {
            const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
            entries << QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
        }
    }
    return entries.join("\n\n");
}

QString safeLogFileName(const QString& name) {
    static const QRegularExpression unsafe(QStringLiteral("[^a-zA-Z0-9_.-]"));
    return QString(name).replace(unsafe, QStringLiteral("_"));
}

void saveLogCopy(LogViewerState state) {
    try {
        const QString name = safeLogFileName(state.selectedFileName) + ".export.log";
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
