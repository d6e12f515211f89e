/*
 * Turns a reviewed import plan into library rows for picked documents, a scanned folder or an
 * import session. A run builds its items, groups them by the plan's categories, gets section ids
 * and the current page, writes, flushes the secure paths and reloads the hub. The steps are
 * chained by callbacks on the event loop, and one shared run object holds the state between them.
 * Document imports write in a single transaction, while folder and session imports write in
 * slices, so a late failure there leaves the earlier slices in the library.
 */
#include "app/import/ImportPipelines.h"

#include "app/startup/MainThreadWatchdog.h"

#include "app/import/ImportCategories.h"
#include "app/import/ImportFlow.h"
#include "data/fts/FtsIndexMaintainer.h"
#include "data/hub/FolderCategories.h"
#include "data/hub/HubIds.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/db/Conversions.h"
#include "data/import/ImportRegistry.h"
#include "data/import/SecurePathStore.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"
#include "platform/Environment.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTimer>
#include <cmath>

namespace penmark {

namespace {

// Returned by reference so that markRecentImport can assign it; empty until the first import is
// marked, and kept for the life of the process.
std::optional<QDateTime>& recentImportEnd() {
    static std::optional<QDateTime> end;
    return end;
}

// When two keys fold to the same text, the entry visited last replaces the earlier one. PlanLookup
// asks the unfolded map first, so this matters only for paths without an exact entry.
template <class M> M foldedKeys(const M& m) {
    M out;
    for (auto it = m.cbegin(); it != m.cend(); ++it) out.insert(platform::foldPathKey(it.key()), it.value());
    return out;
}

// An empty callback is allowed and simply shows no progress; values count towards a fixed total of
// 100.
void report(const ImportProgress& progress, const QString& text, int value) {
    if (progress) progress(text, value, 100);
}

AppDatabase& databaseOf(ImportContext& ctx) { return ctx.container.read(state::appDatabaseProvider).require(); }

// The plan's categories without the empty ones, which count as none.
CategoryByPath planCategories(const ImportSummaryResult& plan) {
    QHash<QString, QString> chosen;
    for (auto it = plan.categories.cbegin(); it != plan.categories.cend(); ++it)
        if (!it.value().isEmpty()) chosen.insert(it.key(), it.value());
    return categoryMapFromSummary(chosen);
}

} // namespace

// The library's post-import window: the stall watch counts stalls only
// inside it, and the library views read its end.
void markRecentImport() {
    // A later import moves the end forward: marked at 12:00:00 it is 12:01:00, marked again at
    // 12:00:30 it becomes 12:01:30. The value isn't cleared once it has passed, so whoever reads
    // recentImportUntil has to compare it with the clock.
    recentImportEnd() = QDateTime::currentDateTime().addSecs(60);
    MainThreadWatchdog::instance().openWatchWindow();
}
std::optional<QDateTime> recentImportUntil() { return recentImportEnd(); }

// ------------------------------------------------------------ plan lookup

PlanLookup::PlanLookup(const ImportSummaryResult& plan)
    : m_titles(plan.titles), m_titlesF(foldedKeys(plan.titles)), m_summaries(plan.summaries),
      m_summariesF(foldedKeys(plan.summaries)), m_statuses(plan.statuses), m_statusesF(foldedKeys(plan.statuses)),
      m_tags(plan.tags), m_tagsF(foldedKeys(plan.tags)), m_covers(plan.coverImagePaths),
      m_coversF(foldedKeys(plan.coverImagePaths)) {}

// The exact key goes first, so two entries that differ only in what folding removes stay distinct
// when asked for by their own spelling. A stored but empty value is returned as found; the public
// getters decide what counts as missing.
template <class M>
std::optional<typename M::mapped_type> PlanLookup::find(const M& exact, const M& folded, const QString& path) {
    auto it = exact.constFind(path);
    if (it != exact.cend()) return *it;
    it = folded.constFind(platform::foldPathKey(path));
    if (it != folded.cend()) return *it;
    return std::nullopt;
}

// A title made only of spaces counts as missing, which lets itemFromPlan fall back to the path's
// name; other titles lose their outer spaces.
std::optional<QString> PlanLookup::title(const QString& path) const {
    const auto t = find(m_titles, m_titlesF, path);
    if (!t || t->trimmed().isEmpty()) return std::nullopt;
    return t->trimmed();
}
std::optional<QString> PlanLookup::summary(const QString& path) const {
    const auto s = find(m_summaries, m_summariesF, path);
    if (!s || s->isEmpty()) return std::nullopt;
    return s;
}
std::optional<QStringList> PlanLookup::tags(const QString& path) const {
    const auto t = find(m_tags, m_tagsF, path);
    if (!t || t->isEmpty()) return std::nullopt;
    return t;
}
// There are two levels of optional here: the outer is empty when the path has no entry, the inner
// when the entry says there is no cover. Both cases, and an empty cover path, come back as
// nullopt.
std::optional<QString> PlanLookup::cover(const QString& path) const {
    const auto c = find(m_covers, m_coversF, path);
    if (!c || !*c || (*c)->isEmpty()) return std::nullopt;
    return **c;
}
// A path without an entry is treated as if the plan held the key "empty", so callers need no
// missing case.
ContentStatus PlanLookup::status(const QString& path) const {
    return writingStatusFromKey(find(m_statuses, m_statusesF, path).value_or(QStringLiteral("empty")));
}

// ------------------------------------------------------------ shared steps

QString importDisplayName(const QString& path) {
    // A path that ends in a separator names a folder, not a document: it has
    // no name of its own to show.
    const QString last = QString(path).replace('\\', '/').section('/', -1);
    // Backslashes were turned into slashes first, so "C:\Docs\a.txt" and "/docs/a.txt" both give
    // "a.txt", extension included, while "/docs/" gives the fallback.
    return last.trimmed().isEmpty() ? QStringLiteral("Imported Document") : last;
}

QString defaultImportTitle(const QString& path) { return importDisplayName(path); }

// Missing tags and cover stay unset, but a missing summary becomes an empty string. Document
// imports ask for the added time; session imports leave that field as the item type sets it.
ContentItem itemFromPlan(const QString& path, const PlanLookup& plan, bool withAddedAt) {
    ContentItem item;
    item.id = contentIdForPath(path);
    item.title = plan.title(path).value_or(defaultImportTitle(path));
    item.docPath = path;
    item.coverPath = plan.cover(path);
    item.tags = plan.tags(path);
    item.summary = plan.summary(path).value_or(QString());
    if (withAddedAt) item.addedAt = QDateTime::currentDateTime();
    item.favorites = false;
    item.status = plan.status(path);
    return item;
}

// Timers and continuations are tied to the import provider's object rather than to a screen, so
// closing the screen doesn't by itself cut off an import whose rows are already written.
QObject* flowContext(ImportContext& ctx) { return &ctx.container.read(state::importProvider); }

// The container is captured by reference and must outlive the wait. If the wait runs out while the
// pages are still loading, pageOf finds no data and the default page is used.
void currentPageForImport(state::Container& c, QObject* context, std::function<void(const QString&)> then) {
    // A load error and missing data are both thrown so that they share the one catch, which logs
    // and falls back. Loaded pages with an empty current id also give the default, but without a
    // warning.
    const auto pageOf = [&c]() -> QString {
        try {
            const auto& pages = c.read(state::hubPagesProvider).value();
            if (pages.hasError()) throw PenmarkError(pages.error());
            if (!pages.hasData()) throw PenmarkError("The hub pages are not loaded");
            const QString id = pages.data().currentPageId;
            return id.isEmpty() ? kDefaultPageId : id;
        } catch (const std::exception& e) {
            logWarn("Failed to get current page ID during import, using default: " + errorText(e));
            return kDefaultPageId;
        }
    };
    try {
        c.read(state::hubPagesProvider).whenSettled(context, [pageOf, then] { then(pageOf()); }, kPageWaitMs);
    } catch (const std::exception&) {
        then(pageOf()); // the holder could not be made: logged there
    }
}

// The continuation runs after a good reload, after a failed one, and when no reload is bound, so
// callers can put the end of their import in it.
void reloadAfterImport(ImportContext& ctx, const QString& failureEvent, std::function<void()> then) {
    if (!ctx.reloadHub) {
        then();
        return;
    }
    // Shared because the closure below reads it after this function has returned.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Takes a copy of the counting function; when none is set, both counts are logged as 0.
    const auto counts = [hubCounts = ctx.hubCounts] {
        return hubCounts ? hubCounts() : std::pair<qint64, qint64>(0, 0);
    };
    const auto [contentsBefore, sectionsBefore] = counts();
    logInfo("reload_start", {{"before_contents", contentsBefore},
                             {"before_sections", sectionsBefore},
                             {"timestamp", QDateTime::currentDateTime().toString(Qt::ISODateWithMs)}});
    const auto failed = [failureEvent](const std::exception& e) { logError(failureEvent, {{"error", errorText(e)}}); };
    QFuture<void> reload;
    // A reload can fail by throwing before there is a future, which is caught here, or through the
    // future, which the continuation below handles. Both ways log and go on.
    try {
        reload = ctx.reloadHub();
    } catch (const std::exception& e) {
        failed(e);
        then();
        return;
    }
    whenFinished<void>(flowContext(ctx), reload, [clock, counts, failed, then](const QFuture<void>& done) {
        try {
            rethrowFailure(done);
            const auto [contentsAfter, sectionsAfter] = counts();
            logInfo("reload_complete", {{"after_contents", contentsAfter},
                                        {"after_sections", sectionsAfter},
                                        {"duration_ms", clock->elapsed()},
                                        {"timestamp", QDateTime::currentDateTime().toString(Qt::ISODateWithMs)}});
        } catch (const std::exception& e) {
            failed(e);
        }
        // Kept outside the try so that an exception from the continuation isn't logged as a failed
        // reload.
        then();
    });
}

void flushSecurePathsInSteps(QObject* context, std::function<void()> then) {
    auto flush = std::make_shared<SecurePathFlush>(SecurePathStore::instance());
    // With nothing to flush the continuation runs inside this call, without a turn of the event
    // loop, so callers must be ready for it before they call.
    if (flush->done()) {
        then();
        return;
    }
    // Rounds up so that a partly filled last step is counted: if kFlushStep were 20, 45 paths
    // would need (45 + 19) / 20 = 3 steps.
    const int steps = (flush->remaining() + SecurePathStore::kFlushStep - 1) / SecurePathStore::kFlushStep;
    runSteps(
        context, steps,
        [flush](int) {
            flush->step();
            // False ends the steps early once the flush is done; the continuation still runs.
            return !flush->done();
        },
        std::move(then));
}

// The early return avoids a division by zero, and the clamp holds the bar in its range even if
// written exceeds total.
int writeProgressValue(int written, int total, int low, int span, int high) {
    if (total <= 0) return low;
    // The cast to double matters, as whole-number division would give 0 until the very end. With
    // 50 of 200 written, low 40 and span 35, the share is 8.75, cut to 8, and the value is 48.
    const int v = low + static_cast<int>(std::trunc(static_cast<double>(written) / total * span));
    return std::clamp(v, low, high);
}

// ------------------------------------------------------------- stages

namespace {

const QString kNothingImported = QStringLiteral("No new files found \u2014 nothing imported.");

// What the three pipelines share: the context, the plan, the progress, and
// the failure after rows were committed, which lets them reach the hub
// before it reaches the screen.
class ImportRun : public Flow<void> {
public:
    ImportRun(ImportContext& ctx, const ImportSummaryResult& plan, ImportProgress progress)
        : Flow<void>(flowContext(ctx)), ctx(ctx), plan(plan), lookup(plan), progress(std::move(progress)) {}

protected:
    // The qualified call is needed: inside the class the plain name finds this two-argument
    // member, not the function above.
    void report(const QString& text, int value) const { penmark::report(progress, text, value); }
    // Flushes, reloads, and only then ends the run with the stored error. As reloadAfterImport
    // goes on after a failed reload too, the first error is the one the future carries. An empty
    // text leaves the progress as it stands, which the document import uses when the index rebuild
    // fails.
    void failAfterWrite(std::exception_ptr error, const QString& text, int value, const QString& reloadEvent) {
        if (!text.isEmpty()) report(text, value);
        flushSecurePathsInSteps(context(), callback([this, error, reloadEvent] {
            reloadAfterImport(ctx, reloadEvent, callback([this, error] { fail(error); }));
        }));
    }

