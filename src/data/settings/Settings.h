#pragma once

#include "data/db/Errors.h"

#include <QJsonArray>
#include <QLocale>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <type_traits>

// The preferences in app_settings: one text per key. Settings types values
// on the way in and out and announces changed keys to watchers; the row
// functions below it read and write one text as it is.
namespace penmark {

class AppDatabase;
struct AppSetting;

// The value of the row with that key, or nullopt. Failures reach the caller.
std::optional<QString> readSettingRow(AppDatabase& db, const QString& key);
// Inserts the row or replaces its value. Failures reach the caller.
void upsertSettingRow(AppDatabase& db, const QString& key, const QString& value);
// A settings row as a map: "key" and "value", in this order (a QVariantMap
// keeps its keys sorted, and "key" comes first).
QVariantMap keyValueRowToMap(const AppSetting& row);

// How a value of type T is stored as text and read back. A read that does
// not fit the type gives nullopt, and the caller's default is used.
template <class T, class = void> struct SettingCodec;

template <> struct SettingCodec<QString> {
    static QString encode(const QString& v) { return v; }
    static std::optional<QString> decode(const QString& t) { return t; }
};
template <> struct SettingCodec<qint64> {
    static QString encode(qint64 v) { return QString::number(v); }
    static std::optional<qint64> decode(const QString& t) {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok, 10);
        return ok ? std::optional(v) : std::nullopt;
    }
};
template <> struct SettingCodec<int> {
    static QString encode(int v) { return QString::number(v); }
    static std::optional<int> decode(const QString& t) {
        bool ok = false;
        const int v = t.toInt(&ok, 10);
        return ok ? std::optional(v) : std::nullopt;
    }
};
template <> struct SettingCodec<double> {
    // The shortest text that reads back to the same value ("1.07", "3").
    static QString encode(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
    static std::optional<double> decode(const QString& t) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? std::optional(v) : std::nullopt;
    }
};
template <> struct SettingCodec<bool> {
    static QString encode(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    // Any other text is false, never the default.
    static std::optional<bool> decode(const QString& t) { return t.toLower() == QLatin1String("true"); }
};

namespace settings_detail {
std::optional<QJsonValue> parseJson(const QString& text);
QString jsonText(const QJsonValue& v);
} // namespace settings_detail

template <> struct SettingCodec<QJsonObject> {
    static QString encode(const QJsonObject& v) { return settings_detail::jsonText(v); }
    static std::optional<QJsonObject> decode(const QString& t) {
        const auto j = settings_detail::parseJson(t);
        return j && j->isObject() ? std::optional(j->toObject()) : std::nullopt;
    }
};
template <> struct SettingCodec<QJsonArray> {
    static QString encode(const QJsonArray& v) { return settings_detail::jsonText(v); }
    static std::optional<QJsonArray> decode(const QString& t) {
        const auto j = settings_detail::parseJson(t);
        return j && j->isArray() ? std::optional(j->toArray()) : std::nullopt;
    }
};
template <> struct SettingCodec<QVariantMap> {
    static QString encode(const QVariantMap& v) { return settings_detail::jsonText(QJsonObject::fromVariantMap(v)); }
    static std::optional<QVariantMap> decode(const QString& t) {
        const auto o = SettingCodec<QJsonObject>::decode(t);
        return o ? std::optional(o->toVariantMap()) : std::nullopt;
    }
};
template <> struct SettingCodec<QVariantList> {
    static QString encode(const QVariantList& v) { return settings_detail::jsonText(QJsonArray::fromVariantList(v)); }
    static std::optional<QVariantList> decode(const QString& t) {
        const auto a = SettingCodec<QJsonArray>::decode(t);
        return a ? std::optional(a->toVariantList()) : std::nullopt;
    }
};
template <> struct SettingCodec<QStringList> {
    static QString encode(const QStringList& v) { return settings_detail::jsonText(QJsonArray::fromStringList(v)); }
    static std::optional<QStringList> decode(const QString& t) {
        const auto a = SettingCodec<QJsonArray>::decode(t);
        if (!a) return std::nullopt;
        QStringList out;
        for (const QJsonValue& v : *a) {
            if (!v.isString()) return std::nullopt;
            out << v.toString();
        }
        return out;
    }
};
// Records with a JSON form (toJson() giving the text, and static
// fromJson(QJsonObject)).
template <class R>
struct SettingCodec<R, std::void_t<decltype(std::declval<const R&>().toJson()),
                                   decltype(R::fromJson(std::declval<QJsonObject>()))>> {
    static QString encode(const R& v) { return QString::fromUtf8(v.toJson()); }
    static std::optional<R> decode(const QString& t) {
        const auto o = SettingCodec<QJsonObject>::decode(t);
        return o ? std::optional(R::fromJson(*o)) : std::nullopt;
    }
};

// One watcher of one key. It is told a key 100 ms after the last of a burst
// of changes; destroying it cancels the watch.
class SettingsWatch : public QObject {
    Q_OBJECT
public:
    ~SettingsWatch() override;
    const QString& key() const { return m_key; }

signals:
    void changed(const QString& key);

private:
    friend class SettingsStore;
    friend class Settings;
    explicit SettingsWatch(QString key) : m_key(std::move(key)) {}
    QString m_key;
    QPointer<QObject> m_store;
};

// Rows a reset of the preferences keeps: what the writer made, not chose.
inline constexpr auto kShortcutsBarItemsKey = "shortcuts_bar_items";

class Settings {
public:
    // Opens the one store on the given database, or on the application
    // database when none is given. Does nothing when a store is open. The
    // only operation whose failure (StateError before the database is
    // opened) reaches the caller. The store must be closed before the
    // database it uses.
    // A write, removal or deleteStorage after close() opens the store again
    // on the application database, when it is open.
    static void init(AppDatabase* db = nullptr);
    static bool isOpen();
    static void close();

    // Stores the value's text and announces the key. False (and a warning
    // in the log) when it could not be stored.
    template <class T> static bool write(const QString& key, const T& value) {
        std::optional<QString> text;
        try {
            text = SettingCodec<T>::encode(value);
        } catch (const std::exception& e) {
            logWriteFailure(key, errorText(e));
            return false;
        }
        return writeText(key, *text);
    }
    static bool write(const QString& key, const char* value) { return write(key, QString::fromUtf8(value)); }

    // The stored value as T; the default when there is no row, when the text
    // does not fit T, or when reading fails (logged).
    template <class T> static T readAsync(const QString& key, const T& defaultValue) {
        const std::optional<QString> text = readText(key);
        if (!text) return defaultValue;
        const std::optional<T> v = SettingCodec<T>::decode(*text);
        return v ? *v : defaultValue;
    }

    static bool containsKey(const QString& key);
    // Deletes the row (none is no error) and announces the key.
    static void remove(const QString& key);
    // Deletes every row but the ones kept (the writer's own shortcut links,
    // kKeptOnReset) in one transaction; announces nothing. Without a store it
    // opens one first. A failure reaches the caller and deletes nothing.
    static void deleteStorage();
    // A watch of one key; it never fires when no store is open.
    static std::unique_ptr<SettingsWatch> watch(const QString& key);

private:
    static bool writeText(const QString& key, const QString& text);
    static std::optional<QString> readText(const QString& key);
    static void logWriteFailure(const QString& key, const QString& error);
};

// Remembers the content item opened last ("last_accessed_content_id_v1",
// "last_accessed_time_v1"); failures are only logged.
void recordLastAccessed(const QString& contentId);

} // namespace penmark
