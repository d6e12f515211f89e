/*
 * Makes a synthetic library from a few counts and writes it to disk for the benchmarks. Plain
 * values are worked out first from the shape and each index, then the cover files and the database
 * rows are written from them. The rows go in either through the typed companions or through bare
 * sqlite3 statements, and the bare way needs the tables to be in the file already. The other
 * helpers hand out temporary database paths, keep one indexed library per name, and report ratios
 * and peak memory.
 */
#include "LibraryGenerator.h"

#include "data/db/Schema.h"
#include "data/fts/FtsIndexMaintainer.h"
#include "data/library/PortablePath.h"
#include "data/records/LibraryRecords.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

namespace penmark::bench {

namespace {
// makeLibrary indexes these lists with the literals 7 and 12, which must stay equal to their
// lengths.
const char* const kStatuses[] = {"empty", "idea", "drafting", "editing", "publishing", "completed", "onHold"};
const char* const kTagPool[] = {"fantasy", "mystery", "romance", "history", "science", "poetry",
                                "drama", "travel", "memoir", "thriller", "children", "essay"};
} // namespace

// No clock or random number is used, so equal shapes give equal libraries. Books go round the
// sections in turn: with 500 sections and 5 pages, book 1234 falls in section 234 at position 2,
// and that section is on page 234 % 5 = 4. Sections need at least one page and books at least one
// section, as both counts are divisors.
GeneratedLibrary makeLibrary(const LibraryShape& shape) {
    GeneratedLibrary lib;
    for (int p = 0; p < shape.pages; ++p)
        lib.pageIds << (p == 0 ? QStringLiteral("default-page") : QStringLiteral("page-%1").arg(p));
    for (int s = 0; s < shape.sections; ++s) {
        // Padding to four digits keeps text order the same as number order up to section-9999.
        lib.sectionIds << QStringLiteral("section-%1").arg(s, 4, 10, QChar('0'));
        lib.sectionPages << lib.pageIds[s % shape.pages];
    }
    lib.books.reserve(shape.books);
    const qint64 base = 1700000000;
    const bool covers = shape.coverShare > 0 && !shape.coverFolder.isEmpty();
    qint64 coverCount = 0;
    for (int i = 0; i < shape.books; ++i) {
        GeneratedBook b;
        const int section = i % shape.sections;
        b.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QChar('0'));
        b.title = QStringLiteral("Book %1 of the long winter").arg(i);
        b.series = lib.sectionIds[section];
        b.summary = QStringLiteral("A story about chapter %1, told over many pages with care and some humour.").arg(i % 977);
        // The second tag changes every 12 books, so the pairs repeat after 144. Book 14 gets
        // romance and mystery; book 13 gets mystery twice.
        QJsonArray tags{QString::fromLatin1(kTagPool[i % 12]), QString::fromLatin1(kTagPool[(i / 12) % 12])};
        b.tags = QString::fromUtf8(QJsonDocument(tags).toJson(QJsonDocument::Compact));
        b.docPath = QStringLiteral("{DOCUMENTS}/Library/Section %1/Book %2.docx").arg(section).arg(i);
        b.status = QString::fromLatin1(kStatuses[i % 7]);
        // Counts range from 1000 to 120999: book 20 gets 1000 + 158380 % 120000 = 39380. The int
        // product fits up to book 271181.
        b.wordCount = 1000 + (i * 7919) % 120000;
        b.addedAt = base + i;
        b.position = i / shape.sections;
        // Book i has a cover when the running count of covers steps up at it.
        if (covers && qint64((i + 1) * shape.coverShare) > coverCount) {
            // With a share of 0.25 the product reaches 1 at book 3 and 2 at book 7, so every
            // fourth book has a cover. The size follows the cover count: books 3, 7 and 11 take
            // the three sizes and book 15 starts over.
            b.coverSize = kCoverSizes[coverCount % kCoverSizes.size()];
            b.coverPath = toPortablePath(shape.coverFolder + '/' + b.id + ".png");
            ++coverCount;
        }
        lib.books.append(b);
    }
    return lib;
}

