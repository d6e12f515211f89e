#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

// Finding the documents below a folder without blocking the window: a worker
// thread lists the folder twice (once to count, once to collect) and reports
// by queued signals; the main thread only handles the messages.
namespace penmark {

// The text after the path's last full stop (the whole path when it has
// none), in lower case, is a blocked extension.
bool isBlockedFile(const QString& path);

// Ignored folders name whole path components: "art" hides ".../art/..." but
// not ".../party/...". An entry with separators names a run of components.
bool pathHasIgnoredFolder(const QString& path, const QStringList& ignoredFolders);

struct FolderScanRequest {
    QString folder;
    QStringList extensions; // without dots, any case
    QStringList excluded;   // folder names (or runs of them) to skip
};

// The worker's side. Lives in its own thread; everything it sends is a
// copy, delivered to the receiver's thread by queued connections.
class FolderScanWorker : public QObject {
    Q_OBJECT
public:
    explicit FolderScanWorker(FolderScanRequest request) : m_request(std::move(request)) {}
    void run();
    void cancel() { m_cancelled = true; }

    static constexpr int kProgressIntervalMs = 33;

Q_SIGNALS:
    void totalFound(int total);
    void progress(int count);
    void filesFound(const QStringList& paths);
    void failed(const QString& message);
    void finished();

private:
    bool listOnce(const std::function<void(const QString&)>& onMatch, QString* error);
    FolderScanRequest m_request;
    std::atomic_bool m_cancelled{false};
};

// The main thread's side: ImportService.scanFolder with its message sink.
class ImportService {
public:
    using Sink = std::function<void(const QString&)>;
    using Progress = std::function<void(int done, std::optional<int> total)>;

    explicit ImportService(Sink sink = {}) : m_sink(std::move(sink)) {}

    // The matching files below the folder as the listing gives them (their
    // case kept), each once, in listing order; empty when the folder does not
    // exist, nothing matches or the scan failed. The worker lists the folder
    // while this thread's event loop goes on; onProgress, the sink and the
    // future's end all come on this thread.
    QFuture<QStringList> scanFolder(const QString& folder, const QStringList& extensions,
                                    const QStringList& excluded = {}, const Progress& onProgress = {});

private:
    void send(const QString& message) const {
        if (m_sink) m_sink(message);
    }
    Sink m_sink;
};

} // namespace penmark
