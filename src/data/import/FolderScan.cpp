#include "data/import/FolderScan.h"

#include "data/library/LibraryUtils.h"
#include "platform/Environment.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <QThread>

namespace penmark {

namespace {

QStringList components(const QString& path) {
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
    if (needle.isEmpty() || needle.size() > hay.size()) return false;
    for (int i = 0; i + needle.size() <= hay.size(); ++i) {
        bool all = true;
        for (int j = 0; j < needle.size() && all; ++j) all = sameComponent(hay[i + j], needle[j]);
        if (all) return true;
    }
    return false;
}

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
    if (!root.isReadable() || !root.isExecutable() || !QDir(m_request.folder).isReadable()) {
        *error = QStringLiteral("Permission denied");
        return false;
    }
    QStringList allowed;
    for (const QString& e : m_request.extensions)
        if (!isBlockedExtension(e)) allowed << '.' + e.toLower();
    const QString base = QDir(m_request.folder).absolutePath();
    QSet<QString> seen;
    QDirIterator it(m_request.folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && !m_cancelled) {
        const QString path = it.next();
        const QString lower = path.toLower();
        // The folders below the scanned one decide, not where that one lies.
        const QString relative = QDir(base).relativeFilePath(path);
        if (pathHasIgnoredFolder(relative, m_request.excluded)) continue;
        bool ignoredAbsolute = false;
        for (const QString& e : m_request.excluded)
            if (isAbsoluteEntry(e) && pathHasIgnoredFolder(path, {e})) ignoredAbsolute = true;
        if (ignoredAbsolute) continue;
        if (isBlockedFile(lower)) continue;
        bool wanted = false;
        for (const QString& ext : allowed)
            if (lower.endsWith(ext)) wanted = true;
        if (!wanted) continue;
        const QString key = platform::foldPathKey(path);
        if (seen.contains(key)) continue;
        seen.insert(key);
        onMatch(path);
    }
    return true;
}

void FolderScanWorker::run() {
    try {
        if (!QFileInfo::exists(m_request.folder)) {
            Q_EMIT failed(QStringLiteral("Folder does not exist."));
            Q_EMIT finished();
            return;
        }
        QString error;
        int count = 0;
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
        Q_EMIT filesFound(collected);
        Q_EMIT finished();
    } catch (const std::exception& e) {
        Q_EMIT failed(QString::fromUtf8(e.what()));
        Q_EMIT finished();
    }
}

// ------------------------------------------------------------------ service

QStringList ImportService::scanFolder(const QString& folder, const QStringList& extensions,
                                      const QStringList& excluded, const Progress& onProgress) {
    if (folder.isEmpty() || !QFileInfo::exists(folder)) return {};
    QStringList wanted;
    for (const QString& e : extensions)
        if (!wanted.contains(e.toLower())) wanted << e.toLower();

    QStringList results;
    std::optional<int> total;
    bool ended = false;
    auto report = [&](int done) {
        if (onProgress) onProgress(done, total);
    };
    try {
        QThread thread;
        auto* worker = new FolderScanWorker({folder, wanted, excluded});
        worker->moveToThread(&thread);
        QEventLoop loop;
        QObject receiver; // lives on this thread: the worker's signals arrive queued here
        QObject::connect(worker, &FolderScanWorker::totalFound, &receiver, [&](int t) {
            total = t;
            report(results.size());
        });
        QObject::connect(worker, &FolderScanWorker::progress, &receiver, [&](int count) { report(count); });
        QObject::connect(worker, &FolderScanWorker::filesFound, &receiver, [&](const QStringList& paths) {
            results.append(paths);
            report(results.size());
        });
        QObject::connect(worker, &FolderScanWorker::failed, &receiver, [&](const QString& message) {
            if (ended) return;
            send(message.isEmpty() ? QStringLiteral("Scan error") : message);
            ended = true;
            loop.quit();
        });
        QObject::connect(worker, &FolderScanWorker::finished, &receiver, [&] {
            if (ended) return;
            ended = true;
            loop.quit();
        });
        QObject::connect(&thread, &QThread::started, worker, &FolderScanWorker::run);
        thread.start();
        if (!ended) loop.exec();
        worker->cancel();
        thread.quit();
        thread.wait();
        delete worker;
    } catch (...) {
        send(QStringLiteral("Could not read that folder."));
        return {};
    }
    if (!results.isEmpty()) return results;
    send("No matching documents found for: " + wanted.join(", "));
    return {};
}

} // namespace penmark
