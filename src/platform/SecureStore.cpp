/*
 * Stores string pairs in memory, in a JSON file or in the system keyring, behind one interface
 * that reports failure by throwing SecureStoreError. The process-wide store is built on first use
 * as a FallbackSecureStore, which builds and probes the keyring store at its own first call and
 * then passes every call to whichever store it chose. Keyring calls look synchronous but wait in a
 * nested event loop, so timers and other events can run in the middle of a read or write. A
 * fallback notice has to be set before that first call to be told.
 */
#include "platform/SecureStore.h"

#include "platform/Environment.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace penmark::platform {

// ------------------------------------------------------------------ memory

void MemorySecureStore::write(const QString& key, const QString& value) {
    // A set failure text makes the call throw before anything changes, so failed writes are not
    // counted either.
    if (!m_failure.isEmpty()) throw SecureStoreError(m_failure);
    m_entries.insert(key, value);
    ++m_writes;
}

std::optional<QString> MemorySecureStore::read(const QString& key) {
    if (!m_failure.isEmpty()) throw SecureStoreError(m_failure);
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend()) return std::nullopt;
    return *it;
}

QMap<QString, QString> MemorySecureStore::readAll() {
    if (!m_failure.isEmpty()) throw SecureStoreError(m_failure);
    return m_entries;
}

// -------------------------------------------------------------------- file

FileSecureStore::FileSecureStore(QString path) : m_path(std::move(path)) {}

// Reads the file once, at the first access; changes made to it later by others are not picked up.
// A missing file counts as an empty store. When reading or parsing throws, m_loaded stays false
// and the next call tries again.
void FileSecureStore::load() {
    if (m_loaded) return;
    QFile file(m_path);
    if (!file.exists()) {
        m_loaded = true;
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw SecureStoreError("Could not read " + m_path + ": " + file.errorString());
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw SecureStoreError("The secure store file " + m_path + " is not valid JSON");
    const QJsonObject o = doc.object();
    // Values that are not strings are left out of m_entries, and write() rebuilds the file from
    // that map.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it->isString()) m_entries.insert(it.key(), it->toString());
    m_loaded = true;
}

void FileSecureStore::write(const QString& key, const QString& value) {
    load();
    // The change is made on a copy that replaces m_entries only after the commit, so a failed
    // write leaves memory agreeing with the file still on disk.
    QMap<QString, QString> next = m_entries;
    next.insert(key, value);
    QJsonObject o;
    for (auto it = next.cbegin(); it != next.cend(); ++it) o.insert(it.key(), *it);

    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        throw SecureStoreError("Could not create the folder of " + m_path);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw SecureStoreError("Could not write " + m_path + ": " + file.errorString());
    // Restricted before any byte is written, so the values are never readable
    // by others, not even in the temporary file.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(o).toJson(QJsonDocument::Indented));
    // QSaveFile reports an earlier failed write here too, and then leaves the old file in place;
    // that is why the write above needs no check of its own.
    if (!file.commit()) throw SecureStoreError("Could not write " + m_path + ": " + file.errorString());
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_entries = std::move(next);
}

std::optional<QString> FileSecureStore::read(const QString& key) {
    load();
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend()) return std::nullopt;
    return *it;
}

QMap<QString, QString> FileSecureStore::readAll() {
    load();
    return m_entries;
}

// ---------------------------------------------------------------- keychain

const QString KeychainSecureStore::kIndexKey = QStringLiteral("penmark_key_index");

namespace {

// What a job left behind. While finished is false the other fields hold only their defaults, so
// callers must test it before looking at error.
struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString value;
};

// Runs a job to its end or to the time limit. A job that outlives the limit
// deletes itself whenever it ends; nothing of ours is touched then.
JobOutcome runJob(QKeychain::Job* job, int timeoutMs, bool readsValue) {
    JobOutcome out;
    QEventLoop loop;
    job->setAutoDelete(true);
    // With loop as the context object the connection ends when this function returns, so a late
    // job cannot write into out, which is gone by then.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&out, &loop, readsValue](QKeychain::Job* j) {
        out.finished = true;
        out.error = j->error();
        out.errorText = j->errorString();
        if (readsValue && out.error == QKeychain::NoError)
            out.value = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(). Its quit() would then come before exec() and have no
    // effect, and the loop would wait out the whole time limit. User input is held back during the
    // wait, so clicks and keys cannot start further actions.
    if (!out.finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return out;
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service, int timeoutMs)
    : m_service(std::move(service)), m_timeoutMs(timeoutMs) {}

std::optional<QString> KeychainSecureStore::read(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    // Without a usable keyring the job must fail, not resort to plain text storage; that failure
    // is what lets FallbackSecureStore move to the file.
    job->setInsecureFallback(false);
    job->setKey(key);
    const JobOutcome out = runJob(job, m_timeoutMs, true);
    if (!out.finished) throw SecureStoreError("The keyring did not answer within the time limit");
    if (out.error == QKeychain::EntryNotFound) return std::nullopt;
    if (out.error != QKeychain::NoError) throw SecureStoreError(out.errorText);
    return out.value;
}

// Stores the value first and then lists its key, so a new key takes three jobs (value, index read,
// index write), each with its own time limit: up to 9 seconds at the default 3000 ms. If the index
// step throws, the value is already stored, and writing the key again adds the missing listing.
void KeychainSecureStore::write(const QString& key, const QString& value) {
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    const JobOutcome out = runJob(job, m_timeoutMs, false);
    if (!out.finished) throw SecureStoreError("The keyring did not answer within the time limit");
    if (out.error != QKeychain::NoError) throw SecureStoreError(out.errorText);
    // Ends the recursion of the last line below and keeps the index out of its own list.
    if (key == kIndexKey) return;
    QStringList index = readIndex();
    if (index.contains(key)) return;
    index.append(key);
    write(kIndexKey, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(index)).toJson(QJsonDocument::Compact)));
}

