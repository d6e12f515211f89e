/*
 * Writes a backup container from a manifest and a list of entries, and reads, checks and unpacks
 * one again. BackupFileWriter gathers entries first and touches the disk only in write(), which
 * builds a temporary file from front to back, returns to fill in values known late, then renames
 * it. The reader walks the same layout, and extractBackupEntry uses the offsets and digests it
 * returned. Field order and widths must agree on both sides, so a change to write() needs the same
 * change in readBackupContents.
 */
#include "data/backup/BackupFormat.h"

#include "platform/FileReplace.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

namespace penmark::backup {

namespace {

constexpr qint64 kChunk = 1 << 20;
// Sanity bounds for what a reader keeps in memory: a manifest or an entry
// name beyond these is a damaged file, not a backup this program wrote.
constexpr qint64 kMaxManifestRead = 16 << 20;
constexpr qint64 kMaxNameRead = 1 << 20;

QString tooLarge(const QString& what, qint64 size) {
    return QStringLiteral("%1 is too large for a backup file: %2 bytes (at most %3)")
        .arg(what)
        .arg(size)
        .arg(kMaxFieldValue);
}

// The sign is tested first because the sizes are signed while the limit is unsigned. 4294967295
// passes and 4294967296 is refused, which makes the later casts to quint32 lossless.
void checkFits(const QString& what, qint64 size) {
    if (size < 0 || static_cast<quint64>(size) > kMaxFieldValue) throw BackupFormatError(tooLarge(what, size));
}

// The width of a stored field comes from T, so callers spell the type out: le<quint32>(1) gives
// the bytes 01 00 00 00.
template <class T> QByteArray le(T v) {
    QByteArray b(sizeof(T), Qt::Uninitialized);
    qToLittleEndian(v, b.data());
    return b;
}

void writeAll(QFile& f, const QByteArray& bytes) {
    if (f.write(bytes) != bytes.size())
        throw BackupFormatError("Could not write the backup file: " + f.errorString());
}

QByteArray jsonValueText(const QJsonValue& v) {
    // A one-element array is the simplest way to get Qt's compact rendering
    // of any value, strings escaped as JSON wants.
    QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

// Reads exactly n bytes or throws: a short read is a truncated file.
QByteArray readExactly(QFile& f, qint64 n, const char* what) {
    QByteArray b = f.read(n);
    if (b.size() != n)
        throw BackupFormatError(QStringLiteral("Truncated backup file: %1 ends early").arg(QLatin1String(what)));
    return b;
}

quint32 readU32(QFile& f, const char* what) {
    const QByteArray b = readExactly(f, 4, what);
    return qFromLittleEndian<quint32>(b.constData());
}

// Hashes (and optionally copies) n bytes from the current position.
QByteArray hashRange(QFile& in, qint64 n, QFile* out, const QString& name) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 left = n;
    // A zero-length entry skips the loop and yields the SHA-256 of no bytes. Afterwards the input
    // stands right behind the range, and readBackupContents depends on that to find the next
    // entry.
    while (left > 0) {
        const QByteArray chunk = in.read(std::min(left, kChunk));
        if (chunk.isEmpty())
            throw BackupFormatError(QStringLiteral("Truncated backup file: entry %1 ends early").arg(name));
        hash.addData(chunk);
        if (out && out->write(chunk) != chunk.size())
            throw BackupFormatError("Could not write " + out->fileName() + ": " + out->errorString());
        left -= chunk.size();
    }
    return hash.result();
}

} // namespace

std::optional<BackupEntryInfo> BackupContents::databaseEntry() const {
    for (const BackupEntryInfo& e : entries)
        if (e.name.startsWith(QLatin1String("database/"))) return e;
    return std::nullopt;
}

// ------------------------------------------------------------------ writer

BackupFileWriter::BackupFileWriter(QString targetPath, QList<QPair<QString, QJsonValue>> manifest)
    : m_target(std::move(targetPath)), m_manifest(std::move(manifest)) {}

void BackupFileWriter::addEntry(const QString& name, const QByteArray& bytes) {
    Entry e;
    e.name = name;
    e.data = QByteArray(bytes.constData(), bytes.size()); // an own copy, not a shared one
    e.digest = QCryptographicHash::hash(e.data, QCryptographicHash::Sha256);
    m_entries.append(std::move(e));
}

// Only records the path; the file is opened in write(), so it has to stay in place until then.
// sourcePath must not be empty, because isFile() tells the two kinds of entry apart by it.
void BackupFileWriter::addFileEntry(const QString& name, const QString& sourcePath, bool optional) {
    Entry e;
    e.name = name;
    e.sourcePath = sourcePath;
    e.optional = optional;
    m_entries.append(std::move(e));
}

// Joined by hand because a QJsonObject sorts its keys and would lose the given order. An empty
// list gives "{}".
QByteArray BackupFileWriter::manifestJson() const {
    QByteArray out("{");
    for (int i = 0; i < m_manifest.size(); ++i) {
        if (i) out += ',';
        out += jsonValueText(m_manifest[i].first);
        out += ':';
        out += jsonValueText(m_manifest[i].second);
    }
    out += '}';
    return out;
}

BackupWriteSummary BackupFileWriter::write() const {
    const QByteArray manifest = manifestJson();
    checkFits(QStringLiteral("The manifest"), manifest.size());
    // For files this is only an early refusal: a missing one passes and is dealt with when it is
    // opened, and the streaming loop checks the size again because the file may have grown.
    for (const Entry& e : m_entries) {
        checkFits("The name of entry " + e.name, e.name.toUtf8().size());
        if (!e.isFile()) checkFits("Entry " + e.name, e.data.size());
        else if (QFileInfo::exists(e.sourcePath)) checkFits("Entry " + e.name, QFileInfo(e.sourcePath).size());
    }
    if (QFileInfo::exists(m_target)) throw BackupFormatError("The backup file exists already: " + m_target);

    const QString temp = m_target + ".tmp";
    QFile out(temp);
    BackupWriteSummary summary;
    try {
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw BackupFormatError("Could not create " + temp + ": " + out.errorString());
        // The fields sit at offsets 0 (magic), 8 (version), 12 (creation time in milliseconds), 20
        // (entry count) and 24 (manifest length). They end at 28, so 36 zero bytes fill the header
        // up to 64.
        QByteArray header;
        header += QByteArray(kMagic, kMagicSize);
        header += le<quint32>(kFormatVersion);
        header += le<qint64>(QDateTime::currentMSecsSinceEpoch());
        header += le<quint32>(0); // entry count, written once the entries are known
        header += le<quint32>(static_cast<quint32>(manifest.size()));
        header += QByteArray(kHeaderSize - header.size(), '\0');
        writeAll(out, header);
        writeAll(out, manifest);

        for (const Entry& e : m_entries) {
            const QByteArray name = e.name.toUtf8();
            if (!e.isFile()) {
                // An entry is name length, name, data length, digest and data. A 5-byte name with
                // 10 bytes of data takes 4 + 5 + 4 + 32 + 10 = 55 bytes.
                writeAll(out, le<quint32>(static_cast<quint32>(name.size())) + name +
                                  le<quint32>(static_cast<quint32>(e.data.size())) + e.digest);
                writeAll(out, e.data);
                summary.dataBytes += e.data.size();
                ++summary.entryCount;
                continue;
            }
            QFile in(e.sourcePath);
            if (!in.open(QIODevice::ReadOnly)) {
                // Being optional covers a failure to open only. Nothing of the entry is written
                // yet, so it can be left out cleanly; once its name is in the file, a read error
                // fails the whole write.
                if (e.optional) {
                    summary.skipped << e.name;
                    continue;
                }
                throw BackupFormatError("Could not read " + e.sourcePath + ": " + in.errorString());
            }
            writeAll(out, le<quint32>(static_cast<quint32>(name.size())) + name);
            // Length and digest are known only after the bytes went by (the
            // file may change size while it is read): reserve their place and
            // fill it in afterwards, so what is stored always matches the data.
            const qint64 fieldsAt = out.pos();
            writeAll(out, QByteArray(4 + kDigestSize, '\0'));
            QCryptographicHash hash(QCryptographicHash::Sha256);
            qint64 size = 0;
            while (true) {
                const QByteArray chunk = in.read(kChunk);
                if (chunk.isEmpty()) break;
                size += chunk.size();
                checkFits("Entry " + e.name, size);
                hash.addData(chunk);
                writeAll(out, chunk);
            }
            // read() returns an empty array both at the end and on an error, so leaving the loop
            // does not prove that the whole file was copied.
            if (in.error() != QFileDevice::NoError)
                throw BackupFormatError("Could not read " + e.sourcePath + ": " + in.errorString());
            // The end is remembered because the next entry must start behind the data. With the
            // fields at 100, 10 bytes of data run from 136 to 146; without the second seek the
            // next entry would overwrite them from 136 on.
            const qint64 end = out.pos();
            if (!out.seek(fieldsAt)) throw BackupFormatError("Could not write the backup file: " + out.errorString());
            writeAll(out, le<quint32>(static_cast<quint32>(size)) + hash.result());
            if (!out.seek(end)) throw BackupFormatError("Could not write the backup file: " + out.errorString());
            summary.dataBytes += size;
            ++summary.entryCount;
        }
        // 20 is the offset of the entry count, which has held 0 until now. Skipped entries are not
        // in summary.entryCount, so the number matches what is really stored.
        if (!out.seek(20)) throw BackupFormatError("Could not write the backup file: " + out.errorString());
        writeAll(out, le<quint32>(static_cast<quint32>(summary.entryCount)));
        // Synced before the rename, so that the final name does not appear for data still held in
        // the system's buffers.
        if (!platform::syncToDisk(out))
            throw BackupFormatError("Could not write the backup file to disk: " + out.errorString());
        out.close();
        if (out.error() != QFileDevice::NoError)
            throw BackupFormatError("Could not write the backup file: " + out.errorString());
        QString renameError;
        // Never replaces: a name that exists belongs to another backup.
        if (!platform::renameExact(temp, m_target, &renameError))
            throw BackupFormatError("Could not name the backup file " + m_target + ": " + renameError);
    } catch (...) {
        // Closed first because Windows does not normally delete a file that is open.
        out.close();
        QFile::remove(temp);
        throw;
    }
    return summary;
}

BackupWriteSummary writeBackupFile(const BackupFileWriter& writer) { return writer.write(); }

// ------------------------------------------------------------------ reader

BackupContents readBackupContents(const QString& path, bool verifyDigests) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw BackupFormatError("Could not open " + path + ": " + f.errorString());
    const qint64 fileSize = f.size();
    if (fileSize < kHeaderSize) throw BackupFormatError(QStringLiteral("Not a backup file: shorter than its header"));
    const QByteArray head = readExactly(f, kHeaderSize, "the header");
    if (head.left(kMagicSize) != QByteArray(kMagic, kMagicSize))
        throw BackupFormatError(QStringLiteral("Not a backup file: the magic is not PMBKUP01"));

