#pragma once

#include "data/records/ResultRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>

class QLineEdit;
class QLabel;
class QScrollArea;

namespace penmark::ui {
class MenuRow;
}

// The body of the sort and filter pop-up: how a scope's books are ordered
// and narrowed, each setting changed with one click and reported at once
// (no Apply). It sits side by side in columns of one width, each group's
// widest text whole: the sort group always, the status, tag and word-count
// groups only for a section.
namespace penmark::import {

class SortFilterPanel : public QWidget {
    Q_OBJECT
public:
    SortFilterPanel(const SortFilterState& state, std::function<void(const SortFilterState&)> onChange,
                    const QSet<QString>& tags, bool showFilters, QWidget* parent = nullptr);

    const SortFilterState& state() const { return m_state; }

    // The rows, for the host and the tests.
    ui::MenuRow* sortRow(SortField field) const { return m_sortRows.value(field); }
    ui::MenuRow* directionRow() const { return m_direction; }
    ui::MenuRow* clearAllRow() const { return m_clearAll; }
    ui::MenuRow* statusRow(WritingStatus status) const { return m_statusRows.value(status); }
    ui::MenuRow* tagRow(const QString& tag) const { return m_tagRows.value(tag); }
    QStringList tagsShown() const { return m_tagOrder; }
    QLabel* noTagsLabel() const { return m_noTags; }
    QLineEdit* minField() const { return m_min; }
    QLineEdit* maxField() const { return m_max; }
    // The group columns, left to right; all of one width.
    QList<QWidget*> columns() const { return m_columns; }

    // The factory the Book Hub's sort button opens the panel with.
    static QWidget* create(QWidget* parent, const SortFilterState& state,
                           const std::function<void(const SortFilterState&)>& onChange, const QSet<QString>& tags,
                           bool filtersOffered);

protected:
    // Clicks between the rows stay in the panel, so the pop-up stays open.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void change(const SortFilterState& next);
    void refresh();
    void equalColumns();
    void closePopup();

    SortFilterState m_state;
    std::function<void(const SortFilterState&)> m_onChange;
    QHash<SortField, ui::MenuRow*> m_sortRows;
    ui::MenuRow* m_direction;
    ui::MenuRow* m_clearAll;
    QHash<WritingStatus, ui::MenuRow*> m_statusRows;
    QHash<QString, ui::MenuRow*> m_tagRows;
    QStringList m_tagOrder;
    QLabel* m_noTags = nullptr;
    QLineEdit* m_min = nullptr;
    QLineEdit* m_max = nullptr;
    QList<QWidget*> m_columns;
    QScrollArea* m_tagScroll = nullptr;
};

} // namespace penmark::import
