/*
 * Keeps the import sessions in a JSON file, with folder paths stored as references through
 * SecurePathStore and resolved again on reading. Reading goes from readImportSessions through
 * importsession::fromJson; writing goes from importsession::toJson through encodeRegistry into a
 * QSaveFile. An upsert is a read, change and write of the whole file, so ImportRegistry passes its
 * entries through one queue and handles them one after another. migrateImportRegistry rewrites a
 * file that still holds plain paths by loading and saving it, after making a backup copy.
 */
#include "data/import/ImportRegistry.h"

#include "data/db/Conversions.h"
#include "data/db/Errors.h"
#include "data/folders/DataFolders.h"
#include "data/import/SecurePathStore.h"
#include "data/log/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>

namespace penmark {

namespace {

// Turns a scalar into text, so a list entry of 12 reads as "12", 1.5 as "1.5" and null as "null".
// A nested list or object throws, which makes readImportSessions report the whole registry as
// unreadable.
QString textOf(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
        return QString::number(d);
    }
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isNull()) return QStringLiteral("null");
    throw InvalidDataError("Expected a text, got a nested value");
}

QStringList textList(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    // A missing or null key means an empty list; another type is treated as damage and throws.
    if (v.isUndefined() || v.isNull()) return {};
    if (!v.isArray()) throw InvalidDataError(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
    QStringList out;
    for (const QJsonValue& e : v.toArray()) out.append(textOf(e));
    return out;
}

std::optional<QDateTime> timeOf(const QJsonObject& o) {
    const QJsonValue v = o.value(QLatin1String("lastScannedAt"));
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isString()) throw InvalidDataError("\"lastScannedAt\" is not a text");
    // The form with milliseconds is tried first, then the plain ISO form. A text that fits neither
    // counts as no scan time, whereas a value that is not a text throws.
    QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(v.toString(), Qt::ISODate);
    if (!t.isValid()) return std::nullopt;
    return t;
}

// When the store has no path for the text, the text itself is kept. A reference can therefore end
// up in a session's path fields, and stored has to expect that.
QString resolved(const QString& text) {
    return SecurePathStore::instance().resolvePath(text).value_or(text);
}

// A reference that could not be resolved is written back as it is, never
// hashed a second time.
QString stored(const QString& path) {
    return isPathReference(path) ? path : SecurePathStore::instance().storePath(path);
}

// The text carries no UTC offset, and timeOf reads such a text back as local time.
QString isoLocal(const QDateTime& t) { return t.toLocalTime().toString(Qt::ISODateWithMs); }

