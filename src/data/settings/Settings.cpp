/*
 * Keeps one text per key in app_settings and tells watchers, a little later, which keys changed.
 * One store for the whole process, made by init and dropped by close, borrows the database and
 * holds the watch list, the pending keys and the timer. A write or removal changes the table first
 * and announces its key only when that worked; reads go to the table each time, with nothing
 * cached here. Reads turn an exception into a logged warning and a fallback, while init and
 * deleteStorage pass it on. The timer needs a running Qt event loop in the thread that made the
 * store.
 */
#include "data/settings/Settings.h"

#include "data/db/AppDatabase.h"
#include "data/log/Log.h"
#include "data/records/LibraryRecords.h"

#include <QDateTime>
#include <QTimer>

namespace penmark {

// -------------------------------------------------------------- rows

std::optional<QString> readSettingRow(AppDatabase& db, const QString& key) {
    const auto v = db.scalar("SELECT value FROM app_settings WHERE key = ? LIMIT 1", {sqlText(key)});
    if (!v) return std::nullopt;
    if (const auto* text = std::get_if<QString>(&*v)) return *text;
    // A value not held as text is converted, so the codecs get a string either way.
    return sqlValueToText(*v);
}

QVariantMap keyValueRowToMap(const AppSetting& row) { return {{"key", row.key}, {"value", row.value}}; }

void upsertSettingRow(AppDatabase& db, const QString& key, const QString& value) {
    // One statement, so nothing can come between looking for the row and writing it. SQLite
    // accepts ON CONFLICT(key) only when the column is unique or the primary key.
    db.execute("INSERT INTO app_settings (key, value) VALUES (?, ?) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               {sqlText(key), sqlText(value)});
}

namespace settings_detail {

std::optional<QJsonValue> parseJson(const QString& text) {
    // Wrapped, so a bare number or text parses as well as an object does.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + text.toUtf8() + ']', &error);
    // The text 1,2 is valid once wrapped and gives two elements, and an empty text gives none; the
    // size check refuses both.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

QString jsonText(const QJsonValue& v) {
    // Compact output for the number 5 is [5]; dropping the first and last byte leaves 5. The cut
    // can be made on bytes because each bracket is one byte in UTF-8.
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace settings_detail

// -------------------------------------------------------------- store

class SettingsStore : public QObject {
public:
    explicit SettingsStore(AppDatabase& db) : m_db(db) {
        m_timer.setSingleShot(true);
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, &SettingsStore::announcePending);
    }
    // A watch that outlives the store finds m_store null and skips removeWatch in its own
    // destructor.
    ~SettingsStore() override {
        // The change stream closes: watches left over never fire again.
        for (SettingsWatch* w : std::as_const(m_watches)) w->m_store = nullptr;
    }

    AppDatabase& db() { return m_db; }

    // The caller owns the watch. The store keeps a plain pointer, which the destructor of the
    // watch takes out again. The constructor is private to friends, so make_unique could not call
    // it.
    std::unique_ptr<SettingsWatch> addWatch(const QString& key) {
        std::unique_ptr<SettingsWatch> w(new SettingsWatch(key));
        w->m_store = this;
        m_watches.append(w.get());
        return w;
    }
    void removeWatch(SettingsWatch* w) {
        m_watches.removeOne(w);
        // Once the last watch is gone the pending keys are dropped, so a watch made within the 100
        // ms is not told of a change older than itself.
        if (m_watches.isEmpty()) {
            m_timer.stop();
            m_pending.clear();
        }
    }

    // A burst of changes yields one announcement per key, 100 ms after the
    // last change; nothing is remembered while nobody watches.
    void announce(const QString& key) {
        if (m_watches.isEmpty()) return;
        if (!m_pending.contains(key)) m_pending.append(key);
        // Starting a running timer begins its interval again: changes at 0, 60 and 120 ms give one
        // round at about 220 ms.
        m_timer.start();
    }

private:
    void announcePending() {
        // Emptied before any slot runs, so a slot that writes a setting starts a new round instead
        // of altering the list being walked.
        const QStringList keys = std::exchange(m_pending, {});
        for (const QString& key : keys) {
            // A slot may destroy watches or add new ones. The copy keeps this loop steady, and the
            // QPointer of a destroyed watch turns null and is skipped.
            const QList<QPointer<SettingsWatch>> watches(m_watches.begin(), m_watches.end());
            for (const QPointer<SettingsWatch>& w : watches)
                if (w && w->key() == key) emit w->changed(key);
        }
    }

    // Borrowed, so the database must outlive the store.
    AppDatabase& m_db;
    QList<SettingsWatch*> m_watches;
    QStringList m_pending;
    QTimer m_timer;
};

SettingsWatch::~SettingsWatch() {
    // The cast holds because addWatch, the one place that points m_store at an object, gives it a
    // SettingsStore.
    if (auto* store = static_cast<SettingsStore*>(m_store.data())) store->removeWatch(this);
}

namespace {

std::unique_ptr<SettingsStore>& currentStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// Secrets that older versions kept in the clear; they are never read, and
// go as soon as the store opens.
void removeLegacySecrets(AppDatabase& db) {
    try {
        if (db.executeChanges("DELETE FROM app_settings WHERE key = ?", {sqlText("github_token")}) > 0)
            logWarn("legacy_secret_removed", {{"key", "github_token"}});
    } catch (const std::exception& e) {
        // Only logged: a failed removal does not keep the store from opening.
        logWarn("legacy_secret_remove_failed", {{"key", "github_token"}, {"error", errorText(e)}});
    }
}

} // namespace

void Settings::init(AppDatabase* db) {
    if (currentStore()) return;
    try {
        // Fetched before the store is made, so when this throws no store is left behind and a
        // later init can try again.
        AppDatabase& target = db ? *db : AppDatabase::instance();
        currentStore() = std::make_unique<SettingsStore>(target);
        removeLegacySecrets(target);
    } catch (const std::exception& e) {
        logWarn("Settings.init() failed: " + errorText(e));
        throw;
    }
}

bool Settings::isOpen() { return currentStore() != nullptr; }

namespace {
// The store for a change: the open one, or one opened again on the
// application database after a close (a reset closes it; the next change
// the writer makes must still be kept).
SettingsStore* storeForChange() {
    if (!currentStore() && AppDatabase::isInitialized()) Settings::init();
    // Still null when the application database is not open; the callers turn that into a
    // StateError.
    return currentStore().get();
}
} // namespace

void Settings::close() { currentStore().reset(); }

bool Settings::writeText(const QString& key, const QString& text) {
    SettingsStore* store = nullptr;
    try {
        store = storeForChange();
        if (!store) throw StateError("Settings.init() was not called");
        upsertSettingRow(store->db(), key, text);
    } catch (const std::exception& e) {
        logWriteFailure(key, errorText(e));
        return false;
    }
    // The new value is not compared with the old one, so writing the same text again is announced
    // too.
    store->announce(key);
    return true;
}

void Settings::logWriteFailure(const QString& key, const QString& error) {
    logWarn("Settings.write() failed for key " + key + ": " + error);
}

std::optional<QString> Settings::readText(const QString& key) {
    try {
        // Unlike a change, a read does not open a closed store again; it logs a warning and the
        // caller's default is used.
        SettingsStore* store = currentStore().get();
        if (!store) throw StateError("Settings.init() was not called");
        return readSettingRow(store->db(), key);
    } catch (const std::exception& e) {
        logWarn("Settings.readAsync() failed for key " + key + ": " + errorText(e));
        return std::nullopt;
    }
}

bool Settings::containsKey(const QString& key) {
    try {
        SettingsStore* store = currentStore().get();
        if (!store) throw StateError("Settings.init() was not called");
        // An empty text counts as present. A failed read gives false, just as a missing key does.
        return readSettingRow(store->db(), key).has_value();
    } catch (const std::exception& e) {
        logWarn("Settings.containsKey() failed for key " + key + ": " + errorText(e));
        return false;
    }
}

void Settings::remove(const QString& key) {
    SettingsStore* store = nullptr;
    try {
        store = storeForChange();
        if (!store) throw StateError("Settings.init() was not called");
        store->db().execute("DELETE FROM app_settings WHERE key = ?", {sqlText(key)});
    } catch (const std::exception& e) {
        logWarn("Settings.delete() failed for key " + key + ": " + errorText(e));
        return;
    }
    store->announce(key);
}

void Settings::deleteStorage() {
    SettingsStore* store = storeForChange();
    // Thrown outside the try, so this case reaches the caller without the warning below.
    if (!store) throw StateError("Settings.init() was not called");
    try {
        store->db().execute("DELETE FROM app_settings WHERE key <> ?",
                            {sqlText(QString::fromLatin1(kShortcutsBarItemsKey))});
    } catch (const std::exception& e) {
        logWarn("Settings.deleteStorage() failed: " + errorText(e));
        throw;
    }
}

std::unique_ptr<SettingsWatch> Settings::watch(const QString& key) {
    if (SettingsStore* store = currentStore().get()) return store->addWatch(key);
    // This watch has no store, and opening one later does not attach it.
    return std::unique_ptr<SettingsWatch>(new SettingsWatch(key));
}

void recordLastAccessed(const QString& contentId) {
    try {
        Settings::init();
        Settings::write(QStringLiteral("last_accessed_content_id_v1"), contentId);
        Settings::write(QStringLiteral("last_accessed_time_v1"), QDateTime::currentMSecsSinceEpoch());
        logInfo("last_accessed_saved", {{"contentId", contentId}});
    } catch (const std::exception& e) {
        logError("last_accessed_save_failed", {{"error", errorText(e)}, {"stackTrace", QString()}});
    }
}

} // namespace penmark
