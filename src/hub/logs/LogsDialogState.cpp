/*
 * Holds the viewer's data and derives it in one direction: raw content, then the shown text, then
 * the search matches, with a signal once listeners can read the result. Files are read in the
 * background, and a generation number tells a current result from an outdated one.
 */
#include "hub/logs/LogsDialogState.h"

#include "ui/SnackBarSink.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>

namespace penmark::hub {

LogsDialogState::LogsDialogState(QString folder, QStringList files, QString selected,
                                 QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_files(std::move(files)),
      m_selected(std::move(selected)) {
    // Signals sent from here reach nobody yet, so the creator has to draw the present state itself
    // once connected.
    read();
}

void LogsDialogState::setContent(QString content) {
    m_content = std::move(content);
    updateDisplay();
}

void LogsDialogState::updateDisplay() {
    m_display = m_pretty ? prettyLogText(m_content) : m_content;
    // Matches are positions in the shown text, so they are rebuilt before listeners hear of the
    // new text.
    updateMatches();
    emit contentChanged();
}

void LogsDialogState::updateMatches() {
    m_matches.clear();
    if (m_search.isEmpty() || m_display.isEmpty()) return;
    for (const TextRun& run : highlightMatches(m_display, m_search))
        if (run.highlighted) m_matches << run;
}

LogViewerState LogsDialogState::actionState() const {
    LogViewerState s;
    s.logsFolder = m_folder;
    s.selectedFileName = m_selected;
    s.loadedText = m_content;
    s.prettyJson = m_pretty;
    s.showShortMessage = [](const QString& text) {
        ui::hideSnackBar();
        ui::showSnackBar(text, ui::kSnackBarMs);
    };
    // The returned state is a copy that may outlast this object; the guarded pointer makes a late
    // reload do nothing.
    QPointer<LogsDialogState> self(const_cast<LogsDialogState*>(this));
    s.reload = [self] {
        if (self) self->cleared();
    };
    return s;
}

void LogsDialogState::select(const QString& name) {
    if (name.isEmpty()) return;
    m_selected = name;
    emit selectionChanged();
    // Emptied first, so the previous file's text does not stand under the new name while the read
    // runs.
    setContent({});
    read();
}

void LogsDialogState::refresh() {
    setContent({});
    read();
}

void LogsDialogState::togglePretty() {
    m_pretty = !m_pretty;
    updateDisplay();
}

void LogsDialogState::setSearchText(const QString& text) {
    if (text == m_search) return;
    m_search = text;
    updateMatches();
    emit searchChanged();
}

void LogsDialogState::cleared() {
    // A newer read would bring back what was just emptied.
    ++m_generation;
    m_reading = false;
    setContent({});
}

void LogsDialogState::read() {
    const QString path = QDir(m_folder).filePath(m_selected);
    // Counted up even when there is no file to read, so an earlier read still under way is
    // dropped. If read 1 ends after read 2 has started, 1 differs from 2 and its text is ignored.
    const int generation = ++m_generation;
    if (m_selected.isEmpty() || !QFileInfo(path).isFile()) {
        m_reading = false;
        emit readFinished();
        return;
    }
    m_reading = true;
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation) return;
        m_reading = false;
        setContent(watcher->result());
        emit readFinished();
    });
    // Set after connecting, so the end of a quick read is not missed.
    watcher->setFuture(readLogFileAsync(path));
}

} // namespace penmark::hub
