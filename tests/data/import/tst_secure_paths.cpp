/*
 * Checks that file paths are kept in a secure store under opaque references and can be found again
 * from them. SecurePathStore sits in front of the store with a cache and a list of pending writes,
 * and most tests swap in a memory store that counts writes and can be told to fail.
 * SecurePathStore::instance() is shared by the whole process while the tests count from zero, so
 * each test sets up its root and memory store before using it. The last two tests leave it aside
 * and use the file store and the fallback store directly.
 */
#include "support/TestSupport.h"
#include "support/TestStores.h"

#include "data/import/ImportRegistry.h"
#include "data/import/SecurePathStore.h"
#include "data/library/PortablePath.h"
#include "platform/Environment.h"
#include "platform/SecureStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace penmark;

namespace {

} // namespace

class SecurePathsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storePathWritesOnceAndResolves();
    void referencesIgnoreSeparatorsAndFoldCaseOnlyWhereTheFileSystemDoes();
    void failedWriteRaisesAndIsRetriedByTheFlush();
    void flushWritesNothingWhenEveryPathIsStored();
    void preloadTakesOnlyPathMapEntries();
    void fileFallbackIsPrivateAndSurvivesReopening();
    void fallbackIsChosenOnceWhenTheKeyringFails();
};

void SecurePathsTest::storePathWritesOnceAndResolves() {
    TempDataRoot root;
    auto* store = installMemoryStore();
    auto& paths = SecurePathStore::instance();

    const QString ref = paths.storePath("/home/ann/Books/Novel.docx");
    QVERIFY(isPathReference(ref));
    // Near misses of a valid reference: one character short, in capitals, or with white space
    // around it. The trailing newline matters because a pattern ending in $ would still accept it.
    for (const QString& near : {ref + '\n', ref.toUpper(), ref.left(63), ' ' + ref, ref + "\r\n"})
        QVERIFY2(!isPathReference(near), qPrintable(near));
    QCOMPARE(paths.storePath("/home/ann/Books/Novel.docx"), ref);
    // The second storePath call found the path already stored and wrote nothing.
    QCOMPARE(store->writeCount(), 1);
    QCOMPARE(store->read(kPathMapPrefix + ref), QStringLiteral("/home/ann/Books/Novel.docx"));

    // A fresh process knows the path only through the secure store.
    paths.reset();
    QCOMPARE(paths.resolvePath(ref), QStringLiteral("/home/ann/Books/Novel.docx"));
    // A plain path from an older registry is no reference.
    QCOMPARE(paths.resolvePath("/home/ann/Books"), std::nullopt);
    // Well formed but never stored, so the answer is an empty optional, not an error.
    QCOMPARE(paths.resolvePath(QString(64, 'a')), std::nullopt);
}

void SecurePathsTest::referencesIgnoreSeparatorsAndFoldCaseOnlyWhereTheFileSystemDoes() {
    TempDataRoot root;
    auto* store = installMemoryStore();
    auto& paths = SecurePathStore::instance();
    const QString first = paths.storePath("C:\\Books\\A.docx");
    // Both separators give one reference, so the second call adds no new entry.
    QCOMPARE(paths.storePath("C:/Books/A.docx"), first);
    const QString lower = paths.storePath("c:/books/a.docx");
    // Compares against the platform's own answer, so the test holds on file systems that fold case
    // and on those that do not.
    QCOMPARE(lower == first, platform::fileSystemFoldsCase());
    // The text stored first is the one kept.
    QCOMPARE(store->read(kPathMapPrefix + first), QStringLiteral("C:\\Books\\A.docx"));
}

void SecurePathsTest::failedWriteRaisesAndIsRetriedByTheFlush() {
    TempDataRoot root;
    auto* store = installMemoryStore();
    auto& paths = SecurePathStore::instance();
    store->setFailure("keyring locked");
    QVERIFY_THROWS_EXCEPTION(std::exception, paths.storePath("/docs/a.md"));
    // A path whose write failed is not cached, since the cache would then hide that the store
    // lacks it. It waits in the pending list.
    QCOMPARE(paths.cachedCount(), 0);
    QCOMPARE(paths.pendingCount(), 1);

    // Unlike storePath, the flush does not throw when the store fails. It counts the failure and
    // leaves the path pending, which is why the next flush can still succeed.
    SecurePathFlushResult r = paths.flushSecurePaths();
    QCOMPARE(r.failed, 1);
    QCOMPARE(r.total, 1);

    store->setFailure({});
    r = paths.flushSecurePaths();
    QCOMPARE(r.success, 1);
    QCOMPARE(r.failed, 0);
    QCOMPARE(paths.pendingCount(), 0);
    QCOMPARE(store->read(kPathMapPrefix + pathReference("/docs/a.md")), QStringLiteral("/docs/a.md"));
}