    BackupContents c;
    c.header.version = qFromLittleEndian<quint32>(head.constData() + 8);
    c.header.createdMs = qFromLittleEndian<qint64>(head.constData() + 12);
    c.header.entryCount = qFromLittleEndian<quint32>(head.constData() + 20);
    c.header.manifestLength = qFromLittleEndian<quint32>(head.constData() + 24);
    if (c.header.version != kFormatVersion)
        throw BackupFormatError(QStringLiteral("Unsupported backup format version %1").arg(c.header.version));
    if (head.mid(28) != QByteArray(kHeaderSize - 28, '\0'))
        throw BackupFormatError(QStringLiteral("Damaged backup header: reserved bytes are not zero"));
    // Both bounds are checked before the length is used to read into memory. The sum is done in
    // qint64, since 64 plus a length near 4294967295 would wrap round in 32 bits.
    if (c.header.manifestLength > kMaxManifestRead || kHeaderSize + qint64(c.header.manifestLength) > fileSize)
        throw BackupFormatError(QStringLiteral("Damaged backup header: the manifest length runs past the file"));

    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(readExactly(f, c.header.manifestLength, "the manifest"), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw BackupFormatError(QStringLiteral("Damaged backup: the manifest is not a JSON object"));
    c.manifest = doc.object();

    // The count comes from the file, but one that is too high ends in an exception: an entry needs
    // at least 4 + 4 + 32 = 40 bytes, so the reads run out.
    for (quint32 i = 0; i < c.header.entryCount; ++i) {
        const quint32 nameLength = readU32(f, "an entry");
        if (nameLength > kMaxNameRead || f.pos() + nameLength > fileSize)
            throw BackupFormatError(QStringLiteral("Damaged backup: entry %1 has an impossible name length").arg(i + 1));
        BackupEntryInfo e;
        e.name = QString::fromUtf8(readExactly(f, nameLength, "an entry name"));
        e.size = readU32(f, "an entry");
        e.digest = readExactly(f, kDigestSize, "an entry digest");
        e.dataOffset = f.pos();
        if (e.dataOffset + e.size > fileSize)
            throw BackupFormatError(QStringLiteral("Truncated backup file: entry %1 ends early").arg(e.name));
        // Both branches leave the file at the end of this entry's data, where the next one starts.
        // Without verification the data is skipped, which is quick for large backups but says
        // nothing about their content.
        if (verifyDigests) {
            if (hashRange(f, e.size, nullptr, e.name) != e.digest)
                throw BackupFormatError(QStringLiteral("Damaged backup: entry %1 does not match its digest").arg(e.name));
        } else if (!f.seek(e.dataOffset + e.size)) {
            throw BackupFormatError("Could not read " + path + ": " + f.errorString());
        }
        c.entries.append(e);
    }
    // This also catches an entry count that is too low: the entries left over count as unexpected
    // bytes.
    if (f.pos() != fileSize)
        throw BackupFormatError(QStringLiteral("Damaged backup: %1 unexpected bytes after the last entry")
                                    .arg(fileSize - f.pos()));
    return c;
}

BackupCheckResult validateBackupFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return BackupCheckResult::invalid(QStringLiteral("Backup file does not exist"));
    if (info.size() == 0) return BackupCheckResult::invalid(QStringLiteral("Backup file is empty"));
    try {
        // Called for its exceptions; the contents are dropped. Exceptions other than
        // BackupFormatError are not turned into an answer and reach the caller.
        readBackupContents(path, true);
        return BackupCheckResult::valid();
    } catch (const BackupFormatError& e) {
        return BackupCheckResult::invalid(e.message());
    }
}

// The entry must come from reading this same file, since its offset and size are used as they are.
// The container is opened and positioned before dest is truncated, so a missing container leaves
// an existing dest as it was.
void extractBackupEntry(const QString& path, const BackupEntryInfo& entry, const QString& dest) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) throw BackupFormatError("Could not open " + path + ": " + in.errorString());
    if (!in.seek(entry.dataOffset)) throw BackupFormatError("Could not read " + path + ": " + in.errorString());
    QFile out(dest);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BackupFormatError("Could not create " + dest + ": " + out.errorString());
    try {
        // The data reaches dest while it is being hashed, so a mismatch shows only once all of it
        // is written. That is why a failure from here on removes dest.
        const QByteArray digest = hashRange(in, entry.size, &out, entry.name);
        if (digest != entry.digest)
            throw BackupFormatError(QStringLiteral("Damaged backup: entry %1 does not match its digest").arg(entry.name));
        if (!platform::syncToDisk(out)) throw BackupFormatError("Could not write " + dest + ": " + out.errorString());
        out.close();
    } catch (...) {
        out.close();
        QFile::remove(dest);
        throw;
    }
}

} // namespace penmark::backup
