#pragma once

#include "data/records/ResultRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// "Move selected to section": the sections to move one book or a selection
// into, as a flat list or grouped under their pages, the current one marked
// " (current)". "Move" answers the chosen section once it differs from the
// current one.
namespace penmark::import {

struct MoveToSectionInput {
    QStringList sectionIds;          // offered, in the order to show
    QString currentSectionId;        // "" when the books come from no single section
    TextMap pageTitles;              // page id -> title
    std::optional<TextMap> sectionPageMapping; // none for a flat list
    TextMap sectionTitles;           // section id -> title
};

// The dialog's content and its state: the chosen section and the page
// groups shown open.
class MoveToSectionView : public QWidget {
    Q_OBJECT
public:
    explicit MoveToSectionView(const MoveToSectionInput& input, QWidget* parent = nullptr);

    std::optional<QString> selected() const { return m_selected; }
    void select(const QString& sectionId);
    QSet<QString> expandedPages() const { return m_expanded; }
    void setExpanded(const QString& pageKey, bool expanded);
    // The rows in the order shown, and their labels.
    QList<QRadioButton*> rows() const { return m_rows; }
    QStringList rowLabels() const;
    // The group headers in the order shown (grouped list only).
    QList<QToolButton*> groups() const { return m_groupHeaders; }
    bool moveAllowed() const;

signals:
    void selectionChanged();

private:
    QRadioButton* addRow(const QString& id, QWidget* parent, QVBoxLayout* column);
    void fitHeight();

    MoveToSectionInput m_input;
    std::optional<QString> m_selected;
    QSet<QString> m_expanded;
    QButtonGroup* m_group;
    QList<QRadioButton*> m_rows;
    QList<QToolButton*> m_groupHeaders;
    QHash<QString, QWidget*> m_groupBodies;
    QScrollArea* m_scroll;
    QWidget* m_column;
};

using SectionAnswer = std::function<void(const std::optional<QString>& sectionId)>;

// Shows the dialog and returns at once; done hears the chosen section on
// "Move", none on "Cancel" or dismissal.
void askMoveToSection(QWidget* context, const MoveToSectionInput& input, SectionAnswer done);

} // namespace penmark::import
