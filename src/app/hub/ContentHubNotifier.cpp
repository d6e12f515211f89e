/*
 * Keeps the hub's state in memory in step with the library database. A method that changes stored
 * data checks its input, writes through the stores and publishes the new state afterwards, so a
 * failed write leaves the shown state alone. publishHubState replaces the state and signals the
 * listeners. Beside the state, m_tallies holds the figures per book that recounts read, and
 * m_itemIndex the ids and titles of loaded items; both have to follow a change. Long work runs in
 * steps between turns of the event loop and answers through a future, while a worker thread looks
 * for missing files.
 */
#include "app/hub/ContentHubNotifier.h"

#include "app/hub/Steps.h"
#include "app/notices/Notices.h"
#include "app/startup/MainThreadWatchdog.h"
#include "data/db/Conversions.h"
#include "data/hub/ContentItemCollector.h"
#include "data/hub/HubPageStore.h"
#include "data/library/PortablePath.h"
#include "data/log/Log.h"
#include "data/settings/Settings.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <limits>
#include <QtConcurrent/QtConcurrentRun>

namespace penmark {

namespace {

const LogSource kRenameSource{"ContentHub", "FileOperations", "renameContent"};
const LogSource kMoveSource{"ContentHub", "FileOperations", "moveContent"};

// Keeps the first place of each id and drops empty ones, so "a", "", "b", "a" becomes "a", "b".
// The bulk methods count and log by this list, so a repeated id is not counted twice.
QStringList distinctIds(const QStringList& ids) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& id : ids)
        if (!id.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            out << id;
        }
    return out;
}

} // namespace

// Looks for the first item with the id and takes the items beside it. In a list a, b, c the id a
// gives none and b, and c gives b and none. An id that is not in the list gives none on both
// sides, the same answer as for a list of one.
std::pair<std::optional<ContentItem>, std::optional<ContentItem>>
lightboxNeighbours(const QList<ContentItem>& list, const QString& id) {
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].id != id) continue;
        std::optional<ContentItem> previous = i > 0 ? std::optional(list[i - 1]) : std::nullopt;
        std::optional<ContentItem> next = i + 1 < list.size() ? std::optional(list[i + 1]) : std::nullopt;
        return {previous, next};
    }
    return {std::nullopt, std::nullopt};
}

// Both stores are built on the same database object as m_db, which is what lets a transaction
// opened on m_db cover writes made through either of them.
ContentHubNotifier::ContentHubNotifier(AppDatabase& db, QObject* parent)
    : state::HolderBase(parent), m_db(db), m_contents(db), m_sections(db), m_state(initialHubState()) {}

// The state is replaced before the signal goes out, since listeners read the state back when they
// are told of a change. Directly connected slots run inside this call, so whatever they may read
// besides the state has to be up to date before it.
void ContentHubNotifier::publishHubState(const ContentHubState& next) {
    const qint64 elapsed = m_sinceLastPublish.isValid() ? m_sinceLastPublish.elapsed() : 0;
    ++m_publishCount;
    m_sinceLastPublish.start();
    // The count runs on over the object's life, so a burst logs at most one line in ten publishes:
    // publish 20 coming 12 ms after publish 19 is logged, publish 21 is not. The first publish has
    // no earlier one to measure from and counts as 0 ms, but its number keeps it out of the log.
    if (elapsed < 50 && m_publishCount % 10 == 0)
        logWarn("rapid_state_changes", {{"count", m_publishCount},
                                        {"time_since_last_ms", elapsed},
                                        {"contents_count", collectContentItems(next).size()},
                                        {"sections_count", next.orderedSections.size()}});
    m_state = next;
    emit changed();
}

// ------------------------------------------------------------------ loading

void ContentHubNotifier::setLoadProgressSink(std::function<void(std::optional<std::pair<qint64, qint64>>)> sink) {
    m_progressSink = std::move(sink);
}

// The action is kept, not used up: runLoad schedules it after each load that succeeds, with this
// delay.
void ContentHubNotifier::setAfterLoad(std::function<void()> action, int delayMs) {
    m_afterLoad = std::move(action);
    m_afterLoadDelayMs = delayMs;
}

// A pair carries the rows loaded and the total while a load runs; an empty value tells the display
// that the load is over, whether it succeeded or not.
void ContentHubNotifier::publishProgress(std::optional<std::pair<qint64, qint64>> progress) {
    if (!m_progressSink) return;
    try {
        m_progressSink(progress);
    } catch (...) {
        // The progress shown is a courtesy: a display that fails to take it
        // never stops or fails the load.
    }
}

// The status and its error are both set before the signal, so a listener never reads the new
// status beside the error of an earlier load.
void ContentHubNotifier::setLoadStatus(LoadStatus status, const QString& error) {
    m_loadStatus = status;
    m_loadError = error;
    emit loadStatusChanged();
}

// Empties the hub at once and reads the library on a later turn of the event loop. The future
// finishes without an exception even when the load failed or was overtaken by a newer one, so the
// outcome has to be read from the load status.
QFuture<void> ContentHubNotifier::load(bool quiet) {
    // Stalls of the load itself count, not only those after it.
    MainThreadWatchdog::instance().openWatchWindow();
    // Each load takes its own number. Two calls in a row take, say, 1 and 2; when the first one's
    // turn comes it finds 2 as the current number and returns without reading, and its future
    // still finishes.
    const int generation = ++m_loadGeneration;
    publishHubState(initialHubState());
    setLoadStatus(LoadStatus::loading);
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // runLoad reads on this thread, so the zero delay lets the caller return and the event loop
    // take a turn before the reading begins. If this object goes first, the timer is dropped with
    // it, and the released promise cancels the future.
    QTimer::singleShot(0, this, [this, promise, generation, quiet] {
        runLoad(generation, quiet);
        promise->finish();
    });
    return promise->future();
}

// Runs the whole load before it returns. The timer in load calls it, and
// reorganizeByFolderCategories calls it directly when it needs the sections at once. The
// generation passed in must be the current one, or nothing is read.
void ContentHubNotifier::runLoad(int generation, bool quiet) {
    if (generation != m_loadGeneration) return; // a newer load is queued
    ContentHubLoader loader(m_contents, m_sections);
    if (!quiet)
        loader.setProgressCallback([this](qint64 loaded, qint64 total) {
            // Small libraries show no progress: a total of 99 reports nothing, a total of 100
            // does.
            if (total >= 100) publishProgress(std::pair(loaded, total));
        });
    try {
        HubLoad result = loader.load();
        // Cleared before the generation is looked at, so that a load whose result is dropped does
        // not leave its progress on display.
        publishProgress(std::nullopt);
        // A load asked for while this one was reading has raised the number; publishing this
        // result would fill the hub with data the newer load is about to replace.
        if (generation != m_loadGeneration) {
            logDebugEvent("contenthub_load_superseded");
            return;
        }
        // Set before the state is published, because a listener may call back into methods that
        // recount sections from the tallies.
        m_tallies = result.tallies;
        publishHubState(result.state);
        rebuildItemIndex(m_itemIndex, m_state);
        setLoadStatus(LoadStatus::loaded);
        logDebugEvent("contenthub_loaded", {{"contents", collectContentItems(m_state).size()},
                                            {"sections", m_state.orderedSections.size()}});
        // Scheduled only for a load that was published; a failed or overtaken one has returned or
        // thrown before this line.
        if (m_afterLoad) QTimer::singleShot(m_afterLoadDelayMs, this, [this] { m_afterLoad(); });
    } catch (const std::exception& e) {
        publishProgress(std::nullopt);
        // The newer load reports its own status, so the failure of an overtaken one is neither
        // logged nor shown.
        if (generation != m_loadGeneration) return;
        logWarn("contentHubNotifier._load failed: " + errorText(e) + '\n');
        logError("contenthub_load_failed", {{"error", errorText(e)}});
        setLoadStatus(LoadStatus::failed, "The library could not be loaded: " + errorText(e));
    }
}

