#pragma once

#include "app/state/Container.h"
#include "app/state/LongJobs.h"
#include "data/db/AppDatabase.h"
#include "data/hub/ContentHubLoader.h"
#include "data/hub/ContentMetadataStore.h"
#include "data/hub/CrudManager.h"
#include "data/hub/FolderCategories.h"
#include "data/hub/HubState.h"
#include "data/hub/SectionChanges.h"
#include "data/hub/SectionStore.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QObject>
#include <functional>
#include <optional>
#include <utility>

// The content hub's state holder: holds the one ContentHubState the hub
// screens show and carries the operations that change it.
//
// Persistent changes are written first, in one transaction, and the new
// state is published only after the write succeeded; when a write fails the
// old state stays and the operation throws a PenmarkError whose message the
// screen that started it shows. Long work runs in steps that return to the
// event loop and reports through a QFuture.
namespace penmark {

// What a lightbox shows: the item and its neighbours in the list it was
// opened from.
struct LightboxView {
    ContentItem item;
    std::optional<ContentItem> previous;
    std::optional<ContentItem> next;
    bool operator==(const LightboxView&) const = default;
};
// The entries before and after the first entry with the id; none at the ends
// and when the id is not in the list.
std::pair<std::optional<ContentItem>, std::optional<ContentItem>>
lightboxNeighbours(const QList<ContentItem>& list, const QString& id);

// A rename refused because another section carries the title in some case;
// the screen shows it as a warning, not as a failure.
class SectionNameTaken : public PenmarkError {
public:
    SectionNameTaken()
        : PenmarkError(QStringLiteral("A section with that name already exists.\n"
                                      "Section names must be unique (case-insensitive).")) {}
};

// How a deletion of sections treats their books.
enum class SectionDeleteMode {
    // The books that no remaining section lists go to their page's
    // ungrouped section, links and series written.
    keepBooks,
    // Those books are deleted from the library (the documents stay on disk).
    deleteBooks,
};

// A holder of the state container: its changed() tells of every publication.
class ContentHubNotifier : public state::HolderBase {
    Q_OBJECT
public:
    enum class LoadStatus { notLoaded, loading, loaded, failed };

    // Ids per status UPDATE; the event loop runs between chunks.
    static constexpr int kStatusChunk = 50;
    // Ids per move of a reorganisation.
    static constexpr int kReorganizeBatch = 50;
    // Rows per turn of the event loop when loadAllSections reads the table.
    static constexpr int kRowsPerStep = 5000;

    explicit ContentHubNotifier(AppDatabase& db, QObject* parent = nullptr);

    const ContentHubState& state() const { return m_state; }
    // Grows with every publication: what is worked out from a state can be
    // kept while the version stays.
    qint64 stateVersion() const { return m_publishCount; }
    const ContentTallies& tallies() const { return m_tallies; }
    const ItemIndex& itemIndex() const { return m_itemIndex; }

    // The gate of long jobs: its own until it is given the one the import
    // flows and the other services of its container share.
    state::LongJobs& longJobs() const { return m_jobs ? *m_jobs : m_ownJobs; }
    void shareLongJobs(state::LongJobs& jobs) { m_jobs = &jobs; }

    // Replaces the state and tells the watchers. Logs "rapid_state_changes"
    // when every tenth publication comes less than 50 ms after the one
    // before; it never holds one back.
    void publishHubState(const ContentHubState& next);

    // ------------------------------------------------------------ loading

    // Shows the hub as not loaded, then rebuilds the state from the database
    // in the next turn of the event loop. A load that a newer one has
    // superseded publishes nothing. A failed load leaves the hub not loaded,
    // with loadStatus() failed and loadError() set, for a message with a
    // retry (another load()).
    QFuture<void> load(bool quiet = false);
    LoadStatus loadStatus() const { return m_loadStatus; }
    const QString& loadError() const { return m_loadError; }
    // Told (loaded, total) during a load of 100 or more items, nothing after.
    void setLoadProgressSink(std::function<void(std::optional<std::pair<qint64, qint64>>)> sink);
    // Run delayMs after each successful load (the regular backup check).
    void setAfterLoad(std::function<void()> action, int delayMs = 2000);

    // --------------------------------------------------------- lookups

    std::optional<ContentItem> findContentById(const QString& id) const;
    QString sectionIdForCategory(const QString& category) const;
    QHash<QString, QString> sectionIdsForCategories(const QStringList& categories) const;
    // The lightbox's step to another item: none when the lightbox is gone or
    // the item is no longer loaded (it keeps what it shows).
    std::optional<LightboxView> stepLightbox(bool stillShown, const QList<ContentItem>& neighbours,
                                             const ContentItem& item) const;

    // ------------------------------------------------------ item changes

