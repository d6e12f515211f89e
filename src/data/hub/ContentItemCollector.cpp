#include "data/hub/ContentItemCollector.h"

#include "data/db/Conversions.h"
#include "data/db/Schema.h"
#include "data/log/Log.h"

#include <algorithm>

namespace penmark {

namespace {

// The columns of content_metadatas, in table order, as the row records read them.
struct Columns {
    int id, title, series, summary, coverPath, tags, docPath, addedAt, lastOpenedAt, favorites,
        status, wordCount, deletedAt;
    QString list; // "cm.id, cm.title, ..."
    int read;     // the columns up to the last of those above
};

const Columns& columns() {
    static const Columns c = [] {
        const TableDef& t = schema::contentMetadatas();
        QStringList names;
        for (const ColumnDef& col : t.columns)
            names << "cm." + quoteIdentifier(col.name);
        Columns c{t.indexOf("id"),         t.indexOf("title"),      t.indexOf("series"),
                  t.indexOf("summary"),    t.indexOf("cover_path"), t.indexOf("tags"),
                  t.indexOf("doc_path"),   t.indexOf("added_at"),   t.indexOf("last_opened_at"),
                  t.indexOf("favorites"),  t.indexOf("status"),     t.indexOf("word_count"),
                  t.indexOf("deleted_at"), names.join(", "),        0};
        for (int i : {c.id, c.title, c.series, c.summary, c.coverPath, c.tags, c.docPath, c.addedAt,
                      c.lastOpenedAt, c.favorites, c.status, c.wordCount, c.deletedAt})
            c.read = std::max(c.read, i + 1);
        return c;
    }();
    return c;
}

// More than the table has: the types of one row are kept on the stack.
constexpr int kMaxColumns = 32;

// The range storedSecondsToTime accepts.
constexpr qint64 kMaxStoredSeconds = 8'640'000'000'000LL;

bool textOrNull(SqlType t) {
    return t == SqlType::text || t == SqlType::null;
}
bool integerOrNull(SqlType t) {
    return t == SqlType::integer || t == SqlType::null;
}

// The slot of a row's id, -1 when no list asked for it (a row without an
// id included). The stored bytes of a plain ASCII id, as generated and
// imported ids are, are looked up as they are.
qint32 slotOfRow(const RowReader& r, int column, const IdTable& ids) {
    const SqlType type = r.type(column);
    if (type == SqlType::null) return -1;
    if (type == SqlType::text) {
        const QByteArrayView bytes = r.utf8(column);
        bool ascii = true;
        for (char c : bytes)
            ascii = ascii && uchar(c) < 0x80;
        if (ascii) return ids.findAscii(bytes);
    }
    QString id;
    fromSqlValue(r.value(column), id);
    return ids.find(id);
}

// The status member named exactly by the stored bytes, as writingStatusFromKey.
WritingStatus statusFromUtf8(QByteArrayView key) {
    const auto& names = EnumMeta<WritingStatus>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (key == QByteArrayView(names[i])) return static_cast<WritingStatus>(i);
    return WritingStatus::empty;
}

// The value made of the text, from the texts made before when one of them
// was the same.
template <class T, class Make>
T sharedText(QHash<QByteArray, T>* made, QByteArrayView text, Make make) {
    if (!made) return make(text);
    // The lookup reads the row's bytes where they are.
    const auto it = made->constFind(QByteArray::fromRawData(text.data(), text.size()));
    if (it != made->constEnd()) return *it;
    T value = make(text);
    if (made->size() < SharedRowTexts::kMaxEach) made->insert(text.toByteArray(), value);
    return value;
}

// A stored path expanded, from its bytes in one piece when they are ASCII.
QString storedPath(QByteArrayView bytes, const PortableFolders& folders) {
    for (char c : bytes)
        if (uchar(c) >= 0x80) return fromPortablePath(QString::fromUtf8(bytes), folders);
    return fromPortablePath(QLatin1String(bytes.data(), bytes.size()), folders);
}

// Any value the plain reading below does not take (a number stored as text,
// a time out of range, NULL in a required column) goes the row records' way,
// with their conversions and their messages.
ContentItem itemThroughRecord(const RowReader& r, int first, const QString& id,
                              const PortableFolders& folders) {
    const ContentMetadata row = readRecordFrom<ContentMetadata>(
        [&](int i) -> std::optional<SqlValue> { return r.value(first + i); });
    ContentItem item = metadataToContentItem(row, folders);
    item.id = id;
    for (std::optional<QDateTime>* t : {&item.addedAt, &item.lastOpenedAt, &item.deletedAt})
        if (*t) **t = (*t)->toUTC();
    return item;
}

} // namespace

ContentItem contentItemFromRow(const RowReader& r, int first, const QString& id,
                               const PortableFolders& folders, SharedRowTexts* shared) {
    const Columns& c = columns();
    SqlType types[kMaxColumns];
    for (int i = 0; i < c.read; ++i)
        types[i] = r.type(first + i);
    const auto type = [&](int column) { return types[column]; };
    const bool plain = type(c.title) == SqlType::text && textOrNull(type(c.series)) &&
                       textOrNull(type(c.summary)) && textOrNull(type(c.coverPath)) &&
                       textOrNull(type(c.tags)) && textOrNull(type(c.docPath)) &&
                       integerOrNull(type(c.addedAt)) && integerOrNull(type(c.lastOpenedAt)) &&
                       integerOrNull(type(c.deletedAt)) && type(c.favorites) == SqlType::integer &&
                       type(c.status) == SqlType::text && integerOrNull(type(c.wordCount));
    if (!plain) return itemThroughRecord(r, first, id, folders);

    bool inRange = true;
    const auto time = [&](int column) -> std::optional<QDateTime> {
        if (type(column) == SqlType::null) return std::nullopt;
        const qint64 seconds = r.integer(first + column);
        if (seconds > kMaxStoredSeconds || seconds < -kMaxStoredSeconds) {
            inRange = false;
            return std::nullopt;
        }
        return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::UTC);
    };
    const auto present = [&](int column) { return type(column) != SqlType::null; };