// ------------------------------------------------------------------ lookups

std::optional<ContentItem> ContentHubNotifier::findContentById(const QString& id) const {
    // The qualified name is needed: inside the class the member of the same name hides the free
    // function that takes a state.
    return penmark::findContentById(m_state, id);
}

QString ContentHubNotifier::sectionIdForCategory(const QString& category) const {
    return penmark::sectionIdForCategory(m_state, category);
}

QHash<QString, QString> ContentHubNotifier::sectionIdsForCategories(const QStringList& categories) const {
    return penmark::sectionIdsForCategories(m_state, categories);
}

// Gives the view to show next, or none when the lightbox was closed or its item is no longer found
// in the hub. The item is read afresh from the state, so edits made meanwhile appear, while the
// neighbours come from the list the caller passes in.
std::optional<LightboxView> ContentHubNotifier::stepLightbox(bool stillShown, const QList<ContentItem>& neighbours,
                                                             const ContentItem& item) const {
    if (!stillShown) return std::nullopt;
    const auto current = findContentById(item.id);
    if (!current) return std::nullopt;
    const auto [previous, next] = lightboxNeighbours(neighbours, current->id);
    return LightboxView{*current, previous, next};
}

// ------------------------------------------------------------- item changes

void ContentHubNotifier::updateContent(const ContentItem& edited) { storeContent(edited, false); }

// Points a book at another document and clears its missing mark. The file itself is not looked for
// here; passing true for found is the caller's word that it exists. The item must be one the hub
// can find, or the call throws before anything is written.
void ContentHubNotifier::relinkDocument(const QString& id, const QString& docPath) {
    const std::optional<ContentItem> item = findContentById(id);
    if (!item) throw PenmarkError(QStringLiteral("Content not found."));
    storeContent(item->copyWith({.docPath = docPath}), true);
}

// Writes one edited item to the database and then carries it into the state, the tallies and the
// index. A failed write throws before any of these three is touched.
void ContentHubNotifier::storeContent(const ContentItem& edited, bool found) {
    const std::optional<ContentItem> previous = findContentById(edited.id);
    try {
        const std::optional<ContentMetadata> stored = m_contents.getById(edited.id);
        // The time of adding is taken from the item in the hub, else from the stored row, and
        // stays empty when neither has one. The edited item's own value is not used.
        std::optional<QDateTime> addedAt = previous ? previous->addedAt : std::nullopt;
        if (!addedAt && stored) addedAt = stored->addedAt;
        ContentMetadata row = contentItemToMetadata(edited, addedAt);
        // What the item does not carry stays as stored.
        if (stored) {
            if (!edited.sectionId) row.sectionId = stored->sectionId;
            if (!edited.pageId) row.pageId = stored->pageId;
            // Unlike the section and the page, the deletion time is taken from the stored row in
            // every case, so an edited item can neither delete a book nor bring it back.
            row.deletedAt = stored->deletedAt;
        }
        m_contents.upsert(row);
    } catch (const std::exception& e) {
        logError("db_metadata_write_failed", {{"contentId", edited.id}, {"error", errorText(e)}, {"stackTrace", QString()}});
        throw PenmarkError("Your changes to \"" + edited.title + "\" could not be saved: " + errorText(e));
    }
    logInfo("content_updated", {{"id", edited.id}, {"title", edited.title}});
    if (previous && previous->title != edited.title)
        logInfo("Rename content",
                {{"op", "rename_content"}, {"contentId", edited.id}, {"oldTitle", "[content]"},
                 {"newTitle", "[content]"}, {"path", "[file]"}},
                kRenameSource);

    const ItemTally before = m_tallies.value(edited.id);
    const ItemTally after = tallyOf(edited);
    // The new tally has to be in place before the recount below, which sums the sections from
    // m_tallies.
    m_tallies.insert(edited.id, after);
    ContentHubState next = CrudManager::replaceItem(m_state, edited);
    // The recount covers the sections that list this book and is skipped when its tally is
    // unchanged, which spares an ordinary edit the walk over whole sections.
    if (before != after) next = recountSectionTallies(next, sectionsListing(next, {edited.id}), m_tallies);
    // Only an entry that is already there is renewed; an item outside the index is not added by an
    // edit.
    if (m_itemIndex.contains(edited.id)) m_itemIndex.insert(edited.id, {edited.id, edited.title});
    if (found) next.missingFileIds.remove(edited.id);
    publishHubState(next);
}

// Sums the words of the one section found for the id from the tallies, leaving its book and status
// counts as they are. When no section is found nothing is published.
void ContentHubNotifier::refreshSectionWordCount(const QString& id) {
    const auto section = sectionListing(m_state, id);
    if (!section) return;
    ContentHubState next = nextState(m_state);
    next.sectionWordCounts.insert(*section, tallySection(m_state.sectionOrder.value(*section), m_tallies).words);
    publishHubState(next);
}

// Moves books to a section that must be in the hub's order; an unknown target throws before
// anything is written. Repeated and empty ids are dropped, and a list with none left does nothing.
void ContentHubNotifier::bulkMoveContent(const QStringList& ids, const QString& target) {
    const QStringList moving = distinctIds(ids);
    if (moving.isEmpty()) return;
    if (!m_state.orderedSections.contains(target)) {
        logError("bulk_move_unknown_section", {{"sectionId", target}, {"count", moving.size()}});
        throw StateError("The section to move to no longer exists.");
    }
    // Where each book stood, for the move lines.
    const QSet<QString> movingSet(moving.begin(), moving.end());
    // The first section in the hub's order that lists a book counts as its origin: a book in both
    // A and B is logged as coming from A. A book listed nowhere is logged with the default
    // ungrouped section.
    QHash<QString, QString> from;
    for (const QString& section : m_state.orderedSections)
        for (const QString& id : m_state.sectionOrder.value(section))
            if (movingSet.contains(id) && !from.contains(id)) from.insert(id, section);

    // The new state is worked out before the write but published only after it, so a write that
    // throws leaves the hub showing the books where they were.
    const HubStateChange change = CrudManager::moveContents(m_state, moving, target, m_tallies);
    try {
        m_sections.fileContents(moving, target);
    } catch (const std::exception& e) {
        logError("bulk_move_db_update_failed", {{"sectionId", target}, {"count", moving.size()}, {"error", errorText(e)}});
        throw PenmarkError("The books could not be moved: " + errorText(e));
    }
    publishHubState(change.state);
    for (const QString& id : moving)
        logInfo("Move content",
                {{"op", "move_content"}, {"contentId", id}, {"fromSectionId", from.value(id, kDefaultUngroupedId)},
                 {"toSectionId", target}, {"path", "[file]"}},
                kMoveSource);
}

// Creates a section for a name the user typed. Returns none when the trimmed name is empty or
// equals an existing title; the comparison is exact, so "Drafts" and "drafts" are two names. A
// failed write throws instead.
std::optional<QString> ContentHubNotifier::createSection(const QString& name, const QString& pageId) {
    const QString title = name.trimmed();
    if (title.isEmpty()) return std::nullopt;
    for (auto it = m_state.sectionTitles.cbegin(); it != m_state.sectionTitles.cend(); ++it)
        if (it.value() == title) return std::nullopt;
    return createCategorySection(title, pageId.isEmpty() ? kDefaultPageId : pageId);
}

