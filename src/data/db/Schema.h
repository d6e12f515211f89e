#pragma once

#include "data/db/TableDef.h"

#include <QList>

// The library database's tables, in the order in which a new database creates
// them, and the plain-SQL objects that are not declared tables.
namespace penmark::schema {

inline constexpr int kSchemaVersion = 17;

const TableDef& contentMetadatas();
const TableDef& sections();
const TableDef& sectionItems();
const TableDef& hubPages();
const TableDef& appSettings();
const TableDef& characters();
const TableDef& characterTraits();
const TableDef& characterRelationships();
const TableDef& characterAppearances();
const TableDef& characterBackstories();
const TableDef& characterDialects();

// All eleven, in creation order.
const QList<const TableDef*>& allTables();
const TableDef* tableNamed(const QString& name);

// The full-text index and its upkeep.
inline constexpr auto kCreateFtsStateTable =
    "CREATE TABLE IF NOT EXISTS fts_rebuild_state ("
    "id INTEGER PRIMARY KEY CHECK (id = 1), "
    "state TEXT NOT NULL, "
    "timestamp INTEGER NOT NULL, "
    "expected_row_count INTEGER, "
    "actual_row_count INTEGER, "
    "error_message TEXT)";

// The FTS5 external-content index over content_metadatas, under a given name
// (the rebuild builds "metadata_fts_temp" beside the live one).
QString createFtsTableStatement(const QString& name = QStringLiteral("metadata_fts"));

// The three triggers that keep metadata_fts in step. Deletes and updates use
// FTS5's 'delete' command with the old values, which an external-content
// index needs to forget the old terms.
QStringList createFtsTriggerStatements();
QStringList dropFtsTriggerStatements();

} // namespace penmark::schema
