#pragma once

#include "data/log/LogActions.h"

#include <QObject>
#include <QStringList>

namespace penmark::hub {

// What the Logs dialog shows: the day files, the selected one and its text,
// the pretty and search settings. The selected file is read when the dialog
// opens, after each selection and each refresh, never otherwise; a read
// that ends after a newer one started is dropped.
class LogsDialogState : public QObject {
    Q_OBJECT
public:
    LogsDialogState(QString folder, QStringList files, QString selected, QObject* parent = nullptr);

    const QString& folder() const { return m_folder; }
    const QStringList& files() const { return m_files; }
    const QString& selectedName() const { return m_selected; }
    const QString& content() const { return m_content; }
    bool prettyJson() const { return m_pretty; }
    const QString& searchText() const { return m_search; }
    bool isReading() const { return m_reading; }

    // The text shown (pretty when switched on), made again only when the
    // content or the pretty setting changes, and the matches of the search
    // in it, in order.
    const QString& displayText() const { return m_display; }
    const QList<TextRun>& matches() const { return m_matches; }
    // What the file actions work on.
    LogViewerState actionState() const;

    void select(const QString& name);
    void refresh();
    void togglePretty();
    void setSearchText(const QString& text);
    void cleared();

signals:
    void selectionChanged();
    // The shown text changed (content or pretty setting).
    void contentChanged();
    // Only the matches changed.
    void searchChanged();
    void readFinished();

private:
    void read();
    void setContent(QString content);
    void updateDisplay();
    void updateMatches();

    QString m_folder;
    QStringList m_files;
    QString m_selected;
    QString m_content;
    QString m_display;
    QList<TextRun> m_matches;
    bool m_pretty = false;
    QString m_search;
    bool m_reading = false;
    int m_generation = 0;
};

} // namespace penmark::hub