// Adds an empty section and returns its new id. The title is not checked for duplicates here:
// createSection compares titles first, and the reorganizing looks its section up before it asks
// for a new one.
QString ContentHubNotifier::createCategorySection(const QString& title, const QString& pageId) {
    const QString id = newUuid();
    // Read once, so that the stored row and the state carry the same time.
    const QDateTime createdAt = currentTime();
    try {
        m_sections.insertSection(SectionsCompanion{.id = id,
                                                   .title = title,
                                                   .description = std::optional<QString>(QString()),
                                                   .pageId = pageId,
                                                   .orderIndex = m_sections.nextOrderIndex(pageId),
                                                   .createdAt = createdAt});
    } catch (const std::exception& e) {
        logError("contenthub_section_creation_failed", {{"category", title}, {"error", errorText(e)}});
        throw PenmarkError("The section \"" + title + "\" could not be created: " + errorText(e));
    }
    ContentHubState next = nextState(m_state);
    // A new section goes before the first ungrouped one, so that one stays behind it: A, B,
    // ungrouped becomes A, B, new, ungrouped. Without an ungrouped section it goes to the end.
    int at = next.orderedSections.size();
    for (int i = 0; i < next.orderedSections.size(); ++i)
        if (isUngroupedSectionId(next.orderedSections[i])) {
            at = i;
            break;
        }
    next.orderedSections.insert(at, id);
    // Every map gets its entry together with the order. bulkMoveContent asks orderedSections
    // whether a section exists, while renameSection and moveSectionsToPage ask sectionTitles, so
    // an id in only one of them would be accepted by some methods and refused by others.
    next.sectionTitles.insert(id, title);
    next.sectionOrder.insert(id, {});
    next.sectionPageMapping.insert(id, pageId);
    next.sectionBookCounts.insert(id, 0);
    next.sectionWordCounts.insert(id, 0);
    next.sectionStatusCounts.insert(id, {});
    next.sectionSummaries.insert(id, QString());
    next.sectionCreatedAt.insert(id, createdAt);
    publishHubState(next);
    logInfo("contenthub_section_created", {{"sectionId", id}, {"title", title}, {"itemCount", 0}});
    return id;
}

QFuture<int> ContentHubNotifier::reorganizeByPathCategories(const QStringList& scannedPaths) {
    const CategoryByPath categories = categoryMapFromPaths(scannedPaths);
    logInfo("reorganize_path_categories", {{"scannedPaths", scannedPaths.size()}, {"categoriesFound", categories.size()}});
    return reorganizeByFolderCategories(categories);
}

// Groups the live books by the category of their path, makes the sections that are missing and
// moves the books in batches between turns of the event loop. The future gives the number of books
// whose path was found in the map, which can be more than the number moved. Errors arrive through
// the future too, including those raised before the first batch.
QFuture<int> ContentHubNotifier::reorganizeByFolderCategories(const CategoryByPath& categories) {
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    state::LongJobs::Job job;
    try {
        job = longJobs().start(state::kReorganizeJob);
    } catch (...) {
        promise->setException(std::current_exception());
        promise->finish();
        return promise->future();
    }
    // Sections are found by title in the loaded state; asked before the hub
    // has loaded (or while a load is queued) it would make a second section
    // of every title. Load now, superseding a queued load.
    if (m_loadStatus != LoadStatus::loaded) {
        // Raising the number makes a queued load return at its first check, and passing the raised
        // number on makes this load the current one. It is quiet, so it reports no rows as it
        // goes.
        runLoad(++m_loadGeneration, true);
        if (m_loadStatus != LoadStatus::loaded) {
            promise->setException(std::make_exception_ptr(PenmarkError("The library could not be read: " + m_loadError)));
            promise->finish();
            return promise->future();
        }
    }
    // Every live book counts, loaded or not: the stored paths, expanded.
    QStringList categoryOrder;
    // A hash has no order of its own, so categoryOrder remembers the order in which the categories
    // were first met, and the sections are created in that order.
    QHash<QString, QStringList> idsByCategory;
    int handed = 0;
    try {
        for (const auto& [id, stored] : m_contents.liveDocPaths()) {
            auto it = categories.constFind(categoryPathKey(fromPortablePath(stored)));
            if (it == categories.constEnd()) continue;
            // Counted before the ungrouped categories are passed over: with five paths found, two
            // of them ungrouped, the future gives 5 while three books are moved.
            ++handed;
            const QString& category = *it;
            if (category.isEmpty() || category == kUngroupedTitle) continue;
            if (!idsByCategory.contains(category)) categoryOrder << category;
            idsByCategory[category] << id;
        }
    } catch (const std::exception& e) {
        logError("reorganize_read_failed", {{"error", errorText(e)}});
        promise->setException(std::make_exception_ptr(PenmarkError("The library could not be read: " + errorText(e))));
        promise->finish();
        return promise->future();
    }
    logInfo("reorganize_items_found", {{"itemsToReorganize", handed}});

    // Each category's section exists before any book moves into it.
    struct Batch {
        QString section;
        QStringList ids;
    };
    auto batches = std::make_shared<QList<Batch>>();
    for (const QString& category : categoryOrder) {
        QString section = sectionIdForCategory(category);
        if (isUngroupedSectionId(section)) continue;
        // An id without a title belongs to a category that has no section yet; the section is
        // created and its real id replaces the one looked up.
        if (!m_state.sectionTitles.contains(section)) {
            try {
                section = createCategorySection(category);
            } catch (const PenmarkError&) {
                continue; // logged; its books stay where they are
            }
        }
        // Each chunk becomes one step below, so a large category is moved, and the hub published,
        // several times with the event loop running in between.
        for (const QStringList& chunk : chunked(idsByCategory.value(category), kReorganizeBatch))
            batches->append({section, chunk});
    }
    auto failure = std::make_shared<std::exception_ptr>();
    // A step that returns false ends the run, and the last function is called either way. Batches
    // moved before a failure stay moved, since each was written and published by itself.
    runSteps(
        this, batches->size(),
        [this, batches, failure](int i) {
            const Batch& b = batches->at(i);
            try {
                bulkMoveContent(b.ids, b.section);
            } catch (...) {
                *failure = std::current_exception();
                return false;
            }
            return true;
        },
        [promise, failure, handed, job]() mutable {
            // Ended before the promise finishes, so that code waiting on the future finds the job
            // already over.
            job.end();
            if (*failure) promise->setException(*failure);
            else promise->addResult(handed);
            promise->finish();
        });
    return promise->future();
}

// Takes books out of the state, the tallies and the missing marks without touching the database;
// deleteContents calls it once the rows are gone. Callers that need the index to follow rebuild it
// themselves.
void ContentHubNotifier::removeContentsFromHub(const QStringList& ids) {
    const QStringList removed = distinctIds(ids);
    if (removed.isEmpty()) return;
    auto [next, _] = removeItemsFromState(m_state, removed, m_tallies);
    // The tallies go only after removeItemsFromState has been given them for the new counts.
    for (const QString& id : removed) {
        m_tallies.remove(id);
        next.missingFileIds.remove(id);
    }
    publishHubState(next);
}

