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

    // The text shown (pretty when switched on) and its runs around matches.
    QString displayText() const;
    QList<TextRun> runs() const;
    // What the file actions work on.
    LogViewerState actionState() const;

    void select(const QString& name);
    void refresh();
    void togglePretty();
    void setSearchText(const QString& text);
    void cleared();

signals:
    void selectionChanged();
    void contentChanged();
    void displayChanged();
    void readFinished();

private:
    void read();

    QString m_folder;
    QStringList m_files;
    QString m_selected;
    QString m_content;
    bool m_pretty = false;
    QString m_search;
    bool m_reading = false;
    int m_generation = 0;
};

} // namespace penmark::hub
