#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// Document and folder paths stay out of the plain registry file: each path is
// known by its reference (pathReference, 64 hex digits) and the path itself
// lives in the secure store under "path_map_" + reference. A process-wide
// cache answers repeated lookups without a trip to the keyring.
namespace penmark {

inline const QString kPathMapPrefix = QStringLiteral("path_map_");

// True for exactly 64 lower-case hexadecimal digits.
bool isPathReference(const QString& text);

struct SecurePathFlushResult {
    int success = 0;
    int failed = 0;
    int total = 0;
};

class SecurePathStore {
public:
    static SecurePathStore& instance();

    // The path's reference, after the secure store holds the path under it.
    // A path already known is not written again. Throws when the write fails;
    // the path is then kept for the next flush.
    QString storePath(const QString& path);
    // The stored path, or none when nothing is stored or the lookup failed.
    std::optional<QString> resolvePath(const QString& reference);
    // Writes the paths whose earlier write failed; writes nothing when every
    // known path is stored. Never throws.
    SecurePathFlushResult flushSecurePaths();

    // Fills the cache from every "path_map_" entry of the secure store.
    // Gives the number loaded; never throws.
    int preload();

    int cachedCount() const { return m_cache.size(); }
    int pendingCount() const { return m_pending.size(); }
    // Empties the cache (tests start each case from nothing).
    void reset();

private:
    void secureWrite(const QString& key, const QString& value);
    std::optional<QString> secureRead(const QString& key);

    QHash<QString, QString> m_cache;
    // Paths whose secure write failed, in the order they were given.
    QStringList m_pendingOrder;
    QHash<QString, QString> m_pending;
};

// The start-up step: every stored reference into the cache.
void preloadSecurePaths();

} // namespace penmark
