#pragma once

#include "data/records/LibraryRecords.h"
#include "data/records/ResultRecords.h"

#include <functional>
#include <optional>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace penmark::import {
class BookTagsPanel;
}

// The details of one book beside its cover: group, status and word count
// chips, the summary and the tags. Viewing, it shows the stored values;
// editing, the same places take input and every change goes to the owner
// through a handler. The owner keeps the chosen group, status and tags and
// gives them back with setValues; the two text fields live here and are
// loaded by the owner.
namespace penmark::editing {

class GroupChip;
class StatusDropdown;
class SummaryBrowser;

struct BookDetailsValues {
    bool editing = false;
    ContentItem item;
    // The chosen values (shown while editing).
    std::optional<QString> series;
    ContentStatus status = ContentStatus::empty;
    QStringList tags;
    // The key of the group the chip shows, when the owner knows better than
    // the series (a row whose link files it in a section while the row names
    // none); empty: the chosen series while editing, else the item's.
    QString groupKey;
    // Section id to title, for the group chip.
    TextMap sectionTitles;
};

// The title the group chip shows for a key: the section's, "Ungrouped" when
// it has none (an ungrouped key, a section that is gone).
QString groupChipTitle(const std::optional<QString>& key, const TextMap& sectionTitles);

class BookDetailsPanel : public QWidget {
    Q_OBJECT
public:
    explicit BookDetailsPanel(QWidget* parent = nullptr);

    void setValues(const BookDetailsValues& values);
    const BookDetailsValues& values() const { return m_values; }
    // The summary and words fields as the owner loads them.
    void loadTextFields(const QString& summary, const QString& words);
    QString summaryText() const;
    QString wordsText() const;

    // The handlers of the owner (edit mode only).
    std::function<void(QWidget* chip)> onGroupClicked;
    std::function<void(ContentStatus)> onStatusChanged;
    std::function<void(const QString&)> onTagAdded;
    std::function<void(const QString&)> onTagRemoved;
    // A text field was changed by the writer.
    std::function<void()> onTextEdited;
    // A link in the summary was clicked; the owner decides whether it opens.
    std::function<void(const QUrl&)> onSummaryLink;

    // What tests read and press.
    GroupChip* groupChip() const { return m_group; }
    StatusDropdown* statusDropdown() const { return m_status; }
    QLineEdit* wordsField() const { return m_words; }
    QPlainTextEdit* summaryField() const { return m_summaryEdit; }
    SummaryBrowser* summaryView() const { return m_summaryView; }
    QLabel* noSummaryLabel() const { return m_noSummary; }
    import::BookTagsPanel* tagsPanel() const { return m_tags; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitWordsField();
    void redraw();

    BookDetailsValues m_values;
    bool m_loading = false;
    GroupChip* m_group;
    StatusDropdown* m_status;
    QLineEdit* m_words;
    QStackedWidget* m_summary;
    SummaryBrowser* m_summaryView;
    QLabel* m_noSummary;
    QPlainTextEdit* m_summaryEdit;
    QLabel* m_counter;
    import::BookTagsPanel* m_tags;
};

} // namespace penmark::editing