    // Held by reference, so the context must outlive the run; the plan below is a copy, because
    // the caller's may be gone before the later steps read it.
    ImportContext& ctx;
    const ImportSummaryResult plan;
    const PlanLookup lookup;
    const ImportProgress progress;
};

// Writes the groups with an ImportWriter, one slice per turn of the event
// loop, then runs done; a failing slice runs failed with what it threw.
void writeInSteps(QObject* context, std::shared_ptr<ImportWriter> writer, std::function<void()> done,
                  std::function<void(std::exception_ptr)> failed) {
    // Carries an exception from the step closure to the closing one, which run in different turns
    // of the event loop.
    auto error = std::make_shared<std::exception_ptr>();
    try {
        // When start returns false, done runs at once and no slice is written.
        if (!writer->start()) return done();
    } catch (...) {
        return failed(std::current_exception());
    }
    runSteps(
        context, writer->remainingChunks(),
        [writer, error](int) {
            try {
                return writer->writeSlice();
            } catch (...) {
                *error = std::current_exception();
                // The exception is kept rather than let out of the step. Returning false stops the
                // remaining slices, and the closing closure then sees the error and runs failed
                // instead of done.
                return false;
            }
        },
        [error, done, failed] {
            if (*error) failed(*error);
            else done();
        });
}

// ------------------------------------------------------------- documents

class DocumentImport : public ImportRun {
public:
    using ImportRun::ImportRun;