// Deletes the rows first and then takes the books out of the hub, so a failed deletion leaves them
// on show. Returns the number of rows the store reports as deleted, which need not equal the
// number of ids asked for.
qint64 ContentHubNotifier::deleteContents(const QStringList& ids) {
    const QStringList doomed = distinctIds(ids);
    if (doomed.isEmpty()) return 0;
    // Only the first five ids go into the line, so that deleting thousands of books does not write
    // thousands of ids to the log.
    logInfo("deleteContents_called", {{"count", doomed.size()},
                                      {"ids", doomed.mid(0, 5).join(", ")},
                                      {"skip_memory_update", false}});
    state::LongJobs::Job job = longJobs().start(state::kDeleteJob);
    qint64 deleted = 0;
    try {
        deleted = m_contents.deleteContents(doomed, kStatusChunk);
    } catch (const std::exception& e) {
        logError("bulk_delete_db_failed", {{"count", doomed.size()}, {"error", errorText(e)}});
        const QString what = doomed.size() == 1 ? QStringLiteral("The book") : QStringLiteral("The books");
        throw PenmarkError(what + " could not be deleted: " + errorText(e));
    }
    removeContentsFromHub(doomed);
    rebuildItemIndex(m_itemIndex, m_state);
    logInfo("content_pointers_deleted_bulk", {{"count", doomed.size()}, {"rows_deleted", deleted}});
    return deleted;
}

// -------------------------------------------------------- sections' items

QList<ContentItem> ContentHubNotifier::loadItems(const QStringList& ids) const {
    // The collector works in three moves: want registers a list of ids and returns its number, the
    // read calls fetch the rows, and take builds the items of the lists named by those numbers.
    ContentItemCollector read(m_contents);
    const int list = read.want(ids);
    read.readMissing();
    return read.take({list}).front();
}

// The rows linked to the section are read together first; readMissing then fetches the ids of the
// list that this did not bring. The result is built from the ids passed in.
QList<ContentItem> ContentHubNotifier::loadSectionItems(const QString& sectionId, const QStringList& ids) const {
    ContentItemCollector read(m_contents);
    const int list = read.want(ids);
    read.readLinkedTo(sectionId);
    read.readMissing();
    return read.take({list}).front();
}

// Reads one section's items before returning, then starts the search for missing files, whose
// answer comes later. A second call for a loaded section reads nothing.
void ContentHubNotifier::loadSection(const QString& sectionId) {
    if (m_state.loadedSectionIds.contains(sectionId)) {
        logDebugEvent("section_already_loaded", {{"section_id", sectionId}});
        return;
    }
    logDebugEvent("loading_section", {{"section_id", sectionId}});
    const QStringList ids = m_state.sectionOrder.value(sectionId);
    // An unknown section also ends here, since value gives an empty list for it. The section is
    // not marked as loaded by this path.
    if (ids.isEmpty()) {
        logDebugEvent("section_empty", {{"section_id", sectionId}});
        return;
    }
    const QList<ContentItem> items = loadSectionItems(sectionId, ids);
    logDebugEvent("section_loaded", {{"section_id", sectionId}, {"book_count", items.size()}});
    ContentHubState next = nextState(m_state);
    next.loadedSections.insert(sectionId, items);
    next.loadedSectionIds.insert(sectionId);
    publishHubState(next);
    // Only the new section's items join the index; the others are in it.
    m_itemIndex.reserve(m_itemIndex.size() + items.size());
    for (const ContentItem& item : items) m_itemIndex.insert(item.id, {item.id, item.title});
    checkMissingFiles(sectionId);
}

// Loads the sections not yet loaded and publishes them together at the end. On a failure no items
// are published, not even those of the sections that were read, and the future carries the
// exception.
QFuture<void> ContentHubNotifier::loadAllSections() {
    QStringList pending;
    qint64 wanted = 0;
    for (const QString& id : m_state.orderedSections)
        if (!m_state.loadedSectionIds.contains(id)) {
            pending << id;
            // Counts list entries, so a book named by two of the sections counts twice.
            wanted += m_state.sectionOrder.value(id).size();
        }
    if (pending.isEmpty()) {
        logDebugEvent("all_sections_already_loaded");
        return finishedFuture();
    }
    logDebugEvent("loading_all_sections", {{"section_count", pending.size()}});
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto loaded = std::make_shared<QHash<QString, QList<ContentItem>>>();
    auto failure = std::make_shared<std::exception_ptr>();
    // Both ways of reading end in this function. The containers it shares with the steps are held
    // by shared pointers, because the steps run after this method has returned.
    auto finish = [this, promise, loaded, failure, pending] {
        if (*failure) {
            promise->setException(*failure);
            promise->finish();
            return;
        }
        qint64 total = 0;
        // Built from the state as it is at the end, not as it was at the start, so changes
        // published between the steps are kept.
        ContentHubState next = nextState(m_state);
        for (auto it = loaded->begin(); it != loaded->end(); ++it) {
            next.loadedSections.insert(it.key(), it.value());
            total += it.value().size();
        }
        // Sections listed since stay unloaded; their ids are still read on their own.
        for (const QString& id : m_state.orderedSections)
            if (loaded->contains(id) || m_state.sectionOrder.value(id).isEmpty()) {
                // A section whose list is empty by now counts as loaded as well, and gets an empty
                // item list so that the two containers agree.
                next.loadedSectionIds.insert(id);
                if (!next.loadedSections.contains(id)) next.loadedSections.insert(id, {});
            }
        logDebugEvent("all_sections_loaded", {{"sections_loaded", pending.size()}, {"total_books", total}});
        publishHubState(next);
        rebuildItemIndex(m_itemIndex, m_state);
        checkMissingFilesOf(loaded->values());
        promise->finish();
    };

    // A few sections are read by their ids. When they hold most of the
    // library, one pass over the table in blocks of rows costs far less than
    // a lookup per id; each section's list is then made from the rows read,
    // in its current order.
    if (wanted * 2 < m_tallies.size()) {
        // With 10,000 tallies, 4,999 wanted entries are read section by section here, and 5,000
        // already take the pass over the table.
        runSteps(
            this, pending.size(),
            [this, pending, loaded, failure](int i) {
                // The list is asked for at each step, since it may have changed since the sections
                // were gathered. One emptied meanwhile needs no read; finish marks it as loaded.
                const QStringList ids = m_state.sectionOrder.value(pending[i]);
                if (ids.isEmpty()) return true;
                try {
                    loaded->insert(pending[i], loadSectionItems(pending[i], ids));
                } catch (...) {
                    *failure = std::current_exception();
                    return false;
                }
                return true;
            },
            finish);
        return promise->future();
    }
    // The lists as they are now; one that changes while the table is read
    // is asked for again at the end, as it is then.
    auto read = std::make_shared<ContentItemCollector>(m_contents);
    // Each list is kept beside its number. The copy shares its data with the state's list, so a
    // write to the state's list has to detach it, and the address held here cannot be taken by a
    // new list. That is what makes the comparison of addresses below reliable.
    auto asked = std::make_shared<QList<std::pair<QStringList, int>>>();
    for (const QString& section : pending) {
        const QStringList ids = m_state.sectionOrder.value(section);
        // Empty lists are registered too, so that entry i here belongs to section i of pending.
        asked->append({ids, read->want(ids)});
    }
    // The place the pass has reached. It starts at the lowest value so that the first block leaves
    // out no row.
    auto after = std::make_shared<qint64>(std::numeric_limits<qint64>::min());
    // The number of blocks is not known beforehand, so the limit is set out of reach and a step
    // ends the run by returning false.
    runSteps(
        this, std::numeric_limits<int>::max(),
        [read, after, failure](int) {
            // Filled in by readRowsAfter. A block shorter than kRowsPerStep means the end of the
            // table has been reached.
            int rows = 0;
            try {
                *after = read->readRowsAfter(*after, kRowsPerStep, rows);
            } catch (...) {
                *failure = std::current_exception();
                return false;
            }
            // Once every asked-for row is in, the rest of the table is not read.
            return rows == kRowsPerStep && read->missing() > 0;
        },
        [this, read, asked, loaded, failure, pending, finish] {
            // The run of steps ends with false on success as well, so only the stored exception
            // tells a failure from a finished pass.
            if (!*failure) {
                try {
                    QStringList sections;
                    QList<int> lists;
                    bool changed = false;
                    for (qsizetype i = 0; i < pending.size(); ++i) {
                        const QStringList ids = m_state.sectionOrder.value(pending[i]);
                        if (ids.isEmpty()) continue;
                        const auto& [then, list] = asked->at(i);
                        // A list that was not written to still shares its data.
                        const bool same = ids.size() == then.size() && ids.constData() == then.constData();
                        sections << pending[i];
                        lists << (same ? list : read->want(ids));
                        changed = changed || !same;
                    }
                    // Needed only for lists registered again just now. For the others the pass
                    // ended with nothing missing or with no rows left to read.
                    if (changed) read->readMissing();
                    // The items come back in the order of the numbers passed in, so items[i]
                    // belongs to sections[i]. Both lists leave out the sections that are empty,
                    // which is why they are filled side by side above.
                    QList<QList<ContentItem>> items = read->take(lists);
                    for (qsizetype i = 0; i < sections.size(); ++i) loaded->insert(sections[i], std::move(items[i]));
                } catch (...) {
                    *failure = std::current_exception();
                }
            }
            finish();
        });
    return promise->future();
}