    ContentItem item;
    item.addedAt = time(c.addedAt);
    item.lastOpenedAt = time(c.lastOpenedAt);
    item.deletedAt = time(c.deletedAt);
    if (!inRange) return itemThroughRecord(r, first, id, folders);
    item.id = id;
    item.title = r.text(first + c.title);
    if (present(c.series))
        item.series = sharedText(shared ? &shared->series : nullptr, r.utf8(first + c.series),
                                 [](QByteArrayView text) { return QString::fromUtf8(text); });
    if (present(c.summary)) item.summary = r.text(first + c.summary);
    if (present(c.coverPath)) item.coverPath = storedPath(r.utf8(first + c.coverPath), folders);
    if (present(c.tags))
        item.tags = sharedText(shared ? &shared->tags : nullptr, r.utf8(first + c.tags),
                               [](QByteArrayView text) { return decodeTags(text); });
    if (present(c.docPath)) item.docPath = storedPath(r.utf8(first + c.docPath), folders);
    item.favorites = r.integer(first + c.favorites) != 0;
    item.status = statusFromUtf8(r.utf8(first + c.status));
    if (present(c.wordCount)) item.wordCount = r.integer(first + c.wordCount);
    return item;
}

ContentItemCollector::ContentItemCollector(ContentMetadataStore store, PortableFolders folders)
    : m_store(store), m_folders(std::move(folders)) {}

int ContentItemCollector::want(const QStringList& ids) {
    const qint32 n = qint32(m_lists.size());
    Wanted list{ids, {}, QList<ContentItem>(ids.size()), true};
    list.idSlots.reserve(ids.size());
    m_ids.reserve(m_ids.size() + ids.size());
    for (qint32 place = 0; place < ids.size(); ++place) {
        const qint32 slot = m_ids.add(ids[place]);
        if (slot == m_homes.size()) {
            m_homes << Home{n, place};
            m_state << Slot::unread;
        } else {
            list.ownsAll = false;
        }
        list.idSlots << slot;
    }
    m_lists << std::move(list);
    return n;
}

