/*
 * Builds the text of the log: day file names, the session header and the entries, with private
 * values dropped or masked on the way. formatLogLine leads the work: it settles the category,
 * writes the fixed head, filters the fields by key, then renders, masks and quotes each value that
 * is left. Nothing is remembered between calls except constant tables and patterns. The functions
 * that build and recognise day file names must agree, since listing and cleaning go by them.
 */
#include "data/log/LogFormat.h"

#include "platform/Environment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>

namespace penmark::logformat {

namespace {

// Keys whose values identify the writer's work (titles, ids, lists of
// items) or are too long for a line (stacks); never written.
const QSet<QString>& droppedKeys() {
    // Entries must be in lower case, because formatLogLine lowers a key before looking it up:
    // "sectionId" finds "sectionid", but an entry with a capital would never match.
    static const QSet<QString> keys = {
        "details",    "contentcount",   "contents",     "sections",      "id",
        "contentid",  "sectionid",      "fromsectionid", "tosectionid",  "title",
        "oldtitle",   "newtitle",       "name",         "src",           "dest",
        "parameters", "backupdirectory", "restoredfrom", "includedfiles", "caller",
        "callerstack", "caller_stack",  "stacktrace",   "stack_trace",   "stack"};
    return keys;
}

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }
// A null QString does not count as null here: it renders as empty text, and formatLogLine then
// leaves the field out.
bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

// Qt indents by four; the log's JSON uses eight per level.
QString jsonWithWideIndent(const QJsonDocument& doc) {
    const QString text = QString::fromUtf8(doc.toJson(QJsonDocument::Indented)).trimmed();
    // Line breaks inside JSON strings are escaped, so each break found here belongs to the layout
    // and the spaces after it are indentation.
    QStringList lines = text.split('\n');
    for (QString& line : lines) {
        qsizetype lead = 0;
        while (lead < line.size() && line.at(lead) == ' ') ++lead;
        // Adding as many spaces as are already there doubles each level: 4 becomes 8 and 8 becomes
        // 16.
        if (lead > 0) line.prepend(QString(lead, ' '));
    }
    return lines.join('\n');
}

// Gives nothing for plain values, which renderLogValue then turns into text itself.
std::optional<QJsonDocument> asJsonDocument(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QJsonDocument(QJsonObject::fromVariantMap(v.toMap()));
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QJsonDocument(QJsonArray::fromVariantList(v.toList()));
    case QMetaType::QJsonObject: return QJsonDocument(v.toJsonObject());
    case QMetaType::QJsonArray: return QJsonDocument(v.toJsonArray());
    default: return std::nullopt;
    }
}

} // namespace

QString logFileNameFor(const QDate& date) {
    // Padded with zeros to fixed widths, as isDayLogFileName expects: 5 March 2024 gives
    // log_2024-03-05.log.
    return QStringLiteral("log_%1-%2-%3.log")
        .arg(date.year(), 4, 10, QChar('0'))
        .arg(date.month(), 2, 10, QChar('0'))
        .arg(date.day(), 2, 10, QChar('0'));
}

QString logFileNameForToday() { return logFileNameFor(QDate::currentDate()); }

bool isDayLogFileName(const QString& fileName) {
    // Anchored at the end: a saved copy begins with a day file's name and
    // must never be taken for one (nor cleaned away as one).
    static const QRegularExpression re(QStringLiteral("^log_\\d{4}-\\d{2}-\\d{2}\\.log$"));
    return re.match(fileName).hasMatch();
}