// Drops a section's items from the state, while the database is left alone. A section that is not
// loaded is ignored.
void ContentHubNotifier::unloadSection(const QString& sectionId) {
    if (!isSectionLoaded(m_state, sectionId)) return;
    // Taken before the section is removed, because the ids whose missing marks may go are read
    // from it afterwards.
    const QList<ContentItem> items = sectionItems(m_state, sectionId);
    logDebugEvent("unloading_section", {{"section_id", sectionId}, {"book_count", items.size()}});
    ContentHubState next = withoutLoadedSection(m_state, sectionId);
    if (!next.missingFileIds.isEmpty()) {
        // An id stays while another loaded section still shows the item.
        QSet<QString> stillLoaded;
        for (const ContentItem& item : collectContentItems(next)) stillLoaded.insert(item.id);
        for (const ContentItem& item : items)
            if (!stillLoaded.contains(item.id)) next.missingFileIds.remove(item.id);
    }
    publishHubState(next);
}

// ------------------------------------------------------------- missing files

namespace {

// Two sets are needed to tell three cases apart: an id in both has no file, one only in checked
// has its file, and one in neither was not looked at and must keep the mark it has.
struct FileCheck {
    QSet<QString> checked;
    QSet<QString> missing;
};

// Deleted books and books without a path are left out, since neither can have a missing file to
// report.
bool isLiveWithFile(const ContentItem& item) { return !item.deletedAt && !item.docPath.isEmpty(); }

} // namespace

void ContentHubNotifier::checkMissingFiles(const QString& sectionId) {
    checkMissingFilesOf({sectionItems(m_state, sectionId)});
}

// Sends the lists to a worker and returns at once; missingFilesChecked is emitted when the answer
// has been applied.
void ContentHubNotifier::checkMissingFilesOf(const QList<QList<ContentItem>>& lists) {
    // The lists are shared with the state, not copied; the worker only reads them.
    qint64 count = 0;
    for (const QList<ContentItem>& items : lists) count += items.size();
    if (count == 0) {
        // With nothing to check the signal still comes, and from the event loop, so a caller gets
        // it after this call has returned, as it does when a worker was needed.
        QTimer::singleShot(0, this, &ContentHubNotifier::missingFilesChecked);
        return;
    }
    // Asking the file system for thousands of files would hold the window
    // still; a worker asks, and the answer comes back to this thread, once
    // for all the lists.
    auto* watcher = new QFutureWatcher<FileCheck>(this);
    // Connected before the future is set, so that a check that ends quickly is not missed. The
    // watcher is a child of this object, so an answer that comes after the object is gone is
    // dropped.
    connect(watcher, &QFutureWatcher<FileCheck>::finished, this, [this, watcher] {
        const FileCheck result = watcher->result();
        // Deleted later, because this code runs inside the watcher's own signal.
        watcher->deleteLater();
        applyMissingFileCheck(result.checked, result.missing);
    });
    // The worker captures the lists alone and not this object, so it never reads the state while
    // the main thread replaces it.
    watcher->setFuture(QtConcurrent::run([lists] {
        FileCheck r;
        for (const QList<ContentItem>& items : lists)
            for (const ContentItem& item : items) {
                // A book listed in several sections is looked up on the disk once.
                if (!isLiveWithFile(item) || r.checked.contains(item.id)) continue;
                r.checked.insert(item.id);
                if (!QFileInfo::exists(item.docPath)) r.missing.insert(item.id);
            }
        return r;
    }));
}

// Merges the worker's answer into the marks instead of replacing them: a checked book gains or
// loses its mark, and a book that was not checked keeps what it has.
void ContentHubNotifier::applyMissingFileCheck(const QSet<QString>& checked, const QSet<QString>& missing) {
    // Only items loaded now count: the check may have outlived its section.
    QSet<QString> loaded;
    for (const ContentItem& item : collectContentItems(m_state))
        if (isLiveWithFile(item)) loaded.insert(item.id);
    QSet<QString> ids = m_state.missingFileIds;
    for (const QString& id : checked) {
        // A book that was unloaded or deleted while the worker ran must not get a mark again.
        if (!loaded.contains(id)) continue;
        if (missing.contains(id)) ids.insert(id);
        else ids.remove(id);
    }
    // Publishing only on a real change spares the listeners a refresh; the signal below is emitted
    // in both cases, so whoever waits for the check is told.
    if (ids != m_state.missingFileIds) {
        // The two figures have different bases: checked is the size of this check, while missing
        // counts the marks of the whole hub after it.
        logInfo("missing_document_files_checked", {{"checked", checked.size()}, {"missing", ids.size()}});
        ContentHubState next = nextState(m_state);
        next.missingFileIds = ids;
        publishHubState(next);
    }
    emit missingFilesChecked();
}

// Looks for one file right away and returns true when it is missing, whether or not it was marked
// before. A file that is found returns false and leaves an existing mark in place.
bool ContentHubNotifier::noteIfFileMissing(const ContentItem& item) {
    if (!isLiveWithFile(item) || QFileInfo::exists(item.docPath)) return false;
    if (!m_state.missingFileIds.contains(item.id)) {
        ContentHubState next = nextState(m_state);
        next.missingFileIds.insert(item.id);
        publishHubState(next);
    }
    return true;
}

// Clears the marks and nothing else: the books stay, and a later check can mark them again.
void ContentHubNotifier::dismissMissingFiles() {
    ContentHubState next = nextState(m_state);
    next.missingFileIds.clear();
    publishHubState(next);
}

// Deletes the library's rows of all marked books, loaded or not, and returns how many rows went.
// Without marks it does nothing.
qint64 ContentHubNotifier::removeMissingFiles() {
    if (m_state.missingFileIds.isEmpty()) return 0;
    // In the order the hub shows them, for a steady log.
    QStringList ids;
    for (const ContentItem& item : collectContentItems(m_state))
        if (m_state.missingFileIds.contains(item.id) && !ids.contains(item.id)) ids << item.id;
    // Marks whose book is not among the collected items come last, so that none of them is left
    // out of the deletion.
    for (const QString& id : m_state.missingFileIds)
        if (!ids.contains(id)) ids << id;
    logInfo("removing_missing_files", {{"count", ids.size()}});
    qint64 deleted = 0;
    try {
        deleted = deleteContents(ids);
    } catch (const PenmarkError& e) {
        logError("remove_missing_file_failed", {{"count", ids.size()}, {"error", e.message()}});
        throw;
    }
    if (!m_state.missingFileIds.isEmpty()) dismissMissingFiles();
    return deleted;
}

