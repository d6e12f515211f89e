#pragma once

#include "app/import/ImportUi.h"
#include "data/import/ImportWrite.h"

#include <QList>
#include <QString>
#include <QStringList>

// The three import pipelines: picked documents, a scanned folder, and the
// new files of one import session. Each is handed to the review together
// with its candidates and runs when the writer starts the import.
namespace penmark {

struct FolderImportSource {
    QString folder;
    QStringList acceptedExtensions;
    QStringList offeredPaths;        // the new files shown in the review
    QList<ContentItem> scannedItems; // one per offered path, in scan order
};

void runDocumentImport(ImportContext& ctx, const ImportSummaryResult& plan, const ImportProgress& progress);
void runFolderImport(ImportContext& ctx, const FolderImportSource& source, const ImportSummaryResult& plan,
                     const ImportProgress& progress);
void runSessionImport(ImportContext& ctx, const ImportSession& session, const QStringList& newFiles,
                      const ImportSummaryResult& plan, const ImportProgress& progress);

// ------------------------------------------------------------ shared steps

// The current page of the hub pages, "default-page" when it cannot be read.
QString currentPageForImport(state::Container& c);

// The default title: the path's last segment, "Imported Document" without one.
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

// Reloads the hub; a failure is logged under event and not raised.
void reloadAfterImport(ImportContext& ctx, const QString& failureEvent);

// "Adding to library..." at low + trunc(written / total x span), within [low, high].
int writeProgressValue(int written, int total, int low, int span, int high);

} // namespace penmark
