#pragma once

#include "data/hub/FolderCategories.h"
#include "data/hub/HubIds.h"
#include "data/records/LibraryRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Writing imported items into the library: one content_metadatas row per
// item, a sections row for each new category, one section_items link per
// item. A document the library already holds is never written again, so what
// the writer edited stays (the row and its place are left alone).
namespace penmark {

class AppDatabase;


// The groups of an import: a category (or an ungrouped key) and its items,
// in order of first appearance.
using ImportGroups = CategoryGroups<ContentItem>;

// A category's section: "", "Ungrouped" and ungrouped keys give the default
// page's ungrouped section; otherwise the first section row titled exactly
// so (by page, then order); otherwise a new id. Asked of the database, so a
// category imported twice lands in the one section, loaded or not.
QHash<QString, QString> sectionIdsForCategories(AppDatabase& db, const QStringList& categories);

// The ids among the given ones of live rows (not soft-deleted), asked in
// chunks of bound parameters.
QSet<QString> existingContentIds(AppDatabase& db, const QStringList& ids);

using WriteProgress = std::function<void(int written, int total)>;
using StageProgress = std::function<void(const QString& text, int value)>;

struct ImportWriteResult {
    int written = 0;          // rows inserted or brought back
    int skippedExisting = 0;  // ids the library already holds
    int sectionsCreated = 0;
    int links = 0;
};

// The folder and check-for-changes write, in slices: start() creates the new
// sections, then each writeSlice() writes rows with their links in chunks of
// 50 (onWritten after every chunk), committed together until kImportSliceMs
// is used up. A caller on the main thread hands the event loop a turn
// between slices. A failing slice throws and stops the write; the slices
// before it stay, each complete with its links.
class ImportWriter {
public:
    ImportWriter(AppDatabase& db, const ImportGroups& groups, const QHash<QString, QString>& sectionIds,
                 const QString& pageId, WriteProgress onWritten = {});
    ~ImportWriter();
    ImportWriter(const ImportWriter&) = delete;
    ImportWriter& operator=(const ImportWriter&) = delete;

    // Leaves out the ids the library holds and creates the sections; true
    // when rows are left to write.
    bool start();
    // Writes and commits one slice (starting first when needed); true while
    // rows remain.
    bool writeSlice();
    bool done() const;
    // The chunks still to write: no more slices than that remain.
    int remainingChunks() const;
    const ImportWriteResult& result() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The same write at once, with no turn of the event loop between slices.
ImportWriteResult writeImportedItems(AppDatabase& db, const ImportGroups& groups,
                                     const QHash<QString, QString>& sectionIds, const QString& pageId,
                                     const WriteProgress& onWritten = {});

// The documents write, run inside the caller's transaction: drops the three
// full-text triggers, writes every row, the new sections and the links, and
// creates the triggers again. The caller rebuilds the full-text index.
ImportWriteResult bulkWriteDocuments(AppDatabase& db, const ImportGroups& groups,
                                     const QHash<QString, QString>& sectionIds, const QString& pageId,
                                     const StageProgress& progress = {});

inline constexpr int kImportChunkSize = 50;
inline constexpr int kImportSliceMs = 30;

} // namespace penmark
