#pragma once

// Helpers shared by the content hub benchmarks.

#include "LibraryGenerator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFuture>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace penmark::bench {

// A generated library file. It is written by a child process, so the
// generator's own memory never counts in this process's peak resident size.
inline QString preparedLibrary(const QString& name, const LibraryShape& shape) {
    const QString path = tempDatabasePath(name);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        {
            AppDatabase db(path);
            generateLibrary(db, shape);
        }
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "could not generate the library at %s\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

// Runs the event loop until the future has finished.
template <class T> void waitFor(const QFuture<T>& f) {
    while (!f.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A line for the summary of scripts/bench.sh, beside the ratios.
inline void reportLine(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    const QByteArray file = qgetenv("PENMARK_RATIO_FILE");
    if (file.isEmpty()) return;
    QFile out(QString::fromLocal8Bit(file));
    if (out.open(QIODevice::Append | QIODevice::Text)) QTextStream(&out) << line << '\n';
}

// A bare read-only connection for the floor.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const QString& path) { sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr); }
    ~RawDb() { sqlite3_close(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    sqlite3_stmt* prepare(const char* sql) const {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
            std::abort();
        }
        return s;
    }
    // Runs one statement with one text bound to its only parameter.
    void execWith(const char* sql, const char* key) const {
        sqlite3_stmt* s = prepare(sql);
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_finalize(s);
    }
    // The first column of every row a query with one text parameter gives.
    QList<QByteArray> textsWith(const char* sql, const char* key) const {
        QList<QByteArray> out;
        sqlite3_stmt* s = prepare(sql);
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) out << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return out;
    }
    // Deletes content rows one statement each, the statement prepared once.
    void deleteContentRows(const QList<QByteArray>& ids) const {
        sqlite3_stmt* book = prepare("DELETE FROM content_metadatas WHERE id = ?");
        for (const QByteArray& id : ids) {
            sqlite3_bind_text(book, 1, id.constData(), int(id.size()), SQLITE_STATIC);
            sqlite3_step(book);
            sqlite3_reset(book);
        }
        sqlite3_finalize(book);
    }
};

// Runs work on a fresh copy of the library at path in every iteration (the
// work changes it for good) and times it by hand: work gets the copy's path
// and returns its seconds; the best of them is kept in best.
template <class State, class Work> void timeOnFreshCopies(State& state, const QString& path, double& best, Work work) {
    const QString copy = path + ".work";
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(path, copy);
        const double s = work(copy);
        state.SetIterationTime(s);
        keepBest(best, s);
        state.ResumeTiming();
    }
}

} // namespace penmark::bench
