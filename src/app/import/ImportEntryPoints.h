#pragma once

#include "app/import/ImportPipelines.h"
#include "app/import/ImportUi.h"

#include <QFuture>
#include <QList>
#include <QStringList>
#include <memory>

// The ways an import starts: picking documents, picking a folder, and the
// review screen's start action.
namespace penmark {

// The picker's filter of the documents entry, and what a folder scan keeps.
const QStringList& documentImportExtensions();
const QStringList& folderImportExtensions();

// Each entry returns at once; its future ends with true when the review was
// opened and has closed, with false when it was not opened (nothing new, the
// writer cancelled, or a long job runs: the screen is told why).

// Picks documents, drops blocked types and documents the library holds,
// and opens the review with the documents pipeline.
QFuture<bool> importDocuments(ImportContext& ctx);
// Picks a folder, scans it, keeps the files the library does not hold and
// opens the review with the folder pipeline.
QFuture<bool> importFolder(ImportContext& ctx);

// The scan of the folder entry: one unsaved item per file found, with the
// import state following the scan. Fails with what broke the scan.
QFuture<QList<ContentItem>> scanFolderIntoItems(ImportContext& ctx, const QString& folder,
                                                const QStringList& extensions, const QStringList& excluded);

// The review's start action: confirms an import of more than 500 files,
// runs the import function with a progress that follows the dialog, closes
// the dialog 350 ms after success, or keeps it open with "Import failed: "
// and the error. The import is a long job: while another one runs nothing
// starts and the screen is told why. The future ends with true when the
// import function completed.
QFuture<bool> startImport(ImportContext& ctx, std::shared_ptr<ImportDialogControl> dialog,
                          const ImportSummaryResult& plan, const ImportFunction& onImport);

inline constexpr int kLargeImportThreshold = 500;
inline constexpr int kCloseDelayMs = 350;

} // namespace penmark
