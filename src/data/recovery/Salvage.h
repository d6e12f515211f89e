#pragma once

#include "data/recovery/RowCheck.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

// Keeps what can still be read of a damaged library. VACUUM INTO stops at the
// first page that fails, so one bad page would otherwise cost the whole
// library; here every table is walked by rowid, ranges that fail to read are
// stepped over, and each row that reads goes into a new library with the
// current schema. A backup fills in what the damage took.
namespace penmark::recovery {

// Rows of one table in the salvaged library, by where they came from.
struct SalvageTableCounts {
    qint64 salvaged = 0;
    qint64 fromBackup = 0;
    // Rows that read but that the current schema refuses (a NOT NULL or
    // CHECK it fails, a key seen before).
    qint64 refused = 0;
    // Stretches of rowids that could not be read.
    qint64 unreadableRanges = 0;
};

// Where each book's one section link came from.
struct SalvageLinkCounts {
    qint64 fromSalvage = 0;
    qint64 fromBackup = 0;
    qint64 toDefault = 0;
    // Salvaged links left out: a second link of a book, a link to a book
    // the library no longer holds, or one to a section that is gone.
    qint64 dropped = 0;
};

struct SalvageReport {
    QMap<QString, SalvageTableCounts> tables;
    SalvageLinkCounts links;
    // Live books (not in the trash) of the salvaged library.
    qint64 books = 0;
    // Rows that read but whose text shows damage (RowCheck.h).
    DamagedRowsReport damagedRows;

    // Rows read from the damaged file, over all tables.
    qint64 rowsSalvaged() const;
};

// The first 100 bytes of a database file: whether they are a header SQLite
// can work with (magic, a power-of-two page size, the fixed payload
// fractions, a known schema format and text encoding).
bool isStandardHeader(const QByteArray& first100);
// A header for a file of the given size and page size, with no free list
// and UTF-8 text.
QByteArray standardHeader(int pageSize, qint64 fileSize);

// Reads every row that still reads of `damaged` (a working copy, which may
// get a standard header written onto it) into a new library at `output`,
// then adds every row of `backupDatabase` whose key the salvage lacks,
// gives each book exactly one section link, mends the rows whose text shows
// damage from the backup (RowCheck.h), rebuilds the full-text index and
// checks the result. Nothing when nothing at all reads (the output is
// removed then); throws PenmarkError when the new library cannot be made.
std::optional<SalvageReport> salvageLibrary(const QString& damaged, const QString& output,
                                            const std::optional<QString>& backupDatabase);

} // namespace penmark::recovery
