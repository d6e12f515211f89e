/*
 * Describes the library database's tables as data and supplies the SQL for its full-text index.
 * The small builders return a ColumnDef by value, so a column is composed by nesting them, as in
 * required(text(...)). Each table function builds its TableDef in a local static on the first call
 * and then hands out the same object by reference. allTables gathers their addresses, and
 * tableNamed searches that list. Nothing here touches a database; the statement functions only
 * return text.
 */
#include "data/db/Schema.h"

namespace penmark::schema {

namespace {

ColumnDef text(const QString& name, const QString& field, bool nullable = true) {
    ColumnDef c;
    c.name = name;
    c.field = field;
    c.kind = ColumnKind::Text;
    c.nullable = nullable;
    return c;
}

ColumnDef integer(const QString& name, const QString& field, bool nullable = true) {
    ColumnDef c = text(name, field, nullable);
    c.kind = ColumnKind::Integer;
    return c;
}

ColumnDef time(const QString& name, const QString& field, bool nullable = true) {
    ColumnDef c = text(name, field, nullable);
    c.kind = ColumnKind::Time;
    return c;
}

// Required and NOT NULL are separate rules: validateWrite refuses an insert that leaves a required
// column out, while nullable = false refuses a NULL that is given, on updates too.
ColumnDef required(ColumnDef c) {
    c.required = true;
    return c;
}

// Not marked required, because an insert may leave the id out and let fillClientDefaults put in a
// UUID. No SQL default stands behind it, so without that step the insert fails on NOT NULL.
ColumnDef uuidId() {
    ColumnDef c = text("id", "id", false);
    c.clientDefault = ClientDefault::Uuid;
    return c;
}

// The literal goes into the DEFAULT clause unchanged, so a text default brings its own SQL quotes:
// "'empty'" gives DEFAULT 'empty', and "0" gives DEFAULT 0.
ColumnDef withDefault(ColumnDef c, const QString& literal) {
    c.sqlDefault = literal;
    return c;
}

ColumnDef setAtInsert(ColumnDef c) {
    c.clientDefault = ClientDefault::Now;
    return c;
}

// Both limits are inclusive: lengths 1 and 255 pass, 0 and 256 are refused. validateWrite applies
// them; columnDefinition writes no length check into the table.
ColumnDef titleOf1To255() {
    ColumnDef c = required(text("title", "title", false));
    c.minLength = 1;
    c.maxLength = 255;
    return c;
}

// Column order matters beyond the CREATE statement: cell i of a ColumnSlots belongs to columns[i],
// so a column put in the middle shifts the index of those after it.
TableDef make(const QString& name, const QString& record, const QString& companion,
              QList<ColumnDef> columns, QStringList key) {
    return TableDef{name, record, companion, std::move(columns), std::move(key)};
}

} // namespace

const TableDef& contentMetadatas() {
    static const TableDef t = [] {
        ColumnDef tags = text("tags", "tags");
        tags.kind = ColumnKind::TagList;
        ColumnDef favorites = withDefault(integer("favorites", "favorites", false), "0");
        favorites.kind = ColumnKind::Flag;
        // Lets SQLite itself refuse a value such as 2, since the Flag kind alone becomes a plain
        // INTEGER column.
        favorites.constraint = "CHECK (\"favorites\" IN (0, 1))";
        return make("content_metadatas", "ContentMetadata", "ContentMetadatasCompanion",
                    {uuidId(), required(text("title", "title", false)), text("series", "series"),
                     text("summary", "summary"), text("cover_path", "coverPath"), tags,
                     text("doc_path", "docPath"), time("added_at", "addedAt"),
                     time("last_opened_at", "lastOpenedAt"), favorites,
                     withDefault(text("status", "status", false), "'empty'"),
                     integer("word_count", "wordCount"), time("deleted_at", "deletedAt"),
                     text("section_id", "sectionId"), text("page_id", "pageId")},
                    {"id"});
    }();
    return t;
}

// The status is nullable and has a default: an insert that leaves it out stores 'active', one that
// gives NULL stores NULL.
const TableDef& sections() {
    static const TableDef t =
        make("sections", "Section", "SectionsCompanion",
             {uuidId(), titleOf1To255(), text("description", "description"),
              withDefault(text("page_id", "pageId", false), "'default-page'"),
              withDefault(integer("order_index", "orderIndex", false), "0"),
              text("header_color", "headerColor"), withDefault(text("status", "status"), "'active'"),
              setAtInsert(time("created_at", "createdAt", false))},
             {});
    return t;
}

// The key is the pair, so a content can be in several sections but once in each: (s1, c1) and (s2,
// c1) fit together, a second (s1, c1) is refused.
const TableDef& sectionItems() {
    static const TableDef t =
        make("section_items", "SectionItem", "SectionItemsCompanion",
             {required(text("section_id", "sectionId", false)),
              required(text("content_id", "contentId", false)),
              withDefault(integer("position", "position", false), "0"),
              setAtInsert(time("added_at", "addedAt", false))},
             {"section_id", "content_id"});
    return t;
}

const TableDef& hubPages() {
    static const TableDef t =
        make("hub_pages", "HubPagesTableData", "HubPagesTableCompanion",
             {uuidId(), titleOf1To255(), withDefault(integer("order_index", "orderIndex", false), "0"),
              setAtInsert(time("created_at", "createdAt", false))},
             {"id"});
    return t;
}

const TableDef& appSettings() {
    static const TableDef t = make("app_settings", "AppSetting", "AppSettingsCompanion",
                                   {required(text("key", "key", false)),
                                    required(text("value", "value", false))},
                                   {"key"});
    return t;
}

namespace {
// Unlike uuidId(), this has no client default, so the writer must supply the id on insert.
ColumnDef reqId() { return required(text("id", "id", false)); }
ColumnDef charId() { return required(text("character_id", "characterId", false)); }
} // namespace

const TableDef& characters() {
    static const TableDef t = make(
        "characters", "Character", "CharactersCompanion",
        {reqId(), required(text("name", "name", false)), text("content_id", "contentId"),
         text("eye_color", "eyeColor"), text("hair_color", "hairColor"),
         integer("height_cm", "heightCm"), time("date_of_birth", "dateOfBirth"), text("bio", "bio"),
         text("notes", "notes"), text("image_url", "imageUrl"),
         required(time("created_at", "createdAt", false)), time("updated_at", "updatedAt")},
        {"id"});
    return t;
}

const TableDef& characterTraits() {
    static const TableDef t = make(
        "character_traits", "CharacterTrait", "CharacterTraitsCompanion",
        {reqId(), charId(), required(text("trait_name", "traitName", false)),
         required(text("trait_value", "traitValue", false)),
         withDefault(integer("order_index", "orderIndex", false), "0")},
        {"id"});
    return t;
}

const TableDef& characterRelationships() {
    static const TableDef t = make(
        "character_relationships", "CharacterRelationship", "CharacterRelationshipsCompanion",
        {reqId(), charId(), required(text("related_character_id", "relatedCharacterId", false)),
         required(text("relationship_type", "relationshipType", false)), text("notes", "notes"),
         required(time("created_at", "createdAt", false))},
        {"id"});
    return t;
}

const TableDef& characterAppearances() {
    static const TableDef t = make(
        "character_appearances", "CharacterAppearance", "CharacterAppearancesCompanion",
        {reqId(), charId(), text("skin_tone", "skinTone"), text("body_type", "bodyType"),
         text("distinguishing_features", "distinguishingFeatures"),
         text("clothing_style", "clothingStyle"), text("accessories", "accessories"),
         time("updated_at", "updatedAt")},
        {"id"});
    return t;
}

const TableDef& characterBackstories() {
    static const TableDef t = make(
        "character_backstories", "CharacterBackstory", "CharacterBackstoriesCompanion",
        {reqId(), charId(), text("childhood", "childhood"), text("education", "education"),
         text("occupation", "occupation"), text("significant_events", "significantEvents"),
         text("motivations", "motivations"), text("fears", "fears"), time("updated_at", "updatedAt")},
        {"id"});
    return t;
}

const TableDef& characterDialects() {
    static const TableDef t = make(
        "character_dialects", "CharacterDialect", "CharacterDialectsCompanion",
        {reqId(), charId(), text("accent", "accent"), text("vocabulary", "vocabulary"),
         text("speech_patterns", "speechPatterns"), text("catchphrases", "catchphrases"),
         time("updated_at", "updatedAt")},
        {"id"});
    return t;
}

// The pointers stay valid because each one refers to a function's static table. A new table must
// be added here, or tableNamed will not find it.
const QList<const TableDef*>& allTables() {
    static const QList<const TableDef*> all = {
        &contentMetadatas(),     &sections(),           &sectionItems(),
        &hubPages(),             &appSettings(),        &characters(),
        &characterTraits(),      &characterRelationships(), &characterAppearances(),
        &characterBackstories(), &characterDialects()};
    return all;
}

// Compares the exact SQL name, case included, and returns null for any other, such as
// metadata_fts, which is not a declared table.
const TableDef* tableNamed(const QString& name) {
    for (const TableDef* t : allTables())
        if (t->name == name) return t;
    return nullptr;
}

// The index keeps no copy of the text and reads it from content_metadatas by rowid, so its four
// columns must exist there under the same names. Creating it does not index rows already present;
// they need a rebuild. The name goes in unquoted and must be a plain identifier.
QString createFtsTableStatement(const QString& name) {
    return "CREATE VIRTUAL TABLE IF NOT EXISTS " + name +
           " USING fts5(title, summary, series, tags, content=content_metadatas, content_rowid=rowid)";
}

// The triggers write to metadata_fts by name, so an index created under another name is not kept
// in step. On update the 'delete' comes first: when a title changes from Ash to Elm, it takes out
// ash using the old values, then the insert adds elm. IF NOT EXISTS keeps a trigger that is
// already there, so a changed body takes effect only after a drop.
QStringList createFtsTriggerStatements() {
    return {
        "CREATE TRIGGER IF NOT EXISTS content_metadatas_ai AFTER INSERT ON content_metadatas BEGIN "
        "INSERT INTO metadata_fts(rowid, title, summary, series, tags) "
        "VALUES (new.rowid, new.title, new.summary, new.series, new.tags); END",
        "CREATE TRIGGER IF NOT EXISTS content_metadatas_ad AFTER DELETE ON content_metadatas BEGIN "
        "INSERT INTO metadata_fts(metadata_fts, rowid, title, summary, series, tags) "
        "VALUES ('delete', old.rowid, old.title, old.summary, old.series, old.tags); END",
        "CREATE TRIGGER IF NOT EXISTS content_metadatas_au AFTER UPDATE ON content_metadatas BEGIN "
        "INSERT INTO metadata_fts(metadata_fts, rowid, title, summary, series, tags) "
        "VALUES ('delete', old.rowid, old.title, old.summary, old.series, old.tags); "
        "INSERT INTO metadata_fts(rowid, title, summary, series, tags) "
        "VALUES (new.rowid, new.title, new.summary, new.series, new.tags); END",
    };
}

// These names must match the ones created above. While the triggers are gone, changes to
// content_metadatas do not reach the index.
QStringList dropFtsTriggerStatements() {
    return {"DROP TRIGGER IF EXISTS content_metadatas_ai", "DROP TRIGGER IF EXISTS content_metadatas_au",
            "DROP TRIGGER IF EXISTS content_metadatas_ad"};
}

} // namespace penmark::schema
