#pragma once

#include "app/import/ImportUi.h"
#include "data/import/ImportWrite.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// The three import pipelines: picked documents, a scanned folder, and the
// new files of one import session. Each is handed to the review together
// with its candidates and runs when the writer starts the import. Each
// returns at once and goes on in steps that hand the event loop a turn;
// its future ends when the import is over.
namespace penmark {

struct FolderImportSource {
    QString folder;
    QStringList acceptedExtensions;
    QStringList offeredPaths;        // the new files shown in the review
    QList<ContentItem> scannedItems; // one per offered path, in scan order
};

QFuture<void> runDocumentImport(ImportContext& ctx, const ImportSummaryResult& plan, const ImportProgress& progress);
QFuture<void> runFolderImport(ImportContext& ctx, const FolderImportSource& source, const ImportSummaryResult& plan,
                              const ImportProgress& progress);
QFuture<void> runSessionImport(ImportContext& ctx, const ImportSession& session, const QStringList& newFiles,
                               const ImportSummaryResult& plan, const ImportProgress& progress);

// ------------------------------------------------------------ shared steps

// Gives then the current page of the hub pages once they have loaded (for
// at most kPageWaitMs), "default-page" when it cannot be read.
void currentPageForImport(state::Container& c, QObject* context, std::function<void(const QString&)> then);
inline constexpr int kPageWaitMs = 5000;
// The pause before the hub's reload after a folder or session import.
inline constexpr int kSettleMs = 300;

// The name a chosen document shows: the path's last segment, "Imported
// Document" when there is none (also for a path ending in a separator).
QString importDisplayName(const QString& path);
// The title an imported document starts with: its display name.
QString defaultImportTitle(const QString& path);

// A plan's entries looked up by path: exactly as handed to the review, else
// by the folded comparison key.
struct PlanLookup {
    explicit PlanLookup(const ImportSummaryResult& plan);
    std::optional<QString> title(const QString& path) const;
    std::optional<QString> summary(const QString& path) const;
    std::optional<QStringList> tags(const QString& path) const;
    std::optional<QString> cover(const QString& path) const;
    ContentStatus status(const QString& path) const;

private:
    template <class M> static std::optional<typename M::mapped_type> find(const M& exact, const M& folded,
                                                                         const QString& path);
    TextMap m_titles, m_titlesF, m_summaries, m_summariesF, m_statuses, m_statusesF;
    QHash<QString, QStringList> m_tags, m_tagsF;
    OptionalTextMap m_covers, m_coversF;
};

// The item of a picked or newly found document with the plan's values.
ContentItem itemFromPlan(const QString& path, const PlanLookup& plan, bool withAddedAt);

// Reloads the hub, then runs then; a failure is logged under event and not
// raised.
void reloadAfterImport(ImportContext& ctx, const QString& failureEvent, std::function<void()> then);

// Writes the paths whose earlier secure write failed, a few per turn of the
// event loop, then runs then.
void flushSecurePathsInSteps(QObject* context, std::function<void()> then);

// "Adding to library..." at low + trunc(written / total x span), within [low, high].
int writeProgressValue(int written, int total, int low, int span, int high);

} // namespace penmark