    void start() {
        // A screen that is already gone ends the import as a success without rows, not as an
        // error.
        if (!ctx.ui.isMounted()) return succeed();
        report(QStringLiteral("Preparing import..."), 5);
        n = plan.filePaths.size();
        report("Creating items (0/" + QString::number(n) + ")...", 10);
        items.reserve(n);
        // A chunk of items per turn of the event loop; a screen that goes
        // meanwhile stops the import before anything is written.
        runSteps(
            context(), (n + kImportChunkSize - 1) / kImportChunkSize,
            [this, keep = shared_from_this()](int chunk) {
                // The last chunk may be short: if kImportChunkSize were 25, 60 items would make
                // three chunks, and the third would run from 50 to 59.
                const int first = chunk * kImportChunkSize;
                for (int i = first; i < std::min(n, first + kImportChunkSize); ++i) {
                    const int built = i + 1;
                    // Building the items fills the bar from 10 to 30: item 25 of 60 gives 10 +
                    // trunc(8.33) = 18.
                    report(QStringLiteral("Creating items (%1/%2)...").arg(built).arg(n),
                           std::clamp(10 + static_cast<int>(std::trunc(double(built) / n * 20)), 10, 30));
                    items.append(itemFromPlan(plan.filePaths[i], lookup, true));
                }
                // False stops the building, but organize still runs afterwards, which is why it
                // checks the screen again before going on.
                return ctx.ui.isMounted();
            },
            callback([this] { organize(); }));
    }

private:
    void organize() {
        if (!ctx.ui.isMounted()) return succeed(); // nothing has been written
        report(QStringLiteral("Organizing content..."), 32);
        groups = groupImportedByCategory(items, plan.filePaths, planCategories(plan));
        sectionIds = sectionIdsForCategories(databaseOf(ctx), groups.keys);
        // This was the last point at which a closed screen stops the import; write doesn't look at
        // it. The groups and section ids are members because the page id may arrive in a later
        // turn.
        currentPageForImport(ctx.container, context(), callback([this](const QString& pageId) { write(pageId); }));
    }

