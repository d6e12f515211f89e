/*
 * Takes an import from the writer's choice of files or of a folder, through the review, to the run
 * of the import function. Both entries drop what the library already holds and hand the review a
 * function that starts the matching pipeline; startImport later calls such a function as a long
 * job. Waiting is done with Flow stages that run in later turns of the event loop, so the context
 * must outlive them: the lambdas hold it by reference. Because dialogs and scans take time, the
 * state of the screen and of the long jobs is checked again after them.
 */
#include "app/import/ImportEntryPoints.h"

#include "app/import/FilePicker.h"
#include "app/import/ImportFlow.h"
#include "app/state/LongJobs.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/import/FolderScan.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"

namespace penmark {

namespace {

const QString kNothingNew = QStringLiteral("No new files found \u2014 nothing imported.");

AppDatabase& databaseOf(ImportContext& ctx) { return ctx.container.read(state::appDatabaseProvider).database(); }

// The paths whose documents the library does not hold yet, asked of the
// database: nothing is loaded until a section is shown.
QStringList pathsNotInLibrary(ImportContext& ctx, const QStringList& paths) {
    // One id per path at the same index, which the loop below relies on. The result keeps the
    // input order, and a path given twice stays twice.
    QStringList ids;
    ids.reserve(paths.size());
    for (const QString& p : paths) ids << contentIdForPath(p);
    const QSet<QString> held = existingContentIds(databaseOf(ctx), ids);
    QStringList fresh;
    for (int i = 0; i < paths.size(); ++i)
        if (!held.contains(ids[i])) fresh << paths[i];
    return fresh;
}

// True when no long job runs; otherwise the screen is told why nothing starts.
bool idleOrTold(ImportContext& ctx) {
    const auto& jobs = ctx.container.read(state::longJobsProvider);
    if (!jobs.busy()) return true;
    ctx.ui.showNotice(state::LongJobs::refusal(jobs.running()));
    return false;
}

// True once the review has closed.
QFuture<bool> reviewed(ImportContext& ctx, const QStringList& paths, const ImportFunction& onImport) {
    // The stage ignores how the review's future finished, so even a failed one ends this flow with
    // true.
    auto flow = std::make_shared<Flow<bool>>(flowContext(ctx));
    flow->when<void>(ctx.ui.openImportReview(paths, onImport),
                     [flow](const QFuture<void>&) { flow->succeed(true); });
    return flow->future();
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

QFuture<bool> importDocuments(ImportContext& ctx) {
    // Asked before the picker opens, so that the writer does not choose files for an import that
    // cannot start.
    if (!idleOrTold(ctx)) return readyFuture(false);
    const QStringList picked = pickDocuments(ctx.picker, documentImportExtensions());
    if (picked.isEmpty()) return readyFuture(false);
    QStringList allowed;
    for (const QString& p : picked)
        if (!isBlockedFile(p)) allowed << p;
    // Two notices for two cases: with all files blocked the flow stops here, while with 2 of 5
    // blocked the writer is told "2 executable file(s)" and the other 3 go on.
    if (allowed.isEmpty()) {
        ctx.ui.showNotice(QStringLiteral("No valid document files selected. Executable files are blocked for security."));
        return readyFuture(false);
    }
    if (allowed.size() < picked.size())
        ctx.ui.showNotice(QString::number(picked.size() - allowed.size()) + " executable file(s) blocked for security.");
    // The file dialog runs its own event loop, so the screen may have gone while it was open.
    if (!ctx.ui.isMounted()) return readyFuture(false);
    const QStringList fresh = pathsNotInLibrary(ctx, allowed);
    if (fresh.isEmpty()) {
        ctx.ui.showNotice(kNothingNew);
        return readyFuture(false);
    }
    return reviewed(ctx, fresh, [&ctx](const ImportSummaryResult& plan, const ImportProgress& progress) {
        return runDocumentImport(ctx, plan, progress);
    });
}

QFuture<QList<ContentItem>> scanFolderIntoItems(ImportContext& ctx, const QString& folder,
                                                const QStringList& extensions, const QStringList& excluded) {
    // The flow carries the result while the import state is updated beside it: progress during the
    // scan, then isImporting false at the end, on success as on failure.
    auto flow = std::make_shared<Flow<QList<ContentItem>>>(flowContext(ctx));
    auto& holder = ctx.container.read(state::importProvider);
    holder.set(ImportState{true, 0, std::nullopt, std::nullopt});
    // The error is set before isImporting turns false, so whoever reacts to the end of the scan
    // already finds the reason.
    const auto failed = [&holder](const std::exception& e) {
        holder.set(holder.value().copyWith({.lastError = std::optional<QString>(errorText(e))}));
        holder.set(holder.value().copyWith({.isImporting = false}));
    };
    QFuture<QStringList> scan;
    // Covers what is thrown before the scan has a future. Failures during the scan arrive in the
    // stage below instead.
    try {
        logInfo("import_folder_start", {{"dir", folder}});
        ImportService service([](const QString& m) { logDebugEvent("ImportService: " + m); });
        scan = service.scanFolder(folder, extensions, excluded, [&holder](int done, std::optional<int> total) {
            holder.set(holder.value().copyWith(
                {.done = qint64(done), .total = total ? std::optional<qint64>(*total) : std::optional<qint64>()}));
        });
    } catch (const std::exception& e) {
        failed(e);
        flow->fail(std::current_exception());
        return flow->future();
    }
    flow->when<QStringList>(scan, [flow, &holder, failed, folder](const QFuture<QStringList>& done) {
        try {
            // result() rethrows a failure of the scan, which then reaches the catch below.
            const QStringList paths = done.result();
            const QDateTime now = QDateTime::currentDateTime();
            QList<ContentItem> items;
            for (const QString& path : paths) {
                ContentItem item;
                // The id is derived from the path in the same way as in pathsNotInLibrary, so the
                // item matches what the library is asked for.
                item.id = contentIdForPath(path);
                item.title = defaultImportTitle(path);
                item.docPath = path;
                item.summary = QString();
                item.addedAt = now;
                items.append(item);
            }
            if (!paths.isEmpty())
                logDebugEvent("ImportService: Imported " + QString::number(items.size()) + " document(s).");
            logInfo("import_folder_scan_complete", {{"scanned_files", items.size()},
                                                    {"dir", folder},
                                                    {"note", "Files scanned (not yet imported to DB)"}});
            holder.set(holder.value().copyWith({.isImporting = false}));
            flow->succeed(items);
        } catch (const std::exception& e) {
            failed(e);
            // Rethrown so that Flow::run fails the future; without it the flow would never end.
            throw;
        }
    });
    return flow->future();
}

QFuture<bool> importFolder(ImportContext& ctx) {
    if (!idleOrTold(ctx)) return readyFuture(false);
    // Refers to a static list, so the later stage can still use it after this function has
    // returned.
    const QStringList& accepted = folderImportExtensions();
    const std::optional<QString> folder = pickFolder(ctx.picker);
    if (!ctx.ui.isMounted() || !folder) return readyFuture(false);
    ctx.ui.openScanProgress(QStringLiteral("Scanning folder"), false);
    auto flow = std::make_shared<Flow<bool>>(flowContext(ctx));
    // Shared by the copies of closeDialog, so that the scan dialog is closed once even when a
    // failure follows the normal close.
    auto dialogOpen = std::make_shared<bool>(true);
    auto closeDialog = [&ctx, dialogOpen] {
        if (*dialogOpen) ctx.ui.closeScanProgress();
        *dialogOpen = false;
    };
    // Ends the flow with false instead of failing it: the writer has been told, and the caller
    // gets a plain answer.
    auto failed = [&ctx, flow, closeDialog](const std::exception& e) {
        closeDialog();
        ctx.ui.showNotice("Import failed: " + errorText(e));
        flow->succeed(false);
    };
    flow->when<QList<ContentItem>>(
        scanFolderIntoItems(ctx, *folder, accepted, {}),
        [&ctx, flow, closeDialog, failed, folder = *folder, &accepted](const QFuture<QList<ContentItem>>& done) {
            // Catches both a failed scan, rethrown by result(), and an error while preparing the
            // review, before Flow::run would turn them into a failed future.
            try {
                const QList<ContentItem> items = done.result();
                if (!ctx.ui.isMounted()) {
                    closeDialog();
                    return flow->succeed(false);
                }
                QStringList scanned;
                for (const ContentItem& item : items) scanned << item.docPath;
                const QStringList freshPaths = pathsNotInLibrary(ctx, scanned);
                // A set for quick lookup; the loop below walks the items, so the scan order is
                // kept.
                const QSet<QString> fresh(freshPaths.cbegin(), freshPaths.cend());
                FolderImportSource source{folder, accepted, {}, {}};
                for (const ContentItem& item : items) {
                    if (!fresh.contains(item.docPath)) continue;
                    // Both lists grow together, so the paths offered in the review are those of
                    // the scanned items.
                    source.scannedItems.append(item);
                    source.offeredPaths << item.docPath;
                }
                // Closed first, so that neither the notice nor the review appears together with
                // the scan dialog.
                closeDialog();
                if (source.scannedItems.isEmpty()) {
                    ctx.ui.showNotice(kNothingNew);
                    return flow->succeed(false);
                }
                if (!ctx.ui.isMounted()) return flow->succeed(false);
                flow->when<bool>(reviewed(ctx, source.offeredPaths,
                                          [&ctx, source](const ImportSummaryResult& plan,
                                                         const ImportProgress& progress) {
                                              return runFolderImport(ctx, source, plan, progress);
                                          }),
                                 [flow](const QFuture<bool>&) { flow->succeed(true); });
            } catch (const std::exception& e) {
                failed(e);
            }
        });
    return flow->future();
}

QFuture<bool> startImport(ImportContext& ctx, std::shared_ptr<ImportDialogControl> dialog,
                          const ImportSummaryResult& plan, const ImportFunction& onImport) {
    if (!idleOrTold(ctx)) return readyFuture(false);
    const int n = plan.filePaths.size();
    // 500 files start without a question, 501 ask first.
    if (n > kLargeImportThreshold && !ctx.ui.confirmLargeImport(n)) return readyFuture(false);
    // The question may have let another job start.
    state::LongJobs::Job job;
    // This start is what decides; the check at the top only spares the writer a pointless
    // question. A refusal arrives as an exception and becomes a notice.
    try {
        job = ctx.container.read(state::longJobsProvider).start(state::kImportJob);
    } catch (const PenmarkError& e) {
        ctx.ui.showNotice(e.message());
        return readyFuture(false);
    }
    dialog->setImporting(true);
    dialog->setProgress(QStringLiteral("Starting import..."), 0, n);
    auto flow = std::make_shared<Flow<bool>>(flowContext(ctx));
    // The log entry is written in any case, the notice only while the dialog is shown. The dialog
    // is unlocked rather than closed, so the writer can try again.
    const auto failed = [&ctx, dialog, flow](const std::exception& e) {
        logError("import_failed", {{"error", errorText(e)}});
        if (dialog->isShown()) {
            dialog->setImporting(false);
            ctx.ui.showNotice("Import failed: " + errorText(e));
        }
        flow->succeed(false);
    };
    QFuture<void> import;
    try {
        import = onImport(plan, [dialog](const QString& text, int value, int maximum) {
            if (dialog->isShown()) dialog->setProgress(text, value, maximum);
        });
    } catch (const std::exception& e) {
        // The stage below is not attached on this path, so the job must end here or later long
        // jobs would be refused.
        job.end();
        failed(e);
        return flow->future();
    }
    flow->when<void>(import, [flow, dialog, failed, job](const QFuture<void>& done) mutable {
        // Ended before the outcome is looked at, so success and failure both free the slot, and a
        // new job need not wait for the closing delay.
        job.end();
        try {
            // A void future has no result to read, so its failure must be asked for explicitly.
            rethrowFailure(done);
        } catch (const std::exception& e) {
            return failed(e);
        }
        if (dialog->isShown()) dialog->setProgress(QStringLiteral("Finalizing import..."), 100, 100);
        // Leaves the full bar visible for a moment. If the writer closes the dialog meanwhile, the
        // flow still ends with true.
        flow->after(kCloseDelayMs, [flow, dialog] {
            if (dialog->isShown()) dialog->close();
            flow->succeed(true);
        });
    });
    return flow->future();
}

} // namespace penmark
