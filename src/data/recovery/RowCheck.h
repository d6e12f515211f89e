#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct sqlite3;

// Rows that read without an error and are still damaged. SQLite reads the
// missing part of a file cut short as zeros, and copies a damaged overflow
// page as it stands; either way a row comes back whose text holds a NUL or
// is not valid UTF-8. Penmark writes only valid UTF-8, so such a row came
// from damaged bytes: it takes the newest backup's row when the backup holds
// its key, and is otherwise kept as it reads (nothing better exists) and
// counted.
namespace penmark::recovery {

// A NUL, or bytes that are not valid UTF-8 (overlong forms, surrogates and
// code points past U+10FFFF included).
bool isDamagedText(const char* bytes, qint64 size);

// The damaged rows of one table, by id (the row's key; "rowid N" when the
// key itself is damaged).
struct DamagedTableRows {
    QStringList fromBackup;
    QStringList keptDamaged;
    qint64 damaged() const { return fromBackup.size() + keptDamaged.size(); }
};

struct DamagedRowsReport {
    QMap<QString, DamagedTableRows> tables;

    bool isEmpty() const { return tables.isEmpty(); }
    qint64 keptDamaged() const;
    // The list for the support package: per table, the ids taken from the
    // backup and the ids kept damaged. Empty when nothing was damaged.
    QString text() const;
};

// Gives the path of the newest valid backup's database, extracting it on
// the first call; nothing when there is no valid backup.
using BackupDatabaseSource = std::function<std::optional<QString>()>;

// Checks every row of every library table of `library` (a repair output,
// opened read-write, outside a transaction) and mends the damaged ones from
// the backup, which is only asked for once a damaged row was found. Rows
// already known to be damaged (`knownDamaged`: table -> rowids, for text that
// was read into the library before it could be checked) count as damaged
// too. A book whose row comes from the backup keeps the section link it has
// in `library`, and its series follows that link. Logs WARN "damaged_rows"
// per table with damage (counts and ids, never the text). Throws
// PenmarkError when the library cannot be read or written.
DamagedRowsReport mendDamagedRows(sqlite3* library, const BackupDatabaseSource& backup,
                                  const QMap<QString, QSet<qint64>>& knownDamaged = {});

} // namespace penmark::recovery