    void write(const QString& pageId) {
        AppDatabase& db = databaseOf(ctx);
        report(QStringLiteral("Writing to database..."), 40);
        // The write is a single transaction in one turn, without the slices of the other two
        // imports. Its exceptions aren't caught here and don't go through failAfterWrite, which is
        // for errors that come once rows are in.
        db.transaction([&] {
            result = bulkWriteDocuments(db, groups, sectionIds, pageId,
                                        [this](const QString& text, int value) { report(text, value); });
        });
        report(QStringLiteral("Rebuilding search index..."), 92);
        // The rows are already written at this point, so an error from the rebuild takes the
        // failAfterWrite route, which still shows them in the hub. A rebuild function set on the
        // context replaces the FtsIndexMaintainer one.
        try {
            if (ctx.rebuildFullTextIndex) ctx.rebuildFullTextIndex(db);
            else FtsIndexMaintainer(db).rebuildFtsIndex();
        } catch (...) {
            // The next start repairs the index.
            return failAfterWrite(std::current_exception(), {}, 0, QStringLiteral("import_state_refresh_failed"));
        }
        report(QStringLiteral("Flushing secure paths..."), 95);
        flushSecurePathsInSteps(context(), callback([this] { refresh(); }));
    }

    // The rows are in the library: the hub shows them whether or not the
    // screen that started the import is still there.
    void refresh() {
        // Read before the reload and checked again after it: the closing progress and notice
        // appear only if the screen was there both times. Without it the run still reloads and
        // succeeds.
        const bool mounted = ctx.ui.isMounted();
        if (mounted) report(QStringLiteral("Refreshing library..."), 97);
        reloadAfterImport(ctx, QStringLiteral("import_state_refresh_failed"), callback([this, mounted] {
            if (!mounted || !ctx.ui.isMounted()) return succeed();
            report(QStringLiteral("Complete"), 100);
            // The recent-import window opens only when rows were written; a plan with paths but no
            // written row gets the notice that nothing was new.
            if (result.written > 0) {
                markRecentImport();
                ctx.ui.showNotice("Imported " + QString::number(result.written) + " document(s).");
            } else if (n > 0) {
                ctx.ui.showNotice(kNothingImported);
            }
            succeed();
        }));
    }

