#pragma once

#include "data/db/AppDatabase.h"
#include "data/hub/HubState.h"
#include "data/records/LibraryRecords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Reads and writes of content_metadatas for the content hub. Lists of ids go
// to the database in chunks of bound IN lists, never one query per id.
namespace penmark {

// Ids per IN list: well under SQLite's limit of bound values.
inline constexpr int kIdChunkSize = 500;

// Splits ids into lists of at most size ids, in order.
QList<QStringList> chunked(const QStringList& ids, int size = kIdChunkSize);
// "?, ?, ?" for n values.
QString placeholders(int n);
// The ids as bound text values, for an IN list of placeholders(ids.size()).
SqlParams textParams(const QStringList& ids);

// What one pass over content_metadatas tells the hub.
struct ContentScan {
    QSet<QString> allIds;  // soft-deleted rows included
    QStringList liveIds;   // rows not soft-deleted, in row order
    ContentTallies tallies; // every row
};

class ContentMetadataStore {
public:
    // Without a database the store uses the process's instance at each call
    // and fails with "Database not initialized. ..." before it is open.
    ContentMetadataStore() = default;
    explicit ContentMetadataStore(AppDatabase& db) : m_db(&db) {}

    std::optional<ContentMetadata> getById(const QString& id) const;
    // Inserts the row, or updates every column of the row with its id. An
    // update in place (not a replace) keeps the full-text triggers right.
    void upsert(const ContentMetadata& row) const;
    // Without includeDeleted, rows whose deleted_at is set are left out.
    QList<ContentMetadata> listAll(bool includeDeleted = false) const;

    // The rows of the ids, in the order of the ids; missing ids are skipped.
    QList<ContentMetadata> getByIds(const QStringList& ids) const;
    // The rows of the ids, in no set order, each handed to onRow once; a row
    // that cannot become a record is skipped and logged.
    void readByIds(const QStringList& ids, const std::function<void(ContentMetadata&&)>& onRow) const;
    ContentScan scan() const;
    // (id, stored document path) of every row not soft-deleted, in row order.
    QList<std::pair<QString, QString>> liveDocPaths() const;

    // One UPDATE per chunk of ids; the caller holds the transaction.
    qint64 updateStatus(const QStringList& ids, ContentStatus status) const;
    qint64 updateSeries(const QStringList& ids, const QString& series) const;

    // Deletes the rows of the ids and every section_items link naming them,
    // in one transaction (a savepoint inside the caller's), chunkSize ids per
    // statement: either all of them go or, when a statement fails, none. The
    // rows go themselves (no soft delete); the documents on disk are never
    // touched. Gives the number of rows deleted.
    qint64 deleteContents(const QStringList& ids, int chunkSize = kIdChunkSize) const;
    // The same for one bound list of at most kIdChunkSize ids, in the
    // caller's transaction. Without withLinks the links are left to the
    // caller, who has deleted them already by their section keys.
    qint64 deleteContentChunk(const QStringList& ids, bool withLinks = true) const;

    AppDatabase& database() const { return m_db ? *m_db : requireDatabase(); }

private:
    AppDatabase* m_db = nullptr;
};

} // namespace penmark