// Thousands of covers cost at most one PNG encoding per size and one file write each. Nothing is
// written when no book has a cover path, as with the default shape.
void writeCoverFiles(const GeneratedLibrary& lib) {
    QHash<QString, QByteArray> encoded; // by "w x h"
    for (const GeneratedBook& b : lib.books) {
        if (b.coverPath.isEmpty()) continue;
        const QString key = QStringLiteral("%1x%2").arg(b.coverSize.width()).arg(b.coverSize.height());
        if (!encoded.contains(key)) {
            // A gradient with bands: something a PNG encoder has to work at.
            QImage image(b.coverSize, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient g(0, 0, b.coverSize.width(), b.coverSize.height());
            g.setColorAt(0, QColor(40, 70, 140));
            g.setColorAt(1, QColor(200, 150, 60));
            painter.fillRect(image.rect(), g);
            for (int y = 0; y < b.coverSize.height(); y += 37)
                painter.fillRect(0, y, b.coverSize.width(), 9, QColor(250, 250, 240, 90));
            // Drawing must be finished before the image is encoded.
            painter.end();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            encoded.insert(key, bytes);
        }
        const QString path = fromPortablePath(b.coverPath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(encoded.value(key)) < 0) {
            std::fprintf(stderr, "could not write the cover %s\n", qPrintable(path));
            std::abort();
        }
    }
}

// Companion i belongs to book i, and writeLibraryTyped relies on that pairing. The JSON tags
// become a list again and the seconds a time. The position is left out because it goes into the
// section link, and coverPath stays unset for a book without a cover.
QList<ContentMetadatasCompanion> bookCompanions(const GeneratedLibrary& lib) {
    QList<ContentMetadatasCompanion> out;
    out.reserve(lib.books.size());
    for (const GeneratedBook& b : lib.books) {
        ContentMetadatasCompanion c;
        c.id = b.id;
        c.title = b.title;
        c.series = std::optional<QString>(b.series);
        c.summary = std::optional<QString>(b.summary);
        c.tags = std::optional<QStringList>(decodeTags(b.tags));
        c.docPath = std::optional<QString>(b.docPath);
        if (!b.coverPath.isEmpty()) c.coverPath = std::optional<QString>(b.coverPath);
        c.addedAt = storedSecondsToTime(b.addedAt);
        c.status = b.status;
        c.wordCount = std::optional<qint64>(b.wordCount);
        out.append(c);
    }
    return out;
}

void writeLibraryTyped(AppDatabase& db, const GeneratedLibrary& lib,
                       const QList<ContentMetadatasCompanion>& books) {
    // One transaction means one commit for the whole library. Rows follow the rows whose ids they
    // name: pages, sections, then each book before its link.
    db.transaction([&] {
        const QDateTime now = currentTime();
        for (int p = 0; p < lib.pageIds.size(); ++p)
            db.insert(HubPagesTableCompanion{.id = lib.pageIds[p],
                                             .title = p == 0 ? QStringLiteral("Main") : QStringLiteral("Page %1").arg(p),
                                             .orderIndex = qint64(p)});
        for (int s = 0; s < lib.sectionIds.size(); ++s)
            db.insert(SectionsCompanion{.id = lib.sectionIds[s],
                                        .title = QStringLiteral("Section %1").arg(s),
                                        .pageId = lib.sectionPages[s],
                                        .orderIndex = qint64(s)});
        for (int i = 0; i < lib.books.size(); ++i) {
            const GeneratedBook& b = lib.books[i];
            db.insert(books[i]);
            db.insert(SectionItemsCompanion{.sectionId = b.series, .contentId = b.id,
                                            .position = b.position, .addedAt = now});
        }
    });
}

namespace {
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}
void bindText(sqlite3_stmt* s, int i, const QString& v) {
    const QByteArray u = v.toUtf8();
    // SQLITE_TRANSIENT makes sqlite copy the bytes, since u is gone before the statement is
    // stepped.
    sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}
} // namespace

