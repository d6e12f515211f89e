/*
 * Declares the row structs, the companions for partial writes and the two models, then registers
 * them with the record macros. A row holds all columns of its struct at once, while a companion
 * tells which columns a write should touch. ContentItem and HubPageModel are registered without a
 * table: they are the working forms, with ContentItemChanges describing an edit of the first and
 * fromRow building the second from its row. The field lists of a row, its companion, its model and
 * the registrations are separate, so a new column has to be carried through each of them.
 */
#pragma once

#include "data/db/Schema.h"
#include "data/records/Record.h"
#include "data/records/WritingStatus.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The stored rows of the five library tables, their insert/update companions
// and the two records screens and services work with. All are plain values:
// a change is a new record.
namespace penmark {

// The stored form of a book. It is looser than ContentItem: docPath may be missing here, and
// status is free text instead of a member of WritingStatus.
struct ContentMetadata {
    QString id;
    QString title;
    std::optional<QString> series;
    std::optional<QString> summary;
    std::optional<QString> coverPath;
    // An optional list keeps "no tags recorded" apart from a list that is present and empty; the
    // two compare as different.
    std::optional<QStringList> tags;
    std::optional<QString> docPath;
    std::optional<QDateTime> addedAt;
    std::optional<QDateTime> lastOpenedAt;
    bool favorites = false;
    // Starts as the text "empty" and not as an empty string. It can hold texts outside
    // WritingStatus, so turning it into a member needs a fallback.
    QString status = QStringLiteral("empty");
    std::optional<qint64> wordCount;
    // A time instead of a flag: no value means not deleted, a value also tells when.
    std::optional<QDateTime> deletedAt;
    std::optional<QString> sectionId;
    std::optional<QString> pageId;
    bool operator==(const ContentMetadata&) const = default;
};

struct Section {
    QString id;
    QString title;
    std::optional<QString> description;
    // A section built without a page lands on this id. The text has to match the id of an existing
    // page for the section to belong to one.
    QString pageId = QStringLiteral("default-page");
    qint64 orderIndex = 0;
    std::optional<QString> headerColor;
    // Unlike the status of a book, this may be missing altogether.
    std::optional<QString> status;
    QDateTime createdAt;
    bool operator==(const Section&) const = default;
};

// Links one book to one section and gives its place there. It has no id of its own; the pair of
// ids tells which link it is.
struct SectionItem {
    QString sectionId;
    QString contentId;
    qint64 position = 0;
    QDateTime addedAt;
    bool operator==(const SectionItem&) const = default;
};

struct HubPagesTableData {
    QString id;
    QString title;
    qint64 orderIndex = 0;
    QDateTime createdAt;
    bool operator==(const HubPagesTableData&) const = default;
};

// Both parts are text, so a number or a switch has to be converted by whoever reads or writes it.
struct AppSetting {
    QString key;
    QString value;
    bool operator==(const AppSetting&) const = default;
};

// Companions: every field absent (not written) or present; a present field
// of a nullable column may hold no value (written as NULL).
struct ContentMetadatasCompanion {
    // No defaults are given here, unlike in ContentMetadata: a field nobody set stays absent, so
    // an update leaves that column alone.
    Value<QString> id;
    Value<QString> title;
    // Two layers: the outer Value says whether the column is written, the inner optional whether
    // it is written as NULL. Columns such as title have only the outer layer, so they cannot be
    // set to NULL.
    Value<std::optional<QString>> series;
    Value<std::optional<QString>> summary;
    Value<std::optional<QString>> coverPath;
    Value<std::optional<QStringList>> tags;
    Value<std::optional<QString>> docPath;
    Value<std::optional<QDateTime>> addedAt;
    Value<std::optional<QDateTime>> lastOpenedAt;
    Value<bool> favorites;
    Value<QString> status;
    Value<std::optional<qint64>> wordCount;
    Value<std::optional<QDateTime>> deletedAt;
    Value<std::optional<QString>> sectionId;
    Value<std::optional<QString>> pageId;
    // Found in the companions only; the row structs do not carry it.
    Value<qint64> rowid;
    bool operator==(const ContentMetadatasCompanion&) const = default;
};

struct SectionsCompanion {
    Value<QString> id;
    Value<QString> title;
    Value<std::optional<QString>> description;
    // The "default-page" of Section is not repeated here, so a companion without a page leaves
    // this column out of the write.
    Value<QString> pageId;
    Value<qint64> orderIndex;
    Value<std::optional<QString>> headerColor;
    Value<std::optional<QString>> status;
    Value<QDateTime> createdAt;
    Value<qint64> rowid;
    bool operator==(const SectionsCompanion&) const = default;
};

struct SectionItemsCompanion {
    Value<QString> sectionId;
    Value<QString> contentId;
    Value<qint64> position;
    Value<QDateTime> addedAt;
    Value<qint64> rowid;
    bool operator==(const SectionItemsCompanion&) const = default;
};

struct HubPagesTableCompanion {
    Value<QString> id;
    Value<QString> title;
    Value<qint64> orderIndex;
    Value<QDateTime> createdAt;
    Value<qint64> rowid;
    bool operator==(const HubPagesTableCompanion&) const = default;
};

// The changes of ContentItem::copyWith. A plain optional field is "replace
// when given"; a nested one tells "not mentioned" (outer empty) from "clear"
// (inner empty).
struct ContentItemChanges {
    // Cannot be cleared, only replaced, since ContentItem itself holds title as a plain text. The
    // same goes for docPath and status.
    std::optional<QString> title;
    std::optional<QString> docPath;
    // To clear the cover, assign std::optional<QString>{}: the outer layer is then present and the
    // inner empty. Assigning std::nullopt or {} empties the outer layer instead, which means "not
    // mentioned" and keeps the old cover.
    std::optional<std::optional<QString>> coverPath;
    std::optional<std::optional<QString>> series;
    std::optional<std::optional<QStringList>> tags;
    std::optional<std::optional<QString>> summary;
    std::optional<WritingStatus> status;
    std::optional<std::optional<qint64>> wordCount;
    std::optional<std::optional<QString>> sectionId;
    std::optional<std::optional<QString>> pageId;
};

// A book as the hub holds it. The hub reads its times as UTC instants (they
// compare and sort as any other time); where one is shown, turn it to local
// time first (toLocalTime).
struct ContentItem {
    QString id;
    QString title;
    // Always a text here, though the stored column may be NULL, so building an item from a row has
    // to settle what a missing path becomes.
    QString docPath;
    std::optional<QString> coverPath;
    std::optional<QString> series;
    std::optional<QStringList> tags;
    std::optional<QString> summary;
    std::optional<QDateTime> addedAt;
    std::optional<QDateTime> lastOpenedAt;
    bool favorites = false;
    // A member and not the stored text, so a custom status text cannot be carried in this field.
    WritingStatus status = WritingStatus::empty;
    std::optional<qint64> wordCount;
    std::optional<QDateTime> deletedAt;
    std::optional<QString> sectionId;
    std::optional<QString> pageId;