// ------------------------------------------------------------------ sections

void ContentHubNotifier::setSectionStatus(const QString& sectionId, const QString& status) {
    try {
        m_sections.updateSectionStatus(sectionId, status);
    } catch (const std::exception& e) {
        logError("section_status_update_failed", {{"section_id", sectionId}, {"error", errorText(e)}});
        throw PenmarkError("The section's status could not be saved: " + errorText(e));
    }
    logDebugEvent("section_status_updated", {{"section_id", sectionId}, {"status", status}});
    // Only the status map changes, so no recount is needed and the other containers pass on as
    // they are.
    ContentHubState next = nextState(m_state);
    next.sectionStatuses.insert(sectionId, status);
    publishHubState(next);
}

// The target is a place in the list after the moved section was taken out: in A, B, C moving 0 to
// 2 leaves B, C and inserts at 2, giving B, C, A. A target past the end means the end, while a
// negative index or a start outside the list is ignored.
void ContentHubNotifier::reorderSections(int from, int to) {
    const QStringList& current = m_state.orderedSections;
    if (from < 0 || to < 0 || from >= current.size()) return;
    QStringList order = current;
    const QString moved = order.takeAt(from);
    order.insert(std::min<qsizetype>(to, order.size()), moved);
    // A move that ends where it began is neither written nor published.
    if (order == current) return;
    try {
        m_sections.writeSectionOrder(order);
    } catch (const std::exception& e) {
        logError("sections_reorder_persist_failed", {{"error", errorText(e)}});
        throw PenmarkError("The new order of the sections could not be saved: " + errorText(e));
    }
    logDebugEvent("sections_reordered_persisted", {{"section_count", order.size()}});
    ContentHubState next = nextState(m_state);
    next.orderedSections = order;
    publishHubState(next);
}

// Works on a copy of the order, so the state stays as it was if the write fails. When
// reorderInSection leaves the list unchanged, nothing is written.
void ContentHubNotifier::reorderBooks(const QString& sectionId, int from, int to) {
    IdListMap order = m_state.sectionOrder;
    const QStringList before = order.value(sectionId);
    reorderInSection(order, sectionId, from, to);
    const QStringList after = order.value(sectionId);
    if (after == before) return;
    try {
        m_sections.writeSectionItemOrder(sectionId, after);
    } catch (const std::exception& e) {
        logError("books_reorder_persist_failed", {{"section_id", sectionId}, {"error", errorText(e)}});
        throw PenmarkError("The new order of the books could not be saved: " + errorText(e));
    }
    logDebugEvent("books_reordered_persisted", {{"section_id", sectionId}, {"book_count", after.size()}});
    ContentHubState next = nextState(m_state);
    next.sectionOrder = order;
    if (next.loadedSections.contains(sectionId)) {
        // The loaded list follows the new order.
        QHash<QString, ContentItem> byId;
        // The items already in memory are put in the new order without reading the database. An id
        // with no loaded item is passed over.
        for (const ContentItem& item : next.loadedSections.value(sectionId)) byId.insert(item.id, item);
        QList<ContentItem> items;
        for (const QString& id : after)
            if (auto it = byId.constFind(id); it != byId.constEnd()) items << *it;
        next.loadedSections.insert(sectionId, items);
    }
    publishHubState(next);
}

// -------------------------------------------------------- section structure

bool ContentHubNotifier::renameSection(const QString& sectionId, const QString& title) {
    const QString name = title.trimmed();
    const QString current = m_state.sectionTitles.value(sectionId);
    // An empty or unchanged name is no error and returns false; the refusals below throw. This
    // test comes first, so giving an ungrouped section its own title also returns false.
    if (name.isEmpty() || name == current) return false;
    if (isUngroupedSectionId(sectionId)) throw PenmarkError(QStringLiteral("Ungrouped sections cannot be renamed."));
    if (!m_state.sectionTitles.contains(sectionId))
        throw PenmarkError(QStringLiteral("The section no longer exists."));
    if (name.size() > kMaxSectionTitle)
        throw PenmarkError(QStringLiteral("Section names can be at most %1 characters.").arg(kMaxSectionTitle));
    // Thrown as a type of its own, so that a caller can tell a taken name from the other refusals.
    if (sectionTitleTaken(m_state, sectionId, name)) throw SectionNameTaken();
    try {
        m_sections.renameSection(sectionId, name);
    } catch (const std::exception& e) {
        logError("section_rename_failed", {{"section_id", sectionId}, {"error", errorText(e)}});
        throw PenmarkError("The section could not be renamed: " + errorText(e));
    }
    publishHubState(applySectionChanges({}, m_state.orderedSections, TextMap{{sectionId, name}}, m_state, m_tallies));
    logInfo("section_renamed", {{"section_id", sectionId}});
    return true;
}

