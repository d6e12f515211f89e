/*
 * Lists a folder tree on a worker thread and hands the matching paths back through a QFuture.
 * scanFolder starts a QThread whose started signal calls run; run walks the tree twice through
 * listOnce, first for a total and then for the paths, and sends both as signals. A receiver object
 * on the calling thread gathers them in a shared Run, so the worker never touches that state or
 * the promise. Whichever of failed or finished arrives first completes the promise. The calling
 * thread needs a running event loop, since the worker's signals reach it queued.
 */
#include "data/import/FolderScan.h"

#include "data/library/LibraryUtils.h"
#include "platform/Environment.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPromise>
#include <QSet>
#include <QThread>
#include <algorithm>

namespace penmark {

namespace {

QStringList components(const QString& path) {
    // Empty parts are dropped, so "/books//art/" gives [books, art]. The leading slash is lost on
    // the way, which is why isAbsoluteEntry looks at the entry's own text instead of its
    // components.
    return QDir::fromNativeSeparators(path).split('/', Qt::SkipEmptyParts);
}

bool isAbsoluteEntry(const QString& entry) {
    const QString e = QDir::fromNativeSeparators(entry);
    return e.startsWith('/') || (e.size() >= 2 && e.at(1) == ':');
}

bool sameComponent(const QString& a, const QString& b) {
    return platform::foldPathKey(a) == platform::foldPathKey(b);
}

// True when needle occurs as a contiguous run of whole components of hay.
bool containsRun(const QStringList& hay, const QStringList& needle) {
    // An empty needle would match at every offset, so it counts as no match. With hay [a, b, c]
    // and needle [b, c], i = 0 fails on its first component and i = 1 matches.
    if (needle.isEmpty() || needle.size() > hay.size()) return false;
    for (int i = 0; i + needle.size() <= hay.size(); ++i) {
        bool all = true;
        for (int j = 0; j < needle.size() && all; ++j) all = sameComponent(hay[i + j], needle[j]);
        if (all) return true;
    }
    return false;
}

// For absolute entries: the run is anchored at the first component, so "/art" does not hide
// "/books/art".
bool startsWithRun(const QStringList& hay, const QStringList& prefix) {
    if (prefix.isEmpty() || prefix.size() > hay.size()) return false;
    for (int j = 0; j < prefix.size(); ++j)
        if (!sameComponent(hay[j], prefix[j])) return false;
    return true;
}

} // namespace

bool isBlockedFile(const QString& path) {
    const int dot = path.lastIndexOf('.');
    return isBlockedExtension(dot < 0 ? path : path.mid(dot + 1));
}

bool pathHasIgnoredFolder(const QString& path, const QStringList& ignoredFolders) {
    if (ignoredFolders.isEmpty()) return false;
    QStringList folders = components(path);
    if (!folders.isEmpty()) folders.removeLast(); // the file's own name is not a folder
    for (const QString& entry : ignoredFolders) {
        const QStringList run = components(entry);
        // An entry made only of separators has no components and names no folder.
        if (run.isEmpty()) continue;
        if (isAbsoluteEntry(entry) ? startsWithRun(folders, run) : containsRun(folders, run)) return true;
    }
    return false;
}

// ------------------------------------------------------------------ worker

bool FolderScanWorker::listOnce(const std::function<void(const QString&)>& onMatch, QString* error) {
    const QFileInfo root(m_request.folder);
    if (!root.isDir()) {
        *error = QStringLiteral("Not a directory");
        return false;
    }
    // On Unix a directory needs execute permission to be entered as well as read permission to be
    // listed.
    if (!root.isReadable() || !root.isExecutable() || !QDir(m_request.folder).isReadable()) {
        *error = QStringLiteral("Permission denied");
        return false;
    }
    QStringList allowed;
    // "PDF" becomes ".pdf", ready for the suffix test on the lowered path. A blocked extension is
    // dropped even when the request names it.
    for (const QString& e : m_request.extensions)
        if (!isBlockedExtension(e)) allowed << '.' + e.toLower();
    const QString base = QDir(m_request.folder).absolutePath();
    QSet<QString> seen;
    // Hidden files are listed too. Without FollowSymlinks the iterator does not descend into
    // linked folders, so a link back to a parent cannot make the walk go round.
    QDirIterator it(m_request.folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && !m_cancelled) {
        const QString path = it.next();
        const QString lower = path.toLower();
        // The folders below the scanned one decide, not where that one lies.
        const QString relative = QDir(base).relativeFilePath(path);
        // Only the file is skipped: the iterator still walks through an ignored folder, and each
        // file in it is turned down here.
        if (pathHasIgnoredFolder(relative, m_request.excluded)) continue;
        // Absolute entries need the full path. With "/books" scanned and "/books/old" excluded,
        // the relative path is "old/a.pdf", which does not start with [books, old], while
        // "/books/old/a.pdf" does.
        bool ignoredAbsolute = false;
        for (const QString& e : m_request.excluded)
            if (isAbsoluteEntry(e) && pathHasIgnoredFolder(path, {e})) ignoredAbsolute = true;
        if (ignoredAbsolute) continue;
        if (isBlockedFile(lower)) continue;
        bool wanted = false;
        for (const QString& ext : allowed)
            if (lower.endsWith(ext)) wanted = true;
        if (!wanted) continue;
        // The set belongs to one call, so the counting and the collecting pass each drop
        // duplicates in the same way. The path first met is the one passed on, with its case kept.
        const QString key = platform::foldPathKey(path);
        if (seen.contains(key)) continue;
        seen.insert(key);
        onMatch(path);
    }
    return true;
}

void FolderScanWorker::run() {
    // Each way out of this method sends finished last, after failed where there is one: finished
    // is what stops the thread and makes sure the future completes.
    try {
        if (!QFileInfo::exists(m_request.folder)) {
            Q_EMIT failed(QStringLiteral("Folder does not exist."));
            Q_EMIT finished();
            return;
        }
        QString error;
        int count = 0;
        // The total is a snapshot: files added or removed before the second pass can make the
        // collected number differ from it.
        if (!listOnce([&](const QString&) { ++count; }, &error)) {
            Q_EMIT failed("Could not read folder: " + error);
            Q_EMIT finished();
            return;
        }
        Q_EMIT totalFound(count);

        QStringList collected;
        QElapsedTimer sinceLast;
        if (!listOnce(
                [&](const QString& path) {
                    collected.append(path);
                    // The timer is invalid until its first start, so the first match is reported
                    // at once and later ones at most every kProgressIntervalMs. Without the limit
                    // a large folder would queue one event per file on the receiving thread.
                    if (!sinceLast.isValid() || sinceLast.elapsed() >= kProgressIntervalMs) {
                        Q_EMIT progress(collected.size());
                        sinceLast.start();
                    }
                },
                &error)) {
            Q_EMIT failed("Could not read folder: " + error);
            Q_EMIT finished();
            return;
        }
        // The listing's own order is the file system's; the sections and
        // books an import makes follow this list, so it takes the order of
        // the paths, the one the review screen shows them in.
        std::stable_sort(collected.begin(), collected.end(),
                         [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
        Q_EMIT filesFound(collected);
        Q_EMIT finished();
    } catch (const std::exception& e) {
        Q_EMIT failed(QString::fromUtf8(e.what()));
        Q_EMIT finished();
    }
}

// ------------------------------------------------------------------ service

QFuture<QStringList> ImportService::scanFolder(const QString& folder, const QStringList& extensions,
                                               const QStringList& excluded, const Progress& onProgress) {
    // QPromise can be moved but not copied, and the end lambda that holds it is copied into two
    // connections, hence the shared pointer.
    auto promise = std::make_shared<QPromise<QStringList>>();
    promise->start();
    if (folder.isEmpty() || !QFileInfo::exists(folder)) {
        promise->addResult(QStringList());
        promise->finish();
        return promise->future();
    }
    QStringList wanted;
    for (const QString& e : extensions)
        if (!wanted.contains(e.toLower())) wanted << e.toLower();

    // What the scan gathers on this thread, from the worker's queued signals.
    struct Run {
        QStringList results;
        std::optional<int> total;
        bool ended = false;
    };
    // Shared because the connected lambdas go on using it after scanFolder has returned.
    auto run = std::make_shared<Run>();
    const Sink sink = m_sink;
    auto report = [run, onProgress](int done) {
        if (onProgress) onProgress(done, run->total);
    };
    auto end = [run, promise, sink, wanted](QObject* receiver) {
        // A failed scan arrives here twice, from failed and then from finished; the flag keeps the
        // promise from being completed a second time.
        if (run->ended) return;
        run->ended = true;
        if (run->results.isEmpty() && sink) sink("No matching documents found for: " + wanted.join(", "));
        promise->addResult(run->results);
        promise->finish();
        receiver->deleteLater();
    };

    auto* thread = new QThread;
    auto* worker = new FolderScanWorker({folder, wanted, excluded});
    worker->moveToThread(thread);
    auto* receiver = new QObject; // lives on this thread: the worker's signals arrive queued here
    // Naming receiver as the context object makes the lambda run on its thread; without it the
    // lambda would run on the worker's thread.
    QObject::connect(worker, &FolderScanWorker::totalFound, receiver, [run, report](int t) {
        run->total = t;
        report(run->results.size());
    });
    QObject::connect(worker, &FolderScanWorker::progress, receiver, [report](int count) { report(count); });
    QObject::connect(worker, &FolderScanWorker::filesFound, receiver, [run, report](const QStringList& paths) {
        run->results.append(paths);
        report(run->results.size());
    });
    QObject::connect(worker, &FolderScanWorker::failed, receiver, [run, sink, end, receiver](const QString& message) {
        if (run->ended) return;
        if (sink) sink(message.isEmpty() ? QStringLiteral("Scan error") : message);
        run->results.clear();
        end(receiver);
    });
    QObject::connect(worker, &FolderScanWorker::finished, receiver, [end, receiver] { end(receiver); });
    // The worker ends its thread's loop when it is done; both go once it has stopped.
    QObject::connect(worker, &FolderScanWorker::finished, thread, &QThread::quit);
    QObject::connect(thread, &QThread::started, worker, &FolderScanWorker::run);
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Started only after all connections are made, so that no signal of the worker can be missed.
    thread->start();
    return promise->future();
}

} // namespace penmark