// QJsonDocument takes only an array or an object at the top level, so the string is wrapped in a
// one-element array to get Qt's escaping. The outer brackets are then cut off: ["a\"b"] becomes
// "a\"b".
QString jsonText(const QString& s) {
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// The indent is that of the line holding the key: items stand two spaces deeper, and the closing
// bracket returns to the indent.
QString jsonTextList(const QJsonArray& a, const QString& indent) {
    if (a.isEmpty()) return QStringLiteral("[]");
    QStringList items;
    for (const QJsonValue& v : a) items << indent + "  " + jsonText(v.toString());
    return "[\n" + items.join(",\n") + '\n' + indent + ']';
}

// The registry as written: keys in their fixed order, two-space indentation.
QByteArray encodeRegistry(const QList<QJsonObject>& sessions) {
    // Joining no objects would leave a blank line between the brackets, so the empty registry is
    // spelled out.
    if (sessions.isEmpty()) return QByteArrayLiteral("{\n  \"sessions\": []\n}");
    QStringList objects;
    const QString in = QStringLiteral("      ");
    // The text is put together by hand because QJsonObject keeps its keys sorted, which would put
    // chosenExts before id.
    for (const QJsonObject& o : sessions) {
        const QJsonValue last = o.value("lastScannedAt");
        QString body;
        body += in + "\"id\": " + jsonText(o.value("id").toString()) + ",\n";
        body += in + "\"dirPath\": " + jsonText(o.value("dirPath").toString()) + ",\n";
        body += in + "\"chosenExts\": " + jsonTextList(o.value("chosenExts").toArray(), in) + ",\n";
        body += in + "\"excludedPaths\": " + jsonTextList(o.value("excludedPaths").toArray(), in) + ",\n";
        body += in + "\"ignoredFolders\": " + jsonTextList(o.value("ignoredFolders").toArray(), in) + ",\n";
        body += in + "\"lastScannedAt\": " + (last.isString() ? jsonText(last.toString()) : QStringLiteral("null")) + '\n';
        objects << "    {\n" + body + "    }";
    }
    return ("{\n  \"sessions\": [\n" + objects.join(",\n") + "\n  ]\n}").toUtf8();
}

// An unreadable registry is kept for the writer to inspect, never replaced.
void moveAsideCorrupt(const QString& path) {
    QString aside = path + ".corrupt";
    // QFile::rename does not overwrite an existing file, so once a ".corrupt" file is there, the
    // next one gets a time stamp in its name.
    if (QFileInfo::exists(aside))
        aside = path + '.' + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz") + ".corrupt";
    if (QFile::rename(path, aside)) logWarn("import_registry_moved_aside", {{"path", aside}});
    else logError("import_registry_move_aside_failed", {{"path", path}});
}

// Either match is enough: importing the same folder again under a new id replaces the earlier
// entry instead of adding a second one. The paths are compared as exact text.
bool sameSession(const ImportSession& a, const ImportSession& b) {
    return a.id == b.id || a.dirPath == b.dirPath;
}

} // namespace

QString importSettingsDirectory() {
    const QString folder = settingsFolder();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        logInfo("Settings directory created", {{"op", "directory_created"}},
                LogSource{"FileSystem", "DirectoryOperations", "createDirectory"});
    }
    return folder;
}

QString importRegistryPath() { return importSettingsDirectory() + "/import_registry.json"; }

ImportSession importsession::fromJson(const QJsonObject& o) {
    ImportSession s;
    const QJsonValue dir = o.value("dirPath");
    // dirPath is the one required field. A missing id, list or scan time has a fallback, but a
    // session without a folder throws.
    if (!dir.isString()) throw InvalidDataError("\"dirPath\" is not a text");
    s.dirPath = resolved(dir.toString());
    for (const QString& p : textList(o, "excludedPaths")) s.excludedPaths << resolved(p);
    for (const QString& p : textList(o, "ignoredFolders")) s.ignoredFolders << resolved(p);
    const QJsonValue id = o.value("id");
    // A session without an id gets its own: a shared placeholder id would let
    // one session replace another on the next upsert.
    s.id = id.isString() && !id.toString().isEmpty() ? id.toString() : newUuid();
    s.chosenExts = textList(o, "chosenExts");
    s.lastScannedAt = timeOf(o);
    return s;
}

QJsonObject importsession::toJson(const ImportSession& s) {
    QJsonObject o;
    o.insert("id", s.id);
    o.insert("dirPath", stored(s.dirPath));
    o.insert("chosenExts", QJsonArray::fromStringList(s.chosenExts));
    QJsonArray excluded;
    for (const QString& p : s.excludedPaths) excluded.append(stored(p));
    o.insert("excludedPaths", excluded);
    QJsonArray ignored;
    for (const QString& p : s.ignoredFolders) ignored.append(stored(p));
    o.insert("ignoredFolders", ignored);
    // A default QJsonValue is null, so the key stays in the object when there is no scan time.
    o.insert("lastScannedAt", s.lastScannedAt ? QJsonValue(isoLocal(*s.lastScannedAt)) : QJsonValue());
    return o;
}

