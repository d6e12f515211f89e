#include "app/import/ImportPipelines.h"

#include "app/startup/MainThreadWatchdog.h"

#include "app/import/ImportCategories.h"
#include "data/fts/FtsIndexMaintainer.h"
#include "data/hub/FolderCategories.h"
#include "app/state/Providers.h"
#include "data/db/AppDatabase.h"
#include "data/db/Conversions.h"
#include "data/import/EventLoopYield.h"
#include "data/import/ImportRegistry.h"
#include "data/import/SecurePathStore.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"
#include "platform/Environment.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>
#include <QTimer>
#include <cmath>

namespace penmark {

namespace {

std::optional<QDateTime>& recentImportEnd() {
    static std::optional<QDateTime> end;
    return end;
}

template <class M> M foldedKeys(const M& m) {
    M out;
    for (auto it = m.cbegin(); it != m.cend(); ++it) out.insert(platform::foldPathKey(it.key()), it.value());
    return out;
}

void report(const ImportProgress& progress, const QString& text, int value) {
    if (progress) progress(text, value, 100);
}

void flushPaths() {
    try {
        SecurePathStore::instance().flushSecurePaths();
    } catch (const std::exception& e) {
        logWarn("secure_path_flush_warning", {{"error", errorText(e)}});
    }
}

AppDatabase& databaseOf(ImportContext& ctx) { return ctx.container.read(state::appDatabaseProvider).require(); }

// The plan's categories without the empty ones, which count as none.
CategoryByPath planCategories(const ImportSummaryResult& plan) {
    QHash<QString, QString> chosen;
    for (auto it = plan.categories.cbegin(); it != plan.categories.cend(); ++it)
        if (!it.value().isEmpty()) chosen.insert(it.key(), it.value());
    return categoryMapFromSummary(chosen);
}

// Waits for the hub pages' first load when it is still running.
const state::HubPagesHolder& loadedPages(state::Container& c) {
    auto& pages = c.read(state::hubPagesProvider);
    if (pages.value().isLoading()) {
        QEventLoop loop;
        QObject::connect(&pages, &state::HolderBase::changed, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return pages;
}

} // namespace

// The library's post-import window: the stall watch counts stalls only
// inside it, and the library views read its end.
void markRecentImport() {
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

template <class M>
std::optional<typename M::mapped_type> PlanLookup::find(const M& exact, const M& folded, const QString& path) {
    auto it = exact.constFind(path);
    if (it != exact.cend()) return *it;
    it = folded.constFind(platform::foldPathKey(path));
    if (it != folded.cend()) return *it;
    return std::nullopt;
}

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
std::optional<QString> PlanLookup::cover(const QString& path) const {
    const auto c = find(m_covers, m_coversF, path);
    if (!c || !*c || (*c)->isEmpty()) return std::nullopt;
    return **c;
}
ContentStatus PlanLookup::status(const QString& path) const {
    return writingStatusFromKey(find(m_statuses, m_statusesF, path).value_or(QStringLiteral("empty")));
}

// ------------------------------------------------------------ shared steps

QString defaultImportTitle(const QString& path) {
    const QStringList parts = QString(path).replace('\\', '/').split('/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QStringLiteral("Imported Document") : parts.last();
}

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

QString currentPageForImport(state::Container& c) {
    try {
        const auto& pages = loadedPages(c).value();
        if (pages.hasError()) throw PenmarkError(pages.error());
        if (!pages.hasData()) throw PenmarkError("The hub pages are not loaded");
        const QString id = pages.data().currentPageId;
        return id.isEmpty() ? kDefaultPageId : id;
    } catch (const std::exception& e) {
        logWarn("Failed to get current page ID during import, using default: " + errorText(e));
        return kDefaultPageId;
    }
}

void reloadAfterImport(ImportContext& ctx, const QString& failureEvent) {
    if (!ctx.reloadHub) return;
    QElapsedTimer clock;
    clock.start();
    const auto counts = [&ctx] { return ctx.hubCounts ? ctx.hubCounts() : std::pair<qint64, qint64>(0, 0); };
    const auto [contentsBefore, sectionsBefore] = counts();
    logInfo("reload_start", {{"before_contents", contentsBefore},
                             {"before_sections", sectionsBefore},
                             {"timestamp", QDateTime::currentDateTime().toString(Qt::ISODateWithMs)}});
    try {
        ctx.reloadHub();
        const auto [contentsAfter, sectionsAfter] = counts();
        logInfo("reload_complete", {{"after_contents", contentsAfter},
                                    {"after_sections", sectionsAfter},
                                    {"duration_ms", clock.elapsed()},
                                    {"timestamp", QDateTime::currentDateTime().toString(Qt::ISODateWithMs)}});
    } catch (const std::exception& e) {
        logError(failureEvent, {{"error", errorText(e)}});
    }
}

int writeProgressValue(int written, int total, int low, int span, int high) {
    if (total <= 0) return low;
    const int v = low + static_cast<int>(std::trunc(static_cast<double>(written) / total * span));
    return std::clamp(v, low, high);
}

// ------------------------------------------------------------- documents

void runDocumentImport(ImportContext& ctx, const ImportSummaryResult& plan, const ImportProgress& progress) {
    if (!ctx.ui.isMounted()) return;
    report(progress, QStringLiteral("Preparing import..."), 5);
    const PlanLookup lookup(plan);
    const int n = plan.filePaths.size();
    report(progress, "Creating items (0/" + QString::number(n) + ")...", 10);
    QList<ContentItem> items;
    items.reserve(n);
    for (int start = 0; start < n; start += kImportChunkSize) {
        for (int i = start; i < std::min(n, start + kImportChunkSize); ++i) {
            const int built = i + 1;
            report(progress, QStringLiteral("Creating items (%1/%2)...").arg(built).arg(n),
                   std::clamp(10 + static_cast<int>(std::trunc(double(built) / n * 20)), 10, 30));
            items.append(itemFromPlan(plan.filePaths[i], lookup, true));
        }
        yieldToEventLoop();
        if (!ctx.ui.isMounted()) return; // nothing has been written
    }
    if (!ctx.ui.isMounted()) return;
    report(progress, QStringLiteral("Organizing content..."), 32);
    AppDatabase& db = databaseOf(ctx);
    const ImportGroups groups = groupImportedByCategory(items, plan.filePaths, planCategories(plan));
    const QHash<QString, QString> sectionIds = sectionIdsForCategories(db, groups.keys);
    const QString pageId = currentPageForImport(ctx.container);

    report(progress, QStringLiteral("Writing to database..."), 40);
    ImportWriteResult result;
    db.transaction([&] {
        result = bulkWriteDocuments(db, groups, sectionIds, pageId,
                                    [&](const QString& text, int value) { report(progress, text, value); });
    });
    report(progress, QStringLiteral("Rebuilding search index..."), 92);
    try {
        if (ctx.rebuildFullTextIndex) ctx.rebuildFullTextIndex(db);
        else FtsIndexMaintainer(db).rebuildFtsIndex();
    } catch (...) {
        // The rows are committed: they reach the hub before the failure
        // reaches the screen (the next start repairs the index).
        flushPaths();
        reloadAfterImport(ctx, QStringLiteral("import_state_refresh_failed"));
        throw;
    }
    report(progress, QStringLiteral("Flushing secure paths..."), 95);
    flushPaths();

    // The rows are in the library: the hub shows them whether or not the
    // screen that started the import is still there.
    const bool mounted = ctx.ui.isMounted();
    if (mounted) report(progress, QStringLiteral("Refreshing library..."), 97);
    reloadAfterImport(ctx, QStringLiteral("import_state_refresh_failed"));
    if (!mounted || !ctx.ui.isMounted()) return;
    report(progress, QStringLiteral("Complete"), 100);
    if (result.written > 0) {
        markRecentImport();
        ctx.ui.showNotice("Imported " + QString::number(result.written) + " document(s).");
    } else if (n > 0) {
        ctx.ui.showNotice(QStringLiteral("No new files found \u2014 nothing imported."));
    }
}

// ---------------------------------------------------------------- folder

void runFolderImport(ImportContext& ctx, const FolderImportSource& source, const ImportSummaryResult& plan,
                     const ImportProgress& progress) {
    if (!ctx.ui.isMounted()) return;
    report(progress, QStringLiteral("Preparing import..."), 5);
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
    ImportRegistry::instance().upsertLater(session);

    const PlanLookup lookup(plan);
    QList<ContentItem> chosen;
    for (const ContentItem& item : source.scannedItems) {
        if (!selected.contains(platform::foldPathKey(item.docPath))) continue;
        chosen.append(item.copyWith({.title = lookup.title(item.docPath).value_or(item.title),
                                     .status = lookup.status(item.docPath)}));
    }
    logInfo("import_contentitems_disposed", {{"scanned", source.offeredPaths.size()},
                                             {"selected", chosen.size()},
                                             {"disposed", source.offeredPaths.size() - chosen.size()}});
    if (chosen.isEmpty()) return;

    report(progress, QStringLiteral("Creating sections..."), 15);
    const ImportGroups groups =
        groupByCategory(chosen, [](const ContentItem& item) { return item.docPath; }, planCategories(plan));
    AppDatabase& db = databaseOf(ctx);
    const QHash<QString, QString> sectionIds = sectionIdsForCategories(db, groups.keys);
    report(progress, QStringLiteral("Organizing content..."), 35);
    const QString pageId = currentPageForImport(ctx.container);

    ImportWriteResult result;
    try {
        result = writeImportedItems(db, groups, sectionIds, pageId, [&](int written, int total) {
            report(progress, QStringLiteral("Adding to library..."), writeProgressValue(written, total, 40, 35, 75));
        });
    } catch (...) {
        report(progress, QStringLiteral("Saving library..."), 85);
        flushPaths();
        reloadAfterImport(ctx, QStringLiteral("import_reload_failed")); // the chunks before the failure stay
        throw;
    }
    report(progress, QStringLiteral("Finalizing import..."), 80);
    report(progress, QStringLiteral("Saving library..."), 85);
    flushPaths();

    waitWithEvents(300);
    reloadAfterImport(ctx, QStringLiteral("import_reload_failed"));
    if (!ctx.ui.isMounted()) return;
    report(progress, QStringLiteral("Complete"), 100);
    markRecentImport();
    ctx.ui.showNotice(result.written > 0 ? "Imported " + QString::number(result.written) + " document(s)."
                                         : QStringLiteral("No new files found \u2014 nothing imported."));
}

// --------------------------------------------------------------- session

void runSessionImport(ImportContext& ctx, const ImportSession& session, const QStringList& newFiles,
                      const ImportSummaryResult& plan, const ImportProgress& progress) {
    if (!ctx.ui.isMounted()) return;
    report(progress, QStringLiteral("Preparing import..."), 5);
    const QSet<QString> chosenPaths(plan.filePaths.cbegin(), plan.filePaths.cend());
    QStringList deselected;
    for (const QString& p : newFiles)
        if (!chosenPaths.contains(p)) deselected << p;
    if (!deselected.isEmpty()) {
        ImportSession updated = session;
        updated.lastScannedAt = QDateTime::currentDateTime();
        for (const QString& p : deselected)
            if (!updated.excludedPaths.contains(p)) updated.excludedPaths << p;
        ImportRegistry::instance().upsertLater(updated);
    }

    report(progress, QStringLiteral("Creating items..."), 10);
    const PlanLookup lookup(plan);
    QList<ContentItem> items;
    for (const QString& path : plan.filePaths) {
        items.append(itemFromPlan(path, lookup, false));
        logInfo("Create content",
                {{"op", "create_content"}, {"contentId", items.last().id}, {"title", "[content]"}, {"path", "[file]"}},
                LogSource{"ContentHub", "FileOperations", "createContent"});
    }
    logInfo("import_service", {{"msg", "Imported " + QString::number(items.size()) + " document(s)."}});

    ImportWriteResult result;
    if (!items.isEmpty()) {
        report(progress, QStringLiteral("Organizing content..."), 40);
        AppDatabase& db = databaseOf(ctx);
        const ImportGroups groups = groupImportedByCategory(items, plan.filePaths, planCategories(plan));
        const QHash<QString, QString> sectionIds = sectionIdsForCategories(db, groups.keys);
        const QString pageId = currentPageForImport(ctx.container);
        try {
            result = writeImportedItems(db, groups, sectionIds, pageId, [&](int written, int total) {
                report(progress, QStringLiteral("Adding to library..."), writeProgressValue(written, total, 60, 18, 78));
            });
        } catch (...) {
            report(progress, QStringLiteral("Finalizing import..."), 90);
            flushPaths();
            reloadAfterImport(ctx, QStringLiteral("import_reload_failed"));
            throw;
        }
        report(progress, QStringLiteral("Saving changes..."), 85);
        report(progress, QStringLiteral("Finalizing import..."), 90);
        flushPaths();
        if (ctx.ui.isMounted()) {
            report(progress, QStringLiteral("Complete"), 100);
            markRecentImport();
            ctx.ui.showNotice("Imported " + QString::number(result.written) + " document(s) from " + session.dirPath);
        }
    }
    waitWithEvents(300);
    reloadAfterImport(ctx, QStringLiteral("import_reload_failed"));
    if (ctx.ui.isMounted()) report(progress, QStringLiteral("Complete"), 100);
}

} // namespace penmark