void SecurePathsTest::flushWritesNothingWhenEveryPathIsStored() {
    TempDataRoot root;
    auto* store = installMemoryStore();
    auto& paths = SecurePathStore::instance();
    for (const char* p : {"/a/1.md", "/a/2.md", "/a/3.md"}) paths.storePath(p);
    const int writes = store->writeCount();
    const SecurePathFlushResult r = paths.flushSecurePaths();
    // The total counts pending paths, not known ones, so three stored paths give 0.
    QCOMPARE(r.total, 0);
    QCOMPARE(store->writeCount(), writes);
}

void SecurePathsTest::preloadTakesOnlyPathMapEntries() {
    TempDataRoot root;
    auto* store = installMemoryStore();
    const QString ref = pathReference("/books/saga");
    // Written straight to the store, past SecurePathStore, so only the preload can bring it into
    // the cache.
    store->write(kPathMapPrefix + ref, "/books/saga");
    // Lacks the path map prefix and must not be counted or cached.
    store->write("other_key", "x");
    auto& paths = SecurePathStore::instance();
    QCOMPARE(paths.preload(), 1);
    QCOMPARE(paths.cachedCount(), 1);
    store->setFailure("gone"); // answered from the cache from now on
    QCOMPARE(paths.resolvePath(ref), QStringLiteral("/books/saga"));
}

void SecurePathsTest::fileFallbackIsPrivateAndSurvivesReopening() {
    TempDataRoot root;
    const QString path = platform::secureStoreFallbackPath();
    {
        // The inner scope ends this store before the file is opened again, so the values below can
        // only come from disk.
        platform::FileSecureStore store(path);
        store.write("path_map_x", "/home/ann/Novel.docx");
        store.write("path_map_y", "/home/ann/Saga.docx");
    }
    // Takes away the owner's read and write bits, in both forms Qt reports them, and expects
    // nothing to remain. A group read bit, for example, would be left over and fail the
    // comparison.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                          QFileDevice::WriteUser),
             QFileDevice::Permissions());
    platform::FileSecureStore reopened(path);
    QCOMPARE(reopened.read("path_map_x"), QStringLiteral("/home/ann/Novel.docx"));
    QCOMPARE(reopened.readAll().size(), 2);
    QCOMPARE(reopened.read("missing"), std::nullopt);
}

void SecurePathsTest::fallbackIsChosenOnceWhenTheKeyringFails() {
    TempDataRoot root;
    int notices = 0;
    // Can be constructed without trouble and fails only on use, so the switch to the fallback has
    // to happen during an operation.
    struct Broken : platform::SecureStore {
        void write(const QString&, const QString&) override { throw platform::SecureStoreError("no keyring"); }
        std::optional<QString> read(const QString&) override { throw platform::SecureStoreError("no keyring"); }
        QMap<QString, QString> readAll() override { throw platform::SecureStoreError("no keyring"); }
    };
    platform::FallbackSecureStore store([] { return std::make_unique<Broken>(); },
                                        [] { return std::make_unique<platform::MemorySecureStore>(); },
                                        [&](const QString& reason) {
                                            ++notices;
                                            // A failed QCOMPARE returns only from this lambda; the
                                            // test function goes on, but is still marked as
                                            // failed.
                                            QCOMPARE(reason, QStringLiteral("no keyring"));
                                        });
    // The first write hits the broken store, and its value must still reach the fallback, as the
    // read below shows. The second goes there directly, so there is just one notice.
    store.write("path_map_a", "/a");
    store.write("path_map_b", "/b");
    QCOMPARE(store.read("path_map_a"), QStringLiteral("/a"));
    QVERIFY(store.usesFallback());
    QCOMPARE(notices, 1);
}

QTEST_GUILESS_MAIN(SecurePathsTest)
#include "tst_secure_paths.moc"
