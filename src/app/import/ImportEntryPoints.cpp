#include "app/import/ImportEntryPoints.h"

#include "app/import/FilePicker.h"
#include "app/startup/MainThreadWatchdog.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/import/EventLoopYield.h"
#include "data/import/FolderScan.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"

namespace penmark {

namespace {

const QString kNothingNew = QStringLiteral("No new files found \u2014 nothing imported.");

AppDatabase& databaseOf(ImportContext& ctx) { return ctx.container.read(state::appDatabaseProvider).require(); }

// The paths whose documents the library does not hold yet, asked of the
// database: nothing is loaded until a section is shown.
QStringList pathsNotInLibrary(ImportContext& ctx, const QStringList& paths) {
    QStringList ids;
    ids.reserve(paths.size());
    for (const QString& p : paths) ids << contentIdForPath(p);
    const QSet<QString> held = existingContentIds(databaseOf(ctx), ids);
    QStringList fresh;
    for (int i = 0; i < paths.size(); ++i)
        if (!held.contains(ids[i])) fresh << paths[i];
    return fresh;
}

} // namespace

const QStringList& documentImportExtensions() {
    static const QStringList e = {"md", "txt", "pdf", "docx"};
    return e;
}

const QStringList& folderImportExtensions() {
    static const QStringList e = {"pdf", "epub", "docx", "doc", "rtf", "txt", "md", "odt", "rtfd", "scrivx"};
    return e;
}

bool importDocuments(ImportContext& ctx) {
    const QStringList picked = pickDocuments(ctx.picker, documentImportExtensions());
    if (picked.isEmpty()) return false;
    QStringList allowed;
    for (const QString& p : picked)
        if (!isBlockedFile(p)) allowed << p;
    if (allowed.isEmpty()) {
        ctx.ui.showNotice(QStringLiteral("No valid document files selected. Executable files are blocked for security."));
        return false;
    }
    if (allowed.size() < picked.size())
        ctx.ui.showNotice(QString::number(picked.size() - allowed.size()) + " executable file(s) blocked for security.");
    if (!ctx.ui.isMounted()) return false;
    const QStringList fresh = pathsNotInLibrary(ctx, allowed);
    if (fresh.isEmpty()) {
        ctx.ui.showNotice(kNothingNew);
        return false;
    }
    ctx.ui.openImportReview(fresh, [&ctx](const ImportSummaryResult& plan, const ImportProgress& progress) {
        runDocumentImport(ctx, plan, progress);
    });
    return true;
}

QList<ContentItem> scanFolderIntoItems(ImportContext& ctx, const QString& folder, const QStringList& extensions,
                                       const QStringList& excluded) {
    auto& holder = ctx.container.read(state::importProvider);
    holder.set(ImportState{true, 0, std::nullopt, std::nullopt});
    QList<ContentItem> items;
    try {
        logInfo("import_folder_start", {{"dir", folder}});
        ImportService service([](const QString& m) { logDebugEvent("ImportService: " + m); });
        const QStringList paths = service.scanFolder(folder, extensions, excluded, [&](int done, std::optional<int> total) {
            holder.set(holder.value().copyWith(
                {.done = qint64(done), .total = total ? std::optional<qint64>(*total) : std::optional<qint64>()}));
        });
        const QDateTime now = QDateTime::currentDateTime();
        for (const QString& path : paths) {
            ContentItem item;
            item.id = contentIdForPath(path);
            item.title = defaultImportTitle(path);
            item.docPath = path;
            item.summary = QString();
            item.addedAt = now;
            items.append(item);
        }
        if (!paths.isEmpty()) logDebugEvent("ImportService: Imported " + QString::number(items.size()) + " document(s).");
        logInfo("import_folder_scan_complete", {{"scanned_files", items.size()},
                                                {"dir", folder},
                                                {"note", "Files scanned (not yet imported to DB)"}});
    } catch (const std::exception& e) {
        holder.set(holder.value().copyWith({.lastError = std::optional<QString>(errorText(e))}));
        holder.set(holder.value().copyWith({.isImporting = false}));
        throw;
    }
    holder.set(holder.value().copyWith({.isImporting = false}));
    return items;
}

bool importFolder(ImportContext& ctx) {
    const QStringList& accepted = folderImportExtensions();
    const std::optional<QString> folder = pickFolder(ctx.picker);
    if (!ctx.ui.isMounted() || !folder) return false;
    ctx.ui.openScanProgress(QStringLiteral("Scanning folder"), false);
    bool dialogOpen = true;
    auto closeDialog = [&] {
        if (dialogOpen) ctx.ui.closeScanProgress();
        dialogOpen = false;
    };
    try {
        const QList<ContentItem> items = scanFolderIntoItems(ctx, *folder, accepted, {});
        if (!ctx.ui.isMounted()) {
            closeDialog();
            return false;
        }
        QStringList scanned;
        for (const ContentItem& item : items) scanned << item.docPath;
        const QStringList freshPaths = pathsNotInLibrary(ctx, scanned);
        const QSet<QString> fresh(freshPaths.cbegin(), freshPaths.cend());
        FolderImportSource source{*folder, accepted, {}, {}};
        for (const ContentItem& item : items) {
            if (!fresh.contains(item.docPath)) continue;
            source.scannedItems.append(item);
            source.offeredPaths << item.docPath;
        }
        closeDialog();
        if (source.scannedItems.isEmpty()) {
            ctx.ui.showNotice(kNothingNew);
            return false;
        }
        if (!ctx.ui.isMounted()) return false;
        ctx.ui.openImportReview(source.offeredPaths,
                                [&ctx, source](const ImportSummaryResult& plan, const ImportProgress& progress) {
                                    runFolderImport(ctx, source, plan, progress);
                                });
        return true;
    } catch (const std::exception& e) {
        closeDialog();
        ctx.ui.showNotice("Import failed: " + errorText(e));
        return false;
    }
}

bool startImport(ImportContext& ctx, ImportDialogControl& dialog, const ImportSummaryResult& plan,
                 const ImportFunction& onImport) {
    const int n = plan.filePaths.size();
    if (n > kLargeImportThreshold && !ctx.ui.confirmLargeImport(n)) return false;
    MainThreadWatchdog::instance().openWatchWindow();
    dialog.setImporting(true);
    dialog.setProgress(QStringLiteral("Starting import..."), 0, n);
    try {
        onImport(plan, [&dialog](const QString& text, int value, int maximum) {
            if (dialog.isShown()) dialog.setProgress(text, value, maximum);
        });
        if (dialog.isShown()) dialog.setProgress(QStringLiteral("Finalizing import..."), 100, 100);
        waitWithEvents(350);
        if (dialog.isShown()) dialog.close();
        return true;
    } catch (const std::exception& e) {
        logError("import_failed", {{"error", errorText(e)}});
        if (dialog.isShown()) {
            dialog.setImporting(false);
            ctx.ui.showNotice("Import failed: " + errorText(e));
        }
        return false;
    }
}

} // namespace penmark
