#pragma once

#include "data/hub/ContentMetadataStore.h"
#include "data/hub/IdTable.h"
#include "data/library/PortablePath.h"
#include "data/records/LibraryRecords.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Hub items made straight from the content rows that lists of ids ask for.
// Opening a section or the whole library turns thousands of rows into items,
// so a row becomes an item in one step (no row record in between), a row no
// list asks for is passed over before any of its values is read, and every
// item shares its id with the list that asked for it. Times come as UTC
// instants: turning them to local time is left to where they are shown.
namespace penmark {

// Texts that many rows hold alike (a series, a list of tags), made once and
// shared by the items that hold them. Up to kMaxEach different texts of each
// kind are kept, so a library whose every row differs costs a lookup per row
// and no more memory.
struct SharedRowTexts {
    static constexpr qsizetype kMaxEach = 4096;
    QHash<QByteArray, QString> series;
    QHash<QByteArray, std::optional<QStringList>> tags;
};

class ContentItemCollector {
public:
    explicit ContentItemCollector(ContentMetadataStore store,
                                  PortableFolders folders = PortableFolders::current());

    // Asks for the items of the ids; gives the list's number for take().
    int want(const QStringList& ids);
    // How many of the ids asked for have no row read yet.
    qsizetype missing() const { return m_ids.size() - m_read; }

    // The rows section_items links under the key, in one query.
    void readLinkedTo(const QString& sectionKey);
    // The rows of the ids still missing, by bound IN lists.
    void readMissing();
    // One block of a pass over the whole table: the rows whose rowid is
    // above after, in rowid order, at most limit of them. Gives the last
    // rowid read, or after when there was none; rowsRead tells how many rows
    // the block held, so that the caller knows whether the table went on.
    qint64 readRowsAfter(qint64 after, int limit, int& rowsRead);

    // The items of the lists, each in the order of its ids: an id listed
    // twice comes twice, an id whose row is missing or could not become an
    // item (it was logged) is left out. The items leave the collector: take
    // once, after the reads.
    QList<QList<ContentItem>> take(const QList<int>& lists);

private:
    // A list asked for, its items made in place: each id has one home, the
    // place of its first mention, and its row is read into it.
    struct Wanted {
        QStringList ids;
        QList<qint32> idSlots; // the slot of each id
        QList<ContentItem> items;
        bool ownsAll = true; // every id's home is here, at its own place
    };
    struct Home {
        qint32 list;
        qint32 place;
    };
    enum class Slot : quint8 { unread, read, failed };
    void readQuery(const QString& sql, const SqlParams& params, int firstColumn,
                   const std::function<void(const RowReader&)>& afterRow = {});
    void readRow(const RowReader& r, int first);
    ContentItem& home(qint32 slot) {
        return m_lists[m_homes[slot].list].items[m_homes[slot].place];
    }

    ContentMetadataStore m_store;
    PortableFolders m_folders;
    QList<Wanted> m_lists;
    IdTable m_ids;       // id -> slot
    QList<Home> m_homes; // by slot
    QList<Slot> m_state; // by slot
    qsizetype m_read = 0;
    SharedRowTexts m_shared;
};

// A content row read from the columns of content_metadatas in table order,
// starting at column first of r, as the hub shows it: the stored paths
// expanded, the times UTC instants, the id the given one. Throws
// RowReadError as the row records do for a value that does not fit.
ContentItem contentItemFromRow(const RowReader& r, int first, const QString& id,
                               const PortableFolders& folders, SharedRowTexts* shared = nullptr);

} // namespace penmark
