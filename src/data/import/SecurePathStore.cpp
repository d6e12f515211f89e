/*
 * Keeps the link between a reference and its path in the platform's secure store, with an
 * in-memory cache in front. storePath writes through to the store and then fills the cache;
 * resolvePath asks the cache first and the store second. A path whose write failed waits in the
 * pending list, and SecurePathFlush retries it through storePath. Preloading fills the cache in
 * one read, so later lookups need no trip to the store.
 */
#include "data/import/SecurePathStore.h"

#include "data/library/PortablePath.h"
#include "data/log/Log.h"
#include "platform/SecureStore.h"

#include <QRegularExpression>

namespace penmark {

namespace {

QString shortRef(const QString& reference) { return reference.left(8); }

QString errorOf(const std::exception& e) {
    // The store's own error carries its message as a QString; other exceptions give only what().
    if (const auto* s = dynamic_cast<const platform::SecureStoreError*>(&e)) return s->message();
    return QString::fromUtf8(e.what());
}

} // namespace

bool isPathReference(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[a-f0-9]{64}$"));
    return re.match(text).hasMatch();
}

SecurePathStore& SecurePathStore::instance() {
    // The notice is registered while the one store is being made, so it is in place before
    // anything obtained through instance() can touch the keyring.
    static SecurePathStore store = [] {
        // The one WARN of a run whose keyring did not answer.
        platform::setSecureStoreFallbackNotice([](const QString& reason) {
            logWarn("secure_store_file_fallback", {{"reason", reason}, {"file", "[file]"}});
        });
        return SecurePathStore();
    }();
    return store;
}

// Drops the pending paths as well, so a path not yet written is forgotten; the secure store itself
// is left as it is.
void SecurePathStore::reset() {
    m_cache.clear();
    m_pending.clear();
    m_pendingOrder.clear();
}

void SecurePathStore::secureWrite(const QString& key, const QString& value) {
    try {
        platform::secureStore().write(key, value);
    } catch (const std::exception& e) {
        logError("secure_storage_write_failed", {{"key", key}, {"error", errorOf(e)}, {"stackTrace", QString()}});
        // Passes the same exception on, so storePath can queue the path and errorOf still sees its
        // real type.
        throw;
    }
}

std::optional<QString> SecurePathStore::secureRead(const QString& key) {
    try {
        return platform::secureStore().read(key);
    } catch (const std::exception& e) {
        logError("secure_storage_read_failed", {{"key", key}, {"error", errorOf(e)}, {"stackTrace", QString()}});
        // A failed read looks like a missing entry to the caller. Neither is cached, so the next
        // lookup asks the store again.
        return std::nullopt;
    }
}

QString SecurePathStore::storePath(const QString& path) {
    const QString reference = pathReference(path);
    // A cached reference has been written to or read from the secure store, so there is nothing
    // left to write.
    if (m_cache.contains(reference)) return reference;
    try {
        secureWrite(kPathMapPrefix + reference, path);
    } catch (const std::exception& e) {
        logError("secure_path_store_failed", {{"error", errorOf(e)}});
        // A path that fails again keeps its one place in the queue.
        if (!m_pending.contains(reference)) {
            m_pending.insert(reference, path);
            m_pendingOrder.append(reference);
        }
        throw;
    }
    // Must follow the successful write. Cached any earlier, a path that failed would return at the
    // check above on its retry and never reach the store.
    m_cache.insert(reference, path);
    // The hash and the order list have to lose the reference together, as a flush takes its work
    // from the list and the paths from the hash.
    if (m_pending.remove(reference)) m_pendingOrder.removeOne(reference);
    logDebugEvent("path_stored_securely", {{"hash", shortRef(reference)}});
    return reference;
}

std::optional<QString> SecurePathStore::resolvePath(const QString& reference) {
    const auto it = m_cache.constFind(reference);
    if (it != m_cache.cend()) return *it;
    // Text that is not shaped like a reference is turned away without a trip to the keyring.
    if (!isPathReference(reference)) return std::nullopt;
    try {
        const std::optional<QString> value = secureRead(kPathMapPrefix + reference);
        if (value) m_cache.insert(reference, *value);
        return value;
    } catch (const std::exception& e) {
        logError("secure_path_retrieve_failed", {{"hash", shortRef(reference)}, {"error", errorOf(e)}});
        return std::nullopt;
    }
}

// Works on a copy of the order list, because storePath removes entries from the original while the
// flush runs. Paths that fail after this point wait for another flush.
SecurePathFlush::SecurePathFlush(SecurePathStore& store) : m_store(store), m_order(store.m_pendingOrder) {
    m_result.total = m_order.size();
    if (m_result.total > 0) logDebugEvent("secure_path_flush_start", {{"count", m_result.total}});
}

void SecurePathFlush::step(int count) {
    for (int i = 0; i < count && m_next < m_order.size(); ++i) {
        const QString path = m_store.m_pending.value(m_order[m_next++]);
        try {
            m_store.storePath(path);
            ++m_result.success;
        } catch (const std::exception& e) {
            logError("secure_path_flush_failed", {{"path_preview", path.left(50)}, {"error", errorOf(e)}});
            // The path is still pending, so a later flush tries it again.
            ++m_result.failed;
        }
    }
    // Logs once: a further step after the end does not repeat the line, and a flush with nothing
    // to do stays silent.
    if (done() && m_result.total > 0 && !m_logged) {
        m_logged = true;
        logInfo("secure_path_flush_complete",
                {{"success", m_result.success}, {"failed", m_result.failed}, {"total", m_result.total}});
    }
}

SecurePathFlushResult SecurePathStore::flushSecurePaths() {
    // Each step moves on past failures too, so the loop ends: five pending paths take steps of 2,
    // 2 and 1.
    SecurePathFlush flush(*this);
    while (!flush.done()) flush.step(kFlushStep);
    return flush.result();
}

int SecurePathStore::preload() {
    logDebugEvent("secure_path_preload_start");
    int loaded = 0;
    try {
        QMap<QString, QString> all;
        try {
            all = platform::secureStore().readAll();
        } catch (const std::exception& e) {
            // The map stays empty then, and the preload ends normally with a count of 0.
            logError("secure_storage_read_all_failed", {{"error", errorOf(e)}, {"stackTrace", QString()}});
        }
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            // Entries under other prefixes do not belong to the path map.
            if (!it.key().startsWith(kPathMapPrefix)) continue;
            m_cache.insert(it.key().mid(kPathMapPrefix.size()), *it);
            ++loaded;
        }
        logDebugEvent("secure_path_preload_complete", {{"loaded_count", loaded}});
    } catch (const std::exception& e) {
        logError("secure_path_preload_failed", {{"error", errorOf(e)}, {"stackTrace", QString()}});
    }
    return loaded;
}

void preloadSecurePaths() { SecurePathStore::instance().preload(); }

} // namespace penmark
