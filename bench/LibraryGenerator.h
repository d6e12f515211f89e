#pragma once

#include "data/db/AppDatabase.h"
#include "data/records/LibraryRecords.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>

// A synthetic library for benchmarks: N books in S sections on P pages, with
// tags, summaries, word counts and statuses, every book linked to a section,
// and optionally a cover for a share of the books.
namespace penmark::bench {

struct LibraryShape {
    int books = 100000;
    int sections = 500;
    int pages = 5;
    // The share of books (0 to 1, spread evenly) that get a cover, a PNG
    // file named after the book in coverFolder; none without a folder.
    double coverShare = 0;
    QString coverFolder;
};

// The pixel sizes the covers take in turn.
inline const QList<QSize> kCoverSizes = {{400, 600}, {800, 1200}, {1600, 2400}};

// The plain values of one generated library, made before anything is timed.
struct GeneratedBook {
    QString id, title, series, summary, tags, docPath, status;
    qint64 wordCount = 0;
    qint64 addedAt = 0;
    qint64 position = 0;
    // Stored as the library stores cover paths (portable); empty: no cover.
    QString coverPath;
    QSize coverSize;
};
struct GeneratedLibrary {
    QStringList pageIds;
    QStringList sectionIds;
    QStringList sectionPages;
    QList<GeneratedBook> books;
};

GeneratedLibrary makeLibrary(const LibraryShape& shape);

// Writes the cover files of the books that have one (each size is encoded
// once; the covers of one size share its bytes).
void writeCoverFiles(const GeneratedLibrary& lib);

// The books as the typed layer takes them.
QList<ContentMetadatasCompanion> bookCompanions(const GeneratedLibrary& lib);

// Writes the library through the typed layer (companions, validation,
// client defaults) in one transaction.
void writeLibraryTyped(AppDatabase& db, const GeneratedLibrary& lib,
                       const QList<ContentMetadatasCompanion>& books);
// The same rows through bare sqlite3 prepared statements: the floor.
void writeLibraryRaw(const QString& path, const GeneratedLibrary& lib);

// Makes a fresh library database at path (schema included) and fills it,
// cover files included.
void generateLibrary(AppDatabase& db, const LibraryShape& shape);

// A generated library (the default shape) with its full-text index built, as
// a library that has been used has it; made once per name and process.
QString indexedLibraryPath(const QString& name);

// The best (lowest) of the times seen so far; 0 means none yet.
inline void keepBest(double& best, double seconds) { best = best == 0 ? seconds : std::min(best, seconds); }

// A fresh temporary file name in the benchmark's temporary folder.
QString tempDatabasePath(const QString& name);

// Wall time of a callable, in seconds.
template <class F> double secondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Appends "ratio <name> <ours/floor>" to the file in PENMARK_RATIO_FILE (and
// prints it), so scripts/bench.sh can end with every comparison.
void reportRatio(const QString& name, double ours, double floor);

// The peak resident set of this process, in megabytes.
double peakResidentMegabytes();

} // namespace penmark::bench