    // id, addedAt, lastOpenedAt, favorites and deletedAt are always kept.
    ContentItem copyWith(const ContentItemChanges& c) const;
    bool operator==(const ContentItem&) const = default;
};

// Has the same four fields as HubPagesTableData but is a type of its own, so a stored row cannot
// be passed for a model without going through fromRow.
struct HubPageModel {
    QString id;
    QString title;
    qint64 orderIndex = 0;
    QDateTime createdAt;
    static HubPageModel fromRow(const HubPagesTableData& row) {
        // Filled by position, so it relies on the field order above. id and title are both texts:
        // swapping their declarations would still compile and would exchange the values.
        return {row.id, row.title, row.orderIndex, row.createdAt};
    }
    bool operator==(const HubPageModel&) const = default;
};

// Rows and companions name the same schema table, and a companion's list ends with the extra
// rowid. The pointers follow the declaration order of the fields; keep it so when adding one,
// since neighbours of the same type can be swapped without a compile error.
PENMARK_TABLE_RECORD(ContentMetadata, schema::contentMetadatas, &ContentMetadata::id,
                     &ContentMetadata::title, &ContentMetadata::series, &ContentMetadata::summary,
                     &ContentMetadata::coverPath, &ContentMetadata::tags, &ContentMetadata::docPath,
                     &ContentMetadata::addedAt, &ContentMetadata::lastOpenedAt,
                     &ContentMetadata::favorites, &ContentMetadata::status,
                     &ContentMetadata::wordCount, &ContentMetadata::deletedAt,
                     &ContentMetadata::sectionId, &ContentMetadata::pageId)
PENMARK_TABLE_RECORD(Section, schema::sections, &Section::id, &Section::title, &Section::description,
                     &Section::pageId, &Section::orderIndex, &Section::headerColor, &Section::status,
                     &Section::createdAt)
PENMARK_TABLE_RECORD(SectionItem, schema::sectionItems, &SectionItem::sectionId,
                     &SectionItem::contentId, &SectionItem::position, &SectionItem::addedAt)
PENMARK_TABLE_RECORD(HubPagesTableData, schema::hubPages, &HubPagesTableData::id,
                     &HubPagesTableData::title, &HubPagesTableData::orderIndex,
                     &HubPagesTableData::createdAt)
PENMARK_TABLE_RECORD(AppSetting, schema::appSettings, &AppSetting::key, &AppSetting::value)

PENMARK_TABLE_RECORD(ContentMetadatasCompanion, schema::contentMetadatas,
                     &ContentMetadatasCompanion::id, &ContentMetadatasCompanion::title,
                     &ContentMetadatasCompanion::series, &ContentMetadatasCompanion::summary,
                     &ContentMetadatasCompanion::coverPath, &ContentMetadatasCompanion::tags,
                     &ContentMetadatasCompanion::docPath, &ContentMetadatasCompanion::addedAt,
                     &ContentMetadatasCompanion::lastOpenedAt, &ContentMetadatasCompanion::favorites,
                     &ContentMetadatasCompanion::status, &ContentMetadatasCompanion::wordCount,
                     &ContentMetadatasCompanion::deletedAt, &ContentMetadatasCompanion::sectionId,
                     &ContentMetadatasCompanion::pageId, &ContentMetadatasCompanion::rowid)
PENMARK_TABLE_RECORD(SectionsCompanion, schema::sections, &SectionsCompanion::id,
                     &SectionsCompanion::title, &SectionsCompanion::description,
                     &SectionsCompanion::pageId, &SectionsCompanion::orderIndex,
                     &SectionsCompanion::headerColor, &SectionsCompanion::status,
                     &SectionsCompanion::createdAt, &SectionsCompanion::rowid)
PENMARK_TABLE_RECORD(SectionItemsCompanion, schema::sectionItems, &SectionItemsCompanion::sectionId,
                     &SectionItemsCompanion::contentId, &SectionItemsCompanion::position,
                     &SectionItemsCompanion::addedAt, &SectionItemsCompanion::rowid)
PENMARK_TABLE_RECORD(HubPagesTableCompanion, schema::hubPages, &HubPagesTableCompanion::id,
                     &HubPagesTableCompanion::title, &HubPagesTableCompanion::orderIndex,
                     &HubPagesTableCompanion::createdAt, &HubPagesTableCompanion::rowid)

PENMARK_RECORD(ContentItem, &ContentItem::id, &ContentItem::title, &ContentItem::docPath,
               &ContentItem::coverPath, &ContentItem::series, &ContentItem::tags,
               &ContentItem::summary, &ContentItem::addedAt, &ContentItem::lastOpenedAt,
               &ContentItem::favorites, &ContentItem::status, &ContentItem::wordCount,
               &ContentItem::deletedAt, &ContentItem::sectionId, &ContentItem::pageId)
PENMARK_RECORD(HubPageModel, &HubPageModel::id, &HubPageModel::title, &HubPageModel::orderIndex,
               &HubPageModel::createdAt)

PENMARK_RECORD_HASH(ContentMetadata)
PENMARK_RECORD_HASH(Section)
PENMARK_RECORD_HASH(SectionItem)
PENMARK_RECORD_HASH(HubPagesTableData)
PENMARK_RECORD_HASH(AppSetting)
PENMARK_RECORD_HASH(ContentItem)
PENMARK_RECORD_HASH(HubPageModel)

} // namespace penmark
