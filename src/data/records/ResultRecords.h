#pragma once

#include "data/records/Enums.h"
#include "data/records/LibraryRecords.h"
#include "data/records/Record.h"
#include "data/records/WritingStatus.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// What services hand to screens and state holders.
namespace penmark {

using TextMap = QHash<QString, QString>;
using OptionalTextMap = QHash<QString, std::optional<QString>>;
using IdListMap = QHash<QString, QStringList>;
using StatusCounts = QHash<WritingStatus, qint64>;

// The outcome of a database recovery: a success names how the library was
// brought back; a failure always carries the method none.
class RecoveryResult {
public:
    static RecoveryResult success(RecoveryMethod method, std::optional<QString> restoredFrom = {},
                                  std::optional<QString> packagePath = {});
    static RecoveryResult failure(const QString& error);
    // The same outcome with the number of books the repaired library holds,
    // for a repair that may have kept only part of the library.
    RecoveryResult withRecoveredBooks(qint64 books) const;

    bool isSuccess() const { return m_success; }
    RecoveryMethod method() const { return m_method; }
    const std::optional<QString>& restoredFrom() const { return m_restoredFrom; }
    const QString& error() const { return m_error; }
    const std::optional<QString>& packagePath() const { return m_packagePath; }
    const std::optional<qint64>& recoveredBooks() const { return m_recoveredBooks; }

    QString debugText() const;
    bool operator==(const RecoveryResult&) const = default;

private:
    bool m_success = false;
    RecoveryMethod m_method = RecoveryMethod::none;
    std::optional<QString> m_restoredFrom;
    QString m_error;
    std::optional<QString> m_packagePath;
    std::optional<qint64> m_recoveredBooks;
};
size_t qHash(const RecoveryResult& r, size_t seed = 0);

struct ImportSession {
    QString id;
    QString dirPath;
    QStringList chosenExts;
    QStringList excludedPaths;
    QStringList ignoredFolders;
    std::optional<QDateTime> lastScannedAt;
    bool operator==(const ImportSession&) const = default;
};

struct ImportStateChanges {
    std::optional<bool> isImporting;
    std::optional<qint64> done;
    std::optional<std::optional<qint64>> total;
    std::optional<std::optional<QString>> lastError;
};

struct ImportState {
    bool isImporting = false;
    qint64 done = 0;
    std::optional<qint64> total;
    std::optional<QString> lastError;
    ImportState copyWith(const ImportStateChanges& c) const;
    bool operator==(const ImportState&) const = default;
};

// Its only value here is the initial one, so all values compare equal.
struct BulkImportState {
    bool isActive = false;
    qint64 deferredOperations = 0;
    bool recentlyCompleted = false;
    bool operator==(const BulkImportState&) const { return true; }
};

struct ImportSummaryResult {
    QStringList filePaths;
    TextMap titles;
    TextMap categories;
    TextMap summaries;
    QHash<QString, QStringList> tags;
    OptionalTextMap coverImagePaths;
    TextMap statuses;
    bool reorganizeExisting = false;
    bool operator==(const ImportSummaryResult&) const = default;
};

struct ContentLoadResult {
    QList<ContentItem> contents;
    bool operator==(const ContentLoadResult&) const = default;
};

struct AutoSectionResult {
    QStringList orderedSections;
    TextMap sectionTitles;
    IdListMap sectionOrder;
    TextMap sectionPageMap;
    OptionalTextMap sectionSummariesMap;
    OptionalTextMap sectionStatusesMap;
    bool operator==(const AutoSectionResult&) const = default;
};

struct ConsolidationResult {
    TextMap sectionTitles;
    IdListMap sectionOrder;
    QStringList orderedSections;
    QList<ContentItem> contents;
    bool operator==(const ConsolidationResult&) const = default;
};

struct SectionLoadResult {
    QList<Section> sections;
    QStringList orderedSections;
    IdListMap sectionOrderMap;
    TextMap sectionTitlesMap;
    TextMap sectionPageMap;
    OptionalTextMap sectionColorsMap;
    OptionalTextMap sectionSummariesMap;
    OptionalTextMap sectionStatusesMap;
    QHash<QString, QDateTime> sectionCreatedAtMap;
    bool operator==(const SectionLoadResult&) const = default;
};

struct SectionData {
    QString id;
    QString title;
    qint64 bookCount = 0;
    QList<std::optional<QString>> previewCovers;
    qint64 recentlyOpenedCount = 0;
    StatusCounts statusCounts;
    qint64 totalWordCount = 0;
    std::optional<QString> status;
    std::optional<QString> sectionColor;
    bool operator==(const SectionData&) const = default;
};

// The sort and filter settings of one section, or of a page's overview under
// kOverviewSortKey.
inline const QString kOverviewSortKey = QStringLiteral("__overview__");

struct SortFilterState {
    SortField sortBy = SortField::dateAdded;
    bool ascending = false;
    QSet<QString> selectedTags;
    QSet<WritingStatus> selectedStatuses;
    std::optional<qint64> minWordCount;
    std::optional<qint64> maxWordCount;