    // Saves an edited item, then puts it in the state.
    void updateContent(const ContentItem& edited);
    // A loaded item's document found again at a new path: the path is
    // written first, then the item is published with it and no longer
    // counts as missing. Throws "Content not found." for an id that is not
    // loaded, and what broke the write.
    void relinkDocument(const QString& id, const QString& docPath);
    // The word count of the first section listing the id, recounted.
    void refreshSectionWordCount(const QString& id);
    // Files the items under the target (a section of the state): links and
    // series in one transaction, then the state.
    void bulkMoveContent(const QStringList& ids, const QString& target);
    void moveContent(const QString& id, const QString& target) { bulkMoveContent({id}, target); }
    // A section on a page (the default page unless given): its row first,
    // then the state, where it stands before the first ungrouped section.
    // Gives its id.
    QString createCategorySection(const QString& title, const QString& pageId = QStringLiteral("default-page"));
    // The writer's new section: the name trimmed; nothing for an empty name
    // or one that is already a section's title (same case). Gives the new
    // section's id when one was made; throws when its row cannot be written.
    std::optional<QString> createSection(const QString& name, const QString& pageId);
    // Files every live book whose document path has a category under the
    // section of that title, made first when there is none; moves in batches
    // of 50. Gives the number of books handed to the moves. While another
    // long job runs it fails at once.
    QFuture<int> reorganizeByFolderCategories(const CategoryByPath& categories);
    // The same from the paths of a folder scan.
    QFuture<int> reorganizeByPathCategories(const QStringList& scannedPaths);
    // After rows were deleted: the ids leave every section, loaded or not,
    // and the counts of those sections are recounted.
    void removeContentsFromHub(const QStringList& ids);
    // Deletes the books from the library (the documents stay on disk): their
    // rows and links go in one transaction, kStatusChunk ids per statement;
    // then the ids leave every section, loaded or not, with the counts
    // recounted. A failure writes nothing, keeps the state and throws
    // PenmarkError with the message to show; so does a call while another
    // long job runs. Gives the number of rows deleted.
    qint64 deleteContents(const QStringList& ids);
    qint64 deleteContent(const QString& id) { return deleteContents({id}); }

    // ------------------------------------------------- sections' items

    // Reads a section's items into the state (once; an empty section stays
    // not loaded).
    void loadSection(const QString& sectionId);
    // Every section not loaded yet, one section per turn of the event loop;
    // the state is published once at the end.
    QFuture<void> loadAllSections();
    // The rows of the ids as items, in the order of the ids; missing rows
    // are skipped.
    QList<ContentItem> loadItems(const QStringList& ids) const;
    // Takes a section's items out of the state; its ids leave the missing
    // files too, as those are told of loaded items only.
    void unloadSection(const QString& sectionId);

    // ------------------------------------------------- missing files

    // Looks, in a worker thread, whether the document file of each live
    // loaded item of the section exists, and then publishes the ids whose
    // file is gone in missingFileIds; an id whose file is back leaves the
    // set. Ids whose section was unloaded meanwhile are left alone. Every
    // load of a section runs it. missingFilesChecked() tells of the end.
    void checkMissingFiles(const QString& sectionId);
    // The check for one item being opened, on the spot: its id joins the
    // set when its document file is gone. Gives whether it is gone.
    bool noteIfFileMissing(const ContentItem& item);
    // "Keep": the ids are forgotten, the books stay.
    void dismissMissingFiles();
    // "Remove": the books whose files are gone are deleted from the library
    // (rows and links, in one transaction; the documents are not touched),
    // then the set is emptied. A failure keeps everything and throws
    // PenmarkError with the message to show. Gives the rows deleted.
    qint64 removeMissingFiles();

    // ------------------------------------------------------ sections

    // Writes the status on the section's row, then publishes it in
    // sectionStatuses. A section without a row (one made in the hub only)
    // gets it in the state alone. A failed write keeps the state and throws
    // PenmarkError.
    void setSectionStatus(const QString& sectionId, const QString& status);
    // Moves the section at from to to (counted after its removal, limited
    // to the list) in orderedSections: every row's order index is written
    // as its new position, in one transaction, and then the order is
    // published. Positions outside the list change nothing. A failed write
    // keeps the old order and throws PenmarkError.
    void reorderSections(int from, int to);
    // Moves a book of the section from one place to another (counted after
    // its removal): every link's position is written, in one transaction,
    // then the section's order and its loaded list are published. Places
    // outside the list change nothing; a failed write keeps the state and
    // throws PenmarkError.
    void reorderBooks(const QString& sectionId, int from, int to);

    // --------------------------------------------- section structure

    // The longest title a section row holds.
    static constexpr int kMaxSectionTitle = 255;
    // Ids per step of a long deletion; the event loop runs between steps.
    static constexpr int kDeleteStep = kIdChunkSize;
    using ProgressSink = std::function<void(qint64 done, qint64 total)>;