QString isoLocalTime(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString sessionHeader(const QDateTime& start) {
    const QString rule(80, QChar(0x2550));
    // The leading line break puts the rule on a line of its own even if an earlier run left its
    // last line unfinished.
    return '\n' + rule + '\n' + "NEW SESSION: " + isoLocalTime(start) + '\n' + rule + "\n\n";
}

QString redactText(const QString& text) {
    if (text.isEmpty()) return text;
    QString out = text;
    const QString user = platform::userName();
    // Runs before the home folder is looked for: with user ann, /home/ann/x comes out as
    // /home/[user]/x. "[user_path]" therefore appears only where the home folder does not contain
    // the user name.
    if (!user.isEmpty()) out.replace(user, QStringLiteral("[user]"), Qt::CaseSensitive);
    const QString home = platform::homeFolder();
    if (!home.isEmpty()) out.replace(home, QStringLiteral("[user_path]"), Qt::CaseSensitive);

    static const QRegularExpression usersPart(QStringLiteral("Users[/\\\\][^/\\\\]+"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Covers accounts other than the current one, with either slash: C:\Users\bob\x becomes
    // C:\Users/[user]\x. A name already masked comes out the same.
    out.replace(usersPart, QStringLiteral("Users/[user]"));
    // Unicode word characters, so a name with accents is masked whole and not
    // only from its last accent on.
    static const QRegularExpression documentName(
        QStringLiteral("\\b[\\w\\-]+\\.(docx?|txt|md|pdf|rtf|odt)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // "notes.md" becomes "[filename]", while "notes.json" stays, because only the listed document
    // endings count.
    out.replace(documentName, QStringLiteral("[filename]"));
    return out;
}

QString renderLogValue(const QVariant& value) {
    if (isNullValue(value)) return QStringLiteral("null");
    if (isText(value)) return value.toString();
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? "true" : "false";
    if (const auto doc = asJsonDocument(value)) {
        // Qt's indented form breaks the line even between empty brackets, so empty objects and
        // arrays are written out here to stay on one line.
        if (doc->isObject() && doc->object().isEmpty()) return QStringLiteral("{}");
        if (doc->isArray() && doc->array().isEmpty()) return QStringLiteral("[]");
        // A map or list with content takes several lines, so one entry can span more than one line
        // of the file.
        return jsonWithWideIndent(*doc);
    }
    return value.toString();
}

QString logKeyName(const QString& key) {
    QString out;
    out.reserve(key.size() + 4);
    for (QChar c : key) {
        if (c >= 'A' && c <= 'Z') {
            // Each capital from A to Z gets its own underscore: "contentId" becomes "content_id"
            // and "URL" becomes "_u_r_l", which loses its first underscore below.
            out += '_';
            out += c.toLower();
        } else {
            out += c;
        }
    }
    if (out.startsWith('_')) out.remove(0, 1);
    return out;
}

QString quoteLogValue(const QString& text) {
    // Only a space calls for quotes, so that a reader can see where the value ends. Text already
    // in matching quotes is not quoted again.
    if (!text.contains(' ')) return text;
    const bool single = text.size() >= 2 && text.startsWith('\'') && text.endsWith('\'');
    const bool dbl = text.size() >= 2 && text.startsWith('"') && text.endsWith('"');
    if (single || dbl) return text;
    return '\'' + text + '\'';
}

QString formatLogLine(const QString& level, const QString& event, const LogFields& data,
                      const std::optional<LogSource>& location, const QDateTime& now) {
    // An empty result means there is nothing to log, and writeLogLine writes no line for it.
    if (event.trimmed().isEmpty() && data.isEmpty()) return {};

    LogFields fields = data;
    QString category = location ? location->category : QStringLiteral("App");
    // A field can override the location's category, and "source" goes before "category". The loop
    // stops at the first one found, so when both are given "category" stays and is printed as an
    // ordinary field.
    for (const char* key : {"source", "category"}) {
        if (!fields.contains(key)) continue;
        const QVariant v = fields.value(key);
        category = isNullValue(v) ? QStringLiteral("App") : v.toString();
        fields.remove(key);
        break;
    }

    QString line = '[' + level + "] [" + category + "] [" + now.toString("yyyy-MM-dd") + "] [" +
                   now.toString("HH:mm:ss") + ']';
    const QString redactedEvent = redactText(event);
    if (!redactedEvent.trimmed().isEmpty()) line += " '" + redactedEvent + '\'';
    if (location) {
        line += " | location: ";
        if (!location->component.isEmpty()) line += location->component + '.';
        line += location->operation;
    }

    static const QRegularExpression attempt(
        QStringLiteral("attempt_(\\d{4}-\\d{2}-\\d{2}T[\\d-]+)"));
    LogFields kept;
    for (const auto& [key, value] : fields.entries()) {
        const QString k = key.toLower();
        if (droppedKeys().contains(k)) continue;
        if (k.contains("path") && isText(value)) {
            // A recovery package path is worth its attempt stamp, never the
            // path itself.
            const auto m = attempt.match(value.toString());
            // A value holding "attempt_2024-05-01T10-20-30" is printed as recovery_attempt_id:
            // 2024-05-01T10-20-30. If several paths carry a stamp the last one wins, because
            // insert replaces the value.
            if (m.hasMatch()) kept.insert(QStringLiteral("recoveryAttemptId"), m.captured(1));
            continue;
        }
        kept.insert(key, value);
    }
    for (const auto& [key, value] : kept.entries()) {
        // Masked after rendering, so text nested inside maps and lists is covered too, and before
        // quoting, so that quotes are chosen for the final text.
        const QString rendered = redactText(renderLogValue(value));
        if (rendered.isEmpty()) continue;
        line += " | " + logKeyName(key) + ": " + quoteLogValue(rendered);
    }

    // Only the end is trimmed, for example the space after "location: " when component and
    // operation are both empty.
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace()) --end;
    line.truncate(end);
    return line;
}

} // namespace penmark::logformat