    bool isDefault() const { return *this == SortFilterState{}; }
    // Compact JSON, keys in field order.
    QByteArray toJson() const;
    static SortFilterState fromJson(const QJsonObject& o);
    bool operator==(const SortFilterState&) const = default;
};

struct ContentHubState {
    bool isLoaded = false;
    QHash<QString, QList<ContentItem>> loadedSections;
    QSet<QString> loadedSectionIds;
    QStringList orderedSections;
    IdListMap sectionOrder;
    TextMap sectionTitles;
    QHash<QString, qint64> sectionBookCounts;
    QHash<QString, qint64> sectionWordCounts;
    QHash<QString, StatusCounts> sectionStatusCounts;
    TextMap sectionPageMapping;
    OptionalTextMap sectionColors;
    OptionalTextMap sectionSummaries;
    OptionalTextMap sectionStatuses;
    // When each section row was made; ungrouped sections have no row and so
    // no entry.
    QHash<QString, QDateTime> sectionCreatedAt;
    QStringList pendingRemovals;
    QSet<QString> missingFileIds;
    bool isBulkImporting = false;
    QString bulkImportStage;
    bool operator==(const ContentHubState&) const = default;
};

// A glyph of an icon font, by code point.
struct IconGlyph {
    qint64 codePoint = 0;
    QString fontFamily = QStringLiteral("Material Icons");
    bool operator==(const IconGlyph&) const = default;
};

// One button of the shortcuts bar. The icon is a code point of the Material
// Icons font: the stored form keeps only the number, so the family is always
// that font's.
struct ShortcutItem {
    QString id;
    IconGlyph icon;
    QString label;
    QString url;
    // Compact JSON with the keys "id", "icon" (the code point as a whole
    // number), "label" and "url", in this order.
    QByteArray toJson() const;
    // Fails with RowReadError unless "id", "label" and "url" are texts and
    // "icon" a number (taken towards zero as a whole number).
    static ShortcutItem fromJson(const QJsonObject& o);
    bool operator==(const ShortcutItem&) const = default;
};

// The one row of fts_rebuild_state.
struct FtsRebuildStatus {
    FTSRebuildState state = FTSRebuildState::idle;
    QDateTime timestamp;
    std::optional<qint64> expectedRowCount;
    std::optional<qint64> actualRowCount;
    std::optional<QString> errorMessage;
    // The form written to the log: state name, ISO time and the counts.
    QVariantMap toLogMap() const;
    bool operator==(const FtsRebuildStatus&) const = default;
};

PENMARK_RECORD(ImportSession, &ImportSession::id, &ImportSession::dirPath,
               &ImportSession::chosenExts, &ImportSession::excludedPaths,
               &ImportSession::ignoredFolders, &ImportSession::lastScannedAt)
PENMARK_RECORD(ImportState, &ImportState::isImporting, &ImportState::done, &ImportState::total,
               &ImportState::lastError)
PENMARK_RECORD(BulkImportState, &BulkImportState::isActive, &BulkImportState::deferredOperations,
               &BulkImportState::recentlyCompleted)
PENMARK_RECORD(ImportSummaryResult, &ImportSummaryResult::filePaths, &ImportSummaryResult::titles,
               &ImportSummaryResult::categories, &ImportSummaryResult::summaries,
               &ImportSummaryResult::tags, &ImportSummaryResult::coverImagePaths,
               &ImportSummaryResult::statuses, &ImportSummaryResult::reorganizeExisting)
PENMARK_RECORD(ContentLoadResult, &ContentLoadResult::contents)
PENMARK_RECORD(AutoSectionResult, &AutoSectionResult::orderedSections,
               &AutoSectionResult::sectionTitles, &AutoSectionResult::sectionOrder,
               &AutoSectionResult::sectionPageMap, &AutoSectionResult::sectionSummariesMap,
               &AutoSectionResult::sectionStatusesMap)
PENMARK_RECORD(ConsolidationResult, &ConsolidationResult::sectionTitles,
               &ConsolidationResult::sectionOrder, &ConsolidationResult::orderedSections,
               &ConsolidationResult::contents)
PENMARK_RECORD(SectionLoadResult, &SectionLoadResult::sections, &SectionLoadResult::orderedSections,
               &SectionLoadResult::sectionOrderMap, &SectionLoadResult::sectionTitlesMap,
               &SectionLoadResult::sectionPageMap, &SectionLoadResult::sectionColorsMap,
               &SectionLoadResult::sectionSummariesMap, &SectionLoadResult::sectionStatusesMap,
               &SectionLoadResult::sectionCreatedAtMap)
PENMARK_RECORD(SectionData, &SectionData::id, &SectionData::title, &SectionData::bookCount,
               &SectionData::previewCovers, &SectionData::recentlyOpenedCount,
               &SectionData::statusCounts, &SectionData::totalWordCount, &SectionData::status,
               &SectionData::sectionColor)
PENMARK_RECORD(SortFilterState, &SortFilterState::sortBy, &SortFilterState::ascending,
               &SortFilterState::selectedTags, &SortFilterState::selectedStatuses,
               &SortFilterState::minWordCount, &SortFilterState::maxWordCount)
PENMARK_RECORD(ContentHubState, &ContentHubState::isLoaded, &ContentHubState::loadedSections,
               &ContentHubState::loadedSectionIds, &ContentHubState::orderedSections,
               &ContentHubState::sectionOrder, &ContentHubState::sectionTitles,
               &ContentHubState::sectionBookCounts, &ContentHubState::sectionWordCounts,
               &ContentHubState::sectionStatusCounts, &ContentHubState::sectionPageMapping,
               &ContentHubState::sectionColors, &ContentHubState::sectionSummaries,
               &ContentHubState::sectionStatuses, &ContentHubState::sectionCreatedAt,
               &ContentHubState::pendingRemovals,
               &ContentHubState::missingFileIds, &ContentHubState::isBulkImporting,
               &ContentHubState::bulkImportStage)
PENMARK_RECORD(IconGlyph, &IconGlyph::codePoint, &IconGlyph::fontFamily)
PENMARK_RECORD(ShortcutItem, &ShortcutItem::id, &ShortcutItem::icon, &ShortcutItem::label,
               &ShortcutItem::url)

PENMARK_RECORD_HASH(ImportSession)
PENMARK_RECORD_HASH(ImportState)
PENMARK_RECORD_HASH(ImportSummaryResult)
PENMARK_RECORD_HASH(ContentLoadResult)
PENMARK_RECORD_HASH(AutoSectionResult)
PENMARK_RECORD_HASH(ConsolidationResult)
PENMARK_RECORD_HASH(SectionLoadResult)
PENMARK_RECORD_HASH(SectionData)
PENMARK_RECORD_HASH(SortFilterState)
PENMARK_RECORD_HASH(ContentHubState)
PENMARK_RECORD_HASH(ShortcutItem)
inline size_t qHash(const BulkImportState&, size_t seed = 0) { return ::qHash(0, seed); }

} // namespace penmark