RegistryRead readImportSessions(QList<ImportSession>& out, QString* error) {
    // The output is emptied first and filled only after every session has parsed. A caller thus
    // gets the full list or an empty one, and tells "no file" from "damaged file" by the return
    // value.
    out.clear();
    const QString path = importRegistryPath();
    if (!QFileInfo::exists(path)) return RegistryRead::missing;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw PenmarkError(file.errorString());
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &err);
        if (err.error != QJsonParseError::NoError) throw PenmarkError(err.errorString());
        if (!doc.isObject()) throw PenmarkError("The registry is not a JSON object");
        const QJsonValue sessions = doc.object().value("sessions");
        if (!sessions.isUndefined() && !sessions.isNull() && !sessions.isArray())
            throw PenmarkError("\"sessions\" is not a list");
        QList<ImportSession> list;
        for (const QJsonValue& v : sessions.toArray()) {
            if (!v.isObject()) throw PenmarkError("A session is not a JSON object");
            // One bad session throws out of the loop and makes the whole file unreadable, so that
            // a later save sets the file aside instead of quietly dropping that session.
            list.append(importsession::fromJson(v.toObject()));
        }
        out = std::move(list);
        return RegistryRead::ok;
    } catch (const std::exception& e) {
        if (error) *error = errorText(e);
        return RegistryRead::unreadable;
    }
}

// A missing registry gives an empty list without a log entry; an unreadable one gives an empty
// list too, but is logged.
QList<ImportSession> loadImportSessions() {
    QList<ImportSession> sessions;
    QString error;
    if (readImportSessions(sessions, &error) == RegistryRead::unreadable)
        logError("loadImportSessions failed: " + error);
    return sessions;
}

bool saveImportSessions(const QList<ImportSession>& sessions) {
    try {
        const QString path = importRegistryPath();
        QList<QJsonObject> objects;
        // All sessions are converted before the disk is changed, so an exception from toJson
        // leaves the existing registry where it is.
        for (const ImportSession& s : sessions) objects.append(importsession::toJson(s));
        if (QFileInfo::exists(path)) {
            QList<ImportSession> current;
            // The sessions read here are thrown away; only whether the file can be read matters.
            // This is needed because loadImportSessions gives runOne an empty list for a damaged
            // file, and the save that follows would otherwise write over it.
            if (readImportSessions(current) == RegistryRead::unreadable) moveAsideCorrupt(path);
        }
        // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
        // does not leave a half-written registry.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) throw PenmarkError(file.errorString());
        file.write(encodeRegistry(objects));
        if (!file.commit()) throw PenmarkError(file.errorString());
        return true;
    } catch (const std::exception& e) {
        logError("saveImportSessions failed: " + errorText(e));
        return false;
    }
}

// ----------------------------------------------------------------- queue

ImportRegistry& ImportRegistry::instance() {
    static ImportRegistry registry;
    return registry;
}

// Reads the file afresh for each entry, so every upsert builds on what the one before it saved. A
// match is replaced in place and keeps its position; a new session goes to the end.
void ImportRegistry::runOne(const ImportSession& session) {
    QList<ImportSession> sessions = loadImportSessions();
    bool replaced = false;
    for (ImportSession& s : sessions) {
        if (sameSession(s, session)) {
            s = session;
            replaced = true;
            break;
        }
    }
    if (!replaced) sessions.append(session);
    saveImportSessions(sessions);
}

void ImportRegistry::drain() {
    // A drain already running (further up this stack) takes the new entry.
    if (m_running) return;
    m_running = true;
    while (!m_queue.isEmpty()) runOne(m_queue.takeFirst());
    m_running = false;
}

void ImportRegistry::upsertLater(const ImportSession& session) {
    m_queue.append(session);
    // One timer serves all entries queued before it fires: three calls in a row append three
    // sessions but schedule a single drain.
    if (m_scheduled) return;
    m_scheduled = true;
    QTimer::singleShot(0, [this] {
        // Cleared before the drain, so that an entry queued while it runs can schedule a new
        // timer.
        m_scheduled = false;
        drain();
    });
}

// Runs the queue before returning, unless a drain is already under way. Entries left waiting by
// upsertLater are written first, in the order they came, and their timer then finds the queue
// empty.
void ImportRegistry::upsert(const ImportSession& session) {
    m_queue.append(session);
    drain();
}

