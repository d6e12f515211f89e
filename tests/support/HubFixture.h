#pragma once

// A real library file in a temporary data root, with small writers for the
// rows the hub reads, and readers that recount what the database holds.

#include "TestSupport.h"
#include "data/db/AppDatabase.h"
#include "data/db/Conversions.h"
#include "data/hub/HubIds.h"
#include "data/records/ResultRecords.h"

#include <QStringList>
#include <memory>

namespace penmark::test {

class HubLibrary {
public:
    HubLibrary() { open(); }

    AppDatabase& db() { return *m_db; }
    QString path() const { return m_root.path() + "/library.db"; }

    // Closes the file and opens it again, as a restart does.
    void reopen() {
        m_db.reset();
        open();
    }

    void book(const QString& id, const QString& docPath = {}, qint64 words = 0, const QString& status = "empty",
              bool deleted = false) {
        m_db->execute("INSERT INTO content_metadatas (id, title, doc_path, word_count, status, deleted_at, added_at) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {id, "Title " + id, docPath.isEmpty() ? SqlValue() : SqlValue(docPath), words, status,
                       deleted ? SqlValue(qint64(1700000000)) : SqlValue(), qint64(1700000000)});
    }
    void page(const QString& id, qint64 order) {
        m_db->execute("INSERT INTO hub_pages (id, title, order_index, created_at) VALUES (?, ?, ?, 0)",
                      {id, id == kDefaultPageId ? QStringLiteral("Main") : id, order});
    }
    void section(const QString& id, const QString& title, qint64 order = 0, const QString& page = kDefaultPageId) {
        m_db->execute("INSERT INTO sections (id, title, page_id, order_index, created_at) VALUES (?, ?, ?, ?, 0)",
                      {id, title, page, order});
    }
    void link(const QString& section, const QString& content, qint64 position) {
        m_db->execute("INSERT INTO section_items (section_id, content_id, position, added_at) VALUES (?, ?, ?, 0)",
                      {section, content, position});
    }

    qint64 count(const QString& sql, const SqlParams& params = {}) {
        const auto v = m_db->scalar(sql, params);
        return v && std::holds_alternative<qint64>(*v) ? std::get<qint64>(*v) : -1;
    }
    QString text(const QString& sql, const SqlParams& params = {}) {
        const auto v = m_db->scalar(sql, params);
        return v ? sqlValueToText(*v) : QString();
    }

private:
    void open() { m_db = std::make_unique<AppDatabase>(path()); m_db->userVersion(); }

    TempDataRoot m_root;
    std::unique_ptr<AppDatabase> m_db;
};

// The state as lines "title@page=id,id,...", one per section in order.
inline QStringList describe(const ContentHubState& s) {
    QStringList out;
    for (const QString& id : s.orderedSections)
        out << s.sectionTitles.value(id) + '@' + s.sectionPageMapping.value(id) + '=' +
                   s.sectionOrder.value(id).join(',');
    return out;
}

// Compares every section's book, word and status counts with a recount of
// its member list from the rows; gives the first difference, or nothing.
inline QString countsDifferFromDatabase(AppDatabase& db, const ContentHubState& s) {
    for (const QString& section : s.orderedSections) {
        const QStringList ids = s.sectionOrder.value(section);
        qint64 words = 0;
        StatusCounts statuses;
        for (const QString& id : ids)
            for (const SqlRow& row : db.query("SELECT word_count, status FROM content_metadatas WHERE id = ?", {id})) {
                words += isNull(row.at(0)) ? 0 : std::get<qint64>(row.at(0));
                statuses[writingStatusFromKey(sqlValueToText(row.at(1)))] += 1;
            }
        if (s.sectionBookCounts.value(section, -1) != ids.size())
            return section + ": books " + QString::number(s.sectionBookCounts.value(section, -1)) + " != " +
                   QString::number(ids.size());
        if (s.sectionWordCounts.value(section, -1) != words)
            return section + ": words " + QString::number(s.sectionWordCounts.value(section, -1)) +
                   " != " + QString::number(words);
        if (s.sectionStatusCounts.value(section) != statuses) return section + ": status counts differ";
    }
    return {};
}

// Every live row listed by some section of the state; gives the first one
// that is not, or nothing.
inline QString bookMissingFromView(AppDatabase& db, const ContentHubState& s) {
    QSet<QString> listed;
    for (const QString& section : s.orderedSections)
        for (const QString& id : s.sectionOrder.value(section)) listed.insert(id);
    for (const SqlRow& row : db.query("SELECT id FROM content_metadatas WHERE deleted_at IS NULL"))
        if (!listed.contains(sqlValueToText(row.at(0)))) return sqlValueToText(row.at(0));
    return {};
}

} // namespace penmark::test
