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
    // known path is stored. Never throws. On the main thread, prefer
    // SecurePathFlush in steps: keyring writes are slow.
    SecurePathFlushResult flushSecurePaths();
    // The paths a flush writes per step.
    static constexpr int kFlushStep = 2;

    // Fills the cache from every "path_map_" entry of the secure store.
    // Gives the number loaded; never throws.
    int preload();

    int cachedCount() const { return m_cache.size(); }
    int pendingCount() const { return m_pending.size(); }
    // Empties the cache (tests start each case from nothing).
    void reset();

private:
    friend class SecurePathFlush;
    void secureWrite(const QString& key, const QString& value);
    std::optional<QString> secureRead(const QString& key);

    QHash<QString, QString> m_cache;
    // Paths whose secure write failed, in the order they were given.
    QStringList m_pendingOrder;
    QHash<QString, QString> m_pending;
};

// A flush of the pending paths in steps, so that a caller on the main thread
// can hand the event loop a turn between them. Never throws.
class SecurePathFlush {
public:
    // Takes the paths pending now.
    explicit SecurePathFlush(SecurePathStore& store);
    bool done() const { return m_next >= m_order.size(); }
    int remaining() const { return m_order.size() - m_next; }
    // Writes the next count paths; the last step logs the result.
    void step(int count = SecurePathStore::kFlushStep);
    const SecurePathFlushResult& result() const { return m_result; }

private:
    SecurePathStore& m_store;
    QStringList m_order;
    int m_next = 0;
    bool m_logged = false;
    SecurePathFlushResult m_result;
};

// The start-up step: every stored reference into the cache.
void preloadSecurePaths();

} // namespace penmark