    int n = 0;
    QList<ContentItem> items;
    ImportGroups groups;
    QHash<QString, QString> sectionIds;
    ImportWriteResult result;
};

// ---------------------------------------------------------------- folder

class FolderImport : public ImportRun {
public:
    FolderImport(ImportContext& ctx, FolderImportSource source, const ImportSummaryResult& plan,
                 ImportProgress progress)
        : ImportRun(ctx, plan, std::move(progress)), source(std::move(source)) {}

    void start() {
        if (!ctx.ui.isMounted()) return succeed();
        report(QStringLiteral("Preparing import..."), 5);
        // Both sides are compared by folded key, so the plan may spell a path differently from the
        // scan without its file counting as deselected.
        QSet<QString> selected;
        for (const QString& p : plan.filePaths) selected.insert(platform::foldPathKey(p));
        QStringList deselected;
        for (const QString& p : source.offeredPaths)
            if (!selected.contains(platform::foldPathKey(p))) deselected << p;

        ImportSession session;
        session.id = newUuid();
        session.dirPath = source.folder;
        session.chosenExts = source.acceptedExtensions;
        session.excludedPaths = deselected;
        // Recorded before the check for an empty choice, so a folder whose files were all
        // deselected still gets its session, with those files as exclusions.
        ImportRegistry::instance().upsertLater(session);

        QList<ContentItem> chosen;
        for (const ContentItem& item : source.scannedItems) {
            if (!selected.contains(platform::foldPathKey(item.docPath))) continue;
            // The scanned item is the base, and the plan's title and status are laid over it.
            // Without a plan title the scanned one stays; the status is replaced in either case.
            chosen.append(item.copyWith({.title = lookup.title(item.docPath).value_or(item.title),
                                         .status = lookup.status(item.docPath)}));
        }
        logInfo("import_contentitems_disposed", {{"scanned", source.offeredPaths.size()},
                                                 {"selected", chosen.size()},
                                                 {"disposed", source.offeredPaths.size() - chosen.size()}});
        // Ends without a reload, since no row has been written.
        if (chosen.isEmpty()) return succeed();

        report(QStringLiteral("Creating sections..."), 15);
        groups = groupByCategory(chosen, [](const ContentItem& item) { return item.docPath; }, planCategories(plan));
        sectionIds = sectionIdsForCategories(databaseOf(ctx), groups.keys);
        report(QStringLiteral("Organizing content..."), 35);
        currentPageForImport(ctx.container, context(), callback([this](const QString& pageId) { write(pageId); }));
    }

private:
    void write(const QString& pageId) {
        // The progress closure holds a plain this: the run owns the writer, so a shared pointer
        // back to the run would form a cycle that keeps both alive.
        writer = std::make_shared<ImportWriter>(databaseOf(ctx), groups, sectionIds, pageId,
                                                [this](int written, int total) {
                                                    // Runs from 40 to 75 as the slices are written: 40
                                                    // of 80 rows gives 40 + trunc(17.5) = 57.
                                                    report(QStringLiteral("Adding to library..."),
                                                           writeProgressValue(written, total, 40, 35, 75));
                                                });
        writeInSteps(context(), writer, callback([this] { save(); }),
                     callback([this](std::exception_ptr error) {
                         // The slices before the failure stay.
                         failAfterWrite(error, QStringLiteral("Saving library..."), 85,
                                        QStringLiteral("import_reload_failed"));
                     }));
    }