// Deletes sections, and with deleteBooks also the books that no remaining section lists. Without
// such books, or with keepBooks, the work is done in one transaction before the call returns;
// otherwise it runs in steps, with progress counted in books. Unknown ids are not an error: when
// the plan holds no section the future gives 0.
QFuture<qint64> ContentHubNotifier::deleteSections(const QStringList& ids, SectionDeleteMode mode,
                                                   ProgressSink onProgress) {
    if (ids.isEmpty()) return readyFuture<qint64>(0);
    const SectionRemovalPlan plan = planSectionRemoval(m_state, ids);
    if (plan.sections.isEmpty()) {
        logInfo("delete_sections_skipped", {{"reason", "no_valid_sections"},
                                            {"requested", ids.join(", ")},
                                            {"existing", m_state.orderedSections.join(", ")}});
        return readyFuture<qint64>(0);
    }
    state::LongJobs::Job job;
    try {
        job = longJobs().start(state::kDeleteJob);
    } catch (...) {
        return failedFuture<qint64>(std::current_exception());
    }
    // Logs the error and wraps it in the message for the user; each failure of the database work
    // below goes through it.
    const auto failure = [](const std::exception& e) {
        logError("section_delete_failed", {{"error", errorText(e)}});
        return std::make_exception_ptr(PenmarkError("The sections could not be deleted: " + errorText(e)));
    };
    logInfo("section_delete_start", {{"section_count", plan.sections.size()},
                                     {"books_listed", plan.listedBooks},
                                     {"exclusive_books", plan.exclusiveBooks.size()},
                                     {"delete_books", mode == SectionDeleteMode::deleteBooks}});

    // With deleteBooks and no exclusive books, the remaining books are still listed in other
    // sections, so nothing has to be filed elsewhere and deleting the sections is enough.
    if (mode == SectionDeleteMode::keepBooks || plan.exclusiveBooks.isEmpty()) {
        try {
            // Filing the books and deleting the sections succeed or fail together; a failure
            // between them would otherwise leave the books moved and the old sections still there.
            m_db.transaction([&] {
                if (mode == SectionDeleteMode::keepBooks)
                    for (const auto& [target, books] : plan.rehome) m_sections.fileContents(books, target);
                m_sections.deleteSections(plan.sections);
            });
        } catch (const std::exception& e) {
            return failedFuture<qint64>(failure(e));
        }
        job.end();
        // Books may have been filed in a section that is already loaded. The state then lists
        // their ids without their items, so the items are read before publishing.
        publishHubState(withLoadedItemsFilled(removeSectionsFromState(m_state, plan.sections, m_tallies)));
        rebuildItemIndex(m_itemIndex, m_state);
        logInfo("sections_deleted", {{"section_count", plan.sections.size()}, {"books_deleted", 0}});
        return readyFuture<qint64>(0);
    }

    // The books go in steps inside one transaction that stays open across
    // turns of the event loop, so the progress dialog paints between them.
    try {
        // bulkUpdateStatus also keeps a transaction open between turns of the event loop, and a
        // second BEGIN cannot be nested in it, so the deletion is refused.
        if (m_db.inTransaction()) throw PenmarkError(QStringLiteral("another change is being written"));
        m_db.execute(QStringLiteral("BEGIN"));
    } catch (const std::exception& e) {
        return failedFuture<qint64>(failure(e));
    }
    // Shared by the steps and the final function, which run after this method has returned.
    struct Run {
        QList<QStringList> chunks;
        qint64 done = 0;
        qint64 deleted = 0;
        std::exception_ptr error;
    };
    auto run = std::make_shared<Run>();
    run->chunks = chunked(plan.exclusiveBooks, kDeleteStep);
    const qint64 total = plan.exclusiveBooks.size();
    auto promise = std::make_shared<QPromise<qint64>>();
    promise->start();
    if (onProgress) onProgress(0, total);
    runSteps(
        this, int(run->chunks.size()) + 1,
        [this, run, plan, onProgress, total, failure](int i) {
            try {
                // Step 0 deletes the sections and step i the chunk i - 1, which is why there is
                // one step more than chunks: three chunks make four steps.
                if (i == 0) {
                    m_sections.deleteSections(plan.sections);
                    return true;
                }
                const QStringList& chunk = run->chunks[i - 1];
                // Exclusive books have no links but those of the deleted
                // sections, gone in the first step.
                run->deleted += m_contents.deleteContentChunk(chunk, false);
                // Progress counts the books asked for, while deleted counts rows, so the progress
                // reaches the total even if a row was already gone.
                run->done += chunk.size();
            } catch (const std::exception& e) {
                run->error = failure(e);
                return false;
            }
            if (onProgress) onProgress(run->done, total);
            return true;
        },
        [this, run, plan, promise, failure, job]() mutable {
            // A commit that fails sets the error as well and so goes on to the rollback below.
            if (!run->error) {
                try {
                    m_db.execute(QStringLiteral("COMMIT"));
                } catch (const std::exception& e) {
                    run->error = failure(e);
                }
            }
            job.end();
            if (run->error) {
                try {
                    m_db.execute(QStringLiteral("ROLLBACK"));
                } catch (const std::exception& e) {
                    // A failed rollback is only logged, so the caller gets the error that stopped
                    // the deletion.
                    logError("transaction_rollback_failed", {{"error", errorText(e)}});
                }
                promise->setException(run->error);
                promise->finish();
                return;
            }
            // Until this point the steps have changed the database alone, so a deletion that was
            // rolled back leaves the hub as it was. The new state starts from the current one,
            // which may have changed between the steps.
            ContentHubState next = removeSectionsFromState(m_state, plan.sections, m_tallies);
            next = removeItemsFromState(next, plan.exclusiveBooks, m_tallies).first;
            for (const QString& id : plan.exclusiveBooks) {
                // The tallies go last, after both removals above have been given them.
                m_tallies.remove(id);
                next.missingFileIds.remove(id);
            }
            publishHubState(next);
            rebuildItemIndex(m_itemIndex, m_state);
            logInfo("sections_deleted",
                    {{"section_count", plan.sections.size()}, {"books_deleted", run->deleted}});
            promise->addResult(run->deleted);
            promise->finish();
        });
    return promise->future();
}

// Completes the loaded sections that list more books than they hold items for, as happens when
// books were moved into them. With the ids a, b, c and items for a and c, it reads b and gives a,
// b, c. It returns a new state and publishes nothing.
ContentHubState ContentHubNotifier::withLoadedItemsFilled(const ContentHubState& s) const {
    ContentHubState n = s;
    for (const QString& section : s.loadedSectionIds) {
        const QList<ContentItem>& items = s.loadedSections.value(section);
        const QStringList& ids = s.sectionOrder.value(section);
        // Comparing sizes first passes over complete sections without building a hash for each.
        if (items.size() >= ids.size()) continue;
        QHash<QString, ContentItem> byId;
        for (const ContentItem& item : items) byId.insert(item.id, item);
        QStringList missing;
        for (const QString& id : ids)
            if (!byId.contains(id)) missing << id;
        if (missing.isEmpty()) continue;
        for (const ContentItem& item : loadItems(missing)) byId.insert(item.id, item);
        QList<ContentItem> filled;
        // Rebuilt in the order of the id list, so the read items do not simply end up last. An id
        // for which no row was found is left out.
        for (const QString& id : ids)
            if (auto it = byId.constFind(id); it != byId.constEnd()) filled << *it;
        n.loadedSections.insert(section, filled);
    }
    return n;
}

// Moves sections to another page and returns how many were moved. Repeated and unknown ids are
// passed over, but a single ungrouped section refuses the whole call, before anything is written.
int ContentHubNotifier::moveSectionsToPage(const QStringList& ids, const QString& pageId) {
    QStringList moving;
    for (const QString& id : ids) {
        if (isUngroupedSectionId(id))
            throw PenmarkError(QStringLiteral("Cannot move Ungrouped sections between pages"));
        if (!moving.contains(id) && m_state.sectionTitles.contains(id)) moving << id;
    }
    if (moving.isEmpty()) return 0;
    try {
        m_db.transaction([&] { m_sections.setSectionsPage(moving, pageId); });
    } catch (const std::exception& e) {
        logError("section_move_to_page_failed", {{"count", moving.size()}, {"error", errorText(e)}});
        throw PenmarkError(errorText(e));
    }
    publishHubState(stateAfterSectionsMoved(m_state, moving, pageId));
    logInfo("sections_moved_to_page", {{"count", moving.size()}, {"page_id", pageId}});
    return moving.size();
}

void ContentHubNotifier::addPageSection(const QString& pageId) { publishHubState(stateWithPage(m_state, pageId)); }

// Deletes a page and does with its sections and books what the mode says. All writes share one
// transaction, and the plan is made from the state before any of them. The result is the number of
// deleted rows, so it stays 0 in the two modes that keep the books.
qint64 ContentHubNotifier::deletePageContents(const QString& pageId, PageDeleteMode mode) {
    const PageDeletePlan plan = planPageDelete(m_state, pageId);
    const HubPageStore pages(m_db);
    qint64 deleted = 0;
    try {
        m_db.transaction([&] {
            switch (mode) {
            case PageDeleteMode::moveSectionsAndBooks:
                m_sections.fileContents(plan.ungroupedOnly, kDefaultUngroupedId);
                // The flag is false only in this mode, where the page's sections live on; the
                // other two modes pass true.
                pages.deletePage(pageId, false);
                break;
            case PageDeleteMode::moveBooksOnly:
                m_sections.fileContents(plan.exclusiveBooks, kDefaultUngroupedId);
                // The books were filed under the default ungrouped section just before, so they
                // still have a place once the page's sections are gone.
                pages.deletePage(pageId, true);
                break;
            case PageDeleteMode::deleteAll:
                // The page's links go by their keys first; the books deleted
                // are listed nowhere else, so their rows go by id alone.
                pages.deletePage(pageId, true);
                for (const QStringList& chunk : chunked(plan.exclusiveBooks))
                    deleted += m_contents.deleteContentChunk(chunk, false);
                break;
            }
        });
    } catch (const std::exception& e) {
        logError("page_delete_failed", {{"page_id", pageId}, {"error", errorText(e)}});
        throw PenmarkError(errorText(e));
    }
    // In the modes that keep books, some may have arrived in a section that is already loaded, and
    // their items are read before the state is published.
    ContentHubState next = withLoadedItemsFilled(stateAfterPageDelete(m_state, plan, mode, m_tallies));
    // In the other modes the books live on, so their tallies and missing marks must stay.
    if (mode == PageDeleteMode::deleteAll)
        for (const QString& id : plan.exclusiveBooks) {
            m_tallies.remove(id);
            next.missingFileIds.remove(id);
        }
    publishHubState(next);
    rebuildItemIndex(m_itemIndex, m_state);
    logInfo("page_deleted", {{"page_id", pageId}, {"sections", plan.pageSections.size()}, {"books_deleted", deleted}});
    return deleted;
}