    // The section's new title, trimmed: nothing for an empty text or the
    // title it has (false). Throws SectionNameTaken when another section has
    // it in any case, PenmarkError for an ungrouped section, a title over
    // 255 characters or a failed write. The row is written, then the title
    // published.
    bool renameSection(const QString& sectionId, const QString& title);
    // Deletes the sections that stand in orderedSections (ungrouped ones
    // never). The books they list that no remaining section, on any page,
    // lists are kept in their page's ungrouped section or deleted, by mode;
    // books other sections list stay there. Every link, section row and book
    // row changes in one transaction; deleting books runs in steps of
    // kDeleteStep ids inside it, the event loop running between steps and
    // onProgress told (done, total) after each. The state is published after
    // the commit; a failure rolls all back, keeps the state and fails the
    // future with PenmarkError. Gives the number of book rows deleted.
    QFuture<qint64> deleteSections(const QStringList& ids, SectionDeleteMode mode, ProgressSink onProgress = {});
    // What deleteSections would do with these ids now.
    SectionRemovalPlan sectionRemovalPlan(const QStringList& ids) const { return planSectionRemoval(m_state, ids); }
    // Puts the sections (those the state knows) on the page: their rows in
    // one transaction, then the page mapping. Throws "Cannot move Ungrouped
    // sections between pages" before anything is written when an id is
    // ungrouped, and PenmarkError with the cause when the write fails. Gives
    // the number of sections moved.
    int moveSectionsToPage(const QStringList& ids, const QString& pageId);
    // A new page's empty ungrouped section, last in the order.
    void addPageSection(const QString& pageId);
    // The page's sections and books by mode (see stateAfterPageDelete) and
    // its row, in one transaction; then the state. Gives the book rows
    // deleted. A failure keeps all and throws PenmarkError with the cause.
    qint64 deletePageContents(const QString& pageId, PageDeleteMode mode);

    // ------------------------------------------------------- statuses

    // One UPDATE per chunk of ids, each chunk in its own transaction, the
    // event loop running between chunks, all in one transaction; then the
    // state once, with the status counts of the sections that hold the ids
    // recounted. A chunk that fails is written id by id: the ids that fail
    // are logged and skipped, the rest is published, and the future fails
    // naming how many were skipped. While another long job runs it fails at
    // once.
    QFuture<void> bulkUpdateStatus(const QStringList& ids, ContentStatus status);
    // Asks for the status (ask gets the number of items and where to
    // answer, and returns at once) and applies the answer while the screen
    // is still shown. The future finishes once that is done (failing as the
    // update does); it is cancelled when the question goes unanswered.
    using StatusAnswer = std::function<void(const std::optional<ContentStatus>&)>;
    QFuture<void> changeStatusFlow(const std::function<bool()>& isMounted,
                                   const std::function<void(int, StatusAnswer)>& ask, const QStringList& ids);

signals:
    void loadStatusChanged();
    // A missing-files check has published (or found nothing to change).
    void missingFilesChecked();

private:
    void storeContent(const ContentItem& edited, bool found);
    void runLoad(int generation, bool quiet);
    void setLoadStatus(LoadStatus status, const QString& error = {});
    void publishProgress(std::optional<std::pair<qint64, qint64>> progress);
    // Loaded sections whose order lists name ids their loaded lists lack
    // (books filed there by a structural change) get those items read.
    ContentHubState withLoadedItemsFilled(const ContentHubState& s) const;
    ContentHubState applyStatus(const ContentHubState& s, const QStringList& ids, ContentStatus status);
    void applyMissingFileCheck(const QSet<QString>& checked, const QSet<QString>& missing);
    // A section's items in the order of its ids: the rows its links name in
    // one query, the other ids (filed there by the load) by id.
    QList<ContentItem> loadSectionItems(const QString& sectionId, const QStringList& ids) const;
    // One check in one worker over the items of all the lists.
    void checkMissingFilesOf(const QList<QList<ContentItem>>& lists);

    AppDatabase& m_db;
    mutable state::LongJobs m_ownJobs;
    QPointer<state::LongJobs> m_jobs;
    ContentMetadataStore m_contents;
    SectionStore m_sections;
    ContentHubState m_state;
    ContentTallies m_tallies;
    ItemIndex m_itemIndex;

    int m_loadGeneration = 0;
    LoadStatus m_loadStatus = LoadStatus::notLoaded;
    QString m_loadError;
    std::function<void(std::optional<std::pair<qint64, qint64>>)> m_progressSink;
    std::function<void()> m_afterLoad;
    int m_afterLoadDelayMs = 2000;

    qint64 m_publishCount = 0;
    QElapsedTimer m_sinceLastPublish;
};

} // namespace penmark
