#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// The per-user secure key-value store. The operating system's keyring is used
// through QtKeychain; where no keyring answers, a file in the data root that
// only the user can read stands in. Keyrings have no listing, so the store
// keeps its own index of the keys it wrote.
namespace penmark::platform {

class SecureStoreError : public std::runtime_error {
public:
    explicit SecureStoreError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class SecureStore {
public:
    virtual ~SecureStore() = default;
    // Throws SecureStoreError when the value could not be stored.
    virtual void write(const QString& key, const QString& value) = 0;
    // No value when the key is absent; throws SecureStoreError on failure.
    virtual std::optional<QString> read(const QString& key) = 0;
    // Every entry written through this store; throws SecureStoreError on failure.
    virtual QMap<QString, QString> readAll() = 0;
};

// Entries held in memory only: tests and tools.
class MemorySecureStore : public SecureStore {
public:
    void write(const QString& key, const QString& value) override;
    std::optional<QString> read(const QString& key) override;
    QMap<QString, QString> readAll() override;
    int writeCount() const { return m_writes; }
    // The next calls fail with this text until it is cleared (empty).
    void setFailure(const QString& message) { m_failure = message; }

private:
    QMap<QString, QString> m_entries;
    QString m_failure;
    int m_writes = 0;
};

// A JSON file readable and writable by its owner alone, replaced atomically.
class FileSecureStore : public SecureStore {
public:
    explicit FileSecureStore(QString path);
    void write(const QString& key, const QString& value) override;
    std::optional<QString> read(const QString& key) override;
    QMap<QString, QString> readAll() override;
    const QString& path() const { return m_path; }

private:
    void load();
    QString m_path;
    bool m_loaded = false;
    QMap<QString, QString> m_entries;
};

// QtKeychain under one service name. Every call gives up after timeoutMs:
// where no keyring is unlocked QtKeychain can otherwise wait forever.
class KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(QString service, int timeoutMs = kDefaultTimeoutMs);
    void write(const QString& key, const QString& value) override;
    std::optional<QString> read(const QString& key) override;
    QMap<QString, QString> readAll() override;

    static constexpr int kDefaultTimeoutMs = 3000;
    static const QString kIndexKey;

private:
    QStringList readIndex();
    QString m_service;
    int m_timeoutMs;
};

// Chooses between a primary store (the keyring) and a fallback (the file) at
// its first call: the primary is kept when it answers a probe read, else the
// fallback serves the rest of the run and onFallback is told once.
class FallbackSecureStore : public SecureStore {
public:
    using Factory = std::function<std::unique_ptr<SecureStore>()>;
    FallbackSecureStore(Factory primary, Factory fallback,
                        std::function<void(const QString& reason)> onFallback = {});
    void write(const QString& key, const QString& value) override;
    std::optional<QString> read(const QString& key) override;
    QMap<QString, QString> readAll() override;
    bool usesFallback();

private:
    SecureStore& chosen();
    Factory m_primaryFactory;
    Factory m_fallbackFactory;
    std::function<void(const QString&)> m_onFallback;
    std::unique_ptr<SecureStore> m_store;
    bool m_fallback = false;
};

// The process-wide store: the keyring with the file fallback in the data root
// unless another store was installed.
SecureStore& secureStore();
// Replaces the process-wide store (tests install a MemorySecureStore).
void installSecureStore(std::unique_ptr<SecureStore> store);
// Told once when the default store falls back to the file.
void setSecureStoreFallbackNotice(std::function<void(const QString& reason)> notice);
// Where the file fallback keeps its entries.
QString secureStoreFallbackPath();

} // namespace penmark::platform
