#pragma once

#include "data/db/Errors.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The backup container: a 64-byte header that begins "PMBKUP01", a compact
// JSON manifest, then the stored files back to back, each with its SHA-256.
// All integers are little-endian; lengths are 4 bytes, so no entry, name or
// manifest may exceed 4 294 967 295 bytes.
namespace penmark::backup {

inline constexpr char kMagic[] = "PMBKUP01";
inline constexpr int kMagicSize = 8;
inline constexpr int kHeaderSize = 64;
inline constexpr quint32 kFormatVersion = 1;
inline constexpr quint64 kMaxFieldValue = 0xFFFFFFFFull;
inline constexpr int kDigestSize = 32;

// A container that cannot be written or read; the message says which entry
// or field and why.
class BackupFormatError : public PenmarkError {
public:
    using PenmarkError::PenmarkError;
};

struct BackupHeader {
    quint32 version = 0;
    qint64 createdMs = 0;
    quint32 entryCount = 0;
    quint32 manifestLength = 0;
};

// One stored file as found in a container: where its bytes start and what
// they must hash to.
struct BackupEntryInfo {
    QString name;
    qint64 dataOffset = 0;
    qint64 size = 0;
    QByteArray digest;
};

struct BackupContents {
    BackupHeader header;
    QJsonObject manifest;
    QList<BackupEntryInfo> entries;
    // The entry whose name begins "database/", when there is one.
    std::optional<BackupEntryInfo> databaseEntry() const;
};

// The answer of a validation: valid, or invalid with the reason.
struct BackupCheckResult {
    bool isValid = false;
    std::optional<QString> error;
    static BackupCheckResult valid() { return {true, std::nullopt}; }
    static BackupCheckResult invalid(const QString& why) { return {false, why}; }
    bool operator==(const BackupCheckResult&) const = default;
};

// What a write put into the file.
struct BackupWriteSummary {
    int entryCount = 0;
    qint64 dataBytes = 0;
    QStringList skipped; // optional file entries that could not be read
};

// Collects the entries of one backup and writes the file. In-memory entries
// keep their own copy of the bytes and digest; file entries are streamed at
// write time, hashed on the way, so a large database never sits in memory.
class BackupFileWriter {
public:
    struct Entry {
        QString name;
        QByteArray data;       // in-memory entries
        QByteArray digest;     // known for in-memory entries; filled in while streaming otherwise
        QString sourcePath;    // file entries
        bool optional = false; // a file entry that is left out when it cannot be read
        bool isFile() const { return !sourcePath.isEmpty(); }
    };

    // The manifest keeps the order of its members.
    BackupFileWriter(QString targetPath, QList<QPair<QString, QJsonValue>> manifest);

    const QString& targetPath() const { return m_target; }
    const QList<Entry>& entries() const { return m_entries; }

    // Computes the SHA-256 of the bytes now and keeps copies of both.
    void addEntry(const QString& name, const QByteArray& bytes);
    // Streams the file when the backup is written. A required entry that
    // cannot be read fails the write; an optional one is left out.
    void addFileEntry(const QString& name, const QString& sourcePath, bool optional = false);

    // The manifest as compact UTF-8 JSON, members in the order given.
    QByteArray manifestJson() const;

    // Writes "<target>.tmp", syncs it and renames it to the target, which must
    // not exist yet; a failure removes the temporary file and throws. Lengths
    // that do not fit the format are refused before anything is written.
    BackupWriteSummary write() const;

private:
    QString m_target;
    QList<QPair<QString, QJsonValue>> m_manifest;
    QList<Entry> m_entries;
};

// Writes the whole file (BackupFileWriter::write).
BackupWriteSummary writeBackupFile(const BackupFileWriter& writer);

// Reads the header, the manifest and the table of entries, refusing a wrong
// magic, an unknown version, lengths that run past the end of the file and
// trailing bytes. With verifyDigests every entry's data is hashed and
// compared. Throws BackupFormatError.
BackupContents readBackupContents(const QString& path, bool verifyDigests = true);

// readBackupContents as an answer instead of an exception; a missing or
// empty file is invalid.
BackupCheckResult validateBackupFile(const QString& path);

// Streams one entry's data into dest (created or truncated), hashing it on
// the way, and syncs it. Throws BackupFormatError when the bytes do not
// match the stored digest; dest is removed then.
void extractBackupEntry(const QString& path, const BackupEntryInfo& entry, const QString& dest);

} // namespace penmark::backup
