#pragma once

#include "data/records/ResultRecords.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

// The import sessions: the folders the writer imported from, kept in
// Settings/import_registry.json with every path replaced by its reference
// (the paths themselves are in the secure path store).
namespace penmark {

// The application folder's "Settings", created when missing.
QString importSettingsDirectory();
QString importRegistryPath();

namespace importsession {
// Paths resolved through the secure path store; a reference it does not know
// stands in for its path. Throws InvalidDataError on a wrong shape.
ImportSession fromJson(const QJsonObject& o);
// Paths stored and replaced by their references. Throws when a path cannot
// be stored.
QJsonObject toJson(const ImportSession& s);
} // namespace importsession

enum class RegistryRead { missing, ok, unreadable };

// Reads the registry; on unreadable, error holds the reason.
RegistryRead readImportSessions(QList<ImportSession>& out, QString* error = nullptr);
// The sessions, empty when the file is missing or cannot be read.
QList<ImportSession> loadImportSessions();
// Writes the whole list atomically. An unreadable registry is moved aside
// (".corrupt") first, never overwritten. Never throws; false on failure.
bool saveImportSessions(const QList<ImportSession>& sessions);

// Saves of the registry run one after another: an upsert requested while
// another runs (a keyring wait spins the event loop) waits its turn, so
// overlapping saves lose nothing.
class ImportRegistry {
public:
    static ImportRegistry& instance();
    // Queues a load-replace-or-append-save of the session and returns; the
    // save runs from the event loop.
    void upsertLater(const ImportSession& session);
    // Queues the upsert and runs the queue to its end before returning.
    void upsert(const ImportSession& session);
    // Runs whatever is queued now.
    void drain();
    bool idle() const { return m_queue.isEmpty() && !m_running; }

private:
    void runOne(const ImportSession& session);
    QList<ImportSession> m_queue;
    bool m_running = false;
    bool m_scheduled = false;
};

// Replaces the first stored session with the same id or the same folder, or
// appends it, and saves; runs through the registry's queue.
void upsertImportSession(const ImportSession& session);

// --------------------------------------------------------------- start-up

enum class RegistryMigration { noFile, alreadyMigrated, migrated };

// Rewrites a registry that still holds plain paths into the referenced form,
// after copying it aside ("import_registry_backup_<time>.json"). Throws after
// logging when the registry as a whole cannot be migrated.
RegistryMigration migrateImportRegistry();
// The backup copy's path for a registry path and a time.
QString registryBackupPath(const QString& registryPath, const QDateTime& now);

} // namespace penmark