// ------------------------------------------------------------------ statuses

ContentHubState ContentHubNotifier::applyStatus(const ContentHubState& s, const QStringList& ids,
                                                ContentStatus status) {
    // Gives the state with the new status, and also changes m_tallies on the way, so it may only
    // be called for ids whose status has been stored.
    const QSet<QString> changed(ids.begin(), ids.end());
    // The tallies come first, since the recount at the end reads the statuses from them. This also
    // covers books whose section is not loaded.
    for (const QString& id : ids) {
        auto it = m_tallies.find(id);
        if (it != m_tallies.end()) it->status = status;
    }
    ContentHubState next = nextState(s);
    for (auto it = next.loadedSections.begin(); it != next.loadedSections.end(); ++it) {
        const QList<ContentItem>& items = it.value();
        // A list without a changed book is left untouched, so it goes on sharing its data with the
        // previous state instead of being copied.
        if (std::none_of(items.begin(), items.end(), [&](const ContentItem& i) { return changed.contains(i.id); }))
            continue;
        QList<ContentItem> copy = items;
        for (ContentItem& item : copy)
            if (changed.contains(item.id)) item = item.copyWith({.status = status});
        it.value() = copy;
    }
    // Each section that lists a changed book is recounted, whether it is loaded or not.
    return recountSectionTallies(next, sectionsListing(next, changed), m_tallies);
}

// Stores one status for many books in steps. Books that cannot be written are passed over; the
// rest are still committed and published, and the future then carries an exception naming how many
// failed. An exception therefore does not mean that nothing changed.
QFuture<void> ContentHubNotifier::bulkUpdateStatus(const QStringList& ids, ContentStatus status) {
    const QStringList all = distinctIds(ids);
    if (all.isEmpty()) return finishedFuture();
    state::LongJobs::Job job;
    try {
        job = longJobs().start(state::kStatusJob);
    } catch (...) {
        return failedFuture(std::current_exception());
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const QList<QStringList> chunks = chunked(all, kStatusChunk);
    // Collects the ids that were really written, because only those may change in the hub.
    auto written = std::make_shared<QStringList>();
    auto failure = std::make_shared<std::exception_ptr>();
    // One transaction across the chunks, open between turns of the event
    // loop: a commit per chunk would wait for the disk two hundred times for
    // 10,000 books. A chunk that fails is retried id by id, so only the ids
    // that fail themselves are skipped.
    try {
        if (m_db.inTransaction()) throw PenmarkError(QStringLiteral("another change is being written"));
        m_db.execute(QStringLiteral("BEGIN"));
    } catch (const std::exception& e) {
        job.end();
        logError("bulk_status_update_failed", {{"error", errorText(e)}, {"stackTrace", QString()}});
        return failedFuture(std::make_exception_ptr(
            PenmarkError("The status could not be changed for every book: " + errorText(e))));
    }
    auto skipped = std::make_shared<qint64>(0);
    runSteps(
        this, chunks.size(),
        [this, chunks, written, skipped, status](int i) {
            try {
                // The savepoint lets a failed chunk be undone by itself while the chunks before it
                // stay in the open transaction.
                m_db.execute(QStringLiteral("SAVEPOINT status_chunk"));
                m_contents.updateStatus(chunks[i], status);
                m_db.execute(QStringLiteral("RELEASE status_chunk"));
                *written << chunks[i];
                return true;
            } catch (const std::exception&) {
                try {
                    // Rolling back to a savepoint undoes its changes but leaves the savepoint
                    // open, so it has to be released as well.
                    m_db.execute(QStringLiteral("ROLLBACK TO status_chunk"));
                    m_db.execute(QStringLiteral("RELEASE status_chunk"));
                } catch (...) {
                }
            }
            // In a chunk of four with one bad id, the three others are written here and one is
            // counted as skipped.
            for (const QString& id : chunks[i]) {
                try {
                    m_contents.updateStatus({id}, status);
                    *written << id;
                } catch (const std::exception& e) {
                    ++*skipped;
                    logError("bulk_status_update_db_failed", {{"id", id}, {"error", errorText(e)}});
                }
            }
            // The run goes on even if ids of this chunk failed, so one bad book does not stop the
            // chunks after it.
            return true;
        },
        [this, promise, written, failure, skipped, status, total = all.size(), job]() mutable {
            try {
                m_db.execute(QStringLiteral("COMMIT"));
            } catch (const std::exception& e) {
                try {
                    m_db.execute(QStringLiteral("ROLLBACK"));
                } catch (...) {
                }
                // Without the commit nothing was stored, so the list is emptied and the hub keeps
                // the old statuses.
                written->clear();
                logError("bulk_status_update_failed", {{"error", errorText(e)}, {"stackTrace", QString()}});
                *failure = std::make_exception_ptr(
                    PenmarkError("The status could not be changed for every book: " + errorText(e)));
            }
            job.end();
            if (!written->isEmpty()) publishHubState(applyStatus(m_state, *written, status));
            logInfo("contents_status_updated_bulk", {{"count", total}, {"new_status", writingStatusKey(status)}});
            logInfo("content_status_updated_in_db", {{"count", written->size()}});
            // A failed commit has already set its own error, which is not to be replaced by the
            // count of skipped books.
            if (!*failure && *skipped > 0)
                *failure = std::make_exception_ptr(
                    PenmarkError(QStringLiteral("The status could not be changed for %1 of the books.").arg(*skipped)));
            if (*failure) promise->setException(*failure);
            promise->finish();
        });
    return promise->future();
}

// Asks for a status and applies it. isMounted is tested before the question and again after the
// answer, because the view that asked may have closed in between. An answer without a status
// finishes the future normally, with nothing changed.
QFuture<void> ContentHubNotifier::changeStatusFlow(const std::function<bool()>& isMounted,
                                                   const std::function<void(int, StatusAnswer)>& ask,
                                                   const QStringList& ids) {
    if (!isMounted() || ids.isEmpty()) return finishedFuture();
    // Held by the answer alone: a question that never answers drops it,
    // which cancels the future.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // Taken before the question is put, since ask may answer at once or let go of the callback.
    QFuture<void> future = promise->future();
    // The answer can come after this object is gone; the guarded pointer is then null and the
    // callback just finishes the promise.
    QPointer<ContentHubNotifier> self(this);
    ask(int(ids.size()), [self, promise, isMounted, ids](const std::optional<ContentStatus>& status) {
        if (!status || !self || !isMounted()) {
            promise->finish();
            return;
        }
        // The end of the update is passed on to the promise the caller holds. Both handlers have
        // this object as their context, so they run on its thread. The failure handler is called
        // while the exception is being handled, which is why the current exception is the one to
        // pass on.
        self->bulkUpdateStatus(ids, *status)
            .then(self.data(), [promise] { promise->finish(); })
            .onFailed(self.data(), [promise] {
                promise->setException(std::current_exception());
                promise->finish();
            });
    });
    return future;
}

} // namespace penmark
