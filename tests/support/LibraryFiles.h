#pragma once

// Real library files for the recovery tests: built through the database
// layer, damaged by overwriting bytes, compared by digest.

#include "TestSupport.h"

#include "data/db/AppDatabase.h"
#include "data/folders/DataFolders.h"
#include "data/log/Log.h"
#include "data/recovery/DatabaseCheck.h"
#include "data/recovery/StartupRecovery.h"
#include "data/settings/Settings.h"
#include "data/fts/FtsIndexMaintainer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <memory>
#include <sqlite3.h>

namespace testlib {

// A start from nothing: no remembered check or recovery result from an
// earlier test, a new data root with its Data folder; torn down with the
// settings store and the database instance closed first.
class FreshStart {
public:
    FreshStart() {
        penmark::closeLogger();
        penmark::recovery::clearLastRecoveryResult();
        penmark::recovery::forgetDatabaseChecks();
        m_root = std::make_unique<TempDataRoot>();
        QDir().mkpath(penmark::dataFolder());
    }
    ~FreshStart() {
        penmark::Settings::close();
        penmark::AppDatabase::resetInstance();
        penmark::closeLogger();
    }
    QString path() const { return m_root->path(); }

private:
    std::unique_ptr<TempDataRoot> m_root;
};

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

inline QByteArray digestOf(const QString& path) {
    return QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256);
}

// A library of books with summaries long enough to fill many pages, a
// settings row and a built full-text index.
inline void makeLibrary(const QString& path, int books, int firstId = 0) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    penmark::AppDatabase db(path);
    penmark::createFtsStateTable(db);
    db.transaction([&] {
        for (int i = firstId; i < firstId + books; ++i)
            db.execute("INSERT INTO content_metadatas (id, title, summary, series) VALUES (?, ?, ?, ?)",
                       {QStringLiteral("book-%1").arg(i, 5, 10, QChar('0')), QStringLiteral("Title%1 Lantern").arg(i),
                        QStringLiteral("A long summary of book %1. ").arg(i).repeated(8), QStringLiteral("Series")});
        db.execute("INSERT OR REPLACE INTO app_settings (key, value) VALUES ('theme_mode_v1', '2')");
    });
    penmark::FtsIndexMaintainer(db).rebuild();
    db.close();
}

// Adds books to an existing library through its triggers.
inline void addBooks(const QString& path, int books, int firstId) {
    penmark::AppDatabase db(path);
    for (int i = firstId; i < firstId + books; ++i)
        db.execute("INSERT INTO content_metadatas (id, title) VALUES (?, ?)",
                   {QStringLiteral("book-%1").arg(i, 5, 10, QChar('0')), QStringLiteral("Late%1").arg(i)});
    db.close();
}

inline qint64 bookCount(const QString& path) {
    penmark::AppDatabase db(path);
    const auto v = db.scalar("SELECT COUNT(*) FROM content_metadatas");
    return v ? std::get<qint64>(*v) : -1;
}

// Reads one value through a bare read-only connection (no schema hooks).
inline QString rawValue(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QString out;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return out;
}

inline void overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(offset)) return;
    f.write(bytes);
}

// Fills the b-tree page where a table's tree starts with zeros.
inline void zeroRootPage(const QString& path, const char* table) {
    const int page = rawValue(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'")
                                        .arg(QLatin1String(table)).toUtf8().constData()).toInt();
    const int size = rawValue(path, "PRAGMA page_size").toInt();
    overwrite(path, qint64(page - 1) * size, QByteArray(size, '\0'));
}

inline QByteArray randomBytes(int n) {
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b) c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

inline QStringList filesIn(const QString& folder, const QString& pattern = QStringLiteral("*")) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace testlib