    void save() {
        report(QStringLiteral("Finalizing import..."), 80);
        report(QStringLiteral("Saving library..."), 85);
        flushSecurePathsInSteps(context(), callback([this] {
            // A short pause lets the registry's save and the window catch up.
            after(kSettleMs, [this] {
                reloadAfterImport(ctx, QStringLiteral("import_reload_failed"), callback([this] { complete(); }));
            });
        }));
    }

    // Reached whether or not the reload worked, so the notice counts the rows the writer reports,
    // not what the hub shows. If the screen has gone, neither the notice nor the recent-import
    // window follows.
    void complete() {
        if (!ctx.ui.isMounted()) return succeed();
        report(QStringLiteral("Complete"), 100);
        markRecentImport();
        const int written = writer->result().written;
        ctx.ui.showNotice(written > 0 ? "Imported " + QString::number(written) + " document(s)." : kNothingImported);
        succeed();
    }

    const FolderImportSource source;
    ImportGroups groups;
    QHash<QString, QString> sectionIds;
    std::shared_ptr<ImportWriter> writer;
};

// --------------------------------------------------------------- session

class SessionImport : public ImportRun {
public:
    SessionImport(ImportContext& ctx, ImportSession session, QStringList newFiles, const ImportSummaryResult& plan,
                  ImportProgress progress)
        : ImportRun(ctx, plan, std::move(progress)), session(std::move(session)), newFiles(std::move(newFiles)) {}