// Only rows are written here. Tags are bound as their JSON text and times as whole seconds,
// without the conversions of the typed way.
void writeLibraryRaw(const QString& path, const GeneratedLibrary& lib) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // These come before BEGIN because sqlite does not change the journal mode inside a
    // transaction. FULL makes the commit wait for the disk, so the floor carries that cost too.
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    sqlite3_stmt* page = nullptr;
    sqlite3_stmt* section = nullptr;
    sqlite3_stmt* book = nullptr;
    sqlite3_stmt* link = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO hub_pages (id, title, order_index, created_at) VALUES (?, ?, ?, ?)", -1, &page, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO sections (id, title, page_id, order_index, created_at) VALUES (?, ?, ?, ?, ?)", -1, &section, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO content_metadatas (id, title, series, summary, tags, doc_path, added_at, status, word_count, cover_path) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &book, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO section_items (section_id, content_id, position, added_at) VALUES (?, ?, ?, ?)", -1, &link, nullptr);
    for (int p = 0; p < lib.pageIds.size(); ++p) {
        bindText(page, 1, lib.pageIds[p]);
        bindText(page, 2, p == 0 ? QStringLiteral("Main") : QStringLiteral("Page %1").arg(p));
        sqlite3_bind_int64(page, 3, p);
        sqlite3_bind_int64(page, 4, now);
        check(sqlite3_step(page), db);
        // A stepped statement refuses new bindings until it is reset.
        sqlite3_reset(page);
    }
    for (int s = 0; s < lib.sectionIds.size(); ++s) {
        bindText(section, 1, lib.sectionIds[s]);
        bindText(section, 2, QStringLiteral("Section %1").arg(s));
        bindText(section, 3, lib.sectionPages[s]);
        sqlite3_bind_int64(section, 4, s);
        sqlite3_bind_int64(section, 5, now);
        check(sqlite3_step(section), db);
        sqlite3_reset(section);
    }
    for (const GeneratedBook& b : lib.books) {
        bindText(book, 1, b.id);
        bindText(book, 2, b.title);
        bindText(book, 3, b.series);
        bindText(book, 4, b.summary);
        bindText(book, 5, b.tags);
        bindText(book, 6, b.docPath);
        sqlite3_bind_int64(book, 7, b.addedAt);
        bindText(book, 8, b.status);
        sqlite3_bind_int64(book, 9, b.wordCount);
        // A reset keeps the old bindings, so without this null a book would inherit the cover path
        // of the last book that had one.
        if (b.coverPath.isEmpty()) sqlite3_bind_null(book, 10);
        else bindText(book, 10, b.coverPath);
        check(sqlite3_step(book), db);
        sqlite3_reset(book);
        bindText(link, 1, b.series);
        bindText(link, 2, b.id);
        sqlite3_bind_int64(link, 3, b.position);
        sqlite3_bind_int64(link, 4, now);
        check(sqlite3_step(link), db);
        sqlite3_reset(link);
    }
    // sqlite3_close refuses to close a connection that still has open statements.
    for (sqlite3_stmt* s : {page, section, book, link}) sqlite3_finalize(s);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

void generateLibrary(AppDatabase& db, const LibraryShape& shape) {
    const GeneratedLibrary lib = makeLibrary(shape);
    writeCoverFiles(lib);
    db.userVersion(); // opens the file, which creates the schema
    writeLibraryTyped(db, lib, bookCompanions(lib));
}

// A repeated name returns the file already made, with whatever was changed in it since. The lookup
// also keeps tempDatabasePath from deleting that file.
QString indexedLibraryPath(const QString& name) {
    static QHash<QString, QString> made;
    if (!made.contains(name)) {
        const QString path = tempDatabasePath(name);
        AppDatabase db(path);
        generateLibrary(db, LibraryShape{});
        createFtsStateTable(db);
        FtsIndexMaintainer(db).rebuild();
        made.insert(name, path);
    }
    return made.value(name);
}

QString tempDatabasePath(const QString& name) {
    const QString dir = QDir::tempPath() + "/penmark-bench";
    QDir().mkpath(dir);
    const QString path = dir + '/' + name + ".db";
    // Names are fixed, so an earlier run may have left files. The side files go too, or sqlite
    // could apply an old journal to the new database. Asking again for a name deletes the database
    // made under it before.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + suffix);
    return path;
}

void reportRatio(const QString& name, double ours, double floor) {
    // A floor of 0 means no time was kept, and the ratio is then written as 0.00 instead of
    // dividing by zero. 1.5 s over 0.5 s gives 3.00.
    const QString line = QStringLiteral("ratio %1 %2").arg(name).arg(floor > 0 ? ours / floor : 0.0, 0, 'f', 2);
    std::printf("%s  (ours %.3f s, floor %.3f s)\n", qPrintable(line), ours, floor);
    const QByteArray file = qgetenv("PENMARK_RATIO_FILE");
    if (file.isEmpty()) return;
    QFile out(QString::fromLocal8Bit(file));
    if (out.open(QIODevice::Append | QIODevice::Text)) QTextStream(&out) << line << '\n';
}

double peakResidentMegabytes() {
    rusage usage{};
    // This is a high-water mark that never falls, and child processes are not counted in it.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

} // namespace penmark::bench
