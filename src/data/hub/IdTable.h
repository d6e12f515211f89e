#pragma once

#include <algorithm>
#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// Ids to their numbers (0, 1, 2, ... in the order they were added), for
// matching thousands of rows to the lists that asked for them. A row's id
// is looked up by its stored bytes when they are plain ASCII, without a
// QString being made of them: the hash runs over UTF-16 code units, which
// ASCII bytes are one for one.
namespace penmark {

class IdTable {
public:
    // The id's number, the next one when it is new.
    qint32 add(const QString& id) {
        const quint64 h = hashOf(QStringView(id));
        const qint32 found = find(h, [&](qint32 n) { return m_ids[n] == id; });
        if (found >= 0) return found;
        if ((m_ids.size() + 1) * 2 > qsizetype(m_table.size())) grow();
        const qint32 n = qint32(m_ids.size());
        m_ids << id;
        m_hashes.push_back(h);
        place(h, n);
        return n;
    }
    // Room for n ids in all, so that adding them does not grow the table
    // again and again.
    void reserve(qsizetype n) {
        size_t size = std::max<size_t>(64, m_table.size());
        while (size < size_t(n) * 2)
            size *= 2;
        if (size > m_table.size()) rehash(size);
    }
    // -1 for an id not added.
    qint32 find(QStringView id) const {
        return find(hashOf(id), [&](qint32 n) { return QStringView(m_ids[n]) == id; });
    }
    // The same for the bytes of an ASCII id.
    qint32 findAscii(QByteArrayView id) const {
        return find(hashOf(id), [&](qint32 n) {
            return QStringView(m_ids[n]) == QLatin1String(id.data(), id.size());
        });
    }
    const QString& id(qint32 n) const { return m_ids[n]; }
    qsizetype size() const { return m_ids.size(); }

private:
    // Four code units a step, multiplied and folded.
    template <class Unit> static quint64 hashOf(const Unit* p, qsizetype n) {
        constexpr quint64 k = 0x9E3779B97F4A7C15ULL;
        quint64 h = quint64(n) * k;
        qsizetype i = 0;
        for (; i + 4 <= n; i += 4) {
            const quint64 w = quint64(quint16(p[i])) | quint64(quint16(p[i + 1])) << 16 |
                              quint64(quint16(p[i + 2])) << 32 | quint64(quint16(p[i + 3])) << 48;
            h = (h ^ w) * k;
            h ^= h >> 29;
        }
        quint64 w = 0;
        for (int shift = 0; i < n; ++i, shift += 16)
            w |= quint64(quint16(p[i])) << shift;
        h = (h ^ w) * k;
        return h ^ (h >> 32);
    }
    static quint64 hashOf(QStringView s) { return hashOf(s.utf16(), s.size()); }
    static quint64 hashOf(QByteArrayView b) {
        return hashOf(reinterpret_cast<const uchar*>(b.data()), b.size());
    }

    // An entry holds the number plus one (0: empty) under the hash's high half.
    template <class Equals> qint32 find(quint64 h, Equals equals) const {
        if (m_table.empty()) return -1;
        const size_t mask = m_table.size() - 1;
        for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
            const quint64 e = m_table[i];
            if (e == 0) return -1;
            const qint32 n = qint32(quint32(e) - 1);
            if ((e >> 32) == (h >> 32) && equals(n)) return n;
        }
    }
    void place(quint64 h, qint32 n) {
        const size_t mask = m_table.size() - 1;
        size_t i = size_t(h) & mask;
        while (m_table[i] != 0)
            i = (i + 1) & mask;
        m_table[i] = (h >> 32) << 32 | quint64(quint32(n) + 1);
    }
    void grow() { rehash(std::max<size_t>(64, m_table.size() * 2)); }
    void rehash(size_t size) {
        m_table.assign(size, 0);
        for (qint32 n = 0; n < qint32(m_ids.size()); ++n)
            place(m_hashes[size_t(n)], n);
    }

    QStringList m_ids;
    std::vector<quint64> m_hashes; // by number
    std::vector<quint64> m_table;  // a power of two entries, at most half full
};

} // namespace penmark