    void start() {
        if (!ctx.ui.isMounted()) return succeed();
        report(QStringLiteral("Preparing import..."), 5);
        // Compares paths as spelled, without folding, so newFiles and the plan must use the same
        // spelling.
        const QSet<QString> chosenPaths(plan.filePaths.cbegin(), plan.filePaths.cend());
        QStringList deselected;
        for (const QString& p : newFiles)
            if (!chosenPaths.contains(p)) deselected << p;
        if (!deselected.isEmpty()) {
            // Works on a copy, as the run's own session is const. The scan time moves only when
            // something was deselected, and a path already excluded isn't added twice.
            ImportSession updated = session;
            updated.lastScannedAt = QDateTime::currentDateTime();
            for (const QString& p : deselected)
                if (!updated.excludedPaths.contains(p)) updated.excludedPaths << p;
            ImportRegistry::instance().upsertLater(updated);
        }

        report(QStringLiteral("Creating items..."), 10);
        QList<ContentItem> items;
        for (const QString& path : plan.filePaths) {
            items.append(itemFromPlan(path, lookup, false));
            // Title and path are logged as fixed words, which keeps the names of the user's
            // documents out of this entry.
            logInfo("Create content",
                    {{"op", "create_content"}, {"contentId", items.last().id}, {"title", "[content]"}, {"path", "[file]"}},
                    LogSource{"ContentHub", "FileOperations", "createContent"});
        }
        logInfo("import_service", {{"msg", "Imported " + QString::number(items.size()) + " document(s)."}});
        // Unlike the folder import, an empty choice still goes through the pause and the hub's
        // reload.
        if (items.isEmpty()) return settle();

        report(QStringLiteral("Organizing content..."), 40);
        groups = groupImportedByCategory(items, plan.filePaths, planCategories(plan));
        sectionIds = sectionIdsForCategories(databaseOf(ctx), groups.keys);
        currentPageForImport(ctx.container, context(), callback([this](const QString& pageId) { write(pageId); }));
    }

private:
    void write(const QString& pageId) {
        writer = std::make_shared<ImportWriter>(databaseOf(ctx), groups, sectionIds, pageId,
                                                [this](int written, int total) {
                                                    // Moves from 60 to 78: 1 of 4 rows gives 60 +
                                                    // trunc(4.5) = 64.
                                                    report(QStringLiteral("Adding to library..."),
                                                           writeProgressValue(written, total, 60, 18, 78));
                                                });
        writeInSteps(context(), writer, callback([this] { save(); }), callback([this](std::exception_ptr error) {
                         failAfterWrite(error, QStringLiteral("Finalizing import..."), 90,
                                        QStringLiteral("import_reload_failed"));
                     }));
    }

    void save() {
        report(QStringLiteral("Saving changes..."), 85);
        report(QStringLiteral("Finalizing import..."), 90);
        flushSecurePathsInSteps(context(), callback([this] {
            // The screen may have closed during the write; then only the notice and the window are
            // left out, and settle still reloads. The notice comes before the reload here, where
            // the folder import shows it after.
            if (ctx.ui.isMounted()) {
                report(QStringLiteral("Complete"), 100);
                markRecentImport();
                ctx.ui.showNotice("Imported " + QString::number(writer->result().written) + " document(s) from " +
                                  session.dirPath);
            }
            settle();
        }));
    }

    // The common end for an empty choice and for a finished write. "Complete" is reported here as
    // well because the empty choice hasn't reported it yet.
    void settle() {
        after(kSettleMs, [this] {
            reloadAfterImport(ctx, QStringLiteral("import_reload_failed"), callback([this] {
                if (ctx.ui.isMounted()) report(QStringLiteral("Complete"), 100);
                succeed();
            }));
        });
    }

    const ImportSession session;
    const QStringList newFiles;
    ImportGroups groups;
    QHash<QString, QString> sectionIds;
    std::shared_ptr<ImportWriter> writer;
};

// The local pointer goes when this returns, so the run then lives only through the closures of its
// pending steps. The start closure borrows that pointer by reference and has to be called before
// run returns. The plan and the other inputs are copied into the run, but the context is passed on
// as a reference.
template <class Run, class... Args> QFuture<void> startRun(Args&&... args) {
    auto run = std::make_shared<Run>(std::forward<Args>(args)...);
    run->run([&] { run->start(); });
    return run->future();
}

} // namespace

QFuture<void> runDocumentImport(ImportContext& ctx, const ImportSummaryResult& plan, const ImportProgress& progress) {
    return startRun<DocumentImport>(ctx, plan, progress);
}

QFuture<void> runFolderImport(ImportContext& ctx, const FolderImportSource& source, const ImportSummaryResult& plan,
                              const ImportProgress& progress) {
    return startRun<FolderImport>(ctx, source, plan, progress);
}

QFuture<void> runSessionImport(ImportContext& ctx, const ImportSession& session, const QStringList& newFiles,
                               const ImportSummaryResult& plan, const ImportProgress& progress) {
    return startRun<SessionImport>(ctx, session, newFiles, plan, progress);
}

} // namespace penmark
