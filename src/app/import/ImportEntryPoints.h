#pragma once

#include "app/import/ImportPipelines.h"
#include "app/import/ImportUi.h"

#include <QList>
#include <QStringList>

// The ways an import starts: picking documents, picking a folder, and the
// review screen's start action.
namespace penmark {

// The picker's filter of the documents entry, and what a folder scan keeps.
const QStringList& documentImportExtensions();
const QStringList& folderImportExtensions();

// Picks documents, drops blocked types and documents the library holds,
// and opens the review with the documents pipeline. True when the review
// was opened and has closed.
bool importDocuments(ImportContext& ctx);
// Files and folders dropped on a screen: the files as they are and the
// documents found in the folders go through the documents pipeline (blocked
// types refused, documents the library holds left out). True when the review
// was opened and has closed; nothing happens for paths that are neither.
bool importDroppedPaths(ImportContext& ctx, const QStringList& paths);
// Picks a folder, scans it, keeps the files the library does not hold and
// opens the review with the folder pipeline. True when the review was
// opened and has closed.
bool importFolder(ImportContext& ctx);

// The scan of the folder entry: one unsaved item per file found, with the
// import state following the scan. Throws what broke the scan.
QList<ContentItem> scanFolderIntoItems(ImportContext& ctx, const QString& folder, const QStringList& extensions,
                                       const QStringList& excluded);

// The review's start action: confirms an import of more than 500 files,
// runs the import function with a progress that follows the dialog, closes
// the dialog 350 ms after success, or keeps it open with "Import failed: "
// and the error. True when the import function completed.
bool startImport(ImportContext& ctx, ImportDialogControl& dialog, const ImportSummaryResult& plan,
                 const ImportFunction& onImport);

inline constexpr int kLargeImportThreshold = 500;

} // namespace penmark