void upsertImportSession(const ImportSession& session) { ImportRegistry::instance().upsert(session); }

// ------------------------------------------------------------- migration

QString registryBackupPath(const QString& registryPath, const QDateTime& now) {
    QString stamp = now.toLocalTime().toString("yyyy-MM-ddTHH:mm:ss.zzz") + "000";
    // Windows does not allow colons in file names: a time of 14:07:09.123 ends up as
    // "14-07-09.123000".
    stamp.replace(':', '-');
    // Cuts off the five characters of ".json", so the path passed in must end with that extension.
    return registryPath.left(registryPath.size() - 5) + "_backup_" + stamp + ".json";
}

RegistryMigration migrateImportRegistry() {
    try {
        const QString path = importRegistryPath();
        if (!QFileInfo::exists(path)) {
            logInfo("import_registry_migration_skipped_no_file");
            return RegistryMigration::noFile;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw PenmarkError("Could not read the registry: " + file.errorString());
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &err);
        // Closed before the copy and the save, because on Windows an open handle can keep the file
        // from being replaced.
        file.close();
        if (err.error != QJsonParseError::NoError) throw PenmarkError("Invalid JSON: " + err.errorString());
        if (!doc.isObject()) throw PenmarkError("The registry is not a JSON object");
        const QJsonValue sessionsValue = doc.object().value("sessions");
        if (!sessionsValue.isUndefined() && !sessionsValue.isNull() && !sessionsValue.isArray())
            throw PenmarkError("\"sessions\" is not a list");
        const QJsonArray sessions = sessionsValue.toArray();

        // Every path of every session must be a reference; an empty list has
        // nothing left to migrate.
        bool plain = false;
        // One plain path is enough to migrate the whole file: with nine sessions of references and
        // a tenth holding a plain ignored folder, all ten are rewritten. Paths that are already
        // references go through resolved and stored like the rest.
        for (const QJsonValue& v : sessions) {
            const QJsonObject o = v.toObject();
            if (!v.isObject() || !isPathReference(o.value("dirPath").toString())) {
                plain = true;
                break;
            }
            for (const char* key : {"excludedPaths", "ignoredFolders"})
                for (const QJsonValue& p : o.value(QLatin1String(key)).toArray())
                    if (!isPathReference(p.toString())) plain = true;
            if (plain) break;
        }
        if (!plain) {
            logInfo("import_registry_already_migrated");
            return RegistryMigration::alreadyMigrated;
        }

        logInfo("import_registry_migration_starting", {{"session_count", sessions.size()}});
        const QString backup = registryBackupPath(path, QDateTime::currentDateTime());
        // The backup comes before any write, and a failed copy ends the migration with the
        // registry unchanged.
        if (!QFile::copy(path, backup)) throw PenmarkError("Could not copy the registry to " + backup);
        logInfo("import_registry_backup_created", {{"backup_path", backup}});

        QList<ImportSession> built;
        for (const QJsonValue& v : sessions) {
            // Each session has its own try block, unlike in readImportSessions: one that cannot be
            // read is logged and left out of the new registry, while the others go on. The backup
            // still holds its entry.
            try {
                if (!v.isObject()) throw InvalidDataError("A session is not a JSON object");
                built.append(importsession::fromJson(v.toObject()));
            } catch (const std::exception& e) {
                logError("import_session_migration_failed", {{"error", errorText(e)}});
            }
        }
        // No separate conversion step is needed: fromJson leaves plain paths as resolved gives
        // them, and the save turns them into references through toJson.
        if (!saveImportSessions(built)) throw PenmarkError("The migrated registry could not be written");
        logInfo("import_registry_migration_complete", {{"migrated_count", built.size()}, {"backup_path", backup}});
        return RegistryMigration::migrated;
    } catch (const std::exception& e) {
        logError("import_registry_migration_failed", {{"error", errorText(e)}});
        // Logged and then thrown on, so the caller has to catch it; saveImportSessions, by
        // contrast, reports failure by its return value.
        throw;
    }
}

} // namespace penmark