void ContentItemCollector::readRow(const RowReader& r, int first) {
    const qint32 slot = slotOfRow(r, first + columns().id, m_ids);
    if (slot < 0 || m_state[slot] != Slot::unread) return;
    const QString& id = m_ids.id(slot);
    ++m_read;
    m_state[slot] = Slot::failed;
    try {
        home(slot) = contentItemFromRow(r, first, id, m_folders, &m_shared);
        m_state[slot] = Slot::read;
    } catch (const RowReadError& e) {
        logWarn("row_read_skipped",
                {{"table", schema::contentMetadatas().name}, {"error", e.message()}});
    } catch (const std::exception& e) {
        logWarn("Failed to load content " + id + ": " + errorText(e));
    }
}

void ContentItemCollector::readQuery(const QString& sql, const SqlParams& params, int firstColumn,
                                     const std::function<void(const RowReader&)>& afterRow) {
    m_store.database().forEachRow(sql, params, [&](const RowReader& r) {
        readRow(r, firstColumn);
        if (afterRow) afterRow(r);
    });
}

void ContentItemCollector::readLinkedTo(const QString& sectionKey) {
    if (missing() == 0) return;
    // A key links a content id once, so no row comes twice.
    static const QString sql =
        "SELECT " + columns().list +
        " FROM content_metadatas cm JOIN section_items si ON si.content_id = cm.id"
        " WHERE si.section_id = ?";
    readQuery(sql, {sectionKey}, 0);
}

void ContentItemCollector::readMissing() {
    QStringList ids;
    for (qint32 slot = 0; slot < m_ids.size(); ++slot)
        if (m_state[slot] == Slot::unread) ids << m_ids.id(slot);
    for (const QStringList& chunk : chunked(ids)) {
        SqlParams params;
        params.reserve(chunk.size());
        for (const QString& id : chunk)
            params << id;
        readQuery("SELECT " + columns().list + " FROM content_metadatas cm WHERE cm.id IN (" +
                      placeholders(chunk.size()) + ')',
                  params, 0);
    }
}

qint64 ContentItemCollector::readRowsAfter(qint64 after, int limit, int& rowsRead) {
    // A seek on the rowid, never an OFFSET that reads the rows before it again.
    static const QString sql =
        "SELECT cm.rowid, " + columns().list +
        " FROM content_metadatas cm WHERE cm.rowid > ? ORDER BY cm.rowid LIMIT ?";
    qint64 last = after;
    rowsRead = 0;
    readQuery(sql, {after, qint64(limit)}, 1, [&](const RowReader& r) {
        last = r.integer(0);
        ++rowsRead;
    });
    return last;
}

QList<QList<ContentItem>> ContentItemCollector::take(const QList<int>& lists) {
    QList<QList<ContentItem>> out(lists.size());
    // Lists whose items live elsewhere (an id mentioned before) are copied
    // first, while every home still holds its item; then each list that
    // holds all its items hands them over, the places whose row was missing
    // or failed closed up.
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const Wanted& list = m_lists[lists[i]];
        if (list.ownsAll) continue;
        out[i].reserve(list.idSlots.size());
        for (qint32 slot : list.idSlots)
            if (m_state[slot] == Slot::read) out[i] << home(slot);
    }
    for (qsizetype i = 0; i < lists.size(); ++i) {
        Wanted& list = m_lists[lists[i]];
        if (!list.ownsAll) continue;
        qsizetype kept = 0;
        for (qsizetype place = 0; place < list.idSlots.size(); ++place)
            if (m_state[list.idSlots[place]] == Slot::read) {
                if (kept != place) list.items[kept] = std::move(list.items[place]);
                ++kept;
            }
        list.items.resize(kept);
        out[i] = std::move(list.items);
        list.items.clear();
    }
    return out;
}

} // namespace penmark