QStringList KeychainSecureStore::readIndex() {
    const std::optional<QString> text = read(kIndexKey);
    if (!text) return {};
    QStringList keys;
    for (const QJsonValue& v : QJsonDocument::fromJson(text->toUtf8()).array())
        if (v.isString()) keys.append(v.toString());
    return keys;
}

// A listed key whose entry has since vanished is skipped, while a failing read throws and gives up
// the whole result.
QMap<QString, QString> KeychainSecureStore::readAll() {
    QMap<QString, QString> all;
    for (const QString& key : readIndex())
        if (const auto value = read(key)) all.insert(key, *value);
    return all;
}

// ---------------------------------------------------------------- fallback

FallbackSecureStore::FallbackSecureStore(Factory primary, Factory fallback,
                                         std::function<void(const QString&)> onFallback)
    : m_primaryFactory(std::move(primary)), m_fallbackFactory(std::move(fallback)),
      m_onFallback(std::move(onFallback)) {}

// Makes the choice once and keeps it: a keyring that fails later throws to the caller and does not
// bring in the file.
SecureStore& FallbackSecureStore::chosen() {
    if (m_store) return *m_store;
    QString reason;
    try {
        std::unique_ptr<SecureStore> primary = m_primaryFactory();
        // Only an exception counts as no answer. A keyring without an index yet returns no value
        // and is still kept.
        primary->read(KeychainSecureStore::kIndexKey);
        m_store = std::move(primary);
        return *m_store;
    } catch (const SecureStoreError& e) {
        reason = e.message();
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    }
    m_store = m_fallbackFactory();
    m_fallback = true;
    // Called after m_store is set, so a callback that uses this store reaches the fallback and
    // does not start a second probe.
    if (m_onFallback) m_onFallback(reason);
    return *m_store;
}

void FallbackSecureStore::write(const QString& key, const QString& value) { chosen().write(key, value); }
std::optional<QString> FallbackSecureStore::read(const QString& key) { return chosen().read(key); }
QMap<QString, QString> FallbackSecureStore::readAll() { return chosen().readAll(); }

// Forces the choice, so asking this first may itself wait for the keyring.
bool FallbackSecureStore::usesFallback() {
    chosen();
    return m_fallback;
}

// ----------------------------------------------------------------- process

namespace {

std::function<void(const QString&)>& fallbackNotice() {
    static std::function<void(const QString&)> notice;
    return notice;
}

std::unique_ptr<SecureStore>& storeSlot() {
    static std::unique_ptr<SecureStore> store;
    return store;
}

} // namespace

QString secureStoreFallbackPath() { return appFolder() + "/Settings/secure_store.json"; }

SecureStore& secureStore() {
    auto& slot = storeSlot();
    if (!slot) {
        slot = std::make_unique<FallbackSecureStore>(
            [] { return std::make_unique<KeychainSecureStore>(QStringLiteral("Penmark")); },
            [] { return std::make_unique<FileSecureStore>(secureStoreFallbackPath()); },
            [](const QString& reason) {
                // Looked up when the fallback happens, so a notice set after the store was created
                // still counts.
                if (fallbackNotice()) fallbackNotice()(reason);
            });
    }
    return *slot;
}

// Destroys the former store, so references obtained from secureStore() before this must not be
// used again. Passing null makes the next secureStore() call build the default store anew.
void installSecureStore(std::unique_ptr<SecureStore> store) { storeSlot() = std::move(store); }

void setSecureStoreFallbackNotice(std::function<void(const QString&)> notice) {
    fallbackNotice() = std::move(notice);
}

} // namespace penmark::platform
