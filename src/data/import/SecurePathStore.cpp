#include "data/import/SecurePathStore.h"

#include "data/library/PortablePath.h"
#include "data/log/Log.h"
#include "platform/SecureStore.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace penmark {

namespace {

QString shortRef(const QString& reference) { return reference.left(8); }

QString errorOf(const std::exception& e) {
    if (const auto* s = dynamic_cast<const platform::SecureStoreError*>(&e)) return s->message();
    return QString::fromUtf8(e.what());
}

} // namespace

bool isPathReference(const QString& text) {
    // \z, not $: "$" would also take a reference followed by a line feed.
    static const QRegularExpression re(QStringLiteral("\\A[a-f0-9]{64}\\z"));
    return re.match(text).hasMatch();
}

SecurePathStore& SecurePathStore::instance() {
    static SecurePathStore store = [] {
        // The one WARN of a run whose keyring did not answer.
        platform::setSecureStoreFallbackNotice([](const QString& reason) {
            logWarn("secure_store_file_fallback", {{"reason", reason}, {"file", "[file]"}});
        });
        return SecurePathStore();
    }();
    return store;
}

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
        throw;
    }
}

std::optional<QString> SecurePathStore::secureRead(const QString& key) {
    try {
        return platform::secureStore().read(key);
    } catch (const std::exception& e) {
        logError("secure_storage_read_failed", {{"key", key}, {"error", errorOf(e)}, {"stackTrace", QString()}});
        return std::nullopt;
    }
}

QString SecurePathStore::storePath(const QString& path) {
    const QString reference = pathReference(path);
    if (m_cache.contains(reference)) return reference;
    try {
        secureWrite(kPathMapPrefix + reference, path);
    } catch (const std::exception& e) {
        logError("secure_path_store_failed", {{"error", errorOf(e)}});
        if (!m_pending.contains(reference)) {
            m_pending.insert(reference, path);
            m_pendingOrder.append(reference);
        }
        throw;
    }
    m_cache.insert(reference, path);
    if (m_pending.remove(reference)) m_pendingOrder.removeOne(reference);
    logDebugEvent("path_stored_securely", {{"hash", shortRef(reference)}});
    return reference;
}

std::optional<QString> SecurePathStore::resolvePath(const QString& reference) {
    const auto it = m_cache.constFind(reference);
    if (it != m_cache.cend()) return *it;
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

SecurePathFlushResult SecurePathStore::flushSecurePaths() {
    SecurePathFlushResult result;
    const QStringList order = m_pendingOrder;
    if (order.isEmpty()) return result;
    result.total = order.size();
    logDebugEvent("secure_path_flush_start", {{"count", result.total}});
    int n = 0;
    for (const QString& reference : order) {
        const QString path = m_pending.value(reference);
        try {
            storePath(path);
            ++result.success;
        } catch (const std::exception& e) {
            logError("secure_path_flush_failed", {{"path_preview", path.left(50)}, {"error", errorOf(e)}});
            ++result.failed;
        }
        // Keyring writes are slow; let the window paint between pairs of them.
        if (++n % 2 == 0) QCoreApplication::processEvents();
    }
    logInfo("secure_path_flush_complete",
            {{"success", result.success}, {"failed", result.failed}, {"total", result.total}});
    return result;
}

int SecurePathStore::preload() {
    logDebugEvent("secure_path_preload_start");
    int loaded = 0;
    try {
        QMap<QString, QString> all;
        try {
            all = platform::secureStore().readAll();
        } catch (const std::exception& e) {
            logError("secure_storage_read_all_failed", {{"error", errorOf(e)}, {"stackTrace", QString()}});
        }
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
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
